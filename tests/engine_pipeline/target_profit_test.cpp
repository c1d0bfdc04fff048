#include "engine/target_profit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/pipeline.h"
#include "engine/price_entry.h"
#include "engine/store_variants.h"
#include "engine_support/test_sheet.h"
#include "pipeline_fixture.h"

namespace pipelinetest {
namespace {

using engine::TargetOutcome;
using testsupport::TestSheet;

struct Example {
  const char* name;
  Product product;
};

// The products of the pipeline's examples, each bought with the standard purchase.
const Example kExamples[] = {
    {"Part", {}},
    {"ImportedPart", {.origem = 1, .ipi_saida = 15}},
    {"ImportedMotorcyclePart", {.filo = "M", .origem = 1}},
    {"UsedBike", {.label = "BICICLETA ARO 26 USADA", .flags = UsedBike()}},
    {"Tyre", {.label = "PNEU 2.75-18 PIRELLI", .filo = "M", .flags = Tyre()}},
    {"Oil", {.label = "OLEO 2T MOBIL", .flags = GreaseOrOil()}},
    {"Bicycle", {.label = "BICICLETA ARO 29 CALOI", .flags = Bicycle()}},
    {"Promotion60000", {.code = 6001234}},
};

// The standard prices of the chain's size, every 2,50.
std::vector<double> StandardPrices() {
  std::vector<double> prices;
  for (int cents = 100; cents <= 500000; cents += 250) prices.push_back(cents / 100.0);
  return prices;
}

using TargetCase = std::tuple<std::string, Example, double>;

class TargetProfitTest : public testing::TestWithParam<TargetCase> {};

// The price found gives the target on the sheet itself, and the search leaves the sheet as it
// was.
TEST_P(TargetProfitTest, TheFoundPriceGivesTheTarget) {
  const auto& [store, example, target] = GetParam();
  TestSheet s;
  s.standard_prices = StandardPrices();
  Calculate(s, store, example.product, StandardPurchase());
  const auto before = Snapshot(s);

  const engine::TargetPrice found = engine::FindCashPriceForProfit(s.sheet, target);
  ASSERT_EQ(found.outcome, TargetOutcome::Found);
  EXPECT_NEAR(found.profit, target, 0.01 + 1e-9);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_TRUE(s.ui.Messages().empty());

  s.Set("VlCalculado1", found.price);
  engine::RecalculateSheet(s.sheet);
  EXPECT_EQ(s.Value("eLucro"), found.profit);
}

std::string TargetCaseName(const testing::TestParamInfo<TargetCase>& info) {
  std::string name;
  for (const char c : std::get<0>(info.param)) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  }
  const double target = std::get<2>(info.param);
  return name + "_" + std::get<1>(info.param).name + "_" + (target < 0 ? "Minus" : "") +
         std::to_string(static_cast<int>(target < 0 ? -target : target));
}

INSTANTIATE_TEST_SUITE_P(EveryStore, TargetProfitTest,
                         testing::Combine(testing::ValuesIn(kStoreKeys),
                                          testing::ValuesIn(kExamples),
                                          testing::Values(-20.0, 0.0, 25.0, 37.55)),
                         TargetCaseName);

// What a target no price reaches, or a sheet without a price to find, comes to: the sheet as it
// was and no box from the engine.
struct RefusedCase {
  const char* name;
  std::string store;
  Product product;
  Inputs inputs;
  double target;
  TargetOutcome outcome;
};

class RefusedTargetTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTargetTest, LeavesTheSheetAsItWas) {
  const RefusedCase& c = GetParam();
  TestSheet s;
  Load(s, c.store, c.product, c.inputs);
  if (engine::FindStoreVariant(c.store) != nullptr) engine::RecalculateSheet(s.sheet);
  const auto before = Snapshot(s);
  EXPECT_EQ(engine::FindCashPriceForProfit(s.sheet, c.target).outcome, c.outcome);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_TRUE(s.ui.Messages().empty());
}

