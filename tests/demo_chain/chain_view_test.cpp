/*
 * Runs the command line program on scripts against a demo chain built once for the suite, and
 * compares the grid and chart text it prints with figures queried straight from each store's
 * database. Session() writes and runs a script, GridRows() and Split() turn the output into cells,
 * and ExpectedRow() builds the same cells independently. The tests share one temporary folder and
 * one script file, so sessions have to run one after another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/store_directory.h"
#include "forms/dates.h"
#include "forms/numbers.h"
#include "support/files.h"

// The chain view of the main window ("Rede", F7) on the demo chain, through the headless driver.
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testsupport::CommandResult;
using testsupport::RunCommand;
using testsupport::ShellQuote;

// Column layout, as ExpectedRow() fills it: 0 store key, 1-6 prices, 7 profit, 8 outgoing cost, 9
// stock, 10-12 sales over 30, 90 and 366 days, 13 date, 14 user, 15-19 tables 5 to 9, 20 error.
constexpr int kColumns = 21;
constexpr int kError = kColumns - 1;

fs::path NewFolder() {
  std::string pattern = (fs::temp_directory_path() / "calcprod-rede-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds the
  // real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  return pattern;
}

db::Connection Open(const std::string& path) {
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials("SYSDBA", "");
  connection.Open();
  return connection;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  // Two separators in a row give an empty cell: "A |  | B" becomes "A", "", "B". Text without a
  // separator comes back as a single cell.
  for (std::size_t at; (at = text.find(" | ", from)) != std::string::npos; from = at + 3) {
    cells.push_back(text.substr(from, at - from));
  }
  cells.push_back(text.substr(from));
  // The last cell of a row without an error ends the line with its separator's blank.
  if (!cells.back().empty() && cells.back().back() == ' ') cells.back().pop_back();
  return cells;
}

// The cells of each row `rows gridRede` printed, in the order shown.
std::vector<std::vector<std::string>> GridRows(const std::string& output) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("gridRede[")) continue;
    std::string cells = line.substr(line.find("]: ") + 3);
    // When the last cell is empty the line can end in " |" without the closing blank. Adding it
    // makes the separator whole, so "A |" splits into "A" and "" and the row keeps its full number
    // of cells.
    if (cells.ends_with(" |")) cells += " ";
    rows.push_back(Split(cells));
  }
  return rows;
}

std::string Money(double x) { return forms::FormatFixed(x, 2, false); }

// What a store's row must show, read directly from its database as plain SQL.
std::vector<std::string> ExpectedRow(const std::string& key, const std::string& path, int code) {
  db::Connection store = Open(path);
  // Cells start empty and are filled only where the store has data, so whatever is skipped below
  // is expected to show blank.
  std::vector<std::string> row(kColumns);
  row[0] = key;
  const db::Rows product = store.Query(
      "select Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6, Estoque_Atual from Produtos "
      "where Codigo = :c",
      {{"c", code}});
  // A store without the product shows only its key and this message; returning here leaves sales
  // and table cells blank rather than "0,00".
  if (product.empty()) {
    row[kError] = "Produto não encontrado na loja";
    return row;
  }
  for (int i = 1; i <= 6; ++i) row[i] = Money(product[0].Double("Mirave" + std::to_string(i)));
  row[9] = forms::PlainNumber(product[0].Double("Estoque_Atual"));
  const db::Rows last = store.Query(
      "select Lucro, Custo_Saida, Data, Usuario from Calculo where Codigo = :c", {{"c", code}});
  // Without a saved calculation, profit, cost, date and user stay blank. A calculation with a null
  // date blanks only the date.
  if (!last.empty()) {
    row[7] = Money(last[0].Double("Lucro"));
    row[8] = Money(last[0].Double("Custo_Saida"));
    row[13] = last[0].IsNull("Data") ? "" : forms::FormatDate(last[0].Date("Data"));
    row[14] = last[0].Text("Usuario");
  }
  int column = 10;
  // Fills columns 10, 11 and 12. The limit is inclusive, so an order exactly 30 days old counts in
  // all three. The sum returns one row even with no orders, and coalesce turns its null into 0.
  for (const int days : {30, 90, 366}) {
    row[column++] = Money(store
                              .Query("select coalesce(sum(p.quantidade * p.valor_unitario), 0) "
                                     "as v from pedidos_mestre m join pedidos_produtos p on "
                                     "p.cod_pedido = m.pedido where p.codigo_referencia = :c "
                                     "and current_date - m.data <= :days",
                                     {{"c", code}, {"days", days}})[0]
                              .Double("v"));
  }
  column = 15;
  // Fills columns 15 to 19. Integer division takes the table from the version's code: 5000171 /
  // 1000000 = 5. The cell says "Sim" only if that version is also in Tabela under promotion
  // "50000".
  for (const int table : {5, 6, 7, 8, 9}) {
    const bool listed =
        !store
             .Query(
                 "select 1 as x from Produtos v join Tabela t on t.codigo = "
                 "v.Codigo where v.Codigo_Referencia = :c and v.Codigo / "
                 "1000000 = :t and t.promocao = :promocao",
                 {{"c", code}, {"t", table}, {"promocao", std::to_string(table) + "0000"}})
             .empty();
    row[column++] = listed ? "Sim" : "";
  }
  return row;
}

// One demo chain for the suite; tests that need a store to be missing point a host folder of
// their own at it.
class ChainViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to be set before the script runs, because Chain() is derived from it.
    folder_ = NewFolder();
    made_ = RunCommand(ShellQuote(CALCPROD_DEMO_SCRIPT) + " " + ShellQuote(Chain().string()));
  }
  static void TearDownTestSuite() {
    // The error_code overload keeps a failed cleanup from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // The demo script's result is checked before each test, so a chain that could not be built is
  // reported with the script's own output.
  void SetUp() override { ASSERT_EQ(made_.status, 0) << made_.output; }

  static fs::path Chain() { return folder_ / "chain"; }
  // The default argument is evaluated at each call, so it sees folder_ as SetUpTestSuite() left
  // it.
  static db::DatabasePaths Paths(const fs::path& host = Chain()) {
    db::DatabasePaths paths;
    db::ReadDatabasePaths(host, paths);
    return paths;
  }

  // A host folder whose settings send the store's key to a file that does not exist.
  static fs::path HostWithout(const std::string& ini_key) {
    const fs::path host = folder_ / ("sem-" + ini_key);
    fs::create_directories(host);
    std::ifstream in(Chain() / "dbconfig.ini");
    std::ofstream out(host / "dbconfig.ini");
    for (std::string line; std::getline(in, line);) {
      // Matching the key together with "=" leaves alone a longer key that begins the same way.
      // Other lines are copied unchanged, so the remaining stores still point at the shared chain.
      if (line.starts_with(ini_key + "=")) line = ini_key + "=" + (host / "nada.fdb").string();
      out << line << '\n';
    }
    return host;
  }

  // Starts the main window on the head store as GERENTE, then runs the lines.
  static CommandResult Session(const std::string& lines, const fs::path& host = Chain()) {
    const fs::path script = folder_ / "session.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts. Each call overwrites the previous script.
    std::ofstream(script) << "callproc \"Cálculos de Produtos\" \""
                          << Paths(host).PathOf(db::kHeadStore) << "\" GERENTE demo\n"
                          << lines;
    return RunCommand(ShellQuote(CALCPROD_CLI) + " --host-dir " + ShellQuote(host.string()) + " " +
                      ShellQuote(script.string()));
  }

  inline static fs::path folder_;
  inline static CommandResult made_;
};

TEST_F(ChainViewTest, EveryStoresRowAndBarsShowWhatItsOwnDatabaseHolds) {
  // A tyre and a bicycle with versions in all five tables, a used bicycle.
  for (const int code : {1000001, 1000171, 1000203}) {
    SCOPED_TRACE(code);
    const CommandResult shown = Session("type eCodigo " + std::to_string(code) +
                                        "\nkey Enter\nclick btRede\nrows gridRede\nprint "
                                        "lblProduto lblProgresso chartRede\nclose\n");
    ASSERT_EQ(shown.status, 0) << shown.output;
    const auto rows = GridRows(shown.output);
    // Fatal, because the loop below indexes rows by store.
    ASSERT_EQ(rows.size(), db::kStoreCount) << shown.output;
    const db::DatabasePaths paths = Paths();
    std::string profit_bars = "Lucro %:";
    std::string sales_bars = "Vendas 30 dias:";
    // The same index serves the printed row, the directory entry and the database path, so this
    // also checks that the grid keeps the directory's order.
    for (std::size_t i = 0; i < db::kStoreCount; ++i) {
      const std::string key(db::StoreDirectory[i].key);
      SCOPED_TRACE(key);
      const std::vector<std::string> expected = ExpectedRow(key, paths.stores[i], code);
      EXPECT_EQ(rows[i], expected);
      // Red at a loss, blue at a gain, black at none, as the sheet shows the profit.
      const double profit = forms::TextToNumber(expected[7]);
      const char* color = profit < 0 ? "FF0000" : profit > 0 ? "0000FF" : "000000";
      // The sales cell is blank only when the store lacks the product; the chart still draws a bar
      // for it, at zero.
      const std::string sales = expected[10].empty() ? "0,00" : expected[10];
      const std::string separator = i == 0 ? " " : " | ";
      // A first store A with a profit of -3.2 gives "Lucro %: A=-3,20/FF0000"; later stores follow
      // after " | ".
      profit_bars += separator + key + "=" + Money(profit) + "/" + color;
      sales_bars += separator + key + "=" + sales + "/2E8B57";
    }
    EXPECT_THAT(shown.output, HasSubstr("\nlblProgresso = Lojas lidas: 13\n"));
    EXPECT_THAT(shown.output, HasSubstr("\nlblProduto = " + std::to_string(code) + " - "));
    EXPECT_THAT(shown.output, HasSubstr("\nchartRede = " + profit_bars + "; " + sales_bars + "\n"));
  }
}

TEST_F(ChainViewTest, AStoreWhoseDatabaseIsMissingShowsItsErrorWhileTheOthersShowTheirFigures) {
  const fs::path host = HostWithout("DUNEL");
  // A double click on the missing store's row picks nothing: the view stays open.
  const CommandResult shown = Session(
      "type eCodigo 1000001\nkey Enter\nkey F7\nrows gridRede\ndblclick gridRede 6\n"
      "print lblProgresso\nclose\nprint eLojas\n",
      host);
  ASSERT_EQ(shown.status, 0) << shown.output;
  const auto rows = GridRows(shown.output);
  ASSERT_EQ(rows.size(), db::kStoreCount) << shown.output;
  const db::DatabasePaths paths = Paths(host);
  for (std::size_t i = 0; i < db::kStoreCount; ++i) {
    const std::string key(db::StoreDirectory[i].key);
    SCOPED_TRACE(key);
    ASSERT_EQ(rows[i].size(), static_cast<std::size_t>(kColumns));
    // DUNEL needs its own branch, since ExpectedRow() would try to open the database file that is
    // missing.
    if (key == "DUNEL") {
      EXPECT_EQ(rows[i][0], key);
      for (int c = 1; c < kError; ++c) EXPECT_EQ(rows[i][c], "") << c;
      EXPECT_THAT(rows[i][kError], HasSubstr("nada.fdb"));
    } else {
      EXPECT_EQ(rows[i], ExpectedRow(key, paths.stores[i], 1000001));
    }
  }
  // The count still reaches 13: a store that could not be read counts as done.
  EXPECT_THAT(shown.output, HasSubstr("\nlblProgresso = Lojas lidas: 13\n"));
  EXPECT_THAT(shown.output, HasSubstr("\neLojas = MIRAVE\n"));
  // The load's own boxes come before the view; the view shows none.
  EXPECT_THAT(shown.output.substr(shown.output.find("gridRede columns")),
              testing::Not(HasSubstr("message")));
}

TEST_F(ChainViewTest, ADoubleClickLoadsTheProductAtThatStoreAsAClerkPickingItWould) {
  const std::string shown_fields =
      "print eLojas eCodigo lblCodigo lblProduto Label15 Label57 VlCalculado1 VlCalculado2 "
      "VlCalculado3 VlCalculado4 VlBalcao5 VlBalcao6 eCusto eLucro\nstate eLucro\n";
  // Each pair is the grid row to double click and the store expected there. The name is deduced as
  // a plain character pointer, hence the std::string around it before it is joined to literals.
  for (const auto& [row, store] : {std::pair{3, "BELUÇIMA"}, std::pair{7, "GIROBELA"}}) {
    SCOPED_TRACE(store);
    const CommandResult picked =
        Session("type eCodigo 1000171\nkey Enter\nkey F7\ndblclick gridRede " +
                std::to_string(row) + "\n" + shown_fields);
    // The reference session: the clerk changes the store by hand and types the code again, which
    // should end in the same state as the double click.
    const CommandResult typed =
        Session("type eCodigo 1000171\nkey Enter\nselect eLojas " + std::string(store) +
                "\ntype eCodigo 1000171\nkey Enter\n" + shown_fields);
    ASSERT_EQ(picked.status, 0) << picked.output;
    ASSERT_EQ(typed.status, 0) << typed.output;
    EXPECT_THAT(picked.output, HasSubstr("\neLojas = " + std::string(store) + "\n"));
    // The same fields and boxes as the clerk's own pick, after the first load's lines.
    const auto tail = [](const std::string& output) {
      return output.substr(output.find("\neLojas = "));
    };
    EXPECT_EQ(tail(picked.output), tail(typed.output));
  }
}

// Having loaded a product once is not enough: F7 does nothing while the code field has the focus,
// or after a later code that was not found.
TEST_F(ChainViewTest, OpensByF7OrTheButtonOnlyWithAProductLoaded) {
  const struct {
    const char* what;
    const char* lines;
    bool opens;
  } cases[] = {
      {"F7 before any product", "key F7\n", false},
      {"the button before any product", "click btRede\n", false},
      {"F7 with a product", "type eCodigo 1000001\nkey Enter\nkey F7\n", true},
      {"the button with a product", "type eCodigo 1000001\nkey Enter\nclick btRede\n", true},
      {"F7 while the next code is typed",
       "type eCodigo 1000001\nkey Enter\nfocus eCodigo\nkey F7\n", false},
      {"F7 after a code no store has",
       "type eCodigo 1000001\nkey Enter\ntype eCodigo 4999999\nkey Enter\nkey F7\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the chain view has the progress bar; without it `print` stops the script.
    const CommandResult shown = Session(std::string(c.lines) + "print pbRede\nclose\n");
    if (c.opens) {
      EXPECT_EQ(shown.status, 0) << shown.output;
      // The bar stands at 13 once the stores have been read, so this shows that the view opened
      // and finished loading.
      EXPECT_THAT(shown.output, HasSubstr("pbRede = 13"));
    } else {
      EXPECT_EQ(shown.status, 2) << shown.output;
      EXPECT_THAT(shown.output, HasSubstr("pbRede"));
      // The failure message names the control too, so only the "pbRede =" form tells a printed
      // value from a control that was not found.
      EXPECT_THAT(shown.output, testing::Not(HasSubstr("pbRede =")));
    }
  }
}

}  // namespace
