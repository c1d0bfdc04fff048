/*
 * Checks the life of a db::Connection against real Firebird database files: opening, closing,
 * moving, reporting to an observer and releasing the file. The tests set a path and credentials,
 * call Open and then run statements; failures come back as db::DatabaseError, while a wrong use of
 * the object itself raises std::logic_error. Close may be repeated and Open on an open connection
 * does nothing, which the observer test confirms by the events it does not receive. The last test
 * starts a second process to see whether the engine still holds the file after Close.
 */
#include "db/connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/error.h"
#include "support/database_test.h"
#include "support/printers.h"

namespace {

class ConnectionTest : public testsupport::DatabaseTest {};

TEST_F(ConnectionTest, OpeningAWrongPathRaisesTheServersText) {
  // This file exists but holds only five bytes of text, so the failure comes when the engine reads
  // it, not when it opens it. That gives the "read" message instead of the "open" one.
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
  // Each text is looked for as a part of the message, so a case may give just its opening words.
  // The first case spells out all three lines, which also checks how the server's lines are
  // joined, with a newline and a dash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    db::Connection connection;
    connection.SetPath(c.path);
    connection.SetCredentials("SYSDBA", "");
    try {
      connection.Open();
      // ADD_FAILURE records the error and goes on, so the remaining paths are still tried; FAIL
      // would leave the test here.
      ADD_FAILURE() << "opened";
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
      EXPECT_EQ(e.Code(), 335544344);  // isc_io_error
    }
    // A failed Open must leave the object closed, otherwise a later SetPath would be refused.
    EXPECT_FALSE(connection.IsOpen());
  }
}

TEST_F(ConnectionTest, StatementOnAClosedConnectionRaisesDatabaseError) {
  db::Connection connection = Connect(NewEmptyDatabase());
  connection.Close();
  // The second Close must do nothing. It stands outside the try block, so an exception from it
  // would fail the test.
  connection.Close();
  try {
    connection.Query("select 1 from rdb$database");
    FAIL() << "ran on a closed connection";
  } catch (const db::DatabaseError& e) {
    EXPECT_STREQ(e.what(), "invalid database handle (no active connection)");
    // 08003 is the SQLSTATE for a connection that does not exist.
    EXPECT_EQ(e.SqlState(), "08003");
  }
}

TEST_F(ConnectionTest, PathChangesOnlyWhileClosedAndOpenIsIdempotent) {
  const std::string first = NewEmptyDatabase("first");
  db::Connection connection = Connect(first);
  connection.Open();
  // The refusal is a std::logic_error and not a DatabaseError, since the caller is at fault and
  // not the server. The old path must survive it, as the next check shows.
  EXPECT_THROW(connection.SetPath(NewEmptyDatabase("second")), std::logic_error);
  EXPECT_EQ(connection.Path(), first);
  EXPECT_EQ(connection.UserName(), "SYSDBA");

  db::Connection moved = std::move(connection);
  EXPECT_TRUE(moved.IsOpen());
  // The monitoring table names the file the attachment really uses, so this proves that the move
  // carried the live attachment along and not just the open flag.
  EXPECT_EQ(moved.Query("select mon$database_name as name from mon$database")[0].Text("name"),
            first);
}

// Renders an event as one line of text, reading just the fields that matter for its kind. A
// statement is followed by its parameters in order: a = 1 and b = 2.5 add " a=1 b=2.5 (double)",
// and texts appear in quotes.
std::string Described(const db::ConnectionEvent& event) {
  std::ostringstream out;
  switch (event.kind) {
    case db::ConnectionEvent::Kind::Open:
      out << "open " << event.path;
      break;
    case db::ConnectionEvent::Kind::Close:
      out << "close";
      break;
    case db::ConnectionEvent::Kind::Statement:
      out << event.sql;
      for (const db::Param& param : event.params) {
        out << " " << param.name << "=";
        db::PrintTo(param.value, &out);
      }
      break;
  }
  return out.str();
}

