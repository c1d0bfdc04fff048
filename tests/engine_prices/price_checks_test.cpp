/*
 * Exercises the price rules of data entry: the check against the minimum prices, the margins of
 * the two counter prices and the second counter price proposed from the first. The cases lie in
 * tables; a test fills the fields of a TestSheet, calls one engine function on its sheet and reads
 * back the fields or the messages recorded by the headless UI. The minimum price table builds a
 * new sheet per row, while the other two reuse the fixture's sheet and set its inputs again for
 * every row.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/price_entry.h"
#include "engine_support/test_sheet.h"

namespace engine {
namespace {

class PriceChecksTest : public testing::Test {
 protected:
  void SetMinimums(double m1, double m2) {
    s.context.Facts.Preco_Minimo = m1;
    s.context.Facts.Preco_Minimo2 = m2;
  }

  testsupport::TestSheet s;
};

struct MinimumCase {
  const char* table;
  double m1;
  double m2;
  double p1, p2, p3, p4;
  const char* message;  // empty: the prices pass
};

// Prices 2 to 4 fall back to the first minimum when the second is zero: in the first row 45 fails
// against 50 although m2 is 0. A zero first minimum alone holds nothing back, so with 0/50 a first
// price of 10 passes, and with both at zero even -1 does. Equality passes, as 100 against 100
// shows.
constexpr MinimumCase kMinimumCases[] = {
    {"NORMAL", 50, 0, 60, 45, 70, 80,
     "O preço 2 da tabela NORMAL não pode ser menor que o preço mínimo: 45,00 < 50,00"},
    // Only the first failure is reported.
    {"NORMAL", 100, 90, 99, 80, 70, 60,
     "O preço 1 da tabela NORMAL não pode ser menor que o preço mínimo: 99,00 < 100,00"},
    {"70.000", 10, 20, 15, 25, 19.99, 5,
     "O preço 3 da tabela 70.000 não pode ser menor que o preço mínimo: 19,99 < 20,00"},
    {"50.000", 1000, 1500, 1200, 1600, 1500, 1234.5,
     "O preço 4 da tabela 50.000 não pode ser menor que o preço mínimo: 1.234,50 < 1.500,00"},
    // A code outside every table has no table name.
    {"", 10, 0, 9.5, 20, 20, 20,
     "O preço 1 da tabela  não pode ser menor que o preço mínimo: 9,50 < 10,00"},
    // The first price is held to the first minimum only, the others to the second.
    {"NORMAL", 100, 50, 100, 50, 60, 70, ""},
    {"NORMAL", 0, 50, 10, 50, 50, 50, ""},
    {"NORMAL", 0, 0, -1, -1, -1, -1, ""},
};

TEST_F(PriceChecksTest, ReportsTheFirstPriceBelowItsMinimum) {
  for (const MinimumCase& c : kMinimumCases) {
    SCOPED_TRACE(testing::Message() << c.table << " " << c.m1 << "/" << c.m2 << ": " << c.p1 << " "
                                    << c.p2 << " " << c.p3 << " " << c.p4);
    // A sheet of its own starts the row without messages, so the count of one below belongs to
    // this row alone.
    testsupport::TestSheet sheet;
    sheet.context.Facts.Preco_Minimo = c.m1;
    sheet.context.Facts.Preco_Minimo2 = c.m2;
    const bool passed = CheckMinimumPrices(sheet.sheet, c.table, c.p1, c.p2, c.p3, c.p4);
    const std::string expected = c.message;
    EXPECT_EQ(passed, expected.empty());
    if (expected.empty()) {
      EXPECT_TRUE(sheet.ui.Messages().empty());
      continue;
    }
    // The test has to stop here on a wrong count, since the next line indexes the list.
    ASSERT_EQ(sheet.ui.Messages().size(), 1u);
    const forms::Message& box = sheet.ui.Messages()[0].message;
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.icon, forms::Icon::None);
    EXPECT_EQ(box.buttons, forms::Buttons::Ok);
  }
}

TEST_F(PriceChecksTest, EveryPricePassesWithTheOptionOff) {
  SetMinimums(50, 40);
  s.ePrecoMinimo.SetChecked(false);
  EXPECT_TRUE(CheckMinimumPrices(s.sheet, "NORMAL", 1, 1, 1, 1));
  EXPECT_TRUE(s.ui.Messages().empty());
}

struct MarginCase {
  double cost;
  double counter1;
  double counter2;
  double margin1;
  double margin2;
};

// A margin is (price - cost) / price x 100, rounded to two decimals: 110 against a cost of 80
// gives 30 / 110 = 27.27. It is a share of the price, not of the cost.
TEST_F(PriceChecksTest, CounterMarginsOverTheOutputCost) {
  constexpr MarginCase kCases[] = {
      {80, 100, 110, 20, 27.27},
      {120, 100, 150, -20, 20},
      {0, 50, 75, 100, 100},
      // No counter price, no margin; the 0,01 of a cleared sheet has one.
      {80, 0, 0.01, 0, -799900},
      {80, 0.01, 0, -799900, 0},
      {0, 0, 0, 0, 0},
  };
  for (const MarginCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.cost << " / " << c.counter1 << " / " << c.counter2);
    // Both results start from a value no row expects, so an expected 0 proves that the field was
    // written and not skipped.
    s.Set("eDifBalcao1", 12.34);
    s.Set("eDifBalcao2", 12.34);
    s.Set("eCusto", c.cost);
    s.Set("VlBalcao5", c.counter1);
    s.Set("VlBalcao6", c.counter2);
    ComputeCounterMargins(s.sheet);
    EXPECT_EQ(s.Value("eDifBalcao1"), c.margin1);
    EXPECT_EQ(s.Value("eDifBalcao2"), c.margin2);
  }
}

// The proposal adds 10 % at the bicycle stores and 5 % elsewhere, rounded to cents: 99.99 gives
// 109.989, shown as 109.99, or 104.9895, shown as 104.99. The 1 set beforehand must be replaced,
// even by 0.
TEST_F(PriceChecksTest, SecondCounterPriceIsProposedFromTheFirst) {
  constexpr struct {
    bool bike_store;
    double counter1;
    double counter2;
  } kCases[] = {
      {true, 100, 110},       {false, 100, 105},   {true, 99.99, 109.99},
      {false, 99.99, 104.99}, {false, 0.01, 0.01}, {true, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.counter1 << (c.bike_store ? " bicycle store" : ""));
    s.bike_store_group = c.bike_store;
    s.Set("VlBalcao5", c.counter1);
    s.Set("VlBalcao6", 1);
    EnterCounterPrice2(s.sheet);
    EXPECT_EQ(s.Value("VlBalcao6"), c.counter2);
    EXPECT_EQ(s.Value("VlBalcao5"), c.counter1);
  }
}

}  // namespace
}  // namespace engine