// At VERENDA the rates take 17 + 10 + (1,20 + 1,08 + 3,00) / 2 percent of any price: the profit
// comes near 70,36 % only at millions, and no price gives 70,37 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTargetTest,
    testing::Values(
        RefusedCase{
            "AboveTheRatesLimit", "VERENDA", {}, StandardPurchase(), 70.37, TargetOutcome::TooHigh},
        RefusedCase{"AboveAHundred", "MIRAVE", {}, StandardPurchase(), 150, TargetOutcome::TooHigh},
        RefusedCase{
            "BelowEveryPrice", "MIRAVE", {}, StandardPurchase(), -99999999, TargetOutcome::TooLow},
        RefusedCase{
            "NothingBought", "MIRAVE", {}, {{"VlCalculado1", 280}}, 25, TargetOutcome::NoCost},
        RefusedCase{
            "NoProduct", "MIRAVE", {.code = 0}, StandardPurchase(), 25, TargetOutcome::NoProduct},
        RefusedCase{
            "StoreWithoutRules", "LOJA NOVA", {}, StandardPurchase(), 25, TargetOutcome::NoRules}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Sale-tax credits above the factory value: bought at 10 on an invoice of 1.000, whose ICMS,
// PIS and Cofins the sale takes back, the profit falls as the price rises, towards the rates'
// limit. A profit above that limit is found at a low price, one below it at none.
TEST(TargetProfitTest, ProfitFallingWithThePrice) {
  const Inputs credits = {{"eNF", 1000},          {"ePedido", 10},      {"ePIS_Entrada", 2},
                          {"eCofins_Entrada", 8}, {"eICMS_Entrada", 5}, {"VlCalculado1", 280}};
  TestSheet s;
  Calculate(s, "MIRAVE", {}, credits);
  ASSERT_LT(s.Value("eCusto"), 0);

  const engine::TargetPrice found = engine::FindCashPriceForProfit(s.sheet, 80);
  ASSERT_EQ(found.outcome, TargetOutcome::Found);
  EXPECT_NEAR(found.profit, 80, 0.01 + 1e-9);
  s.Set("VlCalculado1", found.price + 1);
  engine::RecalculateSheet(s.sheet);
  EXPECT_LT(s.Value("eLucro"), 80);

  EXPECT_EQ(engine::FindCashPriceForProfit(s.sheet, 40).outcome, TargetOutcome::TooLow);
}

// A cheap product moves its profit by more than 0,01 a cent: the cent nearest the target wins.
TEST(TargetProfitTest, CheapProductGetsTheNearestCent) {
  TestSheet s;
  Calculate(s, "RODAFINA", {}, {{"ePedido", 0.45}, {"VlCalculado1", 3}});
  const engine::TargetPrice found = engine::FindCashPriceForProfit(s.sheet, 50);
  ASSERT_EQ(found.outcome, TargetOutcome::Found);
  for (const double neighbour : {found.price - 0.01, found.price + 0.01}) {
    s.Set("VlCalculado1", neighbour);
    engine::RecalculateSheet(s.sheet);
    EXPECT_GE(std::abs(s.Value("eLucro") - 50), std::abs(found.profit - 50) - 1e-9) << neighbour;
  }
}

// Snapping moves the price to the standard price nearest it, and the profit with it: the
// profit shown afterwards is that of the snapped price.
TEST(TargetProfitTest, SnappingMovesTheProfit) {
  TestSheet s;
  s.standard_prices = StandardPrices();
  Calculate(s, "VERENDA", {}, StandardPurchase());
  const engine::TargetPrice found = engine::FindCashPriceForProfit(s.sheet, 25);
  ASSERT_EQ(found.outcome, TargetOutcome::Found);
  s.Set("VlCalculado1", found.price);
  engine::DeriveTermPrices(s.sheet);
  engine::RecalculateSheet(s.sheet);
  const double snapped = s.Value("VlCalculado1");
  EXPECT_EQ(snapped, engine::SnapToStandardPrice(s.sheet, found.price, 0));
  EXPECT_NE(snapped, found.price);
  TestSheet direct;
  Calculate(direct, "VERENDA", {}, StandardPurchase());
  direct.Set("VlCalculado1", snapped);
  engine::RecalculateSheet(direct.sheet);
  EXPECT_EQ(s.Value("eLucro"), direct.Value("eLucro"));
}

}  // namespace
}  // namespace pipelinetest
