/*
 * Checks the writers of Produtos against a seeded family: the full price row of one code, the CAT
 * and origin spread over a family, and the cleared site flag, along with the expense rate and
 * output cost computed from the window. Tests put values in the window's fields or its product
 * class, call the function, and read the rows back through the fixture. Columns are first given
 * recognizable old values, so that a row left alone can be told from one written.
 */
#include "publishing/product_prices.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "publishing/sheet_values.h"
#include "support/printers.h"
#include "support/rows.h"
#include "writers_fixture.h"

namespace {

using testsupport::WritersTest;

// The normal product comes first, followed by four of its versions; all share the reference
// 1000123.
constexpr std::int64_t kFamily[] = {1000123, 5000123, 6000123, 7000123, 8000123};

engine::ProductClass Plain() { return {}; }
engine::ProductClass Used() { return {.UsedBike = true}; }
// Both flags are set, since a tyre also counts in the wider tyre-or-tube class.
engine::ProductClass Tyre() { return {.IsTyre = true, .IsTyreOrTube = true}; }
engine::ProductClass UsedKit() { return {.UsedBike = true, .IsBikeOrKit = true}; }

TEST_F(WritersTest, WriteProductPricesStoresTheVersionWithTheSheetsValues) {
  // Without a where clause this marks the whole table, so the test sees both that the version's
  // old values are replaced and that the normal row keeps its own.
  Execute("update Produtos set OBS = 'velho', Site = 'S', Desconto = 3, Comissao = 9");
  // The values are nearly all different, so two columns swapped by the writer would show up.
  Set({{"vlrFora1", 201},
       {"vlrFora2", 202},
       {"vlrFora3", 203},
       {"vlrFora4", 204},
       {"vlAtual1", 91},
       {"vlAtual2", 92},
       {"vlAtual3", 93},
       {"vlAtual4", 94},
       {"eCAT", 87.6},
       {"eFilial", 55.5},
       {"eValorFabrica", 48.125},
       {"eDolarEntrada", 5.12},
       {"eDolarEntradaCalculado", 5.34}});
  // The list 12 to 15 lands in Quant1 to Quant4, the terms in Mirave1 to Mirave4, the two counters
  // in Mirave5 and Mirave6, and the cost in Custo_Saida. Despesa 13 follows from the code: 5000123
  // belongs to table 50000, whose rate for a plain product is 13.
  publishing::WriteProductPrices(
      Store(), 5000123,
      publishing::ProductRowOf(
          Main(), 5000123, {12, 13, 14, 15},
          {.terms = {101, 102, 103, 104}, .counter1 = 99, .counter2 = 98, .cost = 61.5}));
  const db::Row row = Product(5000123);
  const std::vector<db::Param> expected = {{"Mirave1", 101.0},
                                           {"Mirave2", 102.0},
                                           {"Mirave3", 103.0},
                                           {"Mirave4", 104.0},
                                           {"Mirave5", 99.0},
                                           {"Mirave6", 98.0},
                                           {"Quintela1", 201.0},
                                           {"Quintela2", 202.0},
                                           {"Quintela3", 203.0},
                                           {"Quintela4", 204.0},
                                           {"MiraveAnt1", 91.0},
                                           {"MiraveAnt2", 92.0},
                                           {"MiraveAnt3", 93.0},
                                           {"MiraveAnt4", 94.0},
                                           {"Cat", 87.0},
                                           {"Custo_Filial", 55.5},
                                           {"Custo_Saida", 61.5},
                                           {"Despesa", 13.0},
                                           {"Preco_Fabrica", 48.125},
                                           {"OBS", nullptr},
                                           {"Desconto", 0.0},
                                           {"Quant1", 12},
                                           {"Quant2", 13},
                                           {"Quant3", 14},
                                           {"Quant4", 15},
                                           {"Comissao", 1.0},
                                           {"Dolar_Entrada", 5.12},
                                           {"Dolar_Entrada_Calculado", 5.34},
                                           {"Site", nullptr}};
  for (const db::Param& column : expected) {
    EXPECT_EQ(row.Get(column.name), column.value) << column.name;
  }
  // Only the version's row.
  EXPECT_EQ(Product(1000123).Get("Mirave1"), db::Value(100.0));
  EXPECT_EQ(Product(1000123).Get("Site"), db::Value("S"));
}

// Cat loses its fraction without rounding: 99.99 is stored as 99 and 0.5 as 0. The commission
// follows the code and not the class: 5000123 gives 1 for a plain product, a tyre and a used one
// alike.
TEST_F(WritersTest, WriteProductPricesStoresTheCatsIntegerPartAndTheRateOfTheCodesTable) {
  struct Case {
    std::int64_t code;
    engine::ProductClass product_class;
    double cat;
    double stored_cat;
    double expense;
    double commission;
  };
  for (const Case& c :
       {Case{1000123, Plain(), 50, 50, 17, 5}, Case{1000123, Used(), 87.6, 87, 10, 5},
        Case{5000123, Plain(), 99.99, 99, 13, 1}, Case{5000123, Tyre(), 100, 100, 10, 1},
        Case{5000123, Used(), 0.5, 0, 10, 1}, Case{8000123, UsedKit(), 50, 50, 13, 5},
        Case{7000123, Plain(), 50, 50, 15, 3}}) {
    SCOPED_TRACE(testing::Message() << c.code << " CAT " << c.cat);
    // ProductRowOf reads the class and the CAT from the window, so both must be set before the row
    // is built.
    Main().Context.Class = c.product_class;
    Set({{"eCAT", c.cat}});
    publishing::WriteProductPrices(Store(), c.code,
                                   publishing::ProductRowOf(Main(), c.code, {1, 1, 1, 1}, {}));
    const db::Row row = Product(c.code);
    EXPECT_EQ(row.Get("Cat"), db::Value(c.stored_cat));
    EXPECT_EQ(row.Get("Despesa"), db::Value(c.expense));
    EXPECT_EQ(row.Get("Comissao"), db::Value(c.commission));
  }
}

// A used product has 10 for each key. A used kit follows the tyre rates for the known tables and
// falls to 10 only for OUTRA, where a tyre has 17.
TEST_F(WritersTest, TableExpenseRateByTableAndClass) {
  const std::vector<std::string> keys = {"NORMAL", "50000", "60000", "70000",
                                         "80000",  "90000", "OUTRA"};
  struct Case {
    engine::ProductClass product_class;
    std::vector<double> rates;  // by key, in the order of `keys`
  };
  for (const Case& c :
       {Case{Plain(), {17, 13, 14, 15, 16, 17, 17}}, Case{Used(), {10, 10, 10, 10, 10, 10, 10}},
        Case{Tyre(), {15, 10, 12, 13, 13, 14, 17}},
        Case{{.IsGreaseOrOil = true}, {15, 10, 12, 13, 13, 14, 17}},
        Case{UsedKit(), {15, 10, 12, 13, 13, 14, 10}}}) {
    Main().Context.Class = c.product_class;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      forms::NumericEdit& expenses = Main().Sections().taxes.eDespesas;
      // Unlocked before each call, so that the check below proves this call locked the field and
      // not an earlier one.
      expenses.Unlock();
      EXPECT_EQ(publishing::TableExpenseRate(Main(), keys[i]), c.rates[i]) << keys[i];
      EXPECT_FALSE(expenses.IsEditable());
    }
  }
}

