/*
 * Runs the demo script once to make a chain of store databases and a support database, then checks
 * that the result is a usable shop: paths, catalogue, sales, rights, prices and a whole session of
 * the command line driver. The suite shares one chain, so a test that saves changes what later
 * tests find, and the comparison with a second chain keeps to databases no test writes to. The
 * embedded engine gives a database to one process at a time, so connections are closed before
 * another program opens the same files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/store_directory.h"
#include "engine/product_class.h"
#include "forms/numbers.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/rows.h"
#include "window/rights.h"

namespace {

namespace fs = std::filesystem;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testsupport::CommandResult;
using testsupport::ReadFile;
using testsupport::ReadRow;
using testsupport::RunCommand;
using testsupport::ShellQuote;

fs::path NewFolder() {
  // mkdtemp replaces the six X in place and creates the folder, so the same string is the path
  // afterwards.
  std::string pattern = (fs::temp_directory_path() / "calcprod-demo-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  return pattern;
}

// A failed run is returned and not thrown, because some tests expect the script to refuse. Quoting
// keeps a path with spaces as one argument.
CommandResult MakeChain(const fs::path& folder) {
  return RunCommand(ShellQuote(CALCPROD_DEMO_SCRIPT) + " " + ShellQuote(folder.string()));
}

// The password is empty for every user. Only the test of the rights passes another name.
db::Connection Open(const std::string& path, const std::string& user = "SYSDBA") {
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials(user, "");
  connection.Open();
  return connection;
}

// Every file under the folder with its size and a hash of its bytes.
std::map<std::string, std::pair<std::size_t, std::size_t>> Snapshot(const fs::path& folder) {
  std::map<std::string, std::pair<std::size_t, std::size_t>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    // A folder counts as an empty text, so one that is added or removed changes the snapshot as
    // well.
    const std::string bytes = entry.is_regular_file() ? ReadFile(entry.path()) : std::string();
    files[fs::relative(entry.path(), folder).string()] = {bytes.size(),
                                                          std::hash<std::string>()(bytes)};
  }
  return files;
}

// The values of the columns of every row, in the rows' order.
std::vector<std::vector<db::Value>> Values(db::Connection& connection, const std::string& select,
                                           const std::vector<std::string>& columns) {
  std::vector<std::vector<db::Value>> values;
  for (const db::Row& row : connection.Query(select)) {
    // One line per row, with the cells in the order of the columns asked for, so that two results
    // compare with a plain ==.
    std::vector<db::Value>& line = values.emplace_back();
    for (const std::string& column : columns) line.push_back(row.Get(column));
  }
  return values;
}

// The query must name its number n. A count gives one row even when nothing matches, so the first
// row is there.
int Count(db::Connection& connection, const std::string& select) {
  return connection.Query(select)[0].Int("n");
}

// The chain is made once for the suite into a folder of its own.
class DemoChainTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = NewFolder();
    // A failure here is only stored. SetUp then fails every test with the script's output, which
    // explains more than a missing database would.
    made_ = MakeChain(Chain());
  }
  static void TearDownTestSuite() {
    // A folder that cannot be removed must not turn a passed suite into a failed one.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void SetUp() override { ASSERT_EQ(made_.status, 0) << made_.output; }

  // A folder below the suite's own, which leaves room beside it for the session script and the
  // other chains.
  static fs::path Chain() { return folder_ / "chain"; }
  static db::DatabasePaths Paths() {
    db::DatabasePaths paths;
    // Read anew from dbconfig.ini on each call, so the tests depend on the file the script wrote
    // and not on a remembered list.
    db::ReadDatabasePaths(Chain(), paths);
    return paths;
  }
  static std::string Head() { return Paths().PathOf(db::kHeadStore); }
  // The date comes from the database engine, the same clock that current_date uses in the checks
  // below, so the two agree on what today is.
  static db::Date Today() {
    db::Connection connection = Open(Head());
    return connection.Query("select current_date as today from rdb$database")[0].Date("today");
  }

  // Static, because the suite fills them once while each test gets a fixture object of its own.
  inline static fs::path folder_;
  inline static CommandResult made_;
};

TEST_F(DemoChainTest, EverySettingsKeyOpensADatabaseOfItsOwnInTheChainsFolder) {
  const db::DatabasePaths paths = Paths();
  std::vector<std::pair<std::string, std::string>> databases;
  // The paths stand in the order of StoreDirectory, so one index gives both a key and its path.
  for (std::size_t i = 0; i < db::kStoreCount; ++i) {
    databases.emplace_back(db::StoreDirectory[i].key, paths.stores[i]);
  }
  databases.emplace_back(db::kSupportKey, paths.support);
  std::set<std::string> distinct;
  for (const auto& [key, path] : databases) {
    SCOPED_TRACE(key);
    // A path without a colon opens the file embedded.
    EXPECT_EQ(path.find(':'), std::string::npos);
    EXPECT_EQ(fs::path(path).parent_path(), Chain());
    // Fatal, so that a missing file is reported by its path and not as an error on opening.
    ASSERT_TRUE(fs::exists(path)) << path;
    db::Connection connection = Open(path);
    EXPECT_GT(Count(connection, key == db::kSupportKey ? "select count(*) as n from Propriedade"
                                                       : "select count(*) as n from Produtos"),
              0);
    distinct.insert(path);
  }
  // The set drops repeats, so two keys that lead to the same file make it smaller than the list.
  EXPECT_EQ(distinct.size(), databases.size());
}

TEST_F(DemoChainTest, EveryStoreHoldsTheSameCatalogueWithEveryClassOfProduct) {
  const db::DatabasePaths paths = Paths();
  // The order by Codigo matters: the lists are compared row by row, and the same products in
  // another order would count as different.
  const std::string catalogue =
      "select Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Classe_id, Filo, "
      "Origem_Produto from Produtos order by Codigo";
  const std::vector<std::string> columns = {"Codigo", "Codigo_Referencia", "Tabela",
                                            "Nome",   "Fabricante",        "Classe_id",
                                            "Filo",   "Origem_Produto"};
  db::Connection head = Open(Head());
  const auto head_catalogue = Values(head, catalogue, columns);
  for (const std::string& path : paths.stores) {
    SCOPED_TRACE(path);
    db::Connection store = Open(path);
    EXPECT_EQ(Values(store, catalogue, columns), head_catalogue);
    // Prices above their costs, and versions of normal products in all five tables, some of
    // them listed there.
    EXPECT_EQ(Count(store,
                    "select count(*) as n from Produtos where not (Mirave1 > Custo_Saida "
                    "and Custo_Saida > 0)"),
              0);
    // Codes from 5000000 up are versions. Each must refer to a product below that number that
    // exists in the same store, and the query counts those that do not.
    EXPECT_EQ(Count(store,
                    "select count(*) as n from Produtos v where v.Codigo >= 5000000 and "
                    "not exists (select 1 from Produtos p where p.Codigo = "
                    "v.Codigo_Referencia and p.Codigo < 5000000)"),
              0);
    // The division drops the remainder, so code 5000123 belongs to table 5, whose promotion is the
    // text 50000. One such row per table is enough.
    for (int table = 5; table <= 9; ++table) {
      EXPECT_GT(Count(store, "select count(*) as n from Tabela where promocao = '" +
                                 std::to_string(table) +
                                 "0000' and codigo / 1000000 = " + std::to_string(table)),
                0)
          << table;
    }
  }

  // Turns a flag of ProductClass into a test with the same signature as the others, which may also
  // look at the row itself.
  const auto is = [](bool engine::ProductClass::*flag) {
    return [flag](const engine::ProductClass& c, const db::Row&) { return c.*flag; };
  };
  // A bicycle here is neither electric nor used, so that those two kinds cannot stand in for an
  // ordinary one. A plain part equals a ProductClass with nothing set.
  const struct {
    const char* what;
    std::function<bool(const engine::ProductClass&, const db::Row&)> holds;
  } classes[] = {
      {"tyre", is(&engine::ProductClass::IsTyre)},
      {"tube", is(&engine::ProductClass::IsTube)},
      {"grease or oil", is(&engine::ProductClass::IsGreaseOrOil)},
      {"paint", is(&engine::ProductClass::IsPaint)},
      {"bicycle", [](const engine::ProductClass& c,
                     const db::Row&) { return c.IsBikeOrKit && !c.IsElectricBike && !c.UsedBike; }},
      {"electric bicycle", [](const engine::ProductClass& c,
                              const db::Row&) { return c.IsElectricBike && !c.UsedBike; }},
      {"assembly kit", [](const engine::ProductClass&,
                          const db::Row& row) { return row.Text("Nome").starts_with("KIT MONT"); }},
      {"used bicycle", is(&engine::ProductClass::UsedBike)},
      {"plain part",
       [](const engine::ProductClass& c, const db::Row&) { return c == engine::ProductClass{}; }},
      {"imported, with its dollar",
       [](const engine::ProductClass&, const db::Row& row) {
         return row.Int("Origem_Produto") == 1 && row.Double("Dolar_Entrada") > 0;
       }},
  };
  // Versions are left out, so every class has to be met by a normal product. The columns are those
  // that the class and the row tests need.
  const db::Rows products = head.Query(
      "select Nome, Fabricante, Classe_id, Origem_Produto, Dolar_Entrada from Produtos "
      "where Codigo < 5000000");
  // The classes are derived from name, maker and Classe_id by the engine's own function, so the
  // check is that the engine recognises the products and not that the script labelled them.
  for (const auto& [what, holds] : classes) {
    EXPECT_TRUE(std::ranges::any_of(products, [&](const db::Row& row) {
      return holds(engine::DeriveProductClass(row.Text("Nome"), row.Text("Fabricante"),
                                              row.Int("Classe_id")),
                   row);
    })) << what;
  }
  // Six rows that share a Codigo_Referencia are a product and its five versions. The session test
  // needs a bicycle like that.
  EXPECT_GT(Count(head,
                  "select count(*) as n from (select Codigo_Referencia from Produtos "
                  "group by Codigo_Referencia having count(*) = 6)"),
            0);
}

TEST_F(DemoChainTest, EveryStoreHasAYearOfSalesTransfersAndArrivalsUpToToday) {
  const db::DatabasePaths paths = Paths();
  const db::Date today = Today();
  // The date n days before today. Going through sys_days makes the subtraction cross months and
  // years correctly, so one day before 1 March is the last day of February.
  const auto days = [&](int n) {
    return db::Date(std::chrono::sys_days(today) - std::chrono::days(n));
  };
  std::set<int> sales_per_store;
  for (const std::string& path : paths.stores) {
    SCOPED_TRACE(path);
    db::Connection store = Open(path);
    const db::Row span =
        store.Query("select min(data) as first_day, max(data) as last_day from pedidos_mestre")[0];
    // The 400 days leave some slack over a year. The first order may not be older, and the last
    // may not lie in the future.
    EXPECT_GE(span.Date("first_day"), days(400));
    EXPECT_LE(span.Date("last_day"), today);
    // The join asks for orders that have product lines, as an order without any would show no
    // sale.
    EXPECT_GT(Count(store,
                    "select count(*) as n from pedidos_mestre m join pedidos_produtos p on "
                    "p.cod_pedido = m.pedido where m.data >= current_date - 30 and "
                    "m.tipo_pedido = 'VENDA'"),
              0);
    EXPECT_GT(Count(store,
                    "select count(*) as n from pedidos_mestre m join pedidos_produtos p on "
                    "p.cod_pedido = m.pedido where m.tipo_pedido = 'TRANSFERENCIA'"),
              0);
    // Counts lines whose order does not exist.
    EXPECT_EQ(Count(store,
                    "select count(*) as n from pedidos_produtos p where not exists "
                    "(select 1 from pedidos_mestre m where m.pedido = p.cod_pedido)"),
              0);
    // The last arrival as the footer finds it, and the product's date of it.
    EXPECT_GT(Count(store, "select count(*) as n from entradaresumo"), 0);
    // A product without a date of last arrival has a null there. With <> the comparison would be
    // unknown and the row left out, while is distinct from counts it as a difference.
    EXPECT_EQ(Count(store,
                    "select count(*) as n from entradaresumo er join Produtos p on p.Codigo "
                    "= er.id where p.ultima_chegada is distinct from er.data or not exists "
                    "(select 1 from entradas e where e.codpro = er.id and e.data = er.data "
                    "and e.quant = er.quantidade and e.fornecedor is not null)"),
              0);
    // Arrivals end yesterday at the latest, unlike orders, which may be of today.
    EXPECT_EQ(Count(store, "select count(*) as n from entradas where data >= current_date"), 0);
    sales_per_store.insert(Count(store, "select count(*) as n from pedidos_produtos"));
  }
  // More than one size in the set shows that the stores do not all hold the same number of product
  // lines.
  EXPECT_GT(sales_per_store.size(), 1u);
}

TEST_F(DemoChainTest, GerenteHoldsEveryRightAndConsultaNone) {
  const db::DatabasePaths paths = Paths();
  const struct {
    const char* user;
    bool rights;
  } cases[] = {{"GERENTE", true}, {"CONSULTA", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    // The connection is opened as the user in question, and the same name is passed on to be
    // looked up.
    db::Connection connection = Open(Head(), c.user);
    window::UserRights rights;
    window::ReadUserRights(rights, connection, paths.support, Head(), c.user);
    EXPECT_EQ(rights.CanCalculate50000, c.rights);
    EXPECT_EQ(rights.CanCalculate, c.rights);
    EXPECT_EQ(rights.CanEditProtectedPromotions, c.rights);
    EXPECT_EQ(rights.CanSaveNegativeProfit, c.rights);
    // The list of protected promotions is the same for both users. Only what they may do with it
    // differs.
    EXPECT_THAT(rights.ProtectedPromotionNumbers, ElementsAre("15", "20"));
    // Promotion 20 is on the list, so its fields open only with the right to edit protected ones.
    // Promotion 10 is not, so it is open to both.
    EXPECT_EQ(window::PromotionFieldsEditable(rights, "20"), c.rights);
    EXPECT_TRUE(window::PromotionFieldsEditable(rights, "10"));
  }
  // Some products carry a protected promotion, so that CONSULTA sees their prices locked.
  db::Connection head = Open(Head());
  EXPECT_GT(Count(head, "select count(*) as n from n_promocao where flag2 in (15, 20)"), 0);
}

TEST_F(DemoChainTest, TheStandardPricesReadSortedAndDistinctAndHoldTheCurrentPrices) {
  const db::DatabasePaths paths = Paths();
  db::Connection connection = Open(Head());
  const std::vector<double> prices = db::LoadStandardPrices(connection, paths.support, Head());
  ASSERT_FALSE(prices.empty());
  // Finds the first pair in which the left price is not below the right one. Both 7, 5 and 5, 5
  // would be found, so reaching the end means strictly rising.
  EXPECT_EQ(std::ranges::adjacent_find(prices, std::greater_equal<>()), prices.end());
  EXPECT_EQ(prices.front(), 0.5);
  EXPECT_EQ(prices.back(), 50000.0);

  db::Connection support = Open(paths.support);
  const db::Rows listed = support.Query("select VALOR from VALORES_PADRAO");
  std::set<double> values;
  for (const db::Row& row : listed) values.insert(row.Double("VALOR"));
  // Without repeats in the table, the check for distinct prices would pass even if the loader
  // dropped nothing.
  EXPECT_GT(listed.size(), values.size()) << "the list repeats values";
  // A std::set sorts and drops repeats by itself, which gives an expected list made without the
  // loader.
  EXPECT_EQ(std::vector<double>(values.begin(), values.end()), prices);

  // A clerk who leaves a cash price as loaded keeps it.
  for (const db::Row& row : connection.Query("select Codigo, Mirave1 from Produtos "
                                             "where Codigo < 5000000")) {
    // The search relies on the order checked above and looks for exactly the same number, so a
    // price off by a cent fails.
    EXPECT_TRUE(std::ranges::binary_search(prices, row.Double("Mirave1")))
        << row.Int("Codigo") << " " << row.Double("Mirave1");
  }
}

// What the driver printed, by control, in the order printed.
std::vector<std::pair<std::string, std::string>> Printed(const std::string& output) {
  std::vector<std::pair<std::string, std::string>> printed;
  std::size_t start = 0;
  while (start < output.size()) {
    // If the last line has no newline, find returns npos and the minimum takes the end of the text
    // instead.
    const std::size_t end = std::min(output.find('\n', start), output.size());
    const std::string line = output.substr(start, end - start);
    const std::size_t equals = line.find(" = ");
    // Splits at the first separator, so eCusto = 5 gives eCusto and 5, and a value that holds the
    // separator itself stays whole. Lines without one are skipped.
    if (equals != std::string::npos)
      printed.emplace_back(line.substr(0, equals), line.substr(equals + 3));
    // After a last line without a newline this lies past the end, which stops the loop.
    start = end + 1;
  }
  return printed;
}

TEST_F(DemoChainTest, GerenteSavesABicycleWithItsVersionsAtAMotorcycleStoreAndABicycleStore) {
  const db::DatabasePaths paths = Paths();
  const db::Date today = Today();
  // The order counts: the first is the motorcycle store, the second the bicycle store, and the
  // printed values are indexed by it.
  const std::vector<std::string> stores = {"RODAFINA", "GIROBELA"};
  int code = 0;
  std::vector<double> prices;
  double current = 0;
  // Filled inside the block below and read at the end of the test, after that connection has
  // closed.
  std::optional<db::Row> head_record;
  {
    // The embedded engine keeps a database to the process that has it open: these connections
    // close before the driver starts.
    db::Connection head = Open(Head());
    // Six rows with the same reference are the bicycle and its five versions. The lowest such code
    // is taken, which makes the choice repeatable.
    const db::Rows found = head.Query(
        "select p.Codigo from Produtos p where p.Codigo < 5000000 and p.Nome starting with "
        "'BICICLETA' and (select count(*) from Produtos v where v.Codigo_Referencia = p.Codigo) "
        "= 6 order by p.Codigo");
    ASSERT_FALSE(found.empty());
    code = found[0].Int("Codigo");
    prices = db::LoadStandardPrices(head, paths.support, Head());
    // Taken before the session, so that the end of the test can tell whether saving at other
    // stores touched the head store.
    head_record = ReadRow(head, "Calculo", "Codigo = :c", {{"c", code}});
    db::Connection store = Open(paths.PathOf(stores[0]));
    current = ReadRow(store, "Produtos", "Codigo = :c", {{"c", code}}).Double("Mirave1");
  }
  EXPECT_THAT(made_.output, HasSubstr(std::to_string(code))) << "the summary names it";
  // A standard price some 5 % above the current one, which the window keeps as typed.
  const double typed = *std::ranges::upper_bound(prices, current * 1.05);
  // The order of these fields is that of the columns Mirave1 to Mirave6, which the comparison
  // below relies on.
  const std::vector<std::string> shown = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                          "VlCalculado4", "VlBalcao5",    "VlBalcao6"};
  std::string script = "callproc \"Cálculos de Produtos\" \"" + Head() + "\" GERENTE demo\n";
  // For each store the session loads the product with Enter, prints the label, types a cash price
  // and moves the focus away so that the entry takes effect. It then prints seven more fields and
  // presses F5. Both stores go through the same window, one after the other.
  for (const std::string& store : stores) {
    script += "select eLojas " + store + "\ntype eCodigo " + std::to_string(code) +
              "\nkey Enter\nprint Label57\ntype VlCalculado1 " +
              forms::FormatFixed(typed, 2, false) +
              "\nfocus eNF\nprint VlCalculado1 VlCalculado2 VlCalculado3 VlCalculado4 VlBalcao5 "
              "VlBalcao6 eCusto\nkey F5\n";
  }
  const fs::path script_file = folder_ / "session.txt";
  // The temporary stream is closed by the end of this line, so the driver reads a complete script.
  std::ofstream(script_file) << script;
  const CommandResult session =
      RunCommand(ShellQuote(CALCPROD_CLI) + " --host-dir " + ShellQuote(Chain().string()) + " " +
                 ShellQuote(script_file.string()));
  ASSERT_EQ(session.status, 0) << session.output;
  // Without this check a refused save would show up only later, as differing prices.
  EXPECT_THAT(session.output, testing::Not(HasSubstr("message"))) << "no refusal, no error";
  const auto printed = Printed(session.output);
  // One label, six prices and the cost make eight values per store, 16 in all. Fatal, because the
  // indexes below rely on it.
  ASSERT_EQ(printed.size(), stores.size() * 8) << session.output;

  std::map<std::string, double> counter_prices;
  for (std::size_t s = 0; s < stores.size(); ++s) {
    SCOPED_TRACE(stores[s]);
    // Value i of the current store. For the second store, field(4) is printed[12].
    const auto field = [&](std::size_t i) { return printed[s * 8 + i]; };
    // Loading recalled the store's last calculation.
    EXPECT_EQ(field(0).first, "Label57");
    EXPECT_THAT(field(0).second, StartsWith("Último Cálculo: "));
    // The text compared with has nothing before and after its em, so a longer one shows that
    // something was filled in.
    EXPECT_GT(field(0).second.size(), std::string("Último Cálculo:  em ").size());
    EXPECT_EQ(forms::TextToNumber(field(1).second), typed);

    db::Connection store = Open(paths.PathOf(stores[s]));
    const db::Row normal = ReadRow(store, "Produtos", "Codigo = :c", {{"c", code}});
    // The label is value 0, so the price at i is value i + 1 and belongs to column Mirave of i +
    // 1. VlBalcao5, at i = 4, is value 5 and Mirave5.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(field(i + 1).first, shown[i]);
      EXPECT_EQ(normal.Double("Mirave" + std::to_string(i + 1)),
                forms::TextToNumber(field(i + 1).second))
          << shown[i];
    }
    // The eighth value is eCusto, printed after the prices.
    EXPECT_EQ(normal.Double("Custo_Saida"), forms::TextToNumber(field(7).second));
    counter_prices[stores[s]] = normal.Double("Mirave5");

    int versions = 0;
    // A product refers to itself as well, so this gives the bicycle along with its versions, and
    // each of them must have a fresh record of the calculation.
    for (const db::Row& product : store.Query(
             "select Codigo, Mirave1, Mirave2, Mirave6 from Produtos where Codigo_Referencia = :c",
             {{"c", code}})) {
      const int saved = product.Int("Codigo");
      SCOPED_TRACE(saved);
      const db::Row record = ReadRow(store, "Calculo", "Codigo = :c", {{"c", saved}});
      EXPECT_EQ(record.Text("Usuario"), "GERENTE");
      EXPECT_EQ(record.Date("Data"), today);
      EXPECT_EQ(record.Double("Vlr_AVista"), product.Double("Mirave1"));
      // Code 6000123 divided by 1000000 gives 6. A version in that table carries its own cash
      // price as Mirave6 too.
      if (saved / 1000000 == 6) {
        EXPECT_EQ(product.Double("Mirave6"), product.Double("Mirave1"));
      }
      if (saved != code) ++versions;
    }
    // All five versions must have been there to check. Without this count, a query that found only
    // the bicycle would pass.
    EXPECT_EQ(versions, 5);
  }
  // At the bicycle store the counter price follows the cash price: for a bicycle of this price,
  // the standard price just above the 30/60/90-day price.
  const double fourth = forms::TextToNumber(printed[8 + 4].second);
  EXPECT_EQ(counter_prices["GIROBELA"], *std::ranges::upper_bound(prices, fourth));
  // The same price typed at the other store leads to another counter price, so the rule depends on
  // the store.
  EXPECT_NE(counter_prices["GIROBELA"], counter_prices["RODAFINA"]);

  // The head store, where nothing was saved, keeps its record.
  db::Connection head = Open(Head());
  const db::Row head_after = ReadRow(head, "Calculo", "Codigo = :c", {{"c", code}});
  for (const char* column : {"Usuario", "Data", "Vlr_AVista", "Custo_Saida"}) {
    // Compares whole values and not their text, with the record read before the session.
    EXPECT_EQ(head_after.Get(column), head_record->Get(column)) << column;
  }
}

TEST_F(DemoChainTest, ARunIntoAFolderThatHoldsAChainOrCannotTakeOneChangesNothing) {
  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  // The file alone marks a folder as taken, even with no path in it.
  std::ofstream(other / "dbconfig.ini") << "[DB]\n";
  // A path with a colon would be read as one that starts with a server, so the folder a:b is
  // refused. Its parent is watched in that case, because the target does not exist and must not be
  // created.
  const struct {
    const char* what;
    fs::path target;
    fs::path watched;
    const char* message;
  } cases[] = {
      {"the chain made", Chain(), Chain(), "already holds a demo chain"},
      {"a folder with a dbconfig.ini", other, other, "already holds a demo chain"},
      {"a folder whose path a settings file cannot hold", other / "a:b", other,
       "cannot be written into dbconfig.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Snapshot(c.watched);
    const CommandResult again = MakeChain(c.target);
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.output, HasSubstr(c.message));
    // The snapshot covers names, sizes and contents, so a leftover file, an overwritten one or a
    // new folder would all show.
    EXPECT_EQ(Snapshot(c.watched), before);
  }
}

TEST_F(DemoChainTest, ASecondChainIsTheSame) {
  const fs::path second = folder_ / "second";
  const CommandResult made = MakeChain(second);
  ASSERT_EQ(made.status, 0) << made.output;
  // Keeps the output from the first line break on, so the first line may differ between two runs.
  const auto summary = [](const std::string& output) { return output.substr(output.find('\n')); };
  EXPECT_EQ(summary(made.output), summary(made_.output));

  db::DatabasePaths paths;
  // The paths come from the second chain's own settings file, so the comparison cannot end up
  // reading the first chain twice.
  db::ReadDatabasePaths(second, paths);
  // A store and the support database the other tests leave as they were made.
  const struct {
    std::string first;
    std::string second;
    std::string select;
    std::vector<std::string> columns;
  } tables[] = {
      {Paths().PathOf("VERENDA"),
       paths.PathOf("VERENDA"),
       "select Codigo, Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6, Custo_Saida, "
       "Estoque_Atual, Quant1, Quant4, EAN, Calc_Auto from Produtos order by Codigo",
       {"Codigo", "Mirave1", "Mirave2", "Mirave3", "Mirave4", "Mirave5", "Mirave6", "Custo_Saida",
        "Estoque_Atual", "Quant1", "Quant4", "EAN", "Calc_Auto"}},
      {Paths().PathOf("VERENDA"),
       paths.PathOf("VERENDA"),
       "select cod_pedido, codigo, quantidade, valor_unitario, custo, tipo_pagamento "
       "from pedidos_produtos order by id",
       {"cod_pedido", "codigo", "quantidade", "valor_unitario", "custo", "tipo_pagamento"}},
      {Paths().PathOf("VERENDA"),
       paths.PathOf("VERENDA"),
       "select codigo, promocao, valor1, quant1 from Tabela order by codigo",
       {"codigo", "promocao", "valor1", "quant1"}},
      {Paths().support,
       paths.support,
       "select ID, VALOR from VALORES_PADRAO order by ID",
       {"ID", "VALOR"}},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.select);
    db::Connection first = Open(t.first);
    db::Connection other = Open(t.second);
    // Each select has an order by, so the rows pair up one to one. Both row count and values have
    // to match, so anything random in the script would have to repeat itself.
    EXPECT_EQ(Values(other, t.select, t.columns), Values(first, t.select, t.columns));
  }
}

}  // namespace
