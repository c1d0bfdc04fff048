// How the class of the product and its facts change the rules, with the standard purchase
// (100,00, IPI 10, PIS 2, Cofins 8, freight 2, entry ICMS 5) sold for 280,00.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/calculation_sheet.h"
#include "engine_support/test_sheet.h"
#include "pipeline_fixture.h"

namespace pipelinetest {
namespace {

// Each case brings a store key, a product, inputs to add to the standard purchase and a list of
// field names with their expected display texts. A case checks only the fields it lists, so a
// short list pins just what the class in question changes and says nothing about the rest of the
// sheet.
class ProductClassTest : public testing::TestWithParam<Case> {};

TEST_P(ProductClassTest, Rules) {
  const Case& c = GetParam();
  testsupport::TestSheet s;
  Inputs inputs = StandardPurchase();
  // The case's own inputs go behind the standard ones, so a case can add a rate without restating
  // the purchase. An empty list leaves the standard purchase unchanged.
  inputs.insert(inputs.end(), c.inputs.begin(), c.inputs.end());
  Calculate(s, c.store, c.product, inputs);
  // The expected values are display texts with a decimal comma, so rounding is compared too: rates
  // and eCusto show two decimals, eValorFabrica three, and the amounts whose names start with v
  // show four.
  ExpectTexts(s, c.expected);
}

// The label opens like that of kBicycle, yet at MIRAVE this product gets the expense rate of 5,00
// and not the 15,00 of a bicycle.
const Product kUsedBike{.label = "BICICLETA ARO 26 USADA", .flags = UsedBike()};
// Filo counts as much as the tyre flags: at MIRAVE the exit ICMS rate is 0,00 with "M" and 7,10
// with "B".
const Product kTyre{.label = "PNEU 2.75-18 PIRELLI", .filo = "M", .flags = Tyre()};
// Sets no Filo and so keeps the default one. That makes it the counterpart of kTyre at RODAFINA,
// where the exit ICMS rate is 9,00 for this tyre and 0,00 for the one of Filo "M".
const Product kPartTyre{.label = "PNEU 700X35C LEVORIN", .flags = Tyre()};
// Has the same flags as kPartTyre and differs in the label alone. At ZIVIZIDA that takes the exit
// PIS rate from 0,00 to 1,65 and the Cofins rate from 0,00 to 7,60, so the bicycle rule there goes
// by the label and not by the flags.
const Product kBicycleTyre{.label = "PNEU BICICLETA 26X1.95 LEVORIN", .flags = Tyre()};
const Product kTube{.label = "CAMARA 26 PIRELLI", .flags = Tube()};
// The lower expense rate at MIRAVE hangs on the label and not on the flags: the same product
// relabelled as grease keeps its flags and goes from 15,00 to 17,00.
const Product kOil{.label = "OLEO 2T MOBIL", .flags = GreaseOrOil()};
const Product kPaint{.label = "TINTA SPRAY PRETA COLORGIN", .flags = Paint()};
// With BICICLETA at the start of the label the expense rate is 15,00. The assembly kit case keeps
// these flags and has the word at the end of the label, and is charged 17,00.
const Product kBicycle{.label = "BICICLETA ARO 29 CALOI", .flags = Bicycle()};

// Takes the product by value, so the shared constant stays as it is and can serve other cases with
// another Filo.
Product WithFilo(Product product, std::string filo) {
  product.filo = std::move(filo);
  return product;
}

// Changes the label and leaves the flags alone, so label and flags can be made to disagree. The
// cases use this to tell a rule that reads the label from one that reads the flags.
Product Labelled(Product product, std::string label) {
  product.label = std::move(label);
  return product;
}

// A substitution rate of 5, which comes to 5,0000: it is taken on the bare 100,00 and not on the
// 110,00 that includes the IPI.
const Inputs kSubstitution{{"eSubstituicao", 5}};

// The standard purchase brings IPI, PIS, Cofins, freight and ICMS, and the case adds substitution,
// so the zeros expected here are rates the run has to clear and not fields left empty. With all
// additions gone the factory value is the bare 100,000. Expenses are 5 % of 280 = 14, and the cost
// is 100 + 14 = 114,00.
INSTANTIATE_TEST_SUITE_P(UsedBikes, ProductClassTest,
                         testing::Values(Case{"AllPurchaseTaxesZero",
                                              "MIRAVE",
                                              kUsedBike,
                                              kSubstitution,
                                              {{"eIPI_Entrada", "0,00"},
                                               {"vIPI_Entrada", "0,0000"},
                                               {"eSubstituicao", "0,00"},
                                               {"vSubstituicao", "0,0000"},
                                               {"ePIS_Entrada", "0,00"},
                                               {"eCofins_Entrada", "0,00"},
                                               {"vPIS_Entrada", "0,0000"},
                                               {"vCofins_Entrada", "0,0000"},
                                               {"eFrete", "0,00"},
                                               {"vFrete", "0,0000"},
                                               {"eICMS_Entrada", "0,00"},
                                               {"vICMS_Entrada", "0,0000"},
                                               {"eValorFabrica", "100,000"},
                                               {"eDespesas", "5,00"},
                                               {"vDespesas", "14,0000"},
                                               {"eCusto", "114,00"}}}),
                         CaseName);

// Exit ICMS at MIRAVE is charged less the entry ICMS: 7,10 % of 280 = 19,88, less 3,85 = 16,03.
// RODAFINA takes nothing off: 9 % of 280 = 25,20. The Filo "M" tyre at MIRAVE costs 117,70 +
// Previdência 2,856 + expenses 42 = 162,556, shown as 162,56. At ZIVIZIDA Filo "M" wins over the
// bicycle rule. An eCAT of 100,00 at VERENDA needs tyre or tube flags, Filo "M" and the brand in
// capitals all together; the cases that miss one of these, or change the store to DUNEL, get
// 50,00.
INSTANTIATE_TEST_SUITE_P(
    TyresAndTubes, ProductClassTest,
    testing::Values(
        // IRPJ and CSLL are not set by the rules: a fresh product shows 0.
        Case{"FiloMAtMirave",
             "MIRAVE",
             kTyre,
             {},
             {{"eICMS_Entrada", "5,00"},
              {"eICMS_Saida", "0,00"},
              {"vICMS_Saida", "0,0000"},
              {"ePIS_Saida", "0,00"},
              {"vPIS_Saida", "0,0000"},
              {"eCofins_Saida", "0,00"},
              {"vCofins_Saida", "0,0000"},
              {"eIRPJ", "0,00"},
              {"vIRPJ", "0,0000"},
              {"eCSLL", "0,00"},
              {"vCSLL", "0,0000"},
              {"ePREVIDENCIA", "1,02"},
              {"vPrevidencia", "2,8560"},
              {"eDespesas", "15,00"},
              {"vDespesas", "42,0000"},
              {"eCusto", "162,56"}}},
        Case{"FiloOAtMirave",
             "MIRAVE",
             WithFilo(kTyre, "O"),
             {},
             {{"eICMS_Entrada", "3,50"},
              {"eICMS_Saida", "0,00"},
              {"ePIS_Saida", "0,00"},
              {"eIRPJ", "1,80"},
              {"vIRPJ", "5,0400"}}},
        Case{"FiloBAtMirave",
             "MIRAVE",
             WithFilo(kTyre, "B"),
             {},
             {{"eICMS_Saida", "7,10"}, {"vICMS_Saida", "16,0300"}, {"ePIS_Saida", "0,00"}}},
        Case{"AtVerenda",
             "VERENDA",
             kPartTyre,
             {},
             {{"eICMS_Saida", "0,00"}, {"vICMS_Saida", "0,0000"}}},
        Case{"FiloMAtRodafina", "RODAFINA", kTyre, {}, {{"eICMS_Saida", "0,00"}}},
        Case{"FiloBAtRodafina",
             "RODAFINA",
             kPartTyre,
             {},
             {{"eICMS_Saida", "9,00"}, {"vICMS_Saida", "25,2000"}}},
        Case{"AtZivizida",
             "ZIVIZIDA",
             kPartTyre,
             {},
             {{"eICMS_Saida", "4,00"},
              {"ePIS_Saida", "0,00"},
              {"eCofins_Saida", "0,00"},
              {"vPIS_Saida", "0,0000"}}},
        // The bicycle rule comes after the tyre rule.
        Case{"BicycleTyreAtZivizida",
             "ZIVIZIDA",
             kBicycleTyre,
             {},
             {{"ePIS_Saida", "1,65"},
              {"vPIS_Saida", "2,4200"},
              {"eCofins_Saida", "7,60"},
              {"vCofins_Saida", "12,4800"}}},
        Case{"BicycleTyreOfFiloMAtZivizida",
             "ZIVIZIDA",
             WithFilo(kBicycleTyre, "M"),
             {},
             {{"eICMS_Saida", "0,00"},
              {"ePIS_Saida", "0,00"},
              {"eCofins_Saida", "0,00"},
              {"eIRPJ", "0,00"},
              {"eCSLL", "0,00"}}},
        Case{"AtBelucima",
             "BELUÇIMA",
             kPartTyre,
             {},
             {{"ePIS_Saida", "0,00"}, {"eCofins_Saida", "0,00"}, {"eIRPJ", "1,80"}}},
        Case{"TubeAtTalvorde",
             "TALVORDE",
             kTube,
             {},
             {{"ePIS_Saida", "0,00"}, {"vPIS_Saida", "0,0000"}, {"eCofins_Saida", "0,00"}}},
        // Nothing of a "VIPAL" tyre or tube of Filo "M" is reduced at VERENDA.
        Case{"VipalTyreAtVerenda",
             "VERENDA",
             Labelled(kTyre, "PNEU 2.75-18 VIPAL"),
             {},
             {{"eCAT", "100,00"},
              {"vIRPJ", "3,3600"},
              {"vCSLL", "3,0240"},
              {"vPrevidencia", "8,4000"}}},
        Case{"VipalTubeAtVerenda",
             "VERENDA",
             {.label = "CAMARA 2.75-18 VIPAL", .filo = "M", .flags = Tube()},
             {},
             {{"eCAT", "100,00"}}},
        Case{"VipalTyreOfFiloBAtVerenda",
             "VERENDA",
             Labelled(kPartTyre, "PNEU 700X35C VIPAL"),
             {},
             {{"eCAT", "50,00"}}},
        Case{"VipalPatchAtVerenda",
             "VERENDA",
             {.label = "REMENDO A FRIO VIPAL", .filo = "M"},
             {},
             {{"eCAT", "50,00"}}},
        Case{"OtherTyreAtVerenda", "VERENDA", kTyre, {}, {{"eCAT", "50,00"}, {"vIRPJ", "1,6800"}}},
        Case{"LowerCaseVipalAtVerenda",
             "VERENDA",
             Labelled(kTyre, "PNEU 2.75-18 vipal"),
             {},
             {{"eCAT", "50,00"}}},
        Case{"VipalTyreAtDunel",
             "DUNEL",
             Labelled(kTyre, "PNEU 2.75-18 VIPAL"),
             {},
             {{"eCAT", "50,00"}}}),
    CaseName);

// Clearing the purchase IPI also shrinks the base of the other purchase taxes from 110 to 100.
// MIRAVE does not clear it, so entry ICMS there is 5 % of 110 = 5,50. Its exit PIS is 0,65 % of
// 280 = 1,82, less the 2,20 of the purchase = -0,38, and the negative amount stands. The product
// flagged as both oil and tyre, of Filo "M", gets IRPJ 1,80 and CSLL 1,20, although plain oil and
// the Filo "M" tyre each get 0,00 at that store: the two exemptions do not add up.
INSTANTIATE_TEST_SUITE_P(
    GreaseAndOil, ProductClassTest,
    testing::Values(
        // Purchase IPI 0; the factory value of 100 + ICMS 5 + PIS/Cofins 10 + freight 2.
        Case{"AtBelucima",
             "BELUÇIMA",
             kOil,
             {},
             {{"eIPI_Entrada", "0,00"}, {"vIPI_Entrada", "0,0000"}, {"eValorFabrica", "117,000"}}},
        Case{"AtZivizida",
             "ZIVIZIDA",
             kOil,
             {},
             {{"eIPI_Entrada", "0,00"},
              {"eICMS_Entrada", "0,00"},
              {"vICMS_Entrada", "0,0000"},
              {"eICMS_Saida", "0,00"},
              {"ePIS_Saida", "0,00"},
              {"eCofins_Saida", "0,00"}}},
        // A bicycle chain oil: the grease rule comes after the bicycle rule.
        Case{"BicycleOilAtZivizida",
             "ZIVIZIDA",
             Labelled(kOil, "OLEO CORRENTE BICICLETA WD40"),
             {},
             {{"ePIS_Saida", "0,00"}, {"eCofins_Saida", "0,00"}}},
        Case{"AtDunel", "DUNEL", kOil, {}, {{"eIPI_Entrada", "0,00"}, {"vIPI_Entrada", "0,0000"}}},
        Case{"AtMirave",
             "MIRAVE",
             kOil,
             {},
             {{"eIPI_Entrada", "10,00"},
              {"vIPI_Entrada", "10,0000"},
              {"eICMS_Entrada", "5,00"},
              {"vICMS_Entrada", "5,5000"},
              {"eICMS_Saida", "0,00"},
              {"ePIS_Saida", "0,65"},
              {"vPIS_Saida", "-0,3800"},
              {"eIRPJ", "0,00"},
              {"eCSLL", "0,00"},
              {"ePREVIDENCIA", "1,02"},
              {"eDespesas", "15,00"}}},
        Case{"GreaseAtMirave",
             "MIRAVE",
             Labelled(kOil, "GRAXA LITIO MOBIL"),
             {},
             {{"eDespesas", "17,00"}}},
        Case{"OilTyreOfFiloMAtMirave",
             "MIRAVE",
             {.label = "PNEU 2.75-18 OLEO",
              .filo = "M",
              .flags = {.IsGreaseOrOil = true, .IsTyre = true, .IsTyreOrTube = true}},
             {},
             {{"eIRPJ", "1,80"}, {"vIRPJ", "5,0400"}, {"eCSLL", "1,20"}}},
        Case{"FiloMAtRodafina", "RODAFINA", WithFilo(kOil, "M"), {}, {{"eICMS_Saida", "0,00"}}},
        Case{"FiloBAtRodafina", "RODAFINA", kOil, {}, {{"eICMS_Saida", "9,00"}}},
        Case{"AtVerenda", "VERENDA", kOil, {}, {{"eICMS_Saida", "0,00"}}}),
    CaseName);

// Bicycles with the same substitution come out differently at two stores that share the GIROBELA
// variant, so the store key matters beside the variant. GB-LUMEN drops the substitution, keeps the
// entry ICMS and charges 10,70 on exit; GIROBELA keeps the substitution and charges no exit ICMS.
// The electric bicycle keeps its substitution even at GB-LUMEN. For paint, MIRAVE clears the exit
// ICMS with Filo "M" and leaves IRPJ at 1,80, while VERENDA clears it without Filo "M" too.
INSTANTIATE_TEST_SUITE_P(
    PaintAndBicycles, ProductClassTest,
    testing::Values(
        Case{"PaintOfFiloMAtMirave",
             "MIRAVE",
             WithFilo(kPaint, "M"),
             {},
             {{"eICMS_Saida", "0,00"}, {"vICMS_Saida", "0,0000"}, {"eIRPJ", "1,80"}}},
        Case{"PaintAtMirave", "MIRAVE", kPaint, {}, {{"eICMS_Saida", "7,10"}}},
        Case{"PaintOfFiloMAtRodafina",
             "RODAFINA",
             WithFilo(kPaint, "M"),
             {},
             {{"eICMS_Saida", "0,00"}}},
        Case{"PaintAtVerenda", "VERENDA", kPaint, {}, {{"eICMS_Saida", "0,00"}}},
        Case{"ElectricBikeAtGbLumen",
             "GB-LUMEN",
             {.label = "BICICLETA ELETRICA LITHIUM SOUSA", .flags = ElectricBike()},
             kSubstitution,
             {{"eSubstituicao", "5,00"},
              {"vSubstituicao", "5,0000"},
              {"eICMS_Entrada", "0,00"},
              {"vICMS_Entrada", "0,0000"},
              {"eICMS_Saida", "0,00"},
              {"vICMS_Saida", "0,0000"},
              {"eDespesas", "15,00"}}},
        Case{"BicycleAtGbLumen",
             "GB-LUMEN",
             kBicycle,
             kSubstitution,
             {{"eSubstituicao", "0,00"},
              {"vSubstituicao", "0,0000"},
              {"eICMS_Entrada", "5,00"},
              {"eICMS_Saida", "10,70"}}},
        Case{"BicycleAtGirobela",
             "GIROBELA",
             kBicycle,
             kSubstitution,
             {{"eSubstituicao", "5,00"}, {"vSubstituicao", "5,0000"}, {"eICMS_Saida", "0,00"}}},
        Case{"AssemblyKitAtMirave",
             "MIRAVE",
             Labelled(kBicycle, "KIT MONTAGEM BICICLETA"),
             {},
             {{"eDespesas", "17,00"}}}),
    CaseName);

// At ZIVIZIDA the rules for exit ICMS have a rank: an import of Filo "M" keeps 18,91 in spite of
// cst 60, cst 60 alone gives 4,00, and cst 60 with substitution gives 0,00. VERENDA still charges
// 10,00 with cst 60. For the Filo "M" import the other exit taxes sum to 24,28. The cost takes
// everything in full: 128,70 + 52,948 + 24,28 + expenses 47,60 = 253,528. The branch value takes
// half of the 24,28 only: 128,70 + 12,14 = 140,84.
INSTANTIATE_TEST_SUITE_P(
    OriginAndTaxSituation, ProductClassTest,
    testing::Values(
        // The sale IPI takes half of 15,55 unrounded: 280 × 7,775 % − 10, halved by CAT.
        Case{"ImportAtDunel",
             "DUNEL",
             {.origem = 1, .ipi_saida = 15.55},
             {},
             {{"eIPI_Saida", "7,78"}, {"vIPI_Saida", "5,8850"}}},
        // 280 × 2,5 % − 10 leaves a negative sale IPI, which CAT does not reduce.
        Case{"ImportWithLowIpiAtDunel",
             "DUNEL",
             {.origem = 1, .ipi_saida = 5},
             {},
             {{"eIPI_Saida", "2,50"}, {"vIPI_Saida", "-3,0000"}}},
        Case{"NationalAtDunel",
             "DUNEL",
             {.ipi_saida = 15},
             {},
             {{"eIPI_Saida", "0,00"}, {"vIPI_Saida", "0,0000"}}},
        // The exit ICMS of 52,948 stays out of the branch value.
        Case{"ImportOfFiloMAtZivizida",
             "ZIVIZIDA",
             {.filo = "M", .origem = 1},
             {},
             {{"eICMS_Saida", "18,91"},
              {"vICMS_Saida", "52,9480"},
              {"eCusto", "253,53"},
              {"eFilial", "140,84"}}},
        Case{"NationalOfFiloMAtZivizida", "ZIVIZIDA", {.filo = "M"}, {}, {{"eICMS_Saida", "0,00"}}},
        Case{"Cst60AtMirave",
             "MIRAVE",
             {.cst = "60"},
             {},
             {{"eICMS_Saida", "0,00"}, {"vICMS_Saida", "0,0000"}}},
        Case{"Cst60AtDunel",
             "DUNEL",
             {.cst = "60"},
             {},
             {{"eICMS_Saida", "0,00"}, {"vICMS_Saida", "0,0000"}}},
        Case{"Cst60AtZivizida",
             "ZIVIZIDA",
             {.cst = "60"},
             {},
             {{"eICMS_Saida", "4,00"}, {"vICMS_Saida", "11,2000"}}},
        Case{"Cst60ImportOfFiloMAtZivizida",
             "ZIVIZIDA",
             {.filo = "M", .origem = 1, .cst = "60"},
             {},
             {{"eICMS_Saida", "18,91"}}},
        Case{"Cst60WithSubstitutionAtZivizida",
             "ZIVIZIDA",
             {.cst = "60"},
             kSubstitution,
             {{"eICMS_Saida", "0,00"}, {"vICMS_Saida", "0,0000"}}},
        Case{"Cst60AtVerenda", "VERENDA", {.cst = "60"}, {}, {{"eICMS_Saida", "10,00"}}}),
    CaseName);

// At MIRAVE the widened base is 115, so PIS and freight at 2 % are 2,30 each, and the factory
// value is 100 + 10 + 5 + 2,30 = 117,30; PIS and Cofins stay out of it for this national product.
// A rate of -5 gives an amount of zero at GIROBELA but still removes the entry ICMS, and the exit
// ICMS is 10,70 % of 280 = 29,96. The same -5 clears the exit rate at GB-SERTOVA, so the two
// stores must not share one condition.
INSTANTIATE_TEST_SUITE_P(
    Substitution, ProductClassTest,
    testing::Values(
        // PIS on 100 + 10 + 5; freight on 100 + 5 + 10; no entry ICMS.
        Case{"AtMirave",
             "MIRAVE",
             {},
             kSubstitution,
             {{"vSubstituicao", "5,0000"},
              {"vPIS_Entrada", "2,3000"},
              {"vFrete", "2,3000"},
              {"eICMS_Entrada", "0,00"},
              {"vICMS_Entrada", "0,0000"},
              {"eValorFabrica", "117,300"},
              {"eICMS_Saida", "0,00"},
              {"vICMS_Saida", "0,0000"}}},
        Case{"AtZivizida", "ZIVIZIDA", {}, kSubstitution, {{"eICMS_Saida", "0,00"}}},
        // Only a positive rate clears the exit ICMS at the GIROBELA stores.
        Case{"NegativeAtGirobela",
             "GIROBELA",
             {},
             {{"eSubstituicao", -5}},
             {{"vSubstituicao", "0,0000"},
              {"eICMS_Entrada", "0,00"},
              {"eICMS_Saida", "10,70"},
              {"vICMS_Saida", "29,9600"}}},
        Case{"NegativeAtGbSertova",
             "GB-SERTOVA",
             {},
             {{"eSubstituicao", -5}},
             {{"eICMS_Saida", "0,00"}}}),
    CaseName);

// One row of the expense table. The store is fixed at MIRAVE, so only the product's code, label
// and flags tell the rows apart.
struct ExpenseCase {
  const char* name;
  Product product;
  const char* rate;
  // Follows from the rate: 17 % of 280 is 47,6000. Whoever changes the rate of a row has to change
  // this text as well.
  const char* amount;
};

// Makes the same two checks for each row, where ProductClassTest takes a free list of fields, so a
// row needs no field names.
class ExpenseTest : public testing::TestWithParam<ExpenseCase> {};

// The product row loaded an expense rate of 8; expenses are a share of the price of 280.
TEST_P(ExpenseTest, RateByCodeBandAndClass) {
  const ExpenseCase& c = GetParam();
  testsupport::TestSheet s;
  Inputs inputs = StandardPurchase();
  // Gives the run a rate to overwrite. None of the band rates is 8, so a result of 8,00 can only
  // be the loaded value, and another result shows that a band rule ran.
  inputs.emplace_back("eDespesas", 8);
  Calculate(s, "MIRAVE", c.product, inputs);
  EXPECT_EQ(s.Field("eDespesas").Text(), c.rate);
  EXPECT_EQ(s.Field("vDespesas").Text(), c.amount);
}

// The code picks the band. Products used without this helper keep the default code, which lies in
// the normal band: kOil goes in bare and gets the 15,00 of that band.
Product Coded(Product product, int code) {
  product.code = code;
  return product;
}

// Every field is at its default, so no class lowers the rate and the full rate of the band shows:
// 17,00 in the normal band, 13,00 for code 5000000.
const Product kPart{};
// Has the used-bicycle flags and the default label, so the 5,00 it gets in the normal band comes
// from the flags.
const Product kUsedPart{.flags = UsedBike()};
// Carries both flags at once, which makes the order of the two rules visible: with the
// used-bicycle rate applied last, the row would read 5,00 instead of 15,00.
const Product kUsedTube{.label = "CAMARA 26 PIRELLI", .flags = {.UsedBike = true, .IsTube = true}};

// The codes sit on the edges of the bands: 1000000 to 4999999 is the normal band, then comes one
// band per million, and the last one ends at 9999998, one short of a full million. Tubes are
// lowered in every band, and in the last one further than tyres, to 14,00 against 15,00. The
// used-bicycle rate holds in the normal band, while the same product with code 5000001 pays the
// full 13,00. The label is compared with its case, so "oleo" lowers nothing.
INSTANTIATE_TEST_SUITE_P(
    Bands, ExpenseTest,
    testing::Values(
        ExpenseCase{"NormalFull", Coded(kPart, 1000000), "17,00", "47,6000"},
        ExpenseCase{"NormalTyre", Coded(kTyre, 4999999), "15,00", "42,0000"},
        ExpenseCase{"NormalOil", kOil, "15,00", "42,0000"},
        ExpenseCase{"NormalBicycle", kBicycle, "15,00", "42,0000"},
        ExpenseCase{"NormalTube", kTube, "15,00", "42,0000"},
        ExpenseCase{"NormalUsedBike", kUsedPart, "5,00", "14,0000"},
        // The tube rates come after the used-bicycle rate.
        ExpenseCase{"NormalUsedTube", kUsedTube, "15,00", "42,0000"},
        ExpenseCase{"LowerCaseOil", Labelled(kPart, "oleo 2T MOBIL"), "17,00", "47,6000"},
        ExpenseCase{"Table50000Full", Coded(kPart, 5000000), "13,00", "36,4000"},
        ExpenseCase{"Table50000Tyre", Coded(kTyre, 5999999), "10,00", "28,0000"},
        ExpenseCase{"Table50000Tube", Coded(kTube, 5500000), "10,00", "28,0000"},
        ExpenseCase{"Table50000UsedBike", Coded(kUsedPart, 5000001), "13,00", "36,4000"},
        ExpenseCase{"Table60000Full", Coded(kPart, 6000000), "14,00", "39,2000"},
        ExpenseCase{"Table60000Tyre", Coded(kTyre, 6999999), "12,00", "33,6000"},
        ExpenseCase{"Table60000Tube", Coded(kTube, 6500000), "12,00", "33,6000"},
        ExpenseCase{"Table70000Full", Coded(kPart, 7000000), "15,00", "42,0000"},
        ExpenseCase{"Table70000Oil", Coded(kOil, 7999999), "13,00", "36,4000"},
        ExpenseCase{"Table70000Tube", Coded(kTube, 7500000), "13,00", "36,4000"},
        ExpenseCase{"Table80000Full", Coded(kPart, 8999999), "15,00", "42,0000"},
        ExpenseCase{"Table80000Bicycle", Coded(kBicycle, 8000000), "13,00", "36,4000"},
        ExpenseCase{"Table80000Tube", Coded(kTube, 8500000), "13,00", "36,4000"},
        ExpenseCase{"Table90000Full", Coded(kPart, 9000000), "17,00", "47,6000"},
        ExpenseCase{"Table90000Tyre", Coded(kTyre, 9500000), "15,00", "42,0000"},
        ExpenseCase{"Table90000Tube", Coded(kTube, 9999998), "14,00", "39,2000"},
        // Outside the bands the loaded rate stands.
        ExpenseCase{"AboveTheBands", Coded(kTube, 9999999), "8,00", "22,4000"},
        ExpenseCase{"BelowTheBands", Coded(kPart, 999999), "8,00", "22,4000"}),
    [](const testing::TestParamInfo<ExpenseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pipelinetest
