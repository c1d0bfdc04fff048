/*
 * Checks the transactions of a connection against a real database: what a commit keeps, how
 * conflicts end, and which database and attachment a statement runs on. Most tests open a second
 * connection to the same file, because only another connection can show whether a write is
 * committed or still private to its transaction. The later tests cover what surrounds a
 * transaction: idle attachments kept for reuse, SharedReads for a scope of reads, Enlistment for
 * running a connection's own statements in a transaction, and forgetting prepared statements.
 */
#include "db/transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/temporary_switch.h"
#include "support/database_test.h"

namespace {

using namespace std::chrono_literals;

class TransactionTest : public testsupport::DatabaseTest {
 protected:
  TransactionTest() {
    // The member path is initialised before this body runs, although it is declared further down.
    db::Connection setup = Connect(path);
    setup.Execute("create table t (id integer not null primary key, x integer)");
  }

  std::int64_t Count(db::Connection& connection) {
    return connection.Query("select count(*) as n from t").at(0).Int64("n");
  }

  const std::string path = NewEmptyDatabase("store");
};

TEST_F(TransactionTest, OnlyACommitKeepsTheWritesAndAnotherConnectionSeesThemAllAtOnce) {
  const struct {
    const char* name;
    std::function<void(db::Transaction&)> end;
    std::int64_t kept;
  } cases[] = {
      {"commit", [](db::Transaction& t) { t.Commit(); }, 3},
      {"rollback", [](db::Transaction& t) { t.Rollback(); }, 0},
      {"left without either", [](db::Transaction&) {}, 0},
      {"left by an exception", [](db::Transaction&) { throw std::runtime_error("stop"); }, 0},
  };
  db::Connection connection = Connect(path);
  db::Connection other = Connect(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This commits on its own, so each case starts from an empty table that the other connection
    // also sees as empty.
    connection.Execute("delete from t");
    try {
      db::Transaction writes(connection, db::TransactionOptions::Writes());
      for (int id = 1; id <= 3; ++id) {
        writes.Execute("insert into t (id, x) values (:id, :id)", {{"id", id}});
        // Checked after each insert, so that a write leaking out before the end is caught at the
        // first row.
        EXPECT_EQ(Count(other), 0);
      }
      EXPECT_EQ(writes.Query("select count(*) as n from t").at(0).Int64("n"), 3);
      // The last case throws from here, and the transaction is destroyed on the way to the catch,
      // before the count below.
      c.end(writes);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Count(other), c.kept);
  }
}

TEST_F(TransactionTest, AnEndedTransactionRefusesEverything) {
  db::Connection connection = Connect(path);
  db::Transaction writes(connection);
  writes.Commit();
  // Using an ended transaction is a logic_error, a mistake of the caller, while starting one on a
  // closed connection is a DatabaseError.
  EXPECT_THROW(writes.Execute("insert into t (id) values (1)"), std::logic_error);
  EXPECT_THROW(writes.Query("select 1 from rdb$database"), std::logic_error);
  EXPECT_FALSE(writes.Active());
  EXPECT_THROW(writes.Commit(), std::logic_error);
  EXPECT_THROW(writes.Rollback(), std::logic_error);

  connection.Close();
  EXPECT_THROW(db::Transaction{connection}, db::DatabaseError);
}

TEST_F(TransactionTest, AFailedStatementLeavesTheTransactionToItsOwner) {
  db::Connection connection = Connect(path);
  db::Transaction writes(connection);
  writes.Execute("insert into t (id) values (1)");
  // The repeated key fails this statement alone. The first row stays pending and the transaction
  // still takes the next one, so the commit keeps rows 1 and 2.
  EXPECT_THROW(writes.Execute("insert into t (id) values (1)"), db::DatabaseError);
  writes.Execute("insert into t (id) values (2)");
  writes.Commit();
  EXPECT_EQ(Count(connection), 2);
}

TEST_F(TransactionTest, AReadOnlyTransactionRefusesWrites) {
  db::Connection connection = Connect(path);
  db::Transaction reads(connection, db::TransactionOptions::Reads());
  EXPECT_EQ(reads.Query("select count(*) as n from t").at(0).Int64("n"), 0);
  EXPECT_THROW(reads.Execute("insert into t (id) values (1)"), db::DatabaseError);
}

TEST_F(TransactionTest, AConflictFailsAtOnceWithoutWaitAndAfterTheTimeOutWithIt) {
  db::Connection connection = Connect(path);
  db::Connection other = Connect(path);
  connection.Execute("insert into t (id, x) values (1, 0)");
  // The holder keeps its update of row 1 uncommitted through the whole loop, so both attempts
  // below meet the same lock.
  db::Transaction holder(other);
  holder.Execute("update t set x = 1 where id = 1");
  // The second case keeps the default wait and limits it to a second. The holder commits only
  // after the loop, so a wait without a limit would never end.
  for (const db::TransactionOptions options :
       {db::TransactionOptions{.wait = false}, db::TransactionOptions{.lock_timeout = 1s}}) {
    SCOPED_TRACE(options.wait ? "waiting" : "not waiting");
    db::Transaction writes(connection, options);
    EXPECT_THROW(writes.Execute("update t set x = 2 where id = 1"), db::DatabaseError);
  }
  holder.Commit();
  // The value is the holder's 1 and not the 2 of the refused updates.
  EXPECT_EQ(connection.Query("select x from t").at(0).Int("x"), 1);
}

TEST_F(TransactionTest, ATransactionStaysOnItsDatabaseWhileTheConnectionPointsElsewhere) {
  const std::string elsewhere = NewEmptyDatabase("elsewhere");
  db::Connection connection = Connect(path);
  db::Transaction writes(connection);
  {
    db::TemporarySwitch away(connection, elsewhere);
    // The table exists only in the first database. This insert therefore proves that the
    // transaction stayed there, and the failing query below that the connection itself has moved.
    writes.Execute("insert into t (id) values (1)");
    EXPECT_THROW(connection.Query("select count(*) as n from t"), db::DatabaseError);
    away.Return();
  }
  writes.Execute("insert into t (id) values (2)");
  writes.Commit();
  EXPECT_EQ(Count(connection), 2);
}

// The attachment's id tells a reused attachment from a new one.
std::int64_t AttachmentId(db::Connection& connection) {
  return connection.Query("select current_connection as id from rdb$database").at(0).Int64("id");
}

TEST_F(TransactionTest, ALeftAttachmentIsTakenBackOnlyForTheSameDatabaseAndUser) {
  const std::string elsewhere = NewEmptyDatabase("elsewhere");
  db::Connection connection = Connect(path);
  // Long enough that no attachment times out during the test.
  connection.SetIdleTime(10min);
  const std::int64_t first = AttachmentId(connection);
  connection.Close();
  connection.SetPath(elsewhere);
  connection.Open();
  // The one left behind is the attachment to the first database.
  EXPECT_EQ(connection.IdleAttachments(), 1u);
  connection.Close();
  connection.SetPath(path);
  connection.Open();
  // Coming back takes the first attachment again, and the one to the other database is now idle in
  // its place.
  EXPECT_EQ(AttachmentId(connection), first);
  EXPECT_EQ(connection.IdleAttachments(), 1u);

  connection.Close();
  // The path stays the same and only the user changes, which must be enough to refuse the idle
  // attachment of the first user.
  connection.SetCredentials("OTHER", "");
  connection.Open();
  EXPECT_NE(AttachmentId(connection), first);
  EXPECT_EQ(connection.Query("select current_user as u from rdb$database").at(0).Text("u"),
            "OTHER");

  connection.Close();
  // Drops the idle attachments at once, without waiting for the ten minutes.
  connection.ReleaseIdle();
  EXPECT_EQ(connection.IdleAttachments(), 0u);
}

TEST_F(TransactionTest, AnIdleAttachmentIsDetachedUnlessATransactionHoldsIt) {
  db::Connection connection = Connect(path);
  connection.SetIdleTime(20ms);
  // Held in an optional so that the test can destroy the transaction at a chosen moment.
  std::optional<db::Transaction> writes(std::in_place, connection);
  writes->Execute("insert into t (id) values (1)");
  connection.Close();
  // Polls up to 500 times with 10 ms between, about five seconds, since the release happens at a
  // time the test does not control.
  const auto released = [&connection] {
    for (int i = 0; i < 500 && connection.IdleAttachments() > 0; ++i) {
      std::this_thread::sleep_for(10ms);
    }
    return connection.IdleAttachments() == 0;
  };
  // Five times the idle time, so the attachment would be gone by now if the open transaction did
  // not hold it.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(connection.IdleAttachments(), 1u);
  writes->Commit();
  writes.reset();
  EXPECT_TRUE(released());

  connection.Open();
  // The commit made after the connection had closed still reached the database.
  EXPECT_EQ(Count(connection), 1);
  connection.Close();
  EXPECT_TRUE(released());
}

TEST_F(TransactionTest, TheReadsOfAScopeShareOneReadOnlyTransactionPerDatabase) {
  const std::string elsewhere = NewEmptyDatabase("elsewhere");
  db::Connection connection = Connect(path);
  db::Connection other = Connect(path);
  // Equal ids from two calls mean that both queries ran in the same transaction.
  const auto transaction_id = [&connection] {
    return connection.Query("select current_transaction as id from rdb$database").at(0).Int64("id");
  };
  const auto read_only = [&connection] {
    return connection
        .Query(
            "select mon$read_only as r from mon$transactions "
            "where mon$transaction_id = current_transaction")
        .at(0)
        .Int("r");
  };
  std::int64_t shared = 0;
  {
    db::SharedReads reads(connection);
    shared = transaction_id();
    EXPECT_EQ(read_only(), 1);
    {
      // The inner scope joins the outer one. Its end must not end the shared transaction, which
      // the id check after this block shows.
      db::SharedReads inner(connection);
      db::TemporarySwitch away(connection, elsewhere);
      // The other database needs a transaction of its own, even inside the scope.
      EXPECT_NE(transaction_id(), shared);
      away.Return();
    }
    EXPECT_EQ(transaction_id(), shared);
    // A write runs and commits on its own, and the next read sees it.
    connection.Execute("insert into t (id) values (1)");
    EXPECT_EQ(Count(other), 1);
    // The shared transaction is older than this row and still sees it, so it is not bound to the
    // state at its start.
    EXPECT_EQ(Count(connection), 1);
    EXPECT_EQ(transaction_id(), shared);
  }
  // Outside the scope a query gets a transaction of its own again, and one that allows writes.
  EXPECT_NE(transaction_id(), shared);
  EXPECT_EQ(read_only(), 0);
}

TEST_F(TransactionTest, AnEnlistedConnectionRunsItsStatementsInTheTransactionOnItsDatabaseOnly) {
  const std::string elsewhere = NewEmptyDatabase("elsewhere");
  {
    db::Connection setup = Connect(elsewhere);
    setup.Execute("create table t (id integer not null primary key, x integer)");
  }
  db::Connection connection = Connect(path);
  db::Connection other = Connect(path);
  std::vector<std::string> told;
  // Collects only statements, as the connection reports other kinds of event too.
  connection.SetObserver([&told](const db::ConnectionEvent& event) {
    if (event.kind == db::ConnectionEvent::Kind::Statement) told.emplace_back(event.sql);
  });
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    connection.Execute("delete from t");
    // Cleared for each pass, so that the count at its end covers this pass alone.
    told.clear();
    {
      db::Transaction writes(connection, db::TransactionOptions::Writes());
      db::Enlistment enlisted(connection, writes);
      // A connection can be enlisted only once at a time, and the refused attempt leaves the first
      // enlistment working, as the statements below show.
      EXPECT_THROW(db::Enlistment(connection, writes), std::logic_error);
      writes.Execute("insert into t (id) values (1)");
      // The connection's own statements see the transaction's writes and add to them.
      EXPECT_EQ(Count(connection), 1);
      connection.Execute("insert into t (id) values (2)");
      EXPECT_EQ(writes.Query("select count(*) as n from t").at(0).Int64("n"), 2);
      // Both rows are still uncommitted, including the one written through the connection.
      EXPECT_EQ(Count(other), 0);
      {
        // Away from its database the connection's statements run as before, and come back.
        db::TemporarySwitch away(connection, elsewhere);
        // Key 3 in the first pass and 4 in the second, because both rows stay in that table.
        connection.Execute("insert into t (id) values (:id)", {{"id", commit ? 4 : 3}});
        away.Return();
      }
      EXPECT_EQ(Count(connection), 2);
      if (commit) {
        writes.Commit();
      } else {
        writes.Rollback();
      }
      // Once the transaction has ended, the statements run on their own again.
      EXPECT_EQ(Count(connection), commit ? 2 : 0);
    }
    EXPECT_EQ(Count(other), commit ? 2 : 0);
    // Told once each, as the connection's own.
    EXPECT_EQ(std::count(told.begin(), told.end(), "insert into t (id) values (2)"), 1);
  }
  // The observer refers to the local vector, so it is taken off once the checks are done.
  connection.SetObserver({});
  db::Connection away = Connect(elsewhere);
  // Rows 3 and 4 are both there, although the first pass rolled its transaction back.
  EXPECT_EQ(Count(away), 2) << "the statements on the other database committed on their own";
  // A scope that ended leaves the connection on its own.
  {
    db::Transaction writes(connection);
    { db::Enlistment enlisted(connection, writes); }
    connection.Execute("insert into t (id) values (4)");
    // Rows 1 and 2 from the committed pass and the new row 4, which the other connection sees
    // while the transaction is still open.
    EXPECT_EQ(Count(other), 3);
  }
}

TEST_F(TransactionTest, APreparedStatementSeesATriggerAddedSinceOnceThePreparedAreForgotten) {
  db::Connection connection = Connect(path);
  connection.Execute("insert into t (id, x) values (1, 0)");
  // The same text each time, so the connection can run it again from its prepared statement.
  const auto update = [&connection] { connection.Execute("update t set x = x + 1"); };
  update();
  {
    db::Connection other = Connect(path);
    other.Execute("create exception t_refused 'refused'");
    other.Execute(
        "create trigger t_refuse for t before update as begin "
        "if (new.x > 1) then exception t_refused; end");
  }
  // This takes x from 1 to 2, which the trigger would refuse, but the statement was prepared
  // before the trigger existed and goes through.
  update();
  connection.ForgetPrepared();
  // Prepared afresh, the update to 3 meets the trigger and fails, so x stays at 2.
  EXPECT_THROW(update(), db::DatabaseError);
  EXPECT_EQ(connection.Query("select x from t").at(0).Int("x"), 2);
}

}  // namespace
