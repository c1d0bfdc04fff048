// A connection whose server was restarted under it attaches anew at the start of its next
// transaction, and only there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/transaction.h"
#include "support/server_test.h"

namespace {

class ReattachTest : public testsupport::ServerTest {
 protected:
  ReattachTest() { UseOwnServer(); }

  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped()) return;
    path = NewServerDatabase();
    db::Connection setup = ConnectAsUser(path);
    setup.Execute("create table t (id integer not null primary key)");
  }

  // A connection that has run a statement, whose observer counts the opens after that.
  db::Connection Working() {
    db::Connection connection = ConnectAsUser(path);
    Count(connection);
    connection.SetObserver([this](const db::ConnectionEvent& event) {
      if (event.kind == db::ConnectionEvent::Kind::Open) ++opens;
    });
    return connection;
  }

  void Restart() {
    OwnServer().Kill();
    OwnServer().Start();
  }

  static std::int64_t Count(db::Executor& executor) {
    return executor.Query("select count(*) as n from t").at(0).Int64("n");
  }

  std::string path;
  int opens = 0;
};

TEST_F(ReattachTest, TheFirstActionAfterARestartAttachesAnewOnceAndGoesOn) {
  const struct {
    const char* name;
    std::function<void(db::Connection&)> action;
    std::int64_t written;
  } cases[] = {
      {"a query", [](db::Connection& c) { EXPECT_EQ(Count(c), 0); }, 0},
      {"a write", [](db::Connection& c) { c.Execute("insert into t (id) values (1)"); }, 1},
      {"reads of a scope",
       [](db::Connection& c) {
         const db::SharedReads reads(c);
         EXPECT_EQ(Count(c), 0);
         EXPECT_EQ(Count(c), 0);
       },
       0},
      {"a transaction",
       [](db::Connection& c) {
         db::Transaction writes(c, db::TransactionOptions::Writes());
         writes.Execute("insert into t (id) values (1)");
         writes.Commit();
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::Connection connection = Working();
    connection.Execute("delete from t");
    opens = 0;
    Restart();
    c.action(connection);
    EXPECT_EQ(Count(connection), c.written);
    EXPECT_EQ(opens, 1);
  }
}

TEST_F(ReattachTest, WhileTheServerIsDownEveryActionFailsAndTheOneAfterItsReturnWorks) {
  db::Connection connection = Working();
  OwnServer().Kill();
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(Count(connection), db::DatabaseError);
  }
  EXPECT_TRUE(connection.IsOpen());
  OwnServer().Start();
  connection.Execute("insert into t (id) values (1)");
  EXPECT_EQ(Count(connection), 1);
  EXPECT_EQ(opens, 1);
}

TEST_F(ReattachTest, AStatementWhoseLinkIsLostOnItsWayIsNotRunAgain) {
  db::Connection connection = Working();
  // The server goes between the transaction's start and the statement.
  bool restarted = false;
  connection.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind != db::ConnectionEvent::Kind::Statement || restarted) return;
    restarted = true;
    Restart();
  });
  EXPECT_THROW(connection.Execute("insert into t (id) values (1)"), db::DatabaseError);
  connection.SetObserver({});
  EXPECT_EQ(Count(connection), 0);
  connection.Execute("insert into t (id) values (2)");
  EXPECT_EQ(Count(connection), 1);
}

TEST_F(ReattachTest, AnEnlistedTransactionKeepsItsStatementsOnItsLostLink) {
  db::Connection connection = Working();
  {
    db::Transaction row(connection, db::TransactionOptions::Writes());
    const db::Enlistment enlisted(connection, row);
    row.Execute("insert into t (id) values (1)");
    Restart();
    // Neither the connection's statements nor a transaction beside it move to a new link
    // while the enlisted one runs on the old.
    EXPECT_THROW(connection.Execute("insert into t (id) values (2)"), db::DatabaseError);
    EXPECT_THROW(db::Transaction(connection, db::TransactionOptions::Writes()), db::DatabaseError);
    EXPECT_THROW(row.Commit(), db::DatabaseError);
    EXPECT_EQ(opens, 0);
  }
  EXPECT_EQ(Count(connection), 0);
  EXPECT_EQ(opens, 1);
}

}  // namespace
