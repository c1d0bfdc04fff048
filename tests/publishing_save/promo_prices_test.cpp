/*
 * Derives the prices of the 50.000 to 90.000 tables from a sheet whose cash price is 100, first by
 * plain ratios and then snapped to a list of standard prices. Results are compared as six numbers,
 * the four terms followed by the two counter prices.
 */
#include "publishing/promo_prices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine_support/test_sheet.h"

namespace {

using publishing::VersionPrices;

std::array<double, 6> Six(const VersionPrices& v) {
  return {v.terms[0], v.terms[1], v.terms[2], v.terms[3], v.counter1, v.counter2};
}

// The expected prices are written to four decimals, so half a unit of the fourth is allowed.
void ExpectNear(const std::array<double, 6>& actual, const std::array<double, 6>& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 5e-5) << "price " << i + 1;
  }
}

class PromoPricesTest : public ::testing::Test {
 protected:
  PromoPricesTest() {
    t.SetProduct(1000123, "PEDAL ALUMINIO WELLGO");
    t.chPrecoPadrao.SetChecked(false);
    t.Set("VlCalculado1", 100);
  }
  testsupport::TestSheet t;
};

TEST_F(PromoPricesTest, WithoutSnappingTheTablesFollowTheirRatios) {
  struct Case {
    const char* what;
    bool special;
    bool bike_group;
    std::array<double, 6> expected;
  };
  // All start at 100 × 0.93 × 0.97 = 90.21. Without a class the last term is 93 / 0.95 = 97.8947
  // and the counters are × 1.03 and × 1.08 of it; the bicycle group takes × 1.13 for the second,
  // 110.6211.
  const Case cases[] = {
      {"no special class", false, false, {90.2100, 93.0000, 95.3846, 97.8947, 100.8316, 105.7263}},
      {"a bicycle store", false, true, {90.2100, 93.0000, 95.3846, 97.8947, 100.8316, 110.6211}},
      {"a special class", true, false, {90.2100, 91.1212, 92.5088, 92.9808, 95.7703, 100.4193}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.context.Class = c.special ? engine::ProductClass{.IsTyre = true, .IsTyreOrTube = true}
                                : engine::ProductClass{};
    t.bike_store_group = c.bike_group;
    ExpectNear(Six(publishing::Derive50000(t.sheet)), c.expected);
  }
  // The sheet still has the special class and no bicycle group from the last case. The 60.000
  // price is 93 × 0.99.
  ExpectNear(Six(publishing::Derive60000(t.sheet)), {92.07, 92.07, 92.07, 92.07, 92.07, 92.07});
  ExpectNear(Six(publishing::Derive80000(t.sheet)),
             {90.21, 91.1121, 92.0232, 92.9435, 92.9435, 102.2378});
  ExpectNear(Six(publishing::Derive70000(t.sheet, 92.07)),
             {93.00, 93.93, 94.8693, 95.8180, 98.6925, 103.4834});
}

TEST_F(PromoPricesTest, SnappingMovesEachPriceAboveThePreviousOne) {
  t.chPrecoPadrao.SetChecked(true);
  t.standard_prices = {89.90, 92.90, 93.90,  94.90,  95.90,  96.90,
                       97.90, 99.90, 100.90, 104.90, 109.90, 119.90};
  // 60.000: 92,07 goes to 92,90; 70.000 starts from it: 93 goes to 93,90, then each term is
  // kept above the one before.
  ExpectNear(Six(publishing::Derive60000(t.sheet)), {92.90, 92.90, 92.90, 92.90, 92.90, 92.90});
  const VersionPrices seventy = publishing::Derive70000(t.sheet, 92.90);
  EXPECT_NEAR(seventy.terms[0], 93.90, 1e-9);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(seventy.terms[i], seventy.terms[i - 1]);
  // 90.000 snaps the sheet's own prices in term order, each above the one before.
  t.standard_prices.push_back(124.90);
  for (const char* name : {"VlCalculado2", "VlCalculado3", "VlCalculado4"}) t.Set(name, 100);
  t.Set("VlBalcao5", 101);
  t.Set("VlBalcao6", 105);
  // Standard prices are used up in turn: the first 100 goes down to 99.90, the next must rise to
  // 100.90, and 105 ends on the added 124.90 because 119.90 is already taken.
  ExpectNear(Six(publishing::Derive90000(t.sheet)),
             {99.90, 100.90, 104.90, 109.90, 119.90, 124.90});
}

}  // namespace