// vIPI_Saida enters as an amount times f, while the other output taxes are percentages of the
// price times f; the entry credits come off whole. For the price of 200 with f = 0.7: 50 + 28 +
// 1.4 + 4.592 + 20.2 + 1.81 + 8.64 = 114.642.
TEST_F(WritersTest, PromoOutputCostSumsTheTaxesOfThePriceWithTheirFactor) {
  Set({{"vIPI_Saida", 2},
       {"eICMS_Saida", 18},
       {"vICMS_Entrada", 5},
       {"ePIS_Saida", 1.65},
       {"vPIS_Entrada", 0.5},
       {"eCofins_Saida", 7.6},
       {"vCofins_Entrada", 2},
       {"eIRPJ", 1.2},
       {"eCSLL", 1.08},
       {"ePREVIDENCIA", 1},
       {"eValorFabrica", 50}});
  struct Case {
    double cat, invoice, order, x;
    const char* key;
    double cost;
  };
  for (const Case& c : {
           // f = 1: 50 + 13 + 1 + 1,2 + 1,08 + 2 + (18 - 5) + (1,65 - 0,5) + (7,6 - 2)
           Case{100, 100, 120, 100, "50000", 88.03},
           // f = 0,5: the expenses keep their full rate.
           Case{50, 80, 80, 100, "50000", 71.765},
           // f = 100 x 1,4 / 100
           Case{50, 100, 120, 100, "50000", 101.042},
           // f = 100 x 1,4 / 200 = 0,7, expenses 14 % of 200
           Case{50, 100, 120, 200, "60000", 114.642},
           // A price of 0 keeps f = 1; its ICMS is 0, so the entry's is not taken off.
           Case{50, 100, 120, 0, "50000", 49.5},
       }) {
    SCOPED_TRACE(testing::Message() << "CAT " << c.cat << " x " << c.x);
    Set({{"eCAT", c.cat}, {"eNF", c.invoice}, {"ePedido", c.order}});
    // The sums of decimal fractions are not exact in binary, hence the tolerance.
    EXPECT_NEAR(publishing::PromoOutputCost(Main(), c.key, c.x), c.cost, 1e-9);
  }
}

