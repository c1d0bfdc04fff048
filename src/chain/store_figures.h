#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/executor.h"
#include "db/value.h"

// What one store's database tells of a product, for the chain view.
namespace chain {

// The promotional tables, in the order of their versions' codes (5000000 up to 9000000 up).
inline constexpr std::array<std::string_view, 5> kPromotionTables = {"50000", "60000", "70000",
                                                                     "80000", "90000"};
// The ages of the sales, in days, as the footer counts them.
inline constexpr std::array<int, 3> kSalesDays = {30, 90, 366};

// The store's last calculation of the product.
struct LastCalculation {
  double profit = 0;
  double cost = 0;
  // None when the record has no date.
  std::optional<db::Date> date;
  std::string user;
};

struct StoreFigures {
  std::array<double, 6> prices{};
  double stock = 0;
  // Sold in the last 30, 90 and 366 days, in money.
  std::array<double, kSalesDays.size()> sales{};
  std::optional<LastCalculation> calculation;
  // Whether one of the product's versions is listed in each promotional table.
  std::array<bool, kPromotionTables.size()> in_table{};
};

// The normal product's figures at the store the reads go to; nothing when the store has no such
// product.
std::optional<StoreFigures> ReadStoreFigures(db::Executor& reads, std::int64_t normal_code);

}  // namespace chain
