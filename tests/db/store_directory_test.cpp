/*
 * Checks how the database path of each store is read from dbconfig.ini, how stores are found by
 * key, and how the standard prices are loaded over a borrowed connection. The settings tests write
 * the file into the fixture's folder and read it back into a DatabasePaths. The price test asks
 * the server which file is open, so it sees where the connection really ended up and not just the
 * path it was given.
 */
#include "db/store_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/error.h"
#include "support/database_test.h"
#include "support/rows.h"

namespace {

class StoreDirectoryTest : public testsupport::DatabaseTest {
 protected:
  void WriteSettings(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test reads it.
    std::ofstream(Folder() / "dbconfig.ini", std::ios::binary) << text;
  }
  static std::string OpenFile(db::Connection& connection) {
    return connection.Query("select mon$database_name as name from mon$database")[0].Text("name");
  }
};

TEST_F(StoreDirectoryTest, MissingKeysTakeTheDefaultPathsOnTheServer) {
  struct Case {
    const char* name;
    std::string settings;
    std::string mirave, dunel, zivizida, support;
  };
  const Case cases[] = {
      {"only the head store", "[DB]\r\nMIRAVE=srv:/dados/mirave.fdb\r\n", "srv:/dados/mirave.fdb",
       R"(localhost:d:\koa\lojas\dunel\dados\koa.fdb)",
       R"(localhost:d:\koa\lojas\zivizida\dados\koa.fdb)",
       R"(localhost:d:\koa\dados\koasuporte.fdb)"},
      {"the server of the installation",
       "[DB]\nSERVIDOR=10.1.1.9\nSERTOVA=/z.fdb\nSUPORTE=/s.fdb\n",
       R"(10.1.1.9:d:\koa\dados\koa.fdb)", R"(10.1.1.9:d:\koa\lojas\dunel\dados\koa.fdb)", "/z.fdb",
       "/s.fdb"},
      {"keys and section in another case", "[db]\ndunel=/d.fdb\n",
       R"(localhost:d:\koa\dados\koa.fdb)", "/d.fdb",
       R"(localhost:d:\koa\lojas\zivizida\dados\koa.fdb)",
       R"(localhost:d:\koa\dados\koasuporte.fdb)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.settings);
    db::DatabasePaths paths;
    db::ReadDatabasePaths(Folder(), paths);
    EXPECT_EQ(paths.PathOf("MIRAVE"), c.mirave);
    EXPECT_EQ(paths.PathOf("DUNEL"), c.dunel);
    EXPECT_EQ(paths.PathOf("ZIVIZIDA"), c.zivizida);
    EXPECT_EQ(paths.support, c.support);
  }
}

TEST_F(StoreDirectoryTest, WithoutTheFileEveryPathKeepsItsValue) {
  db::DatabasePaths paths;
  db::ReadDatabasePaths(Folder(), paths);
  // A missing file is not the same as missing keys: no default is filled in.
  EXPECT_EQ(paths.PathOf("VERENDA"), "");
  EXPECT_EQ(paths.support, "");

  WriteSettings("[DB]\nVERENDA=/v.fdb\n");
  db::ReadDatabasePaths(Folder(), paths);
  std::filesystem::remove(Folder() / "dbconfig.ini");
  db::ReadDatabasePaths(Folder(), paths);
  EXPECT_EQ(paths.PathOf("VERENDA"), "/v.fdb");
  // This default came from the read before the removal.
  EXPECT_EQ(paths.PathOf("BELUÇIMA"), R"(localhost:d:\koa\lojas\belucima\dados\koa.fdb)");
}

TEST_F(StoreDirectoryTest, StoreKeysAreExactText) {
  EXPECT_NE(db::FindStore("GB-LUMEN"), nullptr);
  EXPECT_EQ(db::FindStore("gb-lumen"), nullptr);
  EXPECT_EQ(db::FindStore("BELUCIMA"), nullptr);
  EXPECT_THROW(db::DatabasePaths().PathOf("TOTAL GERAL"), std::out_of_range);
  for (const db::StoreEntry& store : db::StoreDirectory) {
    const bool bikes = store.key == "GIROBELA" || store.key == "GBP-1" || store.key == "GB-LUMEN";
    EXPECT_EQ(db::IsBikeStoreGroup(store.key), bikes) << store.key;
  }
}

TEST_F(StoreDirectoryTest, StandardPricesAreSortedWithoutRepeatsAndTheConnectionReturnsHome) {
  const std::string home = NewHostDatabase("home");
  const std::string support = NewHostDatabase("support");
  const std::string store = NewHostDatabase("store");
  {
    db::Connection seed = Connect(support);
    for (double value : {10.0, 5.0, 10.0, 7.5}) {
      testsupport::InsertRow(seed, "VALORES_PADRAO", {{"VALOR", value}});
    }
  }
  db::Connection connection = Connect(store);
  EXPECT_EQ(db::LoadStandardPrices(connection, support, home), (std::vector<double>{5, 7.5, 10}));
  EXPECT_EQ(OpenFile(connection), home);

  connection.Close();
  // The first load left the connection at home, so it must start from the store again for the next
  // check to show a move.
  connection.SetPath(store);
  connection.Open();
  const std::string no_table = NewEmptyDatabase("no-table");
  // Here the switch succeeds and the query fails for want of the table.
  EXPECT_THROW(db::LoadStandardPrices(connection, no_table, home), db::DatabaseError);
  EXPECT_EQ(OpenFile(connection), home);
}

}  // namespace
