// A save is written whole or not at all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

const std::vector<std::string> kTables = {"Produtos", "Calculo", "Tabela", "preco_anterior",
                                          "n_promocao"};
constexpr int kFamily[] = {1000123, 5000123, 6000123, 7000123, 8000123, 9000123};

class SaveTransactionTest : public testsupport::ChainTest {
 protected:
  void SetUp() override {
    Grant("PERMISSAO_CALCULO", "CAIXA", 1);
    // The family with every version, rows for the purge to take, and rows the save keeps.
    SeedFamily("RODAFINA");
    SeedProduct("RODAFINA", {{"Codigo", 9000123}, {"Codigo_Referencia", 1000123}});
    Seed("RODAFINA", "Tabela", {{"codigo", 1}, {"promocao", "90000"}});
    Seed("RODAFINA", "Tabela", {{"codigo", 2}, {"promocao", "NULO"}});
    Seed("RODAFINA", "n_promocao", {{"produto", 1000123}, {"flag1", 3}});
    Seed("RODAFINA", "preco_anterior", {{"codigo_promocional", 1000123}, {"preco1", 99.0}});
  }

  testsupport::TableValues Stored() {
    db::Connection store = Connect(StorePath("RODAFINA"));
    return testsupport::Snapshot(store, kTables);
  }
  // The family's prices and records, as another station reads them.
  static testsupport::TableValues Family(db::Connection& other) {
    return testsupport::Snapshot(
        other, {"Produtos", "Calculo", "Tabela"}, [](std::string_view table, const db::Row& row) {
          return table != "Produtos" || row.Int("Codigo_Referencia") == 1000123;
        });
  }
  // Loads the product and types a cash price. The store's CAT share, 100, is not the 50
  // stored: the save writes every kind of row.
  void Type() { Run("type eCodigo 1000123\nkey Enter\ntype VlCalculado1 100\nfocus eNF\n"); }
};

TEST_F(SaveTransactionTest, ASaveWhoseWriteFailsLeavesTheStoreAsItWasAndTheSheetAsTyped) {
  AddRefusals("RODAFINA");
  Start("RODAFINA");
  Run("click chPrecoPadrao\n");
  const struct {
    const char* what;
    const char* target;
    int code;
  } cases[] = {
      {"the CAT share of the family", "Produtos", 1000123},
      {"a version's record in the middle", "Calculo", 6000123},
      {"the 70.000 version's table row", "Tabela", 7000123},
      {"the last version's row", "Produtos", 9000123},
      {"the purge, the last write", "expurgo", 0},
  };
  const testsupport::TableValues before = Stored();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse("RODAFINA", c.target, c.code);
    Type();
    const std::string typed = Run("print VlCalculado1 VlCalculado2 eCusto\n");
    const int beeps = session.Ui().Beeps();
    const std::string shown = Run("key F5\n");
    EXPECT_NE(shown.find("message [Cálculos] Information OK: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Recusado pelo teste"), std::string::npos) << shown;
    EXPECT_NE(testsupport::ReadFile(Log()).find("Recusado pelo teste"), std::string::npos);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Run("print eCodigo VlCalculado1 VlCalculado2 eCusto\n"),
              "eCodigo = 1000123\n" + typed);
    EXPECT_EQ(session.Ui().Beeps(), beeps) << "no end of saving";
  }
  // Nothing refused, the same save goes through.
  Refuse("RODAFINA", "");
  Type();
  EXPECT_EQ(Run("key F5\n"), "");
  db::Connection store = Connect(StorePath("RODAFINA"));
  for (const int code : kFamily) {
    SCOPED_TRACE(code);
    EXPECT_EQ(testsupport::ReadRow(store, "Produtos", "Codigo = :c", {{"c", code}}).Int("Cat"),
              100);
    EXPECT_EQ(testsupport::ReadRows(store, "Calculo", "Codigo = :c", {{"c", code}}).size(), 1u);
  }
  EXPECT_TRUE(testsupport::ReadRows(store, "Tabela", "codigo in (1, 2)").empty());
}

TEST_F(SaveTransactionTest, AnotherStationSeesTheSaveAllAtOnceAndNoClickComesInBetween) {
  Start("RODAFINA");
  Run("click chPrecoPadrao\n");
  Type();
  db::Connection other = Connect(StorePath("RODAFINA"));
  const testsupport::TableValues before = Family(other);
  std::vector<std::string> changed_at;
  int statements = 0;
  db::Connection& connection = session.Window().AIBKOA;
  connection.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind != db::ConnectionEvent::Kind::Statement) return;
    ++statements;
    try {
      if (Family(other) != before) changed_at.emplace_back(event.sql);
    } catch (const std::exception& error) {
      changed_at.emplace_back(error.what());
    }
  });
  // While the transaction is open the status line lets no click or key in, which would write
  // beside it and wait for its locks.
  std::vector<std::string> statuses;
  session.Ui().OnProcessMessages = [&] {
    const std::string& status = session.Window().Sections().status.Panel1.Caption();
    statuses.push_back(status + (session.Ui().UserInputBlocked() ? " (blocked)" : ""));
  };
  Run("key F5\n");
  session.Ui().OnProcessMessages = nullptr;
  connection.SetObserver({});
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"Aguarde.... Gravando Produtos na loja RODAFINA (blocked)",
                                      "Retirando as tabelas 90000 das Promoções (blocked)",
                                      "Final de Gravação"}));
  // The CAT share, six rows and records, the 70.000 table row and the purge.
  EXPECT_GE(statements, 15);
  EXPECT_EQ(changed_at, std::vector<std::string>{});

  const testsupport::TableValues after = Family(other);
  std::map<int, double> cash;
  for (const db::Row& row : testsupport::ReadRows(other, "Produtos")) {
    cash[row.Int("Codigo")] = row.Double("Mirave1");
  }
  EXPECT_NEAR(cash.at(1000123), 100, 1e-9);
  EXPECT_NEAR(cash.at(5000123), 90.21, 1e-9);
  EXPECT_EQ(after.at("Calculo").size(), std::size(kFamily));
}

}  // namespace
