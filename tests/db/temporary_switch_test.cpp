/*
 * Checks that a TemporarySwitch moves a connection to another database and brings it back on
 * success, on an exception and after a failed switch. The tests compare the file the server
 * reports with the path the connection holds, since the two can part when a return fails. They
 * start on the store and use home as the given return path, which tells it apart from the default
 * one.
 */
#include "db/temporary_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "db/error.h"
#include "support/database_test.h"

namespace {

class TemporarySwitchTest : public testsupport::DatabaseTest {
 protected:
  // The file the connection has open.
  static std::string OpenFile(db::Connection& connection) {
    return connection.Query("select mon$database_name as name from mon$database")[0].Text("name");
  }

  const std::string home = NewEmptyDatabase("home");
  const std::string store = NewEmptyDatabase("store");
  const std::string support = NewEmptyDatabase("support");
  db::Connection connection = Connect(store);
};

TEST_F(TemporarySwitchTest, ReturnsToThePathOnEveryWayOut) {
  struct Case {
    const char* name;
    bool explicit_return_path;
    bool work_throws;
  };
  const Case cases[] = {
      {"default path, work succeeds", false, false},
      {"default path, work throws", false, true},
      {"given path, work succeeds", true, false},
      {"given path, work throws", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a given path the switch goes back to where the connection was.
    const std::string expected = c.explicit_return_path ? home : store;
    try {
      auto to_support = c.explicit_return_path ? db::TemporarySwitch(connection, support, home)
                                               : db::TemporarySwitch(connection, support);
      EXPECT_EQ(OpenFile(connection), support);
      // The unknown column makes this throw, so Return is skipped and the destructor has to switch
      // back.
      if (c.work_throws) connection.Execute("select nada from rdb$database");
      to_support.Return();
    } catch (const db::DatabaseError&) {
      EXPECT_TRUE(c.work_throws);
    }
    EXPECT_EQ(connection.Path(), expected);
    EXPECT_EQ(OpenFile(connection), expected);
    connection.Close();
    // The cases with a given path end at home, and the next case needs the store again.
    connection.SetPath(store);
    connection.Open();
  }
}

TEST_F(TemporarySwitchTest, AFailedSwitchReturnsAndReportsTheSwitch) {
  const std::string missing = (Folder() / "missing.fdb").string();
  try {
    db::TemporarySwitch to_missing(connection, missing, home);
    FAIL() << "switched to a missing file";
  } catch (const db::DatabaseError& e) {
    // The message must name the file of the switch.
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_EQ(OpenFile(connection), home);
}

TEST_F(TemporarySwitchTest, AFailedReturnLeavesTheConnectionClosedOnTheReturnPath) {
  {
    db::TemporarySwitch to_support(connection, support, home);
    std::filesystem::remove(home);
    EXPECT_THROW(to_support.Return(), db::DatabaseError);
    // After a failed return the switch counts as done and does not try again.
    EXPECT_NO_THROW(to_support.Return());
  }
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_EQ(connection.Path(), home);

  connection.SetPath(store);
  connection.Open();
  const std::string gone = (Folder() / "gone.fdb").string();
  std::filesystem::copy_file(support, gone);
  // Return is not called here, so the failure arises in the destructor, which must not let it out.
  EXPECT_NO_THROW({
    db::TemporarySwitch to_support(connection, support, gone);
    std::filesystem::remove(gone);
  });
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_EQ(connection.Path(), gone);
}

}  // namespace
