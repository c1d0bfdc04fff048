/*
 * Checks the batch pricing that works from a 30-day price and writes straight to the connected
 * store, with no calculation on the sheet. The range of the code and the store choose the ratios,
 * and the six results are read back from Mirave1 to Mirave6. A last test covers the writer of six
 * prices alone and its rounding to cents.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "publishing/product_prices.h"
#include "support/printers.h"
#include "writers_fixture.h"

namespace {

using Prices = std::array<double, 6>;
using testsupport::WritersTest;

class BatchPricesTest : public testsupport::WritersTest {
 protected:
  // Set in the constructor, which runs before the fixture's SetUp.
  BatchPricesTest() { other_stores = {"GIROBELA", "GB-LUMEN", "GBP-1"}; }

  // The connection and the store name passed to the derivation have to agree, so the window is
  // switched first; nothing is run when the store is already selected.
  void SelectStore(const std::string& store) {
    if (Main().Sections().header.eLojas.Text() != store) Run("select eLojas " + store + "\n");
  }
  Prices PricesOf(std::int64_t code, const std::string& store) {
    const db::Row row = Product(code, store);
    Prices prices{};
    for (std::size_t i = 0; i < prices.size(); ++i) {
      prices[i] = row.Double("Mirave" + std::to_string(i + 1));
    }
    return prices;
  }
};

TEST_F(BatchPricesTest, DerivePricesFrom30DaysByRangeAndStore) {
  struct Case {
    const char* store;
    std::int64_t code;
    double x;
    Prices prices;
  };
  // In MIRAVE the second counter is 105 × 1.05 = 110.25. In the other stores the first counter
  // comes from the 30-day price and the second is 10 % above it: 20 × 1.13 = 22.60, then 24.86.
  for (const Case& c : {
           Case{"MIRAVE", 1000123, 100, {95.5, 100, 102.5, 105, 105, 110.25}},
           Case{"GIROBELA", 1000123, 100, {95.5, 100, 102.5, 105, 100, 110}},
           Case{"GIROBELA", 1000123, 20, {19.1, 20, 20.5, 21, 22.6, 24.86}},
           Case{"GB-LUMEN", 1000123, 20, {19.1, 20, 20.5, 21, 22.6, 24.86}},
           Case{"GBP-1", 1000123, 20, {19.1, 20, 20.5, 21, 22.6, 24.86}},
           Case{"MIRAVE", 5000123, 100, {97, 100, 101.52, 103.07, 103.07, 108.22}},
           Case{"GIROBELA", 5000123, 20, {19.4, 20, 20.3, 20.61, 22.6, 24.86}},
           Case{"MIRAVE", 7000123, 100, {99, 100, 101, 102.01, 102.01, 107.11}},
           // The 60.000 table has one price, the counters' too, in every store.
           Case{"MIRAVE", 6000123, 88.888, {88.89, 88.89, 88.89, 88.89, 88.89, 88.89}},
           Case{"GIROBELA", 6000123, 20, {20, 20, 20, 20, 20, 20}},
       }) {
    SCOPED_TRACE(testing::Message() << c.store << " " << c.code << " x " << c.x);
    SelectStore(c.store);
    EXPECT_TRUE(publishing::DerivePricesFrom30Days(Store(), c.code, c.x, c.store));
    EXPECT_EQ(PricesOf(c.code, c.store), c.prices);
  }
}

TEST_F(BatchPricesTest, DerivePricesFrom30DaysWritesNothingWithoutARuleOrARow) {
  const db::Row before = Product(8000123);
  // The first code has a row but no rule, while 1000999 lies among the normal codes but has no
  // row. Both return false.
  EXPECT_FALSE(publishing::DerivePricesFrom30Days(Store(), 8000123, 100, "MIRAVE"));
  EXPECT_FALSE(publishing::DerivePricesFrom30Days(Store(), 123, 100, "MIRAVE"));
  EXPECT_FALSE(publishing::DerivePricesFrom30Days(Store(), 1000999, 100, "MIRAVE"));
  const db::Row after = Product(8000123);
  for (int i = 1; i <= 6; ++i) {
    const std::string column = "Mirave" + std::to_string(i);
    EXPECT_EQ(after.Get(column), before.Get(column)) << column;
  }
}

TEST_F(BatchPricesTest, TheBicycleStoresCounterMultiplierByThe30DayPrice) {
  SelectStore("GIROBELA");
  struct Case {
    double x;
    double counter1;
  };
  // The multiplier falls as the price rises, and 1, 5 and 10 already belong to the next band: 9.99
  // × 1.3 = 12.99 but 10 × 1.2 = 12. From 90 up, and for 0 and -2, the price is unchanged.
  for (const Case& c : {Case{0, 0}, Case{0.5, 1}, Case{1, 1.5}, Case{4.5, 6.75}, Case{5, 6.5},
                        Case{9.99, 12.99}, Case{10, 12}, Case{18, 20.34}, Case{25, 27.5},
                        Case{35, 36.75}, Case{55, 56.65}, Case{70, 71.4}, Case{80, 80.8},
                        Case{85, 85.85}, Case{90, 90}, Case{500, 500}, Case{-2, -2}}) {
    SCOPED_TRACE(c.x);
    publishing::DerivePricesFrom30Days(Store(), 1000123, c.x, "GIROBELA");
    EXPECT_EQ(PricesOf(1000123, "GIROBELA")[4], c.counter1);
  }
}

TEST_F(WritersTest, WriteSixPricesRoundsHalvesToEven) {
  publishing::WriteSixPrices(Store(), 5000123, {0.125, 0.375, 2.675, 10.625, 1.005, 7});
  const db::Row row = Product(5000123);
  // Ties go to the even cent: 0.125 gives 0.12 and 0.375 gives 0.38. 2.675 counts as a tie too,
  // giving 2.68, although its binary value lies slightly below.
  const Prices expected = {0.12, 0.38, 2.68, 10.62, 1, 7};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(row.Double("Mirave" + std::to_string(i + 1)), expected[i]) << i;
  }
  EXPECT_EQ(Product(1000123).Double("Mirave1"), 100) << "the other rows keep theirs";
}

}  // namespace
