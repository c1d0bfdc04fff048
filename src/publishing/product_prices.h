#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "db/executor.h"
#include "publishing/version.h"

// The writers of prices, costs and rates into a store's Produtos rows.
namespace publishing {

// One version's row as a save stores it: the version's prices, quantities, cost and rates, with
// what the sheet gives every version of the save.
struct ProductRow {
  VersionPrices prices;
  Quantities quantities{};
  // Quintela1 .. Quintela4.
  std::array<double, 4> out_of_state{};
  // MiraveAnt1 .. MiraveAnt4: the prices shown as current.
  std::array<double, 4> previous{};
  // The integer part of the CAT share.
  std::int64_t cat = 0;
  double branch_cost = 0;
  // The expense percentage of the version's table.
  double expense_rate = 0;
  double factory_value = 0;
  double commission = 0;
  double entry_dollar = 0;
  double calculated_entry_dollar = 0;
};

// Stores the row of `code`; its note, discount and site flag are cleared.
void WriteProductPrices(db::Executor& executor, std::int64_t code, const ProductRow& row);
// The CAT share of every row of a normal product (0 stands for 100).
void WriteCatRate(db::Executor& executor, std::int64_t reference_code, double cat);
// The origin of every row of a normal product, for the origins 0, 1 and 2.
void WriteOrigin(db::Executor& executor, std::int64_t reference_code, int origin);
// Clears the site flag of every row of a product.
void ClearSiteFlag(db::Executor& executor, std::int64_t reference_code);
// The six prices of `code` derived from its new 30-day price x, the counter prices by the
// rules of the store given; false when nothing was written: the code's range has no rule, or
// the code has no row.
bool DerivePricesFrom30Days(db::Executor& executor, std::int64_t code, double x,
                            std::string_view store);
// Whether the code's range has a rule for DerivePricesFrom30Days.
bool DerivesFrom30Days(std::int64_t code);
// False when the code has no row.
bool WriteSixPrices(db::Executor& executor, std::int64_t code, const std::array<double, 6>& prices);

}  // namespace publishing