// A CAT of 0 is stored as 100, and 87.6 keeps its fraction here, unlike in WriteProductPrices. A
// version's code or an unknown one as the reference changes nothing.
TEST_F(WritersTest, WriteCatRateSetsEveryRowOfANormalProduct) {
  // A product outside the family, to catch an update that reaches too far.
  SeedProduct("MIRAVE", {{"Codigo", 1000999}, {"Codigo_Referencia", 1000999}, {"Cat", 30.0}});
  struct Case {
    std::int64_t reference;
    double cat;
    double normal, versions;
  };
  for (const Case& c : {Case{1000123, 0, 100, 100}, Case{1000123, 87.6, 87.6, 87.6},
                        Case{5000123, 60, 50, 0}, Case{999, 60, 50, 0}}) {
    SCOPED_TRACE(testing::Message() << c.reference << " " << c.cat);
    // Reset for each case: the normal row at 50 and the versions at 0 show an untouched family.
    Execute(
        "update Produtos set Cat = iif(Codigo = 1000123, 50, 0) where Codigo_Referencia = 1000123");
    publishing::WriteCatRate(Store(), c.reference, c.cat);
    for (const std::int64_t code : kFamily) {
      EXPECT_EQ(Product(code).Get("Cat"), db::Value(code == 1000123 ? c.normal : c.versions))
          << code;
    }
    EXPECT_EQ(Product(1000999).Get("Cat"), db::Value(30.0));
  }
}

// Origins 0, 1 and 2 are stored; 3 and -1 are ignored, as is a valid origin given with a version's
// code.
TEST_F(WritersTest, WriteOriginSetsEveryRowOfANormalProductForTheThreeOrigins) {
  struct Case {
    std::int64_t reference;
    int origin;
    int stored;
  };
  for (const Case& c : {Case{1000123, 0, 0}, Case{1000123, 1, 1}, Case{1000123, 2, 2},
                        Case{1000123, 3, 9}, Case{1000123, -1, 9}, Case{5000123, 1, 9}}) {
    SCOPED_TRACE(testing::Message() << c.reference << " origin " << c.origin);
    // 9 is not one of the accepted origins, so finding it afterwards means that nothing was
    // written.
    Execute("update Produtos set Origem_Produto = 9");
    publishing::WriteOrigin(Store(), c.reference, c.origin);
    for (const std::int64_t code : kFamily) {
      EXPECT_EQ(Product(code).Get("Origem_Produto"), db::Value(c.stored)) << code;
    }
  }
}

// Rows are chosen by the family's reference, so 1000999 keeps its flag.
TEST_F(WritersTest, ClearSiteFlagClearsTheLoadedProductsRows) {
  SeedProduct("MIRAVE", {{"Codigo", 1000999}, {"Codigo_Referencia", 1000999}});
  Execute("update Produtos set Site = 'S'");
  publishing::ClearSiteFlag(Store(), 1000123);
  for (const std::int64_t code : kFamily) EXPECT_TRUE(Product(code).IsNull("Site")) << code;
  EXPECT_EQ(Product(1000999).Get("Site"), db::Value("S"));
}

// The minimum-price option clears the loaded product's flags, and refuses without its code.
TEST_F(WritersTest, ClearSiteFlagRefusesACaptionThatIsNoCode) {
  Execute("update Produtos set Site = 'S'");
  for (const char* caption : {"", " ", "abc"}) {
    SCOPED_TRACE(caption);
    // The click takes the product's code from this caption. The exception has to come before any
    // update, which the flag still being S confirms.
    Main().Sections().header.lblCodigo.SetCaption(caption);
    EXPECT_THROW(Main().hooks.MinimumPriceClick(), std::invalid_argument);
    EXPECT_EQ(Product(1000123).Get("Site"), db::Value("S"));
  }
}

}  // namespace
