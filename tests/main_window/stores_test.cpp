/*
 * Drives the main window through small text scripts and checks which database its connection
 * AIBKOA ends up on when a store is picked in eLojas. A script opens the window with callproc and
 * picks stores; the tests then compare the printed output and look directly at the window and at
 * window::Shared(). Store paths come from dbconfig.ini, so the fixtures write it before a script
 * opens a window. The shared state outlives a window and is therefore reset by the fixtures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/installation.h"
#include "support/files.h"
#include "support/server_test.h"
#include "window/library_state.h"
#include "window_support/window_fixture.h"

namespace {

using testsupport::MainWindowTest;
using testsupport::ReadFile;
using testsupport::ScriptToken;

class StoreSwitchingTest : public MainWindowTest {
 protected:
  // The base constructor has already written dbconfig.ini with SUPORTE alone; this call replaces
  // the whole file, so SUPORTE is listed again. The store databases are member initialisers and
  // exist before this body runs. VERENDA gets a path at which no file is created.
  StoreSwitchingTest() {
    WriteSettings({{"SUPORTE", support},
                   {"DUNEL", dunel},
                   {"GIROBELA", girobela},
                   {"GB-LUMEN", lumen},
                   {"GBL-1", gbl1},
                   {"GB-SERTOVA", gb_sertova},
                   {"VERENDA", (Folder() / "verenda-nao-existe.fdb").string()}});
  }

  const std::string dunel = NewHostDatabase("dunel");
  const std::string girobela = NewHostDatabase("girobela");
  const std::string lumen = NewHostDatabase("lumen");
  const std::string gbl1 = NewHostDatabase("gbl1");
  const std::string gb_sertova = NewHostDatabase("gb-sertova");
};

TEST_F(StoreSwitchingTest, PickingAStoreConnectsItsDatabase) {
  ASSERT_EQ(session.Run(Fill("callproc Cálculos {host} CAIXA x\nfocus eLojas\n")).status, 0);
  window::TFormPrincipal& main = session.Window();
  int code_field_entries = 0;
  main.hooks.EnterCodeField = [&] { ++code_field_entries; };
  EXPECT_FALSE(window::Shared().BikeStoreGroup);

  struct Step {
    const char* store;
    std::string path;
    bool bike_group;
  };
  // The flag does not follow a prefix: GB-LUMEN sets it, GB-SERTOVA does not. GB-LUMEN comes back
  // last, after GB-SERTOVA has cleared the flag, to show that it is set anew. Neighbouring rows
  // differ, since picking the connected store again would not reconnect.
  const Step steps[] = {
      {"DUNEL", dunel, false},      {"GB-LUMEN", lumen, true},         {"GBL-1", gbl1, false},
      {"GIROBELA", girobela, true}, {"GB-SERTOVA", gb_sertova, false}, {"GB-LUMEN", lumen, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.store);
    const auto result =
        session.Run("select eLojas " + std::string(step.store) + "\nprint eLojas\nstate eCodigo\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "eLojas = " + std::string(step.store) +
                              "\neCodigo: enabled visible editable color=FFFFFF focused\n");
    EXPECT_EQ(main.AIBKOA.Path(), step.path);
    // Path() is what the connection was told to use; OpenFile asks the database engine which file
    // it really has open.
    EXPECT_EQ(OpenFile(main.AIBKOA), step.path);
    EXPECT_EQ(window::Shared().StoreKey, step.store);
    EXPECT_EQ(window::Shared().BikeStoreGroup, step.bike_group);
    // The home of the short switches stays the host's database.
    EXPECT_EQ(window::Shared().HomeDatabasePath, host);
  }
  EXPECT_EQ(code_field_entries, 6);
}

TEST_F(MainWindowTest, ALongPathIsReadWholeAndALongCommentStaysAComment) {
  std::filesystem::path deep = Folder();
  // Six names of 30 characters with their separators add 186 characters, the file name with its
  // separator 10 more. Folder() must supply the rest to pass the 200 asserted below.
  for (int i = 0; i < 6; ++i) deep /= std::string(30, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  const std::string dunel = (deep / "dunel.fdb").string();
  ASSERT_GT(dunel.size(), 200u);
  std::filesystem::copy_file(NewHostDatabase("dunel"), dunel);
  // VERENDA= stands 243 characters into the comment line. A reader that takes lines in pieces of
  // limited length could see the tail as a line of its own and accept it as a key. DUNEL follows,
  // so the reader must also find the next line again.
  std::ofstream(Folder() / "dbconfig.ini", std::ios::binary)
      << "[DB]\r\nSUPORTE=" << support << "\r\n; " << std::string(240, '=') << " VERENDA=" << dunel
      << "\r\nDUNEL=" << dunel << "\r\n";
  const auto result = session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas DUNEL\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(OpenFile(session.Window().AIBKOA), dunel);
  EXPECT_NE(window::Shared().Paths.PathOf("VERENDA"), dunel);
}

TEST_F(StoreSwitchingTest, PickingTheStoreAlreadyConnectedKeepsTheConnection) {
  ASSERT_EQ(session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas DUNEL\n")).status, 0);
  window::TFormPrincipal& main = session.Window();
  // The databases the connection is pointed at from here on, in order.
  std::vector<std::string> opened;
  main.AIBKOA.SetObserver([&opened](const db::ConnectionEvent& event) {
    if (event.kind == db::ConnectionEvent::Kind::Open) opened.emplace_back(event.path);
  });
  ASSERT_EQ(session.Run("select eLojas DUNEL\n").status, 0);
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(session.Run("select eLojas GBL-1\nselect eLojas DUNEL\n").status, 0);
  // DUNEL is opened again after GBL-1: what counts is the store connected now, not one connected
  // earlier.
  EXPECT_EQ(opened, (std::vector<std::string>{gbl1, dunel}));
  main.AIBKOA.SetObserver({});

  // A new window starts with the head store's key on the host's database; picking the head
  // store then changes nothing.
  ASSERT_EQ(session.Run("callproc Cálculos " + host + " CAIXA x\nselect eLojas MIRAVE\n").status,
            0);
  // The window is fetched anew, since callproc has opened another one after main was bound.
  EXPECT_EQ(OpenFile(session.Window().AIBKOA), host);
}

TEST_F(StoreSwitchingTest, AStoreThatCannotBeOpenedKeepsTheKeyAndLeavesTheConnectionClosed) {
  // GB-LUMEN is picked first because it turns the bike flag on, so values kept from it can be told
  // from values that were merely reset.
  ASSERT_EQ(session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas GB-LUMEN\n")).status,
            0);
  const auto result = session.Run("select eLojas VERENDA\nprint eLojas\nstate eLojas\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("message [Cálculos] Information OK: ", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("verenda-nao-existe.fdb"), std::string::npos) << result.out;
  // The event ended at the failure: the box still shows the store, the focus did not move.
  EXPECT_TRUE(result.out.ends_with(
      "Para mais informações fale com o Administrador do Sistema -> OK\n"
      "eLojas = VERENDA\neLojas: enabled visible editable color=FFFFFF focused\n"))
      << result.out;
  window::TFormPrincipal& main = session.Window();
  // After the failure key and flag still name GB-LUMEN although nothing is open, so StoreKey alone
  // does not tell whether a connection exists.
  EXPECT_EQ(window::Shared().StoreKey, "GB-LUMEN");
  EXPECT_TRUE(window::Shared().BikeStoreGroup);
  EXPECT_FALSE(main.AIBKOA.IsOpen());
  EXPECT_NE(ReadFile(Log()).find("Objeto com foco......: eLojas\r\n"), std::string::npos);

  ASSERT_EQ(session.Run("select eLojas DUNEL\n").status, 0);
  EXPECT_EQ(OpenFile(main.AIBKOA), dunel);
  EXPECT_EQ(window::Shared().StoreKey, "DUNEL");
}

TEST_F(MainWindowTest, WithoutTheSettingsFilePickingAStoreFails) {
  std::filesystem::remove(Folder() / "dbconfig.ini");
  const auto result =
      session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas RODAFINA\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  // The activation found no support database path, and the store no path of its own.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
  EXPECT_EQ(window::Shared().StoreKey, "MIRAVE");
  EXPECT_FALSE(session.Window().AIBKOA.IsOpen());
}

class WindowServerTest : public testsupport::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is asked for here; otherwise
    // the rest would run for a skipped test.
    if (IsSkipped()) return;
    db::SetHostFolder(Folder());
    window::Shared() = {};
    host = NewServerHostDatabase("host");
    std::ofstream(Folder() / "dbconfig.ini")
        << "[DB]\nSUPORTE=" << NewServerHostDatabase("support") << "\n";
  }
  void TearDown() override { window::Shared() = {}; }

  std::string host;
};

TEST_F(WindowServerTest, AWrongPasswordIsRefusedAndNoWindowOpens) {
  testsupport::WindowSession refused;
  // The prefix guarantees a password that differs from the real one, and a text whose absence from
  // the message can be checked.
  const std::string wrong = "not-" + Server().password;
  const auto result =
      refused.Run("callproc Cálculos " + ScriptToken(host) + " " + ScriptToken(Server().user) +
                  " " + ScriptToken(wrong) + "\nprint eLojas\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out.rfind("message [Cálculos] Information OK: ", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("password"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find(wrong), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("script:2: no window is open"), std::string::npos) << result.err;
  EXPECT_FALSE(refused.HasWindow());
  // The token went to the host before the connection was refused.
  EXPECT_EQ(refused.Tokens().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Folder() / "KOAError.log"));

  testsupport::WindowSession accepted;
  const auto opened =
      accepted.Run("callproc Cálculos " + ScriptToken(host) + " " + ScriptToken(Server().user) +
                   " " + ScriptToken(Server().password) + "\nprint eLojas\n");
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.out, "eLojas = MIRAVE\n");
  EXPECT_EQ(window::Shared().CurrentUser, Server().user);
}

}  // namespace
