#pragma once

#include <cstdint>
#include <string_view>

#include "publishing/calculation_record.h"
#include "publishing/product_prices.h"
#include "publishing/table_rows.h"
#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

// What a save takes from the main window's sheet for its writers.
namespace publishing {

// The integer part of the sheet's CAT share (the digits before its decimal comma), as the
// product rows and the calculation records store it.
std::int64_t CatIntegerPart(const window::TFormPrincipal& window);
// The expense percentage stored with a price row of the table of `key`; locks eDespesas.
double TableExpenseRate(window::TFormPrincipal& window, std::string_view key);
// The output cost of a promotional cash price x in the table of `key`.
double PromoOutputCost(window::TFormPrincipal& window, std::string_view key, double x);

// The row of the version `code` with the sheet's out-of-state prices, current prices, CAT,
// branch cost, factory value and dollar rates, and the rates of the code's table and product.
ProductRow ProductRowOf(window::TFormPrincipal& window, std::int64_t code,
                        const Quantities& quantities, const VersionPrices& prices);
// The record of a version of the table of `table_key`, by the current user; the quotes are
// kept only where the sheet shows them.
CalculationRecord CalculationRecordOf(window::TFormPrincipal& window, std::string_view table_key,
                                      const VersionPrices& prices);
// The loaded product; std::invalid_argument when its code label holds no code.
ListedProduct ListedProductOf(const window::TFormPrincipal& window);

}  // namespace publishing
