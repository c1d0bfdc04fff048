#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/transaction.h"

namespace bench {

// One connection of `user` open on each of `paths`, for the replays the new way: opened before
// they are timed, as a window keeps its attachments. While it lives it also keeps those
// databases open in the embedded engine, as a server keeps a database open for its other
// clients, so that no side measured beside it pays the engine's opening of a database file:
// attaching to one, where a side does, costs only the attachment.
class OpenDatabases {
 public:
  OpenDatabases(const std::vector<std::string>& paths, const std::string& user);

  // The connection to `path`; one to a database not given yet is opened now, so that a replay
  // that warms the connections opens them too.
  db::Connection& At(const std::string& path);

  // Counts the transactions that any connection starts on these databases: each database
  // numbers every transaction it starts, read-only ones too. The count is right while nothing
  // but the work counted uses the databases.
  void StartCounting();
  // The transactions started since StartCounting, but for the counting's own.
  std::int64_t Counted();

 private:
  // The sum of the numbers the databases give a read of each, in a transaction of its own.
  std::int64_t Numbers();

  std::string user_;
  std::map<std::string, db::Connection> connections_;
  std::int64_t counting_from_ = 0;
};

// What a connection was asked while recording (opens, closes and statements), kept to be asked
// again of other connections, the old way and the new way.
class Recording {
 public:
  struct Step {
    db::ConnectionEvent::Kind kind;
    std::string path;  // an open's
    std::string sql;   // a statement's
    db::Params params;
  };

  // Records what `connection` does from now until Stop; its first statements go to the
  // database it points at now.
  void Start(db::Connection& connection);
  void Stop(db::Connection& connection);
  // What is recorded from now on belongs to the next action (a batch's next row): the new way
  // ends the transactions of the action before.
  void BeginAction();

  const std::vector<Step>& Steps() const { return steps_; }
  int Count(db::ConnectionEvent::Kind kind) const;
  // The databases the connection went to, the first first, each once.
  std::vector<std::string> Paths() const;

  // The same opens, closes and statements on `connection`, back to back, reading every row,
  // each statement in a transaction of its own; `connection` starts open on the first database.
  // On a connection with an idle time of zero (the default) that is the old way: a close and a
  // new attachment at each switch. Returns the time the opens and closes took.
  std::chrono::steady_clock::duration ReplayOldWay(db::Connection& connection) const;
  // The new way: the same statements, each on the connection of `databases` to the database it
  // went to, reading every row, with no open or close. The statements of an action on one
  // database share one transaction of `options`, started at its first statement there and
  // committed when the action ends; each stays prepared on its attachment, as the db layer
  // keeps it.
  void ReplayNewWay(OpenDatabases& databases, const db::TransactionOptions& options) const;
  // Both ways timed as the window's action was: each replayed once to warm the caches, then
  // timed. The old way runs on `old_way`, opened on `start_path` and closed again.
  struct BothWays {
    std::chrono::steady_clock::duration new_way{};
    std::chrono::steady_clock::duration old_way{};
    // The part of the old way's time that its opens and closes took.
    std::chrono::steady_clock::duration old_way_connect{};
  };
  BothWays TimeBothWays(OpenDatabases& databases, const db::TransactionOptions& options,
                        db::Connection& old_way, const std::string& start_path) const;
  // The same statements as the new way, but all of them, whatever the actions, in one
  // transaction of `options` on each database, rolled back at the end: a run that keeps nothing.
  void ReplayRolledBack(OpenDatabases& databases, const db::TransactionOptions& options) const;

 private:
  enum class End { Commit, Rollback };
  // The new way's replay, with a transaction on each database for every stretch between two of
  // `ends` (step indexes, in order) and at the end of the steps, ended by `end`.
  void ReplayInTransactions(OpenDatabases& databases, const db::TransactionOptions& options,
                            const std::vector<std::size_t>& ends, End end) const;

  std::string first_path_;
  std::vector<Step> steps_;
  // The steps at which the actions after the first begin, in order.
  std::vector<std::size_t> action_starts_;
};

}  // namespace bench
