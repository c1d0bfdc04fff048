/*
 * Prepares two databases on the test server for each test and reads the store back as text, so
 * that tests can tell exactly what a save changed. SetUp fills the store and the support database,
 * and WriteSettings then points a host folder at both. StoreRows and FamilyPrices collect rows
 * through AddRows into maps that Differences compares. The two script builders give the text that
 * starts the window and prices the family; a test runs the CallProc line before the price script.
 */
#include "save_server/store_on_server.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "db/installation.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window_support/chain_fixture.h"
#include "window_support/window_session.h"

namespace savetest {

// The first entry of `columns` is the key, so the list must not be empty. Two rows with the same
// key share one entry, and the later one replaces the earlier.
void AddRows(Snapshot& snapshot, std::string_view table, const db::Rows& rows,
             const std::vector<std::string>& columns) {
  for (const db::Row& row : rows) {
    std::map<std::string, std::string> values;
    for (const std::string& column : columns) {
      std::ostringstream value;
      db::PrintTo(row.Get(column), &value);
      values[column] = value.str();
    }
    // The key is still readable here: std::move only casts, and the map is emptied inside the
    // assignment, after both operands are evaluated.
    snapshot[std::string(table) + " " + values.at(columns.front())] = std::move(values);
  }
}

void StoreOnServerTest::SetUp() {
  ServerTest::SetUp();
  // A skip raised in the base SetUp returns only from that function, so without this check the
  // lines below would go on to use the server.
  if (IsSkipped()) return;
  // This state outlives a test within the process, so it is reset here and again in TearDown.
  window::Shared() = {};
  db::SetHostFolder(Folder());
  db::SetListFolder(Folder() / "ListaCalculo");
  store_file_ = NewHostDatabase("store");
  support_ = NewServerHostDatabase("support");
  db::Connection store = ConnectAsUser(OnServer(store_file_));
  testsupport::SeedFamily(store);
  // Rows the save's purge of the 90.000 and void promotions takes, and one it keeps.
  int code = 1;
  for (const char* promotion : {"90000", "NULO", "50000"}) {
    testsupport::InsertRow(store, "Tabela", {{"codigo", code++}, {"promocao", promotion}});
  }
  testsupport::InsertRow(store, "Calculo", {{"Codigo", 1000999}, {"Vlr_AVista", 50.0}});
  db::Connection support = ConnectAsUser(support_);
  testsupport::InsertRow(support, "Propriedade",
                         {{"ID", 1},
                          {"NOME", "PERMISSAO_CALCULO"},
                          {"VALOR", Server().user + ";" + Server().second_user}});
}

void StoreOnServerTest::TearDown() { window::Shared() = {}; }

void StoreOnServerTest::WriteSettings(const std::filesystem::path& folder,
                                      const std::string& store) const {
  std::ofstream settings(folder / "dbconfig.ini", std::ios::binary);
  settings << "[DB]\r\nSUPORTE=" << support_ << "\r\nMIRAVE=" << store << "\r\n";
}

Snapshot StoreOnServerTest::StoreRows() {
  db::Connection store = ConnectAsUser(OnServer(store_file_));
  Snapshot rows;
  // Each table's key comes first.
  for (const char* table :
       {"Produtos", "Calculo", "Tabela", "n_promocao", "n_compras", "preco_anterior"}) {
    AddRows(rows, table, testsupport::ReadRows(store, table), testsupport::ColumnsOf(store, table));
  }
  return rows;
}

Snapshot StoreOnServerTest::FamilyPrices() {
  db::Connection store = ConnectAsUser(OnServer(store_file_));
  const db::Params family = {{"referencia", 1000123}};
  Snapshot rows;
  // The columns are named one by one so that values outside the list cannot make two saves at
  // equal prices differ.
  AddRows(rows, "Produtos",
          testsupport::ReadRows(store, "Produtos", "codigo_referencia = :referencia", family),
          {"Codigo", "Mirave1", "Mirave2", "Mirave3", "Mirave4", "Mirave5", "Mirave6"});
  AddRows(rows, "Calculo",
          store.Query("select c.* from Calculo c join Produtos p on p.codigo = c.codigo "
                      "where p.codigo_referencia = :referencia",
                      family),
          {"Codigo", "Usuario", "Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd",
           "Vlr_BALCAO1", "Vlr_BALCAO2", "Custo_Saida", "Lucro"});
  AddRows(rows, "Tabela", testsupport::ReadRows(store, "Tabela", "codref = :referencia", family),
          {"codigo", "valor1", "valor2", "valor3", "valor4"});
  return rows;
}

int StoreOnServerTest::ErrorsLogged() const {
  const std::string log = testsupport::ReadFile(Folder() / "KOAError.log");
  int count = 0;
  // Counts occurrences of the word, not lines; tests compare the count before and after a save.
  for (std::size_t at = log.find("DatabaseError"); at != std::string::npos;
       at = log.find("DatabaseError", at + 1)) {
    ++count;
  }
  return count;
}

// Both snapshots need the same columns, as `at` throws on one that is lacking. A changed price
// reads "Produtos 1000123 Mirave1: 100 -> 120".
std::string Differences(const Snapshot& expected, const Snapshot& found) {
  std::string differences;
  for (const auto& [row, values] : expected) {
    const auto other = found.find(row);
    if (other == found.end()) {
      differences += row + ": missing\n";
      continue;
    }
    for (const auto& [column, value] : values) {
      const std::string& now = other->second.at(column);
      if (now != value) differences += row + " " + column + ": " + value + " -> " + now + "\n";
    }
  }
  for (const auto& [row, values] : found) {
    if (!expected.contains(row)) differences += row + ": added\n";
  }
  return differences;
}

// Compares the first word without regard to case, so "\n  SELECT x" counts, while a statement
// opening with "with" or a comment does not.
bool IsSelect(const std::string& sql) {
  const auto start = std::find_if_not(sql.begin(), sql.end(), ::isspace);
  std::string word(start, std::find_if(start, sql.end(), ::isspace));
  std::transform(word.begin(), word.end(), word.begin(), ::tolower);
  return word == "select";
}

std::string CallProc(const std::string& store, const std::string& user,
                     const std::string& password) {
  return "callproc Cálculos " + testsupport::ScriptToken(store) + " " +
         testsupport::ScriptToken(user) + " " + testsupport::ScriptToken(password) + "\n";
}

std::string PriceScript(const std::string& cash_price) {
  return "type eCodigo 1000123\nkey Enter\ntype VlCalculado1 " + cash_price + "\nfocus eNF\n";
}

}  // namespace savetest
