/*
 * Makes the store databases of a chain on demand, writes the settings that point the window at
 * them, and fills them with products and refusal triggers. Start, Configure and the seeding
 * members all find a database through StorePath, so rows seeded at a key land in the file the
 * window is given for it. Each seeding step opens a connection of its own. The free functions at
 * the end build the product rows, and the members of the same name only add the connection.
 */
#include "window_support/chain_fixture.h"

#include <algorithm>
#include <fstream>

#include "db/store_directory.h"
#include "support/rows.h"

namespace testsupport {

// The head store's path is read afresh from `head` on each call and never stored in the map. The
// other keys must be ones db::FindStore knows; their database is named after the lower-cased ini
// key.
std::string ChainTest::StorePath(const std::string& store) {
  if (store == "MIRAVE") return head;
  auto found = stores_.find(store);
  if (found == stores_.end()) {
    std::string name = db::FindStore(store)->ini_key.data();
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    found = stores_.emplace(store, NewHostDatabase(name)).first;
  }
  return found->second;
}

// Each call replaces the whole file, so a store left out of the list loses its line. Binary mode
// keeps each "\r\n" as written.
void ChainTest::Configure(const std::vector<std::string>& stores) {
  std::ofstream settings(Folder() / "dbconfig.ini", std::ios::binary);
  settings << "[DB]\r\nSUPORTE=" << support << "\r\nMIRAVE=" << head << "\r\n";
  for (const std::string& store : stores) {
    settings << db::FindStore(store)->ini_key << '=' << StorePath(store) << "\r\n";
  }
}

void ChainTest::Seed(const std::string& store, const std::string& table,
                     const db::Params& columns) {
  db::Connection seeding = Connect(StorePath(store));
  InsertRow(seeding, table, columns);
}

// Call it once per store, before Refuse, which needs the table made here. The triggers look in
// recusas when they fire, so a refusal can change without touching them.
void ChainTest::AddRefusals(const std::string& store) {
  db::Connection connection = Connect(StorePath(store));
  connection.Execute("create table recusas (alvo varchar(20), codigo integer)");
  connection.Execute("grant select on recusas to public");
  connection.Execute("create exception recusado 'Recusado pelo teste'");
  connection.Execute("grant usage on exception recusado to public");
  for (const std::string table : {"Produtos", "Calculo", "Tabela"}) {
    // With the row ('Produtos', 1000123) in recusas, only recusa_Produtos raises, and only for
    // that code; the other tables still accept it.
    connection.Execute("create trigger recusa_" + table + " for " + table +
                       " before insert or update as begin if (exists(select 1 from recusas "
                       "where alvo = '" +
                       table + "' and codigo = new.codigo)) then exception recusado; end");
  }
  // This one ignores codigo, so any delete from Tabela is refused while an 'expurgo' row exists.
  connection.Execute(
      "create trigger recusa_expurgo for Tabela before delete as begin if (exists(select 1 "
      "from recusas where alvo = 'expurgo')) then exception recusado; end");
}

// Clearing the table first leaves at most one refusal in force at a store.
void ChainTest::Refuse(const std::string& store, const std::string& target, int code) {
  db::Connection connection = Connect(StorePath(store));
  connection.Execute("delete from recusas");
  if (!target.empty()) InsertRow(connection, "recusas", {{"alvo", target}, {"codigo", code}});
}

void ChainTest::SeedProduct(const std::string& store, const db::Params& columns) {
  db::Connection seeding = Connect(StorePath(store));
  // Qualified because the member hides the free function of the same name.
  testsupport::SeedProduct(seeding, columns);
}

void ChainTest::SeedFamily(const std::string& store) {
  db::Connection seeding = Connect(StorePath(store));
  testsupport::SeedFamily(seeding);
}

// The starting store is added to the list here, so callers name only the further ones. The
// settings are written before callproc opens the window.
std::string ChainTest::Start(const std::string& store, std::vector<std::string> stores) {
  if (store != "MIRAVE") stores.push_back(store);
  Configure(stores);
  std::string script = Fill("callproc Cálculos {host} CAIXA x\n");
  if (store != "MIRAVE") script += "select eLojas " + store + "\n";
  return Run(script);
}

std::string ChainTest::Run(const std::string& script) {
  const auto result = session.Run(script);
  // A non-fatal check, so the output is still returned after a failure.
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

void SeedProduct(db::Connection& store, const db::Params& columns) {
  db::Params row = {{"Nome", "PEDAL ALUMINIO"}, {"Fabricante", "WELLGO"}, {"Filo", "B"}};
  for (const db::Param& column : columns) {
    // A given column replaces the default of the same name, so the insert names it once; if
    // `columns` repeats a name, the last value wins.
    std::erase_if(row, [&](const db::Param& p) { return p.name == column.name; });
    row.push_back(column);
  }
  InsertRow(store, "Produtos", row);
}

namespace {

// The columns of a product of a family of its own priced as 1000123 is.
db::Params PricedColumns(int code) {
  return {{"Codigo", code},      {"Codigo_Referencia", code},
          {"Tipo", "PECA"},      {"Cor", "PRETO"},
          {"Embalagem", "PAR"},  {"Origem_Produto", 0},
          {"cst_icms", "000"},   {"cst_pis", "01"},
          {"Mirave1", 100.0},    {"Mirave2", 103.0},
          {"Mirave3", 106.0},    {"Mirave4", 110.0},
          {"Mirave5", 98.0},     {"Mirave6", 95.0},
          {"Custo_Saida", 60.0}, {"Pis", 1.65},
          {"Cofins", 7.6},       {"Cat", 50.0},
          {"Despesa", 17.0}};
}

}  // namespace

void SeedPricedProduct(db::Connection& store, int code) { SeedProduct(store, PricedColumns(code)); }

void SeedFamily(db::Connection& store) {
  db::Params family = PricedColumns(1000123);
  family.insert(family.end(), {{"Estoque_Atual", 1234.5},
                               {"Quant1", 12},
                               {"Quintela1", 101.0},
                               {"Quintela2", 104.0},
                               {"Quintela3", 107.0},
                               {"Quintela4", 111.0},
                               {"Custo_Filial", 55.0}});
  SeedProduct(store, family);
  const struct {
    int code;
    double price1, price2;
    int quantity;
  } versions[] = {
      {5000123, 90, 91, 3}, {6000123, 85, 86, 4}, {7000123, 80, 81, 5}, {8000123, 75, 76, 6}};
  for (const auto& v : versions) {
    // The versions join the family through Codigo_Referencia. For 5000123 this gives Mirave 90 and
    // 91, Quintela 100 and 101, and quantities 3, 6, 9 and 12.
    SeedProduct(store, {{"Codigo", v.code},
                        {"Codigo_Referencia", 1000123},
                        {"Mirave1", v.price1},
                        {"Mirave2", v.price2},
                        {"Quintela1", v.price1 + 10},
                        {"Quintela2", v.price2 + 10},
                        {"Quant1", v.quantity},
                        {"Quant2", v.quantity * 2},
                        {"Quant3", v.quantity * 3},
                        {"Quant4", v.quantity * 4},
                        {"Cat", 0.0}});
  }
}

}  // namespace testsupport