TEST_F(ConnectionTest, ObserverIsToldOfEveryOpenCloseAndStatement) {
  const std::string first = NewEmptyDatabase("first");
  const std::string second = NewEmptyDatabase("second");
  // Declared before the connections whose observers append to it. Locals are destroyed in reverse
  // order, and a connection still reports its close while being destroyed.
  std::vector<std::string> told;
  db::Connection connection;
  connection.SetCredentials("SYSDBA", "");
  connection.SetObserver(
      [&told](const db::ConnectionEvent& event) { told.push_back(Described(event)); });
  connection.SetPath(first);
  connection.Open();
  // Already open, so no second "open" line may appear in the expected list.
  connection.Open();
  EXPECT_EQ(
      connection
          .Query("select cast(:a as integer) + cast(:b as double precision) as s from rdb$database",
                 {{"a", 1}, {"b", 2.5}})
          .at(0)
          .Double("s"),
      3.5);
  connection.Execute("create table t (x varchar(5))");
  // Eight characters do not fit varchar(5). The statement fails, yet it is still reported, because
  // it reached an open connection.
  EXPECT_THROW(connection.Execute("insert into t values (:x)", {{"x", "too long"}}),
               db::DatabaseError);
  connection.Close();
  connection.Close();
  // Neither this query on a closed connection nor the failed Open below leaves an entry in the
  // expected list.
  EXPECT_THROW(connection.Query("select 1 from rdb$database"), db::DatabaseError);
  connection.SetPath((Folder() / "missing.fdb").string());
  EXPECT_THROW(connection.Open(), db::DatabaseError);
  connection.SetPath(second);
  connection.Open();
  {
    // The observer must travel with the move. Leaving the block destroys the new owner, which
    // closes the attachment and reports the final "close".
    db::Connection moved = std::move(connection);
    moved.Query("select 1 as one from rdb$database");
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      "open " + first,
                      "select cast(:a as integer) + cast(:b as double precision) as s from "
                      "rdb$database a=1 b=2.5 (double)",
                      "create table t (x varchar(5))",
                      "insert into t values (:x) x=\"too long\"",
                      "close",
                      "open " + second,
                      "select 1 as one from rdb$database",
                      "close",
                  }));

  told.clear();
  db::Connection quiet = Connect(first);
  quiet.SetObserver(
      [&told](const db::ConnectionEvent& event) { told.push_back(Described(event)); });
  // An empty observer turns reporting off again, so neither the query nor the close is told.
  quiet.SetObserver({});
  quiet.Query("select 1 as one from rdb$database");
  quiet.Close();
  EXPECT_TRUE(told.empty());
}

// The embedded engine locks a file against other processes while this one has it attached.
bool AnotherProgramOpens(const std::string& path) {
  // The shell returns the status of the last command in the pipe, so zero means that isql-fb
  // attached and ran the select; -b makes it stop at the first error. A machine without isql-fb
  // also gives a nonzero status, which only the final EXPECT_TRUE of the test below would reveal.
  const std::string command = "echo 'select 1 from rdb$database;' | isql-fb -b -q -user SYSDBA '" +
                              path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST_F(ConnectionTest, AnotherProgramOpensAnEmbeddedFileOnceTheConnectionReleasesIt) {
  const std::string path = NewEmptyDatabase();
  db::Connection connection = Connect(path);
  // Ten minutes far outlast the test, so the attachment cannot expire by itself between Close and
  // ReleaseIdle.
  connection.SetIdleTime(std::chrono::minutes{10});
  EXPECT_FALSE(AnotherProgramOpens(path));
  connection.Close();
  EXPECT_FALSE(AnotherProgramOpens(path)) << "the attachment is kept for the idle time";
  connection.ReleaseIdle();
  EXPECT_TRUE(AnotherProgramOpens(path));
}

}  // namespace
