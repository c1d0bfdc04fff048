/*
 * Covers the path from a cash price to the five prices derived from it, and the snapping to a list
 * of standard prices on the way. The fixture puts code, label and class on a TestSheet, writes all
 * six calculated prices, lets DeriveTermPrices rewrite them and compares what the fields then
 * show. Code band, product class, store group and the snapping option choose the ratios, and the
 * tests vary them in turn. The order of the six is cash, 30, 30/60 and 30/60/90 days, then the two
 * counter prices.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/price_entry.h"
#include "engine/product_class.h"
#include "engine_support/test_sheet.h"

namespace engine {
namespace {

using Prices = std::array<double, 6>;

class TermPricesTest : public testing::Test {
 protected:
  // The label alone does not classify the product here, so the class is derived and stored in the
  // context as well. PNEU at the start of the name makes it special; PEDAL ALUMINIO sets no flag.
  void SetProduct(int code, bool special) {
    const char* nome = special ? "PNEU 700X35C" : "PEDAL ALUMINIO";
    s.SetProduct(code, std::string(nome) + " WELLGO");
    s.context.Class = DeriveProductClass(nome, "WELLGO", 0);
  }
  void SetPrices(const Prices& prices) {
    // All six fields are written, so no price derived for an earlier case can pass for a result of
    // the next one.
    for (std::size_t i = 0; i < prices.size(); ++i) s.prices.calculated[i]->SetValue(prices[i]);
  }
  Prices PricesShown() {
    Prices prices;
    for (std::size_t i = 0; i < prices.size(); ++i) {
      prices[i] = s.prices.calculated[i]->GetValue();
    }
    return prices;
  }
  double Snap(double x, double previous) { return SnapToStandardPrice(s.sheet, x, previous); }

  testsupport::TestSheet s;
};

struct SnapCase {
  double x;
  double previous;
  double snapped;
};

TEST_F(TermPricesTest, SnapsToTheNearestStandardPriceAboveThePreviousOne) {
  s.standard_prices = {10, 15, 20, 25};
  // The range is tested on x before the floor applies: 9 with a previous 18 stays 9, while 12 is
  // raised to 18 and then snaps to 20. If the nearest value is the previous price itself, the next
  // one up is taken: 16 is nearest to 15, but after 15 it becomes 20.
  constexpr SnapCase kCases[] = {
      {16, 0, 15},
      {17.5, 0, 20},  // a tie goes up
      {22.5, 0, 25},
      {15, 0, 15},
      {16, 15, 20},  // never the previous price itself
      {11, 10, 15},
      {20, 20, 25},
      {15, 15, 20},
      {12, 18, 20},  // raised to the previous price first
      {16, 16, 15},  // a previous price off the list is not a floor
      {24, 25, 25},  // nothing follows the last value
      {12, 30, 30},  // raised beyond the list: stays as raised
      // Outside the open interval of the list: unchanged, not raised.
      {9, 18, 9},
      {10, 0, 10},
      {25, 0, 25},
      {25, 30, 25},
      {31.5, 0, 31.5},
      {-3, 0, -3},
  };
  for (const SnapCase& c : kCases) {
    EXPECT_EQ(Snap(c.x, c.previous), c.snapped) << c.x << ", " << c.previous;
  }
}

TEST_F(TermPricesTest, SnapLeavesPricesAloneWhenOffOrWithoutAUsableList) {
  const std::vector<std::vector<double>> lists = {{}, {20}, {10, 15, 20, 25}};
  for (const std::vector<double>& list : lists) {
    s.standard_prices = list;
    // The option stays on for the lists of no or one value and goes off for the full list, so each
    // list has just one reason not to snap. With both in place, 16 after 15 and 12 after 18 would
    // give 20.
    s.chPrecoPadrao.SetChecked(list.size() < 2);
    SCOPED_TRACE(testing::Message() << list.size() << " values");
    EXPECT_EQ(Snap(16, 15), 16);
    EXPECT_EQ(Snap(12, 18), 12);
    EXPECT_EQ(Snap(20, 0), 20);
  }
}

struct DerivationCase {
  const char* name;
  bool snap;
  bool special;
  bool bike_store;
  double cash;
  Prices derived;
};

// With snapping the list is 95, 97, 100, 103, 105, 108, 110, 115, 120.
constexpr DerivationCase kDerivations[] = {
    {"standard", false, false, false, 97, {97, 100, 105.26, 105.26, 108.42, 113.68}},
    {"standard, bicycle store", false, false, true, 97, {97, 100, 105.26, 105.26, 97, 109.61}},
    {"special", false, true, false, 97, {97, 100, 102.56, 105.26, 108.42, 113.68}},
    {"special, bicycle store", false, true, true, 97, {97, 100, 102.56, 105.26, 97, 118.94}},
    // Each term divides the rounded price shown, not the exact quotient: 10,36 / 0,95 and
    // 10,91 x 1,03.
    {"rounded terms", false, false, false, 10.05, {10.05, 10.36, 10.91, 10.91, 11.24, 11.78}},
    {"standard, snapped", true, false, false, 96.9, {97, 100, 105, 108, 110, 115}},
    {"standard, snapped, bicycle store", true, false, true, 96.9, {97, 100, 105, 108, 97, 110}},
    {"special, snapped", true, true, false, 96.9, {97, 100, 103, 105, 108, 115}},
    {"special, snapped, bicycle store", true, true, true, 96.9, {97, 100, 103, 105, 108, 120}},
};

// For a cash price of 97, 97 / 0.97 = 100 and 100 / 0.95 = 105.26; the counter prices are 105.26 x
// 1.03 = 108.42 and x 1.08 = 113.68. Snapped, the 60-day price takes 105, so the 90-day price,
// also nearest to 105, has to move on to 108. At a bicycle store the special product's first
// counter price, 97, is raised to the 90-day 105 and then moves to 108, whereas the standard
// product keeps 97.
TEST_F(TermPricesTest, DerivesTermAndCounterPricesFromTheCashPrice) {
  s.standard_prices = {95, 97, 100, 103, 105, 108, 110, 115, 120};
  for (const DerivationCase& c : kDerivations) {
    SCOPED_TRACE(c.name);
    s.chPrecoPadrao.SetChecked(c.snap);
    s.bike_store_group = c.bike_store;
    SetProduct(1234567, c.special);
    // The cash price is the only real input; the ones are there to be overwritten.
    SetPrices({c.cash, 1, 1, 1, 1, 1});
    DeriveTermPrices(s.sheet);
    EXPECT_EQ(PricesShown(), c.derived);
  }
}

TEST_F(TermPricesTest, TermRatiosFollowTheCodeBand) {
  s.chPrecoPadrao.SetChecked(false);
  // 30, 30/60 and 30/60/90 days from 97,00: the wide ratios of the normal, 70.000 and 90.000
  // codes, the narrow ones of the 50.000 and 80.000 codes.
  constexpr std::array<double, 3> kWideStandard = {100, 105.26, 105.26};
  constexpr std::array<double, 3> kWideSpecial = {100, 102.56, 105.26};
  constexpr std::array<double, 3> kNarrowStandard = {100, 102.56, 105.26};
  // 97 / 0.99 = 97.98, which is then divided by 0.985 and by 0.98. The other narrow set equals the
  // wide special one, so only the pairing with code and class tells those two apart.
  constexpr std::array<double, 3> kNarrowSpecial = {97.98, 99.47, 99.98};
  // Both ends of the 50.000 and 80.000 bands are tried. The 60.000 codes are left out because they
  // take no ratios, and 12345678 shows that the wide ratios go on beyond seven digits.
  constexpr struct {
    int code;
    bool narrow;
  } kBands[] = {{1000000, false}, {4999999, false}, {5000000, true},  {5999999, true},
                {7000000, false}, {7999999, false}, {8000000, true},  {8999999, true},
                {9000000, false}, {9999999, false}, {12345678, false}};
  for (const auto& band : kBands) {
    for (const bool special : {false, true}) {
      SCOPED_TRACE(testing::Message() << band.code << (special ? " special" : " standard"));
      SetProduct(band.code, special);
      SetPrices({97, 1, 1, 1, 1, 1});
      DeriveTermPrices(s.sheet);
      const std::array<double, 3>& expected = band.narrow
                                                  ? (special ? kNarrowSpecial : kNarrowStandard)
                                                  : (special ? kWideSpecial : kWideStandard);
      const Prices shown = PricesShown();
      EXPECT_EQ(shown[0], 97);
      // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
      // commas inside the braces.
      EXPECT_EQ((std::array<double, 3>{shown[1], shown[2], shown[3]}), expected);
    }
  }
}

TEST_F(TermPricesTest, The60000VersionsTakeTheSnappedCashPriceForEveryPrice) {
  // Derived, 48 would give 50 and counter prices of 52.
  s.standard_prices = {10, 20, 40, 50, 52, 60};
  for (const int code : {6000000, 6999999}) {
    for (const bool bike_store : {false, true}) {
      SCOPED_TRACE(testing::Message() << code << (bike_store ? " bicycle store" : ""));
      s.bike_store_group = bike_store;
      SetProduct(code, true);
      // Six different starting values, so that a field left untouched shows up. The expected 50
      // repeats six times, which means that no price is pushed above the one before it.
      SetPrices({48, 1, 2, 3, 4, 5});
      DeriveTermPrices(s.sheet);
      EXPECT_EQ(PricesShown(), (Prices{50, 50, 50, 50, 50, 50}));
    }
  }
}

TEST_F(TermPricesTest, CodesBelowTheBandsGetCounterPricesOnly) {
  s.standard_prices = {10, 50, 95, 100, 105, 110, 120};
  // The snapped cash price 95 is not written back; at the bicycle stores it still sets the
  // counter price.
  constexpr struct {
    bool bike_store;
    double counter1;
    double counter2;
  } kCases[] = {{false, 105, 110}, {true, 95, 105}};
  // Elsewhere the counter prices start from the 90-day 100: 103 snaps to 105 and 108 to 110. At
  // the bicycle stores 95 x 1.13 = 107.35 snaps to 105; the unsnapped 97 would give 109.61 and so
  // 110.
  for (const auto& c : kCases) {
    for (const int code : {999999, 0}) {
      SCOPED_TRACE(testing::Message() << code << (c.bike_store ? " bicycle store" : ""));
      s.bike_store_group = c.bike_store;
      SetProduct(code, false);
      SetPrices({97, 98, 99, 100, 1, 1});
      DeriveTermPrices(s.sheet);
      EXPECT_EQ(PricesShown(), (Prices{97, 98, 99, 100, c.counter1, c.counter2}));
    }
  }
}

TEST_F(TermPricesTest, BicycleStoresMultiplyTheCashPriceByItsBand) {
  s.chPrecoPadrao.SetChecked(false);
  s.bike_store_group = true;
  // The rows come in pairs, the low and the high end of a band, with factors falling from 2 below
  // 1,00 through 1.5, 1.3, 1.2, 1.13, 1.1, 1.05, 1.03, 1.02 and 1.01 to 1 from 90 on. The result
  // can drop at a boundary: 4.98 gives 7.47, but 5 gives 6.50.
  constexpr struct {
    double cash;
    double counter1;
  } kCases[] = {
      {0.5, 1},    {0.99, 1.98},   {1, 1.5},    {4.98, 7.47},  {5, 6.5},   {9.9, 12.87},
      {10, 12},    {17.9, 21.48},  {18, 20.34}, {24.9, 28.14}, {25, 27.5}, {34.9, 38.39},
      {35, 36.75}, {54, 56.7},     {55, 56.65}, {69.9, 72},    {70, 71.4}, {79.9, 81.5},
      {80, 80.8},  {89.99, 90.89}, {90, 90},    {500, 500},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cash);
    SetProduct(1234567, false);
    SetPrices({c.cash, 1, 1, 1, 1, 1});
    DeriveTermPrices(s.sheet);
    EXPECT_EQ(s.prices.VlBalcao5.GetValue(), c.counter1);
  }
}

}  // namespace
}  // namespace engine
