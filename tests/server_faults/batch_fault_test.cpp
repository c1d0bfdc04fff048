// The server killed in the middle of a batch run, which writes each row in a transaction of
// its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_window.h"
#include "batch/list_file.h"
#include "db/connection.h"
#include "db/installation.h"
#include "forms/form.h"
#include "forms/user_input.h"
#include "server_fault.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"
#include "window_support/window_session.h"

namespace faulttest {
namespace {

// The products of the run, each the normal product of a family of its own.
constexpr int kCodes[] = {1000123, 1000124, 1000125};

class BatchFaultTest : public ServerFaultTest {
 protected:
  // Every row the run writes to of the products after the first; the first one's save also
  // purges promotional rows of others.
  testsupport::TableValues LaterRows() {
    db::Connection store = ConnectAsUser(Store());
    return testsupport::Snapshot(
        store, {"PRODUTOS", "CALCULO", "TABELA", "N_PROMOCAO", "N_COMPRAS", "PRECO_ANTERIOR"},
        [](std::string_view table, const db::Row& row) {
          const char* column = table == "TABELA"           ? "codigo"
                               : table == "N_PROMOCAO"     ? "produto"
                               : table == "N_COMPRAS"      ? "produto"
                               : table == "PRECO_ANTERIOR" ? "codigo_promocional"
                                                           : "Codigo";
          return row.Int64(column) == kCodes[1] || row.Int64(column) == kCodes[2];
        });
  }

  std::vector<std::string> Outcomes() const {
    const std::shared_ptr<forms::Table> list =
        batch::ReadListFile(db::ListFolder() / "CalcTemp.xml");
    std::vector<std::string> outcomes;
    for (int row = 0; row < list->RowCount(); ++row) {
      outcomes.push_back(list->Text(row, "Calculado"));
    }
    return outcomes;
  }
};

TEST_F(BatchFaultTest, AServerKilledInARowKeepsTheRowsBeforeAndLeavesTheRowAndTheRestUntouched) {
  {
    db::Connection store = ConnectAsUser(Store());
    for (const int code : {kCodes[1], kCodes[2]}) testsupport::SeedPricedProduct(store, code);
  }
  testsupport::WindowSession session;
  const auto started = session.Run(StartWindow());
  ASSERT_EQ(started.status, 0) << started.err << started.out;
  const testsupport::TableValues later = LaterRows();
  const int logged = ErrorsLogged();

  // The server is killed before the second write of the second row: its first write has
  // reached the server in the row's transaction.
  const forms::ProgressBar& progress = session.Window().Sections().status.eProgressBar;
  int second_row_writes = 0;
  session.Window().AIBKOA.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind != db::ConnectionEvent::Kind::Statement || !progress.Visible() ||
        progress.Position() != 2 || savetest::IsSelect(std::string(event.sql))) {
      return;
    }
    if (++second_row_writes == 2) OwnServer().Kill();
  });
  // The list as the import would fill it, each row with its flags, note, origin, quantity and
  // table mark beside its new cash price.
  session.Ui().QueueModal([](forms::Form& form) {
    auto& lote = dynamic_cast<batch::TFrmLote&>(form);
    forms::Table& list = lote.List();
    for (const int code : kCodes) {
      const int row = list.AppendRow();
      for (const auto& [field, value] :
           std::vector<std::pair<std::string, forms::Value>>{{"Empresa", lote.ListStoreKey},
                                                             {"ABC", std::string("-")},
                                                             {"Codigo", static_cast<double>(code)},
                                                             {"CodRef", static_cast<double>(code)},
                                                             {"NovoPreco1", 150.0},
                                                             {"Tabela", std::string("S")},
                                                             {"Quantidade", std::string("7")},
                                                             {"Flag1", std::string("4")},
                                                             {"Obs", std::string("NOVA")},
                                                             {"Origem", 1.0}}) {
        list.Set(row, field, value);
      }
    }
    window::Shared().BatchHasPrices = true;
    batch::BatchControls& c = lote.Controls();
    c.btCalcular.SetEnabled(true);
    forms::UserClick(c.btCalcular);
  });
  const auto ran = session.Run("answer Yes\nclick Button5\nclick btFechar\n");
  session.Window().AIBKOA.SetObserver({});

  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_FALSE(OwnServer().Running());
  EXPECT_NE(ran.out.find("message [Cálculos] Information OK: "), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("connection."), std::string::npos) << ran.out;
  EXPECT_EQ(ErrorsLogged(), logged + 1);
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "NÃO", ""}));

  OwnServer().Start();
  EXPECT_EQ(LaterRows(), later);
  EXPECT_EQ(StoredCashPrice(kCodes[0]), 150);
  // The window goes on with the server back: the next load and save store their price.
  const auto priced = session.Run(
      "type eCodigo 1000124\nkey Enter\ntype VlCalculado1 "
      "160\nfocus eNF\nkey F5\n");
  EXPECT_EQ(priced.status, 0) << priced.err;
  EXPECT_EQ(priced.out.find("message [Cálculos]"), std::string::npos) << priced.out;
  EXPECT_EQ(StoredCashPrice(kCodes[1]), 160);
}

}  // namespace
}  // namespace faulttest
