#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "db/connection.h"
#include "save_server/store_on_server.h"
#include "support/link_cutter.h"
#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/window_session.h"

namespace {

using savetest::CallProc;
using savetest::Differences;
using savetest::IsSelect;
using savetest::PriceScript;

// The first line of a statement with its text.
std::string Opening(const std::string& sql) {
  const auto start = std::find_if_not(sql.begin(), sql.end(), ::isspace);
  return std::string(start, std::find(start, sql.end(), '\n'));
}

using LostLinkTest = savetest::StoreOnServerTest;

TEST_F(LostLinkTest, ASaveCutBetweenTwoOfItsWritesLeavesTheStoreAsItWas) {
  testsupport::LinkCutter relay(Server().host);
  const std::string store = relay.Path(StoreFile());
  WriteSettings(Folder(), store);
  // Declared after the relay: the window leaves the store before the relay goes.
  testsupport::WindowSession session;
  const auto started = session.Run(CallProc(store, Server().user, Server().password));
  ASSERT_EQ(started.status, 0) << started.err << started.out;

  // The statements of the save under way; the link is cut just before the one numbered
  // cut_before (from 1), if any.
  std::vector<std::string> statements;
  std::size_t cut_before = 0;
  session.Window().AIBKOA.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind != db::ConnectionEvent::Kind::Statement) return;
    statements.emplace_back(event.sql);
    if (statements.size() == cut_before) relay.Cut();
  });
  // Loads the family, types the cash price and saves; what the save showed.
  const auto save = [&](int cash_price, std::size_t cut) {
    const auto priced = session.Run(PriceScript(std::to_string(cash_price)));
    EXPECT_EQ(priced.status, 0) << priced.err;
    EXPECT_EQ(priced.out.find("message [Cálculos]"), std::string::npos) << priced.out;
    statements.clear();
    cut_before = cut;
    const auto saved = session.Run("key F5\n");
    cut_before = 0;
    EXPECT_EQ(saved.status, 0) << saved.err;
    return saved.out;
  };

  // The first save stores the family's CAT, which the saves after it leave alone; the second
  // shows the statements of the saves to cut: up to its last write.
  ASSERT_EQ(save(90, 0), "");
  ASSERT_EQ(save(95, 0), "");
  const std::size_t writes =
      statements.size() -
      (std::find_if_not(statements.rbegin(), statements.rend(), IsSelect) - statements.rbegin());
  ASSERT_GT(writes, 1u);
  for (std::size_t k = 1; k <= writes; ++k) {
    SCOPED_TRACE("the link cut before statement " + std::to_string(k) + " of " +
                 std::to_string(writes) + ": " + Opening(statements[k - 1]));
    // A row for the save's purge to take.
    {
      db::Connection store = ConnectAsUser(OnServer(StoreFile()));
      testsupport::InsertRow(store, "Tabela",
                             {{"codigo", 100 + static_cast<int>(k)}, {"promocao", "90000"}});
    }
    const savetest::Snapshot before = StoreRows();
    const int logged = ErrorsLogged();
    const std::string shown = save(100 + static_cast<int>(k), k);
    EXPECT_EQ(shown.rfind("message [Cálculos] Information OK: ", 0), 0u) << shown;
    EXPECT_EQ(ErrorsLogged(), logged + 1);
    EXPECT_EQ(Differences(before, StoreRows()), "");

    // Activated again, the window comes back to the store on a new link.
    EXPECT_EQ(session.Run("activate\n").out, "");
    const int cash_price = 200 + static_cast<int>(k);
    EXPECT_EQ(save(cash_price, 0), "");
    db::Connection store = ConnectAsUser(OnServer(StoreFile()));
    EXPECT_EQ(
        store.Query("select Mirave1 from Produtos where Codigo = 1000123")[0].Double("Mirave1"),
        cash_price);
    EXPECT_TRUE(store.Query("select Codigo from Tabela where Promocao = '90000'").empty());
  }
}

}  // namespace
