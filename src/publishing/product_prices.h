#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

// The writers of prices, costs and rates into the connected store's Produtos rows, and the
// expense rate and output cost that the save stores with a promotional version.
namespace publishing {

// Stores one version's prices, quantities and cost in the row of `code`, with the sheet's
// out-of-state prices, previous prices, CAT, branch cost, factory value and dollar rates.
void WriteProductPrices(window::TFormPrincipal& window, std::int64_t code,
                        const Quantities& quantities, const VersionPrices& prices);
// The integer part of the sheet's CAT share (the digits before its decimal comma), as the
// product rows and the calculation records store it.
std::int64_t CatIntegerPart(const window::TFormPrincipal& window);
// The expense percentage stored with a price row of the table of `key`; locks eDespesas.
double TableExpenseRate(window::TFormPrincipal& window, std::string_view key);
// The output cost of a promotional cash price x in the table of `key`.
double PromoOutputCost(window::TFormPrincipal& window, std::string_view key, double x);
// The CAT share of every row of a normal product (0 stands for 100).
void WriteCatRate(window::TFormPrincipal& window, std::int64_t reference_code, double cat);
// The origin of every row of a normal product, for the origins 0, 1 and 2.
void WriteOrigin(window::TFormPrincipal& window, std::int64_t reference_code, int origin);
// Clears the site flag of every row of the product in lblCodigo.
void ClearSiteFlag(window::TFormPrincipal& window);
// The six prices of `code` derived from its new 30-day price x; false when nothing was
// written: the code's range has no rule, or the code has no row.
bool DerivePricesFrom30Days(window::TFormPrincipal& window, std::int64_t code, double x);
// False when the code has no row.
bool WriteSixPrices(window::TFormPrincipal& window, std::int64_t code,
                    const std::array<double, 6>& prices);

}  // namespace publishing
