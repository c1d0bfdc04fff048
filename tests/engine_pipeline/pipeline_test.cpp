#include "engine/pipeline.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_support/test_sheet.h"
#include "forms/control.h"
#include "pipeline_fixture.h"

namespace pipelinetest {
namespace {

using testsupport::TestSheet;

const Inputs kWorkedExample = {{"eNF", 100},  {"ePedido", 100},     {"eIPI_Entrada", 10},
                               {"eFrete", 2}, {"eICMS_Entrada", 5}, {"VlCalculado1", 250}};

TEST(RecalculateSheetTest, WorkedExampleAtVerenda) {
  TestSheet s;
  Calculate(s, "VERENDA", {}, kWorkedExample);
  ExpectTexts(s, {{"eIPI_Entrada", "10,00"},
                  {"vIPI_Entrada", "10,0000"},
                  {"eSubstituicao", "0,00"},
                  {"vSubstituicao", "0,0000"},
                  {"vPIS_Entrada", "0,0000"},
                  {"vCofins_Entrada", "0,0000"},
                  {"vFrete", "2,2000"},
                  {"eICMS_Entrada", "5,00"},
                  {"vICMS_Entrada", "5,5000"},
                  {"eValorFabrica", "117,700"},
                  {"eCAT", "50,00"},
                  {"eIPI_Saida", "0,00"},
                  {"vIPI_Saida", "0,0000"},
                  {"eICMS_Saida", "10,00"},
                  {"vICMS_Saida", "25,0000"},
                  {"ePIS_Saida", "0,00"},
                  {"vPIS_Saida", "0,0000"},
                  {"eCofins_Saida", "0,00"},
                  {"vCofins_Saida", "0,0000"},
                  {"eIRPJ", "1,20"},
                  {"vIRPJ", "1,5000"},
                  {"eCSLL", "1,08"},
                  {"vCSLL", "1,3500"},
                  {"ePREVIDENCIA", "3,00"},
                  {"vPrevidencia", "3,7500"},
                  {"eDespesas", "17,00"},
                  {"vDespesas", "42,5000"},
                  {"eCartaoCredito", "0,00"},
                  {"vCartaoCredito", "0,0000"},
                  {"eCusto", "191,80"},
                  {"eFilial", "133,50"},
                  {"eLucro", "23,28"},
                  {"VlCalculado1", "250,00"}});
  EXPECT_EQ(s.Field("eLucro").FontColor(), forms::kBlue);
  EXPECT_TRUE(s.ui.Messages().empty());
}

// The CAT share is the base of DUNEL's ICMS, which takes the entry ICMS as credit.
TEST(RecalculateSheetTest, DunelIcmsOnTheCatBaseWithCredit) {
  TestSheet s;
  Calculate(s, "DUNEL", {},
            {{"eNF", 100}, {"ePedido", 100}, {"eICMS_Entrada", 5}, {"VlCalculado1", 200}});
  ExpectTexts(s, {{"vICMS_Entrada", "5,0000"},
                  {"eCAT", "50,00"},
                  {"eICMS_Saida", "19,00"},
                  {"vICMS_Saida", "14,0000"}});
}

// Each step reads what the fields show: the cost of 1,239 shows 1,24, and the margin is that
// of 1,24 (58,67), not of 1,239 (58,70).
TEST(RecalculateSheetTest, LaterStepsReadTheRoundedFields) {
  TestSheet s;
  Calculate(s, "RODAFINA", {},
            {{"eNF", 0.45}, {"ePedido", 0.45}, {"eIPI_Entrada", 2}, {"VlCalculado1", 3}});
  ExpectTexts(s, {{"vIPI_Entrada", "0,0090"},
                  {"eValorFabrica", "0,459"},
                  {"vICMS_Saida", "0,2700"},
                  {"vDespesas", "0,5100"},
                  {"eCusto", "1,24"},
                  {"eFilial", "0,59"},
                  {"eLucro", "58,67"}});
}

struct ProfitCase {
  const char* name;
  double cost;
  double price;
  const char* profit;
  forms::Rgb color;
};

class ProfitTest : public testing::TestWithParam<ProfitCase> {};

// A used bicycle outside the code bands at RODAFINA costs its order value and nothing else.
TEST_P(ProfitTest, MarginOfTheCashPriceAndItsColour) {
  const ProfitCase& c = GetParam();
  TestSheet s;
  Calculate(s, "RODAFINA", {.code = 999999, .flags = UsedBike()},
            {{"ePedido", c.cost}, {"eDespesas", 0}, {"VlCalculado1", c.price}});
  ASSERT_EQ(s.Value("eCusto"), c.cost);
  EXPECT_EQ(s.Field("eLucro").Text(), c.profit);
  EXPECT_EQ(s.Field("eLucro").FontColor(), c.color);
  EXPECT_FALSE(s.Field("eLucro").IsEditable());
}

INSTANTIATE_TEST_SUITE_P(
    Margins, ProfitTest,
    testing::Values(ProfitCase{"Positive", 100, 250, "60,00", forms::kBlue},
                    // 62,125 and 99,625: halves go to the even cent.
                    ProfitCase{"HalfToEvenDown", 6.06, 16, "62,12", forms::kBlue},
                    ProfitCase{"HalfToEvenSmall", 0.06, 16, "99,62", forms::kBlue},
                    ProfitCase{"BelowCost", 300, 280, "-7,14", forms::kRed},
                    ProfitCase{"AtCost", 280, 280, "0,00", forms::kBlack},
                    // -0,0001 shows 0,00, and the colour follows what is shown.
                    ProfitCase{"RoundsToZero", 10000.01, 10000, "0,00", forms::kBlack}),
    [](const testing::TestParamInfo<ProfitCase>& info) { return info.param.name; });

TEST(RecalculateSheetTest, NoProductCodeChangesNothing) {
  for (const char* code : {"0", "", "12A", "-5", "ABC"}) {
    TestSheet s;
    Load(s, "MIRAVE", {}, StandardPurchase());
    s.eCodigo.SetText(code);
    const auto before = Snapshot(s);
    engine::RecalculateSheet(s.sheet);
    EXPECT_EQ(Snapshot(s), before) << code;
    EXPECT_TRUE(s.ui.Messages().empty()) << code;
  }
}

TEST(RecalculateSheetTest, StoreWithoutRulesShowsTheMessageAndComputesNothing) {
  for (const char* store : {"", "LOJA NOVA", "mirave", "MIRAVE ", "BELUCIMA"}) {
    TestSheet s;
    Load(s, store, {}, StandardPurchase());
    const auto before = Snapshot(s);
    engine::RecalculateSheet(s.sheet);
    EXPECT_EQ(Snapshot(s), before) << store;
    ASSERT_EQ(s.ui.Messages().size(), 1u) << store;
    const forms::Message& box = s.ui.Messages()[0].message;
    EXPECT_EQ(box.text,
              "Não foi definido cálculos para essa loja.... \rFavor entrar em contato com TI");
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.icon, forms::Icon::None);
  }
}

TEST(RecalculateSheetTest, NoMessageWithoutAProduct) {
  TestSheet s;
  Load(s, "LOJA NOVA", {.code = 0}, {});
  engine::RecalculateSheet(s.sheet);
  EXPECT_TRUE(s.ui.Messages().empty());
}

// The profit division fails after eLucro was locked: the margin of the last run stays, and so
// does its colour, while the cost and the branch value are those of the new price.
TEST(RecalculateSheetTest, CashPriceOfZeroStopsAtTheProfit) {
  TestSheet s;
  Calculate(s, "VERENDA", {}, kWorkedExample);
  ASSERT_EQ(s.Field("eLucro").Text(), "23,28");
  s.Field("eLucro").Unlock();
  s.Set("VlCalculado1", 0);
  engine::RecalculateSheet(s.sheet);
  ExpectTexts(
      s,
      {{"vDespesas", "0,0000"}, {"eCusto", "117,70"}, {"eFilial", "117,70"}, {"eLucro", "23,28"}});
  EXPECT_FALSE(s.Field("eLucro").IsEditable());
  EXPECT_EQ(s.Field("eLucro").FontColor(), forms::kBlue);
  EXPECT_TRUE(s.ui.Messages().empty());
}

// Fields a run has not reached keep these values.
const Inputs kUntouched = {{"eICMS_Saida", 7.77},
                           {"vICMS_Saida", 7.77},
                           {"eCusto", 7.77},
                           {"eFilial", 7.77},
                           {"eLucro", 7.77}};

Inputs WithUntouched(Inputs inputs) {
  inputs.insert(inputs.end(), kUntouched.begin(), kUntouched.end());
  return inputs;
}

// A sale IPI rate that is no number stops the run in its step, silently: CAT was written, the
// sale IPI fields were cleared, the exit ICMS and everything after it keep their values.
TEST(RecalculateSheetTest, FaultEndsTheRunAtItsStep) {
  for (const double rate :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    TestSheet s;
    Calculate(s, "DUNEL", {.origem = 1, .ipi_saida = rate}, WithUntouched(StandardPurchase()));
    ExpectTexts(s, {{"eValorFabrica", "117,700"},
                    {"eCAT", "50,00"},
                    {"eIPI_Saida", "0,00"},
                    {"vIPI_Saida", "0,0000"},
                    {"eICMS_Saida", "7,77"},
                    {"vICMS_Saida", "7,7700"},
                    {"eCusto", "7,77"},
                    {"eFilial", "7,77"},
                    {"eLucro", "7,77"}});
    EXPECT_TRUE(s.ui.Messages().empty());
  }
}

// A fault raised by a change handler of a field the run writes ends the run the same way.
TEST(RecalculateSheetTest, FaultInAChangeHandlerEndsTheRun) {
  TestSheet s;
  Load(s, "VERENDA", {}, WithUntouched(StandardPurchase()));
  s.Field("eCusto").OnChange = [] { throw std::domain_error("margin of a price of 0"); };
  EXPECT_NO_THROW(engine::RecalculateSheet(s.sheet));
  ExpectTexts(s, {{"eCusto", "200,69"}, {"eFilial", "7,77"}, {"eLucro", "7,77"}});
}

// Freight that cannot be computed is none, and the run goes on to the profit.
TEST(RecalculateSheetTest, FreightFaultGivesNoFreight) {
  TestSheet s;
  Calculate(
      s, "RODAFINA", {},
      WithUntouched({{"eNF", 100}, {"ePedido", 1e308}, {"eFrete", 200}, {"VlCalculado1", 250}}));
  EXPECT_EQ(s.Field("vFrete").Text(), "0,0000");
  EXPECT_EQ(s.Value("eValorFabrica"), 1e308);
  EXPECT_EQ(s.Field("eICMS_Saida").Text(), "9,00");
  EXPECT_LT(s.Value("eLucro"), 0);
  EXPECT_EQ(s.Field("eLucro").FontColor(), forms::kRed);
}

struct OverrideCase {
  const char* name;
  const char* store;
  Product product;
  const char* field;
  engine::OverrideMemory engine::OverrideMemories::*memory;
  double on_enter;
  double on_leave;
  Texts expected;
};

class OverrideMemoryTest : public testing::TestWithParam<OverrideCase> {};

// A changed rate wins over the rule; one left as it was entered gives the rule back. The field
// shows the value left in it, as after the leave.
TEST_P(OverrideMemoryTest, TypedRateAgainstTheRule) {
  const OverrideCase& c = GetParam();
  TestSheet s;
  Inputs inputs = StandardPurchase();
  inputs.emplace_back(c.field, c.on_leave);
  Load(s, c.store, c.product, inputs);
  s.memories.*c.memory = {c.on_enter, c.on_leave};
  engine::RecalculateSheet(s.sheet);
  ExpectTexts(s, c.expected);
}

using engine::OverrideMemories;

const engine::ProductClass kGrease = GreaseOrOil();
const Product kBicycle{.label = "BICICLETA ARO 29 CALOI", .flags = Bicycle()};

INSTANTIATE_TEST_SUITE_P(Rates, OverrideMemoryTest,
                         testing::Values(
                             // The head store forces 3,5 on a positive entry ICMS.
                             OverrideCase{"EntryIcmsTyped",
                                          "MIRAVE",
                                          {},
                                          "eICMS_Entrada",
                                          &OverrideMemories::icms_entry,
                                          3.5,
                                          4,
                                          {{"eICMS_Entrada", "4,00"}, {"vICMS_Entrada", "4,4000"}}},
                             OverrideCase{"EntryIcmsRetyped",
                                          "MIRAVE",
                                          {},
                                          "eICMS_Entrada",
                                          &OverrideMemories::icms_entry,
                                          4,
                                          4,
                                          {{"eICMS_Entrada", "3,50"}, {"vICMS_Entrada", "3,8500"}}},
                             // Grease pays no purchase IPI at ZIVIZIDA.
                             OverrideCase{"IpiTyped",
                                          "ZIVIZIDA",
                                          {.flags = kGrease},
                                          "eIPI_Entrada",
                                          &OverrideMemories::ipi_entry,
                                          0,
                                          6,
                                          {{"eIPI_Entrada", "6,00"}, {"vIPI_Entrada", "6,0000"}}},
                             OverrideCase{"IpiRetyped",
                                          "ZIVIZIDA",
                                          {.flags = kGrease},
                                          "eIPI_Entrada",
                                          &OverrideMemories::ipi_entry,
                                          6,
                                          6,
                                          {{"eIPI_Entrada", "0,00"}, {"vIPI_Entrada", "0,0000"}}},
                             // GB-LUMEN receives bicycles other than electric without substitution;
                             // a typed one clears the entry ICMS and the exit ICMS.
                             OverrideCase{"SubstitutionTyped",
                                          "GB-LUMEN",
                                          kBicycle,
                                          "eSubstituicao",
                                          &OverrideMemories::substitution,
                                          0,
                                          8,
                                          {{"eSubstituicao", "8,00"},
                                           {"vSubstituicao", "8,0000"},
                                           {"eICMS_Entrada", "0,00"},
                                           {"eICMS_Saida", "0,00"}}},
                             OverrideCase{"SubstitutionRetyped",
                                          "GB-LUMEN",
                                          kBicycle,
                                          "eSubstituicao",
                                          &OverrideMemories::substitution,
                                          8,
                                          8,
                                          {{"eSubstituicao", "0,00"},
                                           {"vSubstituicao", "0,0000"},
                                           {"eICMS_Entrada", "5,00"},
                                           {"eICMS_Saida", "10,70"}}}),
                         [](const testing::TestParamInfo<OverrideCase>& info) {
                           return info.param.name;
                         });

// The memory of the exit ICMS is for display: the store's rule decides.
TEST(RecalculateSheetTest, TypedExitIcmsIsNotUsed) {
  TestSheet s;
  Load(s, "MIRAVE", {}, StandardPurchase());
  s.memories.typed_exit_icms = 12;
  s.Set("eICMS_Saida", 12);
  engine::RecalculateSheet(s.sheet);
  EXPECT_EQ(s.Field("eICMS_Saida").Text(), "7,10");
}

}  // namespace
}  // namespace pipelinetest
