#include "db/connection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "db/error.h"
#include "support/database_test.h"

namespace {

class ConnectionTest : public testsupport::DatabaseTest {};

TEST_F(ConnectionTest, OpeningAWrongPathRaisesTheServersText) {
  std::ofstream(Folder() / "not-a-database.fdb") << "hello";
  const struct {
    std::string path;
    std::string text;
  } cases[] = {
      {(Folder() / "missing.fdb").string(),
       "I/O error during \"open\" operation for file \"" + (Folder() / "missing.fdb").string() +
           "\"\n-Error while trying to open file\n-No such file or directory"},
      {"/no/such/folder/koa.fdb", "I/O error during \"open\" operation for file"},
      {(Folder() / "not-a-database.fdb").string(), "I/O error during \"read\" operation"},
      {"", "I/O error during \"open\" operation for file \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    db::Connection connection;
    connection.SetPath(c.path);
    connection.SetCredentials("SYSDBA", "");
    try {
      connection.Open();
      ADD_FAILURE() << "opened";
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
      EXPECT_EQ(e.Code(), 335544344);  // isc_io_error
    }
    EXPECT_FALSE(connection.IsOpen());
  }
}

TEST_F(ConnectionTest, StatementOnAClosedConnectionRaisesDatabaseError) {
  db::Connection connection = Connect(NewEmptyDatabase());
  connection.Close();
  connection.Close();
  try {
    connection.Query("select 1 from rdb$database");
    FAIL() << "ran on a closed connection";
  } catch (const db::DatabaseError& e) {
    EXPECT_STREQ(e.what(), "invalid database handle (no active connection)");
    EXPECT_EQ(e.SqlState(), "08003");
  }
}

TEST_F(ConnectionTest, PathChangesOnlyWhileClosedAndOpenIsIdempotent) {
  const std::string first = NewEmptyDatabase("first");
  db::Connection connection = Connect(first);
  connection.Open();
  EXPECT_THROW(connection.SetPath(NewEmptyDatabase("second")), std::logic_error);
  EXPECT_EQ(connection.Path(), first);
  EXPECT_EQ(connection.UserName(), "SYSDBA");

  db::Connection moved = std::move(connection);
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.Query("select mon$database_name as name from mon$database")[0].Text("name"),
            first);
}

}  // namespace
