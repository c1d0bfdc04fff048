/*
 * Runs whole imported lists through the batch window and compares each row's outcome with what
 * reached the store's tables. The first test calculates with prices in both kinds of store, the
 * second only writes prices for a product family, and the third runs a list without prices. Each
 * one seeds products before Start, runs the list through RunList, checks the outcomes and then the
 * tables, and ends with ExpectIdle. Rows that are refused matter as much as those that succeed,
 * since some of their side effects are still expected.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "batch_run_fixture.h"

namespace batchrun {
namespace {

using Prices6 = std::array<double, 6>;

// With two rows of the same code emplace keeps the first, so later duplicates do not show in the
// map.
std::map<int, db::Row> ByCode(const db::Rows& rows, const char* column) {
  std::map<int, db::Row> found;
  for (const db::Row& row : rows) found.emplace(row.Int(column), row);
  return found;
}

class ImportedCalculationTest : public BatchRunTest,
                                public ::testing::WithParamInterface<StoreCase> {};

// Six rows go in and only two come out as SIM. The others fail for different reasons: an unknown
// code, the import's mark, no cash price and a loss. The accepted rows stand before and after a
// refused one, so a refusal must not stop the run.
TEST_P(ImportedCalculationTest, EachRowIsCalculatedOrRefusedByItsPricesMarkAndProfit) {
  const std::string store = GetParam().store;
  // 1000299 is in the list below but is not seeded here, which is what makes its lookup fail.
  for (const int code : {1000201, 1000202, 1000203, 1000204, 1000205}) SeedNormal(store, code);
  // A purchase price above the new cash price: a loss.
  Seed(store, "Calculo", {{"Codigo", 1000205}, {"Pedido", 200.0}});
  Start(store);
  Options options;
  // Without this the row of 1000205 would be allowed to save its loss, as negative_profit is true
  // by default.
  options.negative_profit = false;
  options.larger_value = true;
  options.save_previous = true;
  options.import_file = "/importacao/lista de maio.xlsx";
  WatchProgress();
  // Filled while the result view is open and checked after RunList returns, when that window is
  // closed.
  struct {
    std::vector<std::string> stored, shown;
    bool can_run = true;
  } in_view;
  const std::string shown = RunList(
      {
          // The larger of new and current price 3; price 4 and the counter prices from the
          // current ones.
          {{"Codigo", 1000201.0},
           {"CodRef", 1000201.0},
           {"RegraPrecoCalculo", 1.0},
           {"NovoPreco1", 150.0},
           {"NovoPreco2", 155.0},
           {"NovoPreco3", 158.0},
           {"Preco3", 160.0},
           {"Preco4", 165.0},
           {"Tabela", std::string("S")}},
          // No longer in the store: the product on the screen must not take its prices.
          {{"Codigo", 1000299.0},
           {"RegraPrecoCalculo", 1.0},
           {"NovoPreco1", 200.0},
           {"NovoPreco2", 201.0},
           {"NovoPreco3", 202.0},
           {"NovoPreco4", 203.0},
           {"NovoPreco5", 204.0},
           {"NovoPreco6", 205.0}},
          // The current price 2; price 4 raised to the current one.
          {{"Codigo", 1000202.0},
           {"RegraPrecoCalculo", 1.0},
           {"NovoPreco1", 150.0},
           {"NovoPreco3", 170.0},
           {"NovoPreco4", 175.0},
           {"NovoPreco5", 180.0},
           {"NovoPreco6", 190.0},
           {"Preco2", 152.0},
           {"Preco3", 160.0},
           {"Preco4", 178.0}},
          // Marked by the import: its flag is written, its prices are not.
          {{"Codigo", 1000203.0},
           {"Calculado", std::string("NÃO")},
           {"Flag1", std::string("5")},
           {"NovoPreco1", 150.0}},
          // No cash price.
          {{"Codigo", 1000204.0}},
          // A loss, which the options do not allow to be saved.
          {{"Codigo", 1000205.0}, {"NovoPreco1", 150.0}},
      },
      options, [this, &in_view](batch::TFrmLote& view) {
        // Read from the list file, while the loop below reads the grid of the open window; both
        // have to agree.
        in_view.stored = Outcomes();
        for (int row = 0; row < view.List().RowCount(); ++row) {
          in_view.shown.push_back(view.List().Text(row, "Calculado"));
        }
        in_view.can_run = view.Controls().btCalcular.Enabled();
      });
  EXPECT_NE(shown.find("message [] Error OK: Código não encontrado -> OK\n"), std::string::npos)
      << shown;
  const std::vector<std::string> outcomes = {"SIM", "NÃO", "SIM", "NÃO", "NÃO", "NÃO"};
  // Stored before the result view opens on them.
  EXPECT_EQ(in_view.stored, outcomes);
  EXPECT_EQ(in_view.shown, outcomes);
  // The result view shows a finished list, so it must not offer to run it again.
  EXPECT_FALSE(in_view.can_run);
  EXPECT_EQ(Outcomes(), outcomes);
  // The row the import marked is passed over before it is announced.
  EXPECT_EQ(progress, (std::vector<std::string>{"1/6 Calculando o código 1000201 registro 1/6",
                                                "2/6 Calculando o código 1000299 registro 2/6",
                                                "3/6 Calculando o código 1000202 registro 3/6",
                                                "5/6 Calculando o código 1000204 registro 5/6",
                                                "6/6 Calculando o código 1000205 registro 6/6"}));

  // Row 1000201 has no new price 4, so its current 165 is used. Price 5 equals it and price 6 is
  // it times the store's rate: 173.25 at 1.05 and 181.5 at 1.1. Price 3 is the larger of 158 and
  // 160.
  const double p4 = 165;
  ExpectPrices(Prices(store, 1000201), {150, 155, 160, p4, p4, p4 * GetParam().counter_rate});
  // Price 2 has no new value and falls back to 152. Price 3 keeps the new 170 over the current
  // 160, and price 4 takes the current 178 over the new 175. Prices 5 and 6 were given, so they
  // are not derived from price 4.
  ExpectPrices(Prices(store, 1000202), {150, 152, 170, 178, 180, 190});
  for (const int code : {1000203, 1000204, 1000205}) {
    SCOPED_TRACE(code);
    ExpectPrices(Prices(store, code), kSeededPrices);
  }

  const db::Rows calculations = Rows(store, "Calculo");
  // 1000205 is here only because its record was seeded for the purchase price; the run adds
  // records for the two accepted rows.
  EXPECT_EQ(Codes(calculations, "Codigo"), (std::set<int>{1000201, 1000202, 1000205}));
  const std::map<int, db::Row> records = ByCode(calculations, "Codigo");
  for (const int code : {1000201, 1000202}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(records.count(code), 1u);
    EXPECT_EQ(records.at(code).Text("calculo_lote"), "S");
    EXPECT_EQ(records.at(code).Text("arquivo"), options.import_file);
  }
  ASSERT_EQ(records.count(1000205), 1u);
  // An empty mark shows that the refused row left the seeded record alone.
  EXPECT_EQ(records.at(1000205).Text("calculo_lote"), "");
  const std::shared_ptr<forms::Table> list = StoredList();
  // Row 5 is 1000205, sold at 150 against a purchase price of 200. The loss is stored in the list
  // although the prices were refused.
  EXPECT_LT(list->Number(5, "Lucro"), 0);
  // The list was filled without a CustoSaida, so a value here comes from the run.
  EXPECT_GT(list->Number(0, "CustoSaida"), 0);

  const db::Rows listed = Rows(store, "Tabela");
  // Only the row of 1000201 carried "S" in Tabela.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Int("codigo"), 1000201);
  EXPECT_EQ(listed[0].Text("promocao"), "INDICAR");
  EXPECT_EQ(listed[0].Int("codref"), 1000201);
  EXPECT_EQ(listed[0].Text("titulo"), "CALCULO EM LOTE");

  // Only the row that is its own reference archives, and with the prices it had before.
  const db::Rows archived = Rows(store, "preco_anterior");
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(archived[0].Int("codigo_promocional"), 1000201);
  for (std::size_t i = 0; i < kSeededPrices.size(); ++i) {
    // Exact comparison is right here, because archived prices are copied and not computed.
    EXPECT_EQ(archived[0].Double("preco" + std::to_string(i + 1)), kSeededPrices[i]) << i + 1;
  }

  const db::Rows flags = Rows(store, "n_promocao");
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Int("produto"), 1000203);
  EXPECT_EQ(flags[0].Int("flag1"), 5);
  // The "-" that QueueList puts in ABC means no letter and must not be stored as one. The "-" in
  // Obs likewise must not create a purchase note, which the next check covers.
  EXPECT_TRUE(flags[0].IsNull("flag_abc"));
  EXPECT_TRUE(Rows(store, "n_compras").empty());
  ExpectIdle();
}

// The store's name becomes the test's suffix, so names in kStores have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ImportedCalculationTest, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.store); });

// The list touches one family and one unrelated product, 1000124. That product shows which effects
// spread through the family and which stay with the row's own code.
TEST_F(BatchRunTest, PricesOnlyWritesEveryColumnAndArchivesTheFamilyBeforeItsNewPrices) {
  SeedFamily("RODAFINA");
  SeedNormal("RODAFINA", 1000124);
  Seed("RODAFINA", "Tabela", {{"codigo", 7000123}, {"promocao", "70000"}, {"codref", 1000123}});
  // Flag2 and, below, the note's flag2 are not in the list, so their stored values have to survive
  // the update; the other seeded values are replaced.
  Seed("RODAFINA", "n_promocao",
       {{"produto", 1000123}, {"flag1", 1}, {"flag2", 9}, {"flag_abc", "C"}});
  Seed("RODAFINA", "n_compras",
       {{"produto", 1000123}, {"flag1", "NAO"}, {"flag2", "X"}, {"observacao", "ANTIGA"}});
  Start("RODAFINA");
  Options options;
  // Selects the path that only writes prices: it asks a different question, announces rows with a
  // different text and leaves Calculo empty.
  options.not_calculate = true;
  options.save_previous = true;
  WatchProgress();
  // The prices the archive has to hold: the family's and 1000124's before the run.
  const std::map<int, Prices6> before = {{1000123, kSeededPrices}, {5000123, {90, 91}},
                                         {6000123, {85, 86}},      {7000123, {80, 81}},
                                         {8000123, {75, 76}},      {1000124, kSeededPrices}};
  const std::string shown = RunList(
      {
          {{"Codigo", 1000123.0},
           {"CodRef", 1000123.0},
           {"NovoPreco1", 120.0},
           {"Tabela", std::string("S")},
           {"Quantidade", std::string("7")},
           {"Flag1", std::string("4")},
           {"Flag6", 2.0},
           {"ABC", std::string("A")},
           {"Compras1", std::string("SIM")},
           {"Obs", std::string("NOVA OBSERVACAO")},
           {"Origem", 1.0}},
          {{"Codigo", 5000123.0},
           {"CodRef", 1000123.0},
           {"RegraPrecoCalculo", 1.0},
           {"NovoPreco1", 80.0},
           {"NovoPreco3", 83.0},
           {"NovoPreco4", 84.0},
           {"NovoPreco5", 85.0},
           {"NovoPreco6", 86.0},
           {"Preco2", 81.0},
           {"Tabela", std::string("S")}},
          // Without a price 4 at all nothing is written, nor listed.
          {{"Codigo", 6000123.0},
           {"CodRef", 1000123.0},
           {"RegraPrecoCalculo", 1.0},
           {"NovoPreco1", 70.0},
           {"NovoPreco2", 70.0},
           {"NovoPreco3", 70.0},
           {"NovoPreco5", 70.0},
           {"NovoPreco6", 70.0},
           {"Tabela", std::string("S")}},
          {{"Codigo", 7000123.0}, {"CodRef", 1000123.0}, {"Tabela", std::string("N")}},
          // The import's mark counts for a calculation only; a quantity that is no number
          // is none.
          {{"Codigo", 1000124.0},
           {"CodRef", 1000124.0},
           {"Calculado", std::string("NÃO")},
           {"NovoPreco1", 60.0},
           {"Quantidade", std::string("x1")}},
      },
      options);
  // The whole output is compared, so an additional message during the run, such as a refusal shown
  // to the user, would fail here.
  EXPECT_EQ(shown,
            "message [Confirmação] Question YesNo: Deseja apena atualizar os preços de todos os 5 "
            "itens? -> Yes\n");
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "SIM", "NÃO", "NÃO", "SIM"}));
  std::vector<std::string> announced;
  int r = 0;
  for (const char* code : {"1000123", "5000123", "6000123", "7000123", "1000124"}) {
    // The count appears twice in the text, once from the bar's position and once from the label:
    // "1/5 Definindo preços para o código 1000123 registro 1/5".
    const std::string of = std::to_string(++r) + "/5";
    announced.push_back(of + " Definindo preços para o código " + code + " registro " + of);
  }
  EXPECT_EQ(progress, announced);

  // Without RegraPrecoCalculo the given price becomes price 2 and the others follow from it. For
  // 120 that is 114.6 (x 0.955), 123 (x 1.025), 126 (x 1.05) twice, and 132.3, which is 126 x
  // 1.05. For 5000123 the rule is set, so its prices stand as given, with the current 81 filling
  // the missing price 2.
  const std::map<int, Prices6> after = {{1000123, {114.6, 120, 123, 126, 126, 132.3}},
                                        {5000123, {80, 81, 83, 84, 85, 86}},
                                        {6000123, before.at(6000123)},
                                        {7000123, before.at(7000123)},
                                        {8000123, before.at(8000123)},
                                        {1000124, {57.3, 60, 61.5, 63, 63, 66.15}}};
  for (const auto& [code, prices] : after) {
    SCOPED_TRACE(code);
    ExpectPrices(Prices("RODAFINA", code), prices);
  }
  EXPECT_TRUE(Rows("RODAFINA", "Calculo").empty());

  const db::Rows table_rows = Rows("RODAFINA", "Tabela");
  // 7000123 was listed before the run and its "N" takes it out. 6000123 asked for "S" but was
  // refused, so it is not added.
  EXPECT_EQ(Codes(table_rows, "codigo"), (std::set<int>{1000123, 5000123}));
  const std::map<int, db::Row> listed = ByCode(table_rows, "codigo");
  for (const auto& [code, key] :
       std::map<int, std::string>{{1000123, "INDICAR"}, {5000123, "50000"}}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(listed.count(code), 1u);
    EXPECT_EQ(listed.at(code).Text("promocao"), key);
    EXPECT_EQ(listed.at(code).Int("codref"), 1000123);
    EXPECT_EQ(listed.at(code).Text("titulo"), "CALCULO EM LOTE");
  }

  // The flags and notes left empty keep what is stored.
  const db::Rows flags = Rows("RODAFINA", "n_promocao");
  // One row means the stored flags were updated in place, and that the "-" in the other rows' ABC
  // created none.
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Int("produto"), 1000123);
  EXPECT_EQ(flags[0].Int("flag1"), 4);
  EXPECT_EQ(flags[0].Int("flag2"), 9);
  EXPECT_EQ(flags[0].Int("flag6"), 2);
  EXPECT_EQ(flags[0].Text("flag_abc"), "A");
  const db::Rows notes = Rows("RODAFINA", "n_compras");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Text("flag1"), "SIM");
  EXPECT_EQ(notes[0].Text("flag2"), "X");
  EXPECT_EQ(notes[0].Text("observacao"), "NOVA OBSERVACAO");

  // Origem was given only on the row of 1000123, yet the whole family takes it, even 8000123,
  // which is not in the list. 1000124 keeps its seeded 0.
  for (const int code : {1000123, 5000123, 6000123, 7000123, 8000123}) {
    EXPECT_EQ(Product("RODAFINA", code).Int("origem_produto"), 1) << code;
  }
  EXPECT_EQ(Product("RODAFINA", 1000124).Int("origem_produto"), 0);
  const db::Row quantities = Product("RODAFINA", 1000123);
  // The single Quantidade of the list fills all four quantity columns.
  for (const char* column : {"quant1", "quant2", "quant3", "quant4"}) {
    EXPECT_EQ(quantities.Int(column), 7) << column;
  }
  // "x1" is not a number, so the seeded 12 stays.
  EXPECT_EQ(Product("RODAFINA", 1000124).Int("quant1"), 12);

  const std::map<int, db::Row> archived =
      ByCode(Rows("RODAFINA", "preco_anterior"), "codigo_promocional");
  // Six products are archived from five rows, because 8000123 comes along with its family. Members
  // seeded with two prices have zeros in the remaining elements of `before`, so their archived
  // prices 3 to 6 must read as 0.
  ASSERT_EQ(archived.size(), before.size());
  for (const auto& [code, prices] : before) {
    SCOPED_TRACE(code);
    ASSERT_EQ(archived.count(code), 1u);
    const db::Row& row = archived.at(code);
    // Family members are archived under the reference product in `produto`, while
    // `codigo_promocional` holds their own code.
    EXPECT_EQ(row.Int("produto"), code == 1000124 ? 1000124 : 1000123);
    for (std::size_t i = 0; i < prices.size(); ++i) {
      EXPECT_EQ(row.Double("preco" + std::to_string(i + 1)), prices[i]) << i + 1;
    }
  }
  ExpectIdle();
}

// A list without prices still goes through the calculating button. A row counts as SIM when it has
// a flag or a purchase note to store; other data is written but does not change the outcome.
TEST_F(BatchRunTest, WithoutPricesARowIsDoneByItsFlagsOrNotesAlone) {
  for (const int code : {1000124, 1000125, 1000126}) SeedNormal("RODAFINA", code);
  Start("RODAFINA");
  Options options;
  // This makes the run ignore the 999 in the first row, which would otherwise be a valid new cash
  // price.
  options.has_prices = false;
  const std::string shown = RunList(
      {
          {{"Codigo", 1000124.0}, {"Flag2", std::string("6")}, {"NovoPreco1", 999.0}},
          {{"Codigo", 1000125.0},
           {"CodRef", 1000125.0},
           {"Origem", 2.0},
           {"Tabela", std::string("S")},
           {"Quantidade", std::string("5")}},
          {{"Codigo", 1000126.0}, {"Compras2", std::string("X")}},
      },
      options, "rows DBGrid1\nclick btFechar\n");
  // The result view leaves out the prices, costs and profit of a list that has none.
  EXPECT_EQ(
      shown,
      "message [Confirmação] Question YesNo: Deseja calcular todos os 3 itens? -> Yes\n"
      "DBGrid1 columns: Código | Cod Ref | Produto | Empresa | Calculado | Preço Mínimo2 | "
      "Motivo\n"
      "DBGrid1[1]: 1000124 |  |  | RODAFINA | SIM |  | \n"
      "DBGrid1[2]: 1000125 | 1000125 |  | RODAFINA | NÃO |  | Sem flags nem compras a gravar\n"
      "DBGrid1[3]: 1000126 |  |  | RODAFINA | SIM |  | \n");
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "NÃO", "SIM"}));

  // No product changes its prices, including 1000124, whose row carried one.
  for (const int code : {1000124, 1000125, 1000126}) {
    SCOPED_TRACE(code);
    ExpectPrices(Prices("RODAFINA", code), kSeededPrices);
  }
  EXPECT_TRUE(Rows("RODAFINA", "Calculo").empty());
  const db::Rows flags = Rows("RODAFINA", "n_promocao");
  // Only 1000124 brought a flag; the "-" defaults in the other two rows do not count.
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Int("produto"), 1000124);
  EXPECT_EQ(flags[0].Int("flag2"), 6);
  const db::Rows notes = Rows("RODAFINA", "n_compras");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Int("produto"), 1000126);
  EXPECT_EQ(notes[0].Text("flag2"), "X");

  // This row is reported as NÃO, yet its origin, quantities and table entry are all written. The
  // outcome must not be read as "nothing was stored" for such a list.
  const db::Row product = Product("RODAFINA", 1000125);
  EXPECT_EQ(product.Int("origem_produto"), 2);
  for (const char* column : {"quant1", "quant2", "quant3", "quant4"}) {
    EXPECT_EQ(product.Int(column), 5) << column;
  }
  const db::Rows listed = Rows("RODAFINA", "Tabela");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Int("codigo"), 1000125);
  EXPECT_EQ(listed[0].Text("promocao"), "INDICAR");
  ExpectIdle();
}

}  // namespace
}  // namespace batchrun
