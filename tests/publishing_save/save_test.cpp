/*
 * Drives the window through scripted saves and then reads the stores to see what F5 wrote. A test
 * seeds products and rights, starts a session, loads a code, types a cash price and moves the
 * focus on before saving. The results are read back from Produtos (prices, cost and expense),
 * Calculo (one record per saved code) and Tabela (promotion rows). Normal products also save the
 * versions of their family, while a promotional code saves alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

using testsupport::ReadRow;
using testsupport::ReadRows;

// The columns hold the four terms and then the two counter prices, the order of the expected
// arrays.
std::array<double, 6> Prices(const db::Row& row) {
  std::array<double, 6> prices{};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    prices[i] = row.Double("Mirave" + std::to_string(i + 1));
  }
  return prices;
}

std::array<int, 4> Quantities(const db::Row& row) {
  return {row.Int("Quant1"), row.Int("Quant2"), row.Int("Quant3"), row.Int("Quant4")};
}

// Expected prices carry four decimals, hence the tolerance; costs and cash prices are compared
// more tightly by the tests themselves.
void ExpectNear(const std::array<double, 6>& actual, const std::array<double, 6>& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 5e-5) << "price " << i + 1;
  }
}

class SaveTest : public testsupport::ChainTest {
 protected:
  void SetUp() override { Grant("PERMISSAO_CALCULO", "CAIXA", 1); }

  // The family of 1000123 with a 90.000 version too.
  void SeedAllVersions(const std::string& store) {
    SeedFamily(store);
    SeedProduct(store, {{"Codigo", 9000123}, {"Codigo_Referencia", 1000123}});
  }
  // A connection opened for each read shows what the store holds, not what the window's own
  // connection or sheet holds.
  db::Row Product(const std::string& store, int code) {
    db::Connection connection = Connect(StorePath(store));
    return ReadRow(connection, "Produtos", "Codigo = :c", {{"c", code}});
  }
  db::Rows Rows(const std::string& store, const std::string& table) {
    db::Connection connection = Connect(StorePath(store));
    return ReadRows(connection, table, {}, {}, "1");
  }
  std::set<int> Codes(const std::string& store, const std::string& table) {
    std::set<int> codes;
    for (const db::Row& row : Rows(store, table)) codes.insert(row.Int("Codigo"));
    return codes;
  }
  // Gives direct access to controls and memories, for states that the tests do not reach by
  // typing.
  window::TFormPrincipal& Main() { return session.Window(); }
};

// The 50.000 version is written here although PERMISSAO_CALCULO_50000 is not granted: that right
// matters when a promotional code is loaded and saved itself, not when its prices are derived from
// the normal product.
TEST_F(SaveTest, ANormalProductIsSavedWithEveryVersionItHas) {
  SeedAllVersions("RODAFINA");
  for (const auto& [code, promotion] :
       std::map<int, const char*>{{1, "90000"}, {2, "NULO"}, {3, "50000"}}) {
    Seed("RODAFINA", "Tabela", {{"codigo", code}, {"promocao", promotion}});
  }
  Start("RODAFINA");
  Run("click chPrecoPadrao\n");
  Load("1000123");
  Run("type VlCalculado1 100\nfocus eNF\n");
  // No purchase and CAT 100: at RODAFINA a cash price x costs 17 % expenses + 9 % exit ICMS.
  ASSERT_EQ(Run("print eCusto eLucro\n"), "eCusto = 26,00\neLucro = 74,00\n");

  // A refusal would put a message line before the state. The focus back on eCodigo and the single
  // beep mark the end of a completed save.
  EXPECT_EQ(Run("key F5\nstate eCodigo\n"),
            "eCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(session.Ui().Beeps(), 1);

  // Without snapping. A version costs its table's expense rate + 9 % of its cash price (the
  // 80.000 one of its 30-day price), and its profit is 100 - cost × 100 / cash price.
  struct Version {
    int code;
    std::array<double, 6> prices;
    std::array<int, 4> quantities;
    double cost;
    double expense;
    double profit;
  };
  // 100 / 0,97 = 103,09; 103,09 / 0,95 = 108,52 twice; 108,52 × 1,03 and × 1,08.
  const std::array<double, 6> normal = {100, 103.09, 108.52, 108.52, 111.78, 117.20};
  // The sheet rounds the normal prices to cents at each step, so 103.09 / 0.95 = 108.5158 becomes
  // 108.52 before the counters are taken from it. Derived versions keep their fractions, as in 93
  // / 0.975 = 95.3846.
  const Version versions[] = {
      {1000123, normal, {12, 12, 12, 12}, 26.00, 17, 74.00},
      // 100 - 7 % - 3 % = 90,21; 90,21 / 0,97 = 93; 93 / 0,975; 93 / 0,95, × 1,03, × 1,08.
      // 22 % of 90,21.
      {5000123,
       {90.21, 93.00, 95.3846, 97.8947, 100.8316, 105.7263},
       {3, 6, 9, 9},
       19.8462,
       13,
       78.00},
      // 93 × 0,99 = 92,07 six times; 23 % of it.
      {6000123, {92.07, 92.07, 92.07, 92.07, 92.07, 92.07}, {4, 4, 4, 4}, 21.1761, 14, 77.00},
      // 93, each term 1 % above the one before, × 1,03, × 1,08; 24 % of 93.
      {7000123,
       {93.00, 93.93, 94.8693, 95.8180, 98.6925, 103.4834},
       {5, 10, 15, 20},
       22.32,
       15,
       76.00},
      // 90,21, each term 1 % above the one before, then the last again and × 1,1; 25 % of
      // 91,1121 = 22,778025, which is 25,25 % of 90,21.
      {8000123,
       {90.21, 91.1121, 92.0232, 92.9435, 92.9435, 102.2378},
       {6, 6, 6, 6},
       22.778025,
       16,
       74.75},
      // The sheet's own prices; 26 % of 100.
      {9000123, normal, {1, 1, 1, 1}, 26.00, 17, 74.00},
  };
  // One record per version, with the version's own table key in its expense rate and profit.
  std::map<int, db::Row> records;
  for (const db::Row& row : Rows("RODAFINA", "Calculo")) records.emplace(row.Int("Codigo"), row);
  // Stops here if a version was skipped or an extra code was recorded, before the records are
  // compared one by one.
  ASSERT_EQ(records.size(), std::size(versions));
  for (const Version& v : versions) {
    SCOPED_TRACE(v.code);
    const db::Row product = Product("RODAFINA", v.code);
    // Produtos and Calculo both store the cash price, cost and expense rate, so both are checked
    // against the same expected version.
    ExpectNear(Prices(product), v.prices);
    EXPECT_EQ(Quantities(product), v.quantities);
    EXPECT_NEAR(product.Double("Custo_Saida"), v.cost, 1e-9);
    EXPECT_EQ(product.Double("Despesa"), v.expense);
    ASSERT_EQ(records.count(v.code), 1u);
    const db::Row& record = records.at(v.code);
    // The tight tolerance works because every expected cash price is exact to the cent, unlike the
    // later terms.
    EXPECT_NEAR(record.Double("Vlr_AVista"), v.prices[0], 1e-9);
    EXPECT_NEAR(record.Double("Custo_Saida"), v.cost, 1e-9);
    EXPECT_EQ(record.Double("Despesa"), v.expense);
    EXPECT_NEAR(record.Double("Lucro"), v.profit, 1e-9);
  }

  // Interactively only the 70.000 version is listed (the product calculates automatically);
  // the purge took the rows of "90000" and "NULO" of every product.
  std::map<int, db::Row> listed;
  for (const db::Row& row : Rows("RODAFINA", "Tabela")) listed.emplace(row.Int("codigo"), row);
  // Three rows were seeded, two are purged and one is added: code 3 and 7000123 remain.
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed.count(3), 1u);
  ASSERT_EQ(listed.count(7000123), 1u);
  const db::Row& seventy = listed.at(7000123);
  EXPECT_EQ(seventy.Text("promocao"), "70000");
  EXPECT_NEAR(seventy.Double("valor4"), 95.8180, 5e-5);
  EXPECT_EQ(seventy.Int("quant4"), 20);
  // The row carries the code of the normal product as well as its own.
  EXPECT_EQ(seventy.Int("codref"), 1000123);
}

// The two stores get the same rows and the same save, so the different remainder comes from the
// store alone: both lose "NULO", but GBP-1 keeps "90000".
TEST_F(SaveTest, TheHeadOfTheBicycleChainKeepsItsNinetyRowsAndAProductAloneWritesItself) {
  struct Case {
    const char* store;
    std::set<std::string> remaining;
  };
  // Both stores are seeded before the session starts, because it is opened with the two of them
  // and then switches between them.
  for (const Case& c : {Case{"RODAFINA", {"50000"}}, Case{"GBP-1", {"50000", "90000"}}}) {
    SCOPED_TRACE(c.store);
    SeedProduct(c.store, {{"Codigo", 1000124}, {"Codigo_Referencia", 1000124}, {"Mirave1", 50.0}});
    int code = 1;
    for (const char* promotion : {"90000", "NULO", "50000"}) {
      Seed(c.store, "Tabela", {{"codigo", code++}, {"promocao", promotion}});
    }
  }
  Start("RODAFINA", {"GBP-1"});
  for (const Case& c : {Case{"RODAFINA", {"50000"}}, Case{"GBP-1", {"50000", "90000"}}}) {
    SCOPED_TRACE(c.store);
    Run(std::string("select eLojas ") + c.store + "\n");
    Load("1000124");
    Run("type VlCalculado1 80\nfocus eNF\nkey F5\n");
    std::set<std::string> remaining;
    for (const db::Row& row : Rows(c.store, "Tabela")) remaining.insert(row.Text("promocao"));
    EXPECT_EQ(remaining, c.remaining);
    // Without other versions in the family, the save records just the loaded code.
    EXPECT_EQ(Codes(c.store, "Calculo"), std::set<int>{1000124});
  }
}

// The cases run in one session on one store, so each refusal must leave Calculo empty for the
// next. The accepted save comes after them.
TEST_F(SaveTest, ARefusedSaveWritesNothing) {
  SeedAllVersions("RODAFINA");
  // Neighbouring codes show how narrow the refusal is: 7000000 is turned away as retired, while
  // 7000001 saves at the end of the test.
  SeedProduct("RODAFINA", {{"Codigo", 7000000}, {"Codigo_Referencia", 1000123}});
  SeedProduct("RODAFINA", {{"Codigo", 7000001}, {"Codigo_Referencia", 1000123}});
  // A family with a 70.000 version only.
  SeedProduct("RODAFINA", {{"Codigo", 1000130}, {"Codigo_Referencia", 1000130}});
  // With no 50.000 version in this family, a minimum price can be broken by the 70.000 price
  // without another version failing first.
  SeedProduct("RODAFINA", {{"Codigo", 7000130}, {"Codigo_Referencia", 1000130}});
  Grant("PERMISSAO_CALCULO_50000", "CAIXA", 2);
  Start("RODAFINA");
  db::Connection store = Connect(StorePath("RODAFINA"));
  struct Case {
    const char* what;
    const char* code;
    // Zero means that no minimum row is inserted.
    double minimum;  // of the code's family
    bool zero_profit;
    bool button_disabled;
    const char* message;  // nullptr: the minimum-price box
  };
  // The typed 100 is itself below 150. It clears 91 and 94, so in those two cases the refusal has
  // to come from a version's derived price: 100 × 0.93 × 0.97 = 90.21 and 100 × 0.93 = 93 without
  // snapping.
  const Case cases[] = {
      {"a retired table's code", "7000000", 0, false, false,
       "message [Erro...... ] None OK: Código de tabela inexistentes....\\nTabelas promocionais "
       "70000 e 90000 não existem mais -> OK\n"},
      {"a profit of 0", "1000123", 0, true, false,
       "message [] None OK: Usuário não tem permissão para gravar cálculo com lucro negativo. -> "
       "OK\n"},
      {"the save button disabled", "1000123", 0, false, true, ""},
      {"a cash price below its minimum", "1000123", 150, false, false, nullptr},
      {"a derived 50.000 price below the minimum", "1000123", 91, false, false, nullptr},
      {"a derived 70.000 price below the minimum", "1000130", 94, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A minimum left by the previous case would refuse this one for the wrong reason.
    store.Execute("delete from produtos_preco_minimo");
    // Only normal codes are given a minimum, so the code is its family's.
    if (c.minimum > 0) {
      testsupport::InsertRow(store, "produtos_preco_minimo",
                             {{"produto", std::stoi(c.code)}, {"valor", c.minimum}});
    }
    Load(c.code);
    Run("type VlCalculado1 100\nfocus eNF\n");
    // This must follow the typing, since leaving the price field calculates the profit and would
    // overwrite the 0.
    if (c.zero_profit) Main().Sections().results.eLucro.SetValue(0);
    // A disabled button makes F5 do nothing: no save and no message.
    if (c.button_disabled) Main().Sections().buttons.btGravar.SetEnabled(false);
    const std::string shown = Run("key F5\n");
    if (c.message != nullptr) {
      EXPECT_EQ(shown, c.message);
    } else {
      // The text of the minimum-price box is not compared, only that a box was shown.
      EXPECT_NE(shown.find("message ["), std::string::npos) << shown;
    }
    EXPECT_TRUE(Codes("RODAFINA", "Calculo").empty());
    // A written row would hold the previous prices.
    EXPECT_TRUE(Product("RODAFINA", std::stoi(c.code)).IsNull("MiraveAnt1"));
  }
  // The code after a retired one saves as any.
  store.Execute("delete from produtos_preco_minimo");
  Load("7000001");
  EXPECT_EQ(Run("type VlCalculado1 70\nfocus eNF\nkey F5\n"), "");
  EXPECT_EQ(Codes("RODAFINA", "Calculo"), std::set<int>{7000001});
}

// The first attempt lacks the right and must leave no record, so that the record found after the
// second attempt can only come from that one.
TEST_F(SaveTest, APromotionalCodeIsSavedAloneWithItsTypedPricesAndTheRight) {
  SeedAllVersions("RODAFINA");
  Start("RODAFINA");
  Load("5000123");
  EXPECT_EQ(Run("type VlCalculado1 88\nfocus eNF\nkey F5\n"),
            "message [] Information OK: Usuário não tem permissão para calcular essa tabela -> "
            "OK\n");
  EXPECT_TRUE(Codes("RODAFINA", "Calculo").empty());

  Grant("PERMISSAO_CALCULO_50000", "CAIXA", 2);
  // The session is not restarted: once the right is granted and the window activated, the same
  // code is accepted.
  Run("activate\n");
  Load("5000123");
  Run("type VlCalculado1 88\nfocus eNF\nkey F5\n");
  EXPECT_EQ(Codes("RODAFINA", "Calculo"), std::set<int>{5000123});
  // The typed 88 is stored as it is, with no ratio applied, and the normal product keeps its
  // seeded 100.
  EXPECT_NEAR(Product("RODAFINA", 5000123).Double("Mirave1"), 88, 1e-9);
  EXPECT_NEAR(Product("RODAFINA", 1000123).Double("Mirave1"), 100, 1e-9);
  EXPECT_TRUE(Rows("RODAFINA", "Tabela").empty()) << "no table row interactively";
}

TEST_F(SaveTest, SavingTwiceLeavesOneRecordWithTheSecondValues) {
  SeedProduct("RODAFINA", {{"Codigo", 1000124}, {"Codigo_Referencia", 1000124}});
  Start("RODAFINA");
  // The product is loaded again before the second price, as a user would do after the first save
  // cleared the way.
  for (const char* price : {"70", "75"}) {
    Load("1000124");
    Run(std::string("type VlCalculado1 ") + price + "\nfocus eNF\nkey F5\n");
  }
  const db::Rows records = Rows("RODAFINA", "Calculo");
  // Rows are counted here, not distinct codes, so a second record for the same code would show.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NEAR(records.front().Double("Vlr_AVista"), 75, 1e-9);
}

TEST_F(SaveTest, ZivizidaOpensTheFiftyVersionOutOfStateOnceAfterTheEntryDate) {
  SeedAllVersions("ZIVIZIDA");
  db::Connection store = Connect(StorePath("ZIVIZIDA"));
  store.Execute("update Produtos set cst_icms = '60', cst_pis = '04' where Codigo = 1000123");
  Grant("PERMISSAO_CALCULO_50000", "CAIXA", 2);
  Start("ZIVIZIDA");
  Load("1000123");
  // A nonzero value shows that opening the out-of-state pass resets it to 0.
  Main().Memories.typed_exit_icms = 7;
  // The first save opens the 50.000 version with the out-of-state prices that the save has just
  // given every version (the normal product's), to be saved by hand.
  Run("type VlCalculado1 100\nfocus eNF\nkey F5\n");
  // The price just stored for the 50.000 version, 90.21, appears as the current one, while the
  // calculated fields hold the out-of-state prices. The focus is on the cash price, not on eCodigo
  // as after an ordinary save.
  EXPECT_EQ(Run("print eCodigo vlAtual1 VlCalculado1 VlCalculado2 VlCalculado3\n"
                "state VlCalculado1\n"),
            "eCodigo = 5000123\nvlAtual1 = 90,21\nVlCalculado1 = 101,00\nVlCalculado2 = 104,00\n"
            "VlCalculado3 = 107,00\nVlCalculado1: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(Main().Memories.typed_exit_icms, 0);
  // This flag keeps the next save from opening the version again.
  EXPECT_TRUE(Main().OutOfStatePassDone);
  // Saving it ends as any save: no second pass until the entry date is entered.
  Run("type VlCalculado1 101\nfocus eNF\nkey F5\n");
  EXPECT_EQ(Run("state eCodigo\n"), "eCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_NEAR(Product("ZIVIZIDA", 5000123).Double("Mirave1"), 101, 1e-9);
  Load("1000123");
  // Visiting the entry date field is enough to allow another pass; no date is typed.
  Run("focus eDataEntrada\ntype VlCalculado1 100\nfocus eNF\nkey F5\n");
  EXPECT_EQ(Run("print eCodigo\n"), "eCodigo = 5000123\n");
}

}  // namespace
