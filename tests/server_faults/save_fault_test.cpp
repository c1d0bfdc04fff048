// The server killed under the window's load or save, and started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/connection.h"
#include "server_fault.h"
#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"
#include "window_support/window_session.h"

namespace faulttest {
namespace {

using savetest::Differences;
using savetest::PriceScript;

constexpr char kErrorBox[] = "message [Cálculos] Information OK: ";
// Firebird's text for a link lost or a server not reached, as the box shows it.
constexpr char kLostLink[] = "connection.";

TEST_F(ServerFaultTest, ASaveOnAKilledServerWritesNothingAndTheWindowSavesOnceItIsBack) {
  testsupport::WindowSession session;
  const auto started = session.Run(StartWindow());
  ASSERT_EQ(started.status, 0) << started.err << started.out;

  // The statements of the save under way; the server is killed just before the one numbered
  // kill_before (from 1), if any.
  std::vector<std::string> statements;
  std::size_t kill_before = 0;
  session.Window().AIBKOA.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind != db::ConnectionEvent::Kind::Statement) return;
    statements.emplace_back(event.sql);
    if (statements.size() == kill_before) OwnServer().Kill();
  });
  // Loads the family and types the cash price, kills the server when asked, saves; what the
  // save showed.
  const auto save = [&](int cash_price, bool kill_after_load, std::size_t kill) {
    const auto priced = session.Run(PriceScript(std::to_string(cash_price)));
    EXPECT_EQ(priced.status, 0) << priced.err;
    EXPECT_EQ(priced.out.find(kErrorBox), std::string::npos) << priced.out;
    if (kill_after_load) OwnServer().Kill();
    statements.clear();
    kill_before = kill;
    const auto saved = session.Run("key F5\n");
    kill_before = 0;
    EXPECT_EQ(saved.status, 0) << saved.err;
    return saved.out;
  };

  // The first save stores the family's CAT, which the saves after it leave alone; the second
  // shows the statements of a save, up to its last write.
  ASSERT_EQ(save(90, false, 0), "");
  ASSERT_EQ(save(95, false, 0), "");
  const auto last_write =
      std::find_if_not(statements.rbegin(), statements.rend(), savetest::IsSelect);
  const std::size_t writes = statements.rend() - last_write;
  ASSERT_GT(writes, 1u);

  const struct {
    const char* name;
    bool after_load;
    std::size_t kill_before;
  } cases[] = {
      {"killed between the load and the save", true, 0},
      // Every write but the last has reached the server, none committed.
      {"killed before the save's last write", false, writes},
  };
  int cash_price = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const savetest::Snapshot before = StoreRows();
    const int logged = ErrorsLogged();
    const std::string shown = save(++cash_price, c.after_load, c.kill_before);
    EXPECT_FALSE(OwnServer().Running());
    EXPECT_EQ(shown.rfind(kErrorBox, 0), 0u) << shown;
    EXPECT_NE(shown.find(kLostLink), std::string::npos) << shown;
    EXPECT_EQ(ErrorsLogged(), logged + 1);

    OwnServer().Start();
    EXPECT_EQ(Differences(before, StoreRows()), "");
    // The next load and save go to the server back, with no store picked again.
    EXPECT_EQ(save(++cash_price, false, 0), "");
    EXPECT_EQ(StoredCashPrice(1000123), cash_price);
  }
}

TEST_F(ServerFaultTest, ALoadAfterARestartLoadsAndOneThatFailsShowsNoProduct) {
  {
    db::Connection store = ConnectAsUser(Store());
    testsupport::SeedProduct(store, {{"Codigo", 1000124},
                                     {"Codigo_Referencia", 1000124},
                                     {"Nome", "CORRENTE"},
                                     {"Fabricante", "KMC"}});
  }
  testsupport::WindowSession session;
  const auto started = session.Run(StartWindow());
  ASSERT_EQ(started.status, 0) << started.err << started.out;
  // What the load showed (the family's load shows its origin too) and the header after it.
  const auto load = [&](const std::string& code) {
    const auto loaded =
        session.Run("type eCodigo " + code + "\nkey Enter\nprint lblCodigo lblProduto\n");
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    return loaded.out;
  };
  const auto header = [](const std::string& shown) {
    EXPECT_EQ(shown.find(kErrorBox), std::string::npos) << shown;
    return shown.substr(shown.find("lblCodigo = "));
  };
  ASSERT_EQ(header(load("1000123")), "lblCodigo = 1000123 \nlblProduto = PEDAL ALUMINIO WELLGO\n");

  // While the server is down, the load fails and the header does not name the product
  // loaded before.
  OwnServer().Kill();
  const std::string failed = load("1000124");
  EXPECT_EQ(failed.rfind(kErrorBox, 0), 0u) << failed;
  EXPECT_NE(failed.find(kLostLink), std::string::npos) << failed;
  EXPECT_TRUE(failed.ends_with("\nlblCodigo = \nlblProduto = \n")) << failed;
  EXPECT_EQ(ErrorsLogged(), 1);

  OwnServer().Start();
  EXPECT_EQ(header(load("1000124")), "lblCodigo = 1000124 \nlblProduto = CORRENTE KMC\n");
  // Restarted under a loaded product, the server serves the next load at once.
  OwnServer().Kill();
  OwnServer().Start();
  EXPECT_EQ(header(load("1000123")), "lblCodigo = 1000123 \nlblProduto = PEDAL ALUMINIO WELLGO\n");
  EXPECT_EQ(ErrorsLogged(), 1);
}

}  // namespace
}  // namespace faulttest
