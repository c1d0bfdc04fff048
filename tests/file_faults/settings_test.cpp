// Settings that name no usable database: each failure names the store or the file, the window
// goes on, and no statement reaches a database it was not meant for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/files.h"
#include "window/library_state.h"
#include "window_support/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::ReadFile;

// Gives the tests settings and paths that exist but cannot serve: raw bytes for the settings file,
// a text file and a folder that both bear a database's extension.
class BrokenSettingsTest : public testsupport::MainWindowTest {
 protected:
  void WriteRaw(const std::string& content) {
    std::ofstream(Folder() / "dbconfig.ini", std::ios::binary) << content;
  }
  std::string NotADatabase() {
    const fs::path file = Folder() / "texto.fdb";
    std::ofstream(file) << "isto não é um banco de dados\n";
    return file.string();
  }
  std::string AFolder() {
    const fs::path folder = Folder() / "pasta.fdb";
    fs::create_directories(folder);
    return folder.string();
  }
};

TEST_F(BrokenSettingsTest, AStoreThatIsNoDatabaseOfTheHostIsNamedAndReachesNothing) {
  const std::string settings = (Folder() / "dbconfig.ini").string();
  // The path a store gets when the settings have no entry for it; the raw string keeps the
  // backslashes as they are.
  const std::string default_dunel = R"(localhost:d:\koa\lojas\dunel\dados\koa.fdb)";
  const struct {
    const char* name;
    // Runs in the loop, not when the table is built, so each case writes its settings just before
    // its own session. The expected paths are built earlier, from the names the writers will use.
    std::function<void()> write;
    std::string path;      // DUNEL's, as the settings give it
    std::string at_start;  // in the box of the start-up; empty for none
    std::string cause;     // in the box of the pick
  } cases[] = {
      {"an empty settings file", [this] { WriteRaw(""); }, default_dunel,
       R"(Banco de dados de suporte (localhost:d:\koa\dados\koasuporte.fdb): )", ""},
      {"a binary settings file",
       [this] {
         // The length is given because the bytes hold a NUL, which would end the string after
         // four. The literal is split after \x7f because the E that follows is a hex digit and
         // would be read as part of the escape.
         WriteRaw(
             std::string("\x7f"
                         "ELF\0\x01\x02\xff",
                         8));
       },
       "", settings + ", linha 1", "nenhum caminho lido de " + settings},
      {"a file that is no database",
       [this] {
         WriteSettings({{"SUPORTE", support}, {"DUNEL", NotADatabase()}});
       },
       (Folder() / "texto.fdb").string(), "", "texto.fdb"},
      {"a folder",
       [this] {
         WriteSettings({{"SUPORTE", support}, {"DUNEL", AFolder()}});
       },
       (Folder() / "pasta.fdb").string(), "", "Is a directory"},
      {"a database without the host's tables",
       [this] {
         WriteSettings({{"SUPORTE", support}, {"DUNEL", NewEmptyDatabase("vazia")}});
       },
       (Folder() / "vazia.fdb").string(), "", "não tem a tabela PRODUTOS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a log, so the line found in it later comes from this case and not
    // from the one before.
    fs::remove(Log());
    c.write();
    // A first start of the library: no paths read yet.
    window::Shared() = {};
    testsupport::WindowSession user;
    const auto started = user.Run(Fill("callproc Cálculos {host} CAIXA x\n"));
    ASSERT_EQ(started.status, 0) << started.err;
    // With no box expected, the start-up has to print nothing at all, not merely lack a known
    // text.
    if (c.at_start.empty()) {
      EXPECT_EQ(started.out, "");
    } else {
      EXPECT_THAT(started.out, HasSubstr(c.at_start));
    }
    window::TFormPrincipal& main = user.Window();
    // The databases opened, and those statements ran on while the connection was open.
    std::vector<std::string> reached;
    // Set after the start-up, so what the window opened before the pick is not counted.
    main.AIBKOA.SetObserver([&](const db::ConnectionEvent& event) {
      if (event.kind == db::ConnectionEvent::Kind::Open) reached.emplace_back(event.path);
      if (event.kind == db::ConnectionEvent::Kind::Statement && main.AIBKOA.IsOpen()) {
        reached.push_back(main.AIBKOA.Path());
      }
    });
    const auto picked = user.Run("select eLojas DUNEL\n");
    ASSERT_EQ(picked.status, 0) << picked.err;
    const std::string named = "Banco de dados da loja DUNEL (" + c.path + "): ";
    EXPECT_THAT(picked.out, HasSubstr("Information OK: " + named));
    EXPECT_THAT(picked.out, HasSubstr(c.cause));
    EXPECT_THAT(ReadFile(Log()), HasSubstr(named));
    // The failed pick alone leaves the store as it was.
    EXPECT_EQ(window::Shared().StoreKey, "MIRAVE");
    // A load after the failed pick runs on nothing: the connection stays closed on the path.
    ASSERT_EQ(user.Run("type eCodigo 1000123\nkey Enter\n").status, 0);
    // The observer writes to a local vector that is destroyed before the session, so it is taken
    // off before the scope ends.
    main.AIBKOA.SetObserver({});
    EXPECT_FALSE(main.AIBKOA.IsOpen());
    EXPECT_EQ(main.AIBKOA.Path(), c.path);
    // An empty list passes too: a pick that opened nothing has reached no wrong database.
    for (const std::string& path : reached) EXPECT_EQ(path, c.path);
  }
}

TEST_F(BrokenSettingsTest, PickingAStoreThatFailedAgainTriesAgainOnceItsDatabaseIsThere) {
  const fs::path store = Folder() / "dunel.fdb";
  // DUNEL's path is set although no file is there yet; the settings stay the same for the whole
  // test, and only the file appears later.
  WriteSettings({{"SUPORTE", support}, {"MIRAVE", host}, {"DUNEL", store.string()}});
  testsupport::WindowSession user;
  ASSERT_EQ(user.Run(Fill("callproc Cálculos {host} CAIXA x\n")).out, "");
  // Pick and load run in one session, because it is the load after the failed pick that moves the
  // store key to DUNEL.
  const auto missing = user.Run("select eLojas DUNEL\ntype eCodigo 1000123\nkey Enter\n");
  ASSERT_THAT(missing.out, HasSubstr("Banco de dados da loja DUNEL (" + store.string() + "): "));
  // The failed load took DUNEL for the store all the same.
  ASSERT_EQ(window::Shared().StoreKey, "DUNEL");

  // A fresh host database is copied to the very path the settings already name.
  fs::copy_file(NewHostDatabase("copy"), store);
  // The store key is DUNEL already, so this pick would do nothing if an unchanged key were taken
  // for an open connection.
  EXPECT_EQ(user.Run("select eLojas DUNEL\n").out, "");
  EXPECT_EQ(OpenFile(user.Window().AIBKOA), store.string());
}

TEST_F(BrokenSettingsTest, ASupportDatabaseThatIsNoDatabaseOfTheHostIsNamedAtTheStartUp) {
  const struct {
    const char* name;
    // A function, since making the path also creates the file, folder or database behind it. It is
    // called once per case, and the result serves both the settings and the expected message.
    std::function<std::string()> path;
    std::string cause;
  } cases[] = {
      {"a file that is no database", [this] { return NotADatabase(); }, "texto.fdb"},
      {"a folder", [this] { return AFolder(); }, "Is a directory"},
      {"a database without the host's tables", [this] { return NewEmptyDatabase("vazia"); },
       "VALORES_PADRAO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Log());
    const std::string path = c.path();
    WriteSettings({{"SUPORTE", path}, {"MIRAVE", host}});
    testsupport::WindowSession user;
    const auto started = user.Run(Fill("callproc Cálculos {host} CAIXA x\n"));
    ASSERT_EQ(started.status, 0) << started.err;
    const std::string named = "Banco de dados de suporte (" + path + "): ";
    // Unlike a store, which is opened when picked, the support database already fails at the
    // start-up, before any selection.
    EXPECT_THAT(started.out, HasSubstr("Information OK: " + named));
    EXPECT_THAT(started.out, HasSubstr(c.cause));
    EXPECT_THAT(ReadFile(Log()), HasSubstr(named));
    // The window stays on the host's database.
    EXPECT_EQ(OpenFile(user.Window().AIBKOA), host);
  }
}

}  // namespace
