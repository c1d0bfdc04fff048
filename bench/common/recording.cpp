/*
 * Keeps a list of what a db::Connection did and replays it on other connections, to time two ways
 * of running the same statements. Start installs an observer that appends a step for each event;
 * the replays only read the steps, so one recording serves many of them. ReplayOldWay repeats the
 * opens and closes on a single connection, while ReplayInTransactions treats an open as a mere
 * change of the current path and takes the connection from OpenDatabases. OpenDatabases also
 * counts transactions, as the difference between two readings of the databases' own numbering.
 */
#include "recording.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace bench {

OpenDatabases::OpenDatabases(const std::vector<std::string>& paths, const std::string& user)
    : user_(user) {
  for (const std::string& path : paths) At(path);
}

// A std::map never moves its elements, so a reference returned here stays good while later calls
// add connections. A connection is stored only once it is open: if Open throws, the map is
// unchanged.
db::Connection& OpenDatabases::At(const std::string& path) {
  if (const auto found = connections_.find(path); found != connections_.end()) {
    return found->second;
  }
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials(user_, "");
  connection.Open();
  return connections_.emplace(path, std::move(connection)).first->second;
}

std::int64_t OpenDatabases::Numbers() {
  std::int64_t sum = 0;
  for (auto& [path, connection] : connections_) {
    // rdb$database holds exactly one row, so front() has a row to read. The query runs in a
    // transaction itself and so uses up one number on each database.
    sum += connection.Query("select current_transaction as Numero from rdb$database")
               .front()
               .Int64("Numero");
  }
  return sum;
}

void OpenDatabases::StartCounting() { counting_from_ = Numbers(); }

// The second reading's own transactions are taken off, one for each database. With one database
// that read 100 at the start, three transactions take 101 to 103 and this reading gets 104: 104 -
// 100 - 1 = 3. No database may be added between the two readings, or its whole number would count.
std::int64_t OpenDatabases::Counted() {
  return Numbers() - counting_from_ - static_cast<std::int64_t>(connections_.size());
}

void Recording::Start(db::Connection& connection) {
  // Statements recorded before the first open carry no path to go by; the replay sends them here.
  first_path_ = connection.Path();
  steps_.clear();
  action_starts_.clear();
  // The observer holds `this`, so the recording has to stay alive and in place until Stop is
  // called on the same connection. Each step owns copies of the event's text and parameters.
  connection.SetObserver([this](const db::ConnectionEvent& event) {
    steps_.push_back({.kind = event.kind,
                      .path = std::string(event.path),
                      .sql = std::string(event.sql),
                      .params = db::Params(event.params.begin(), event.params.end())});
  });
}

void Recording::Stop(db::Connection& connection) { connection.SetObserver({}); }

// The index stored is that of the step still to come: after five steps it is 5, the first step of
// the new action.
void Recording::BeginAction() { action_starts_.push_back(steps_.size()); }

int Recording::Count(db::ConnectionEvent::Kind kind) const {
  return static_cast<int>(std::count_if(steps_.begin(), steps_.end(),
                                        [kind](const Step& s) { return s.kind == kind; }));
}

std::vector<std::string> Recording::Paths() const {
  std::vector<std::string> paths = {first_path_};
  for (const Step& step : steps_) {
    if (step.kind == db::ConnectionEvent::Kind::Open &&
        std::find(paths.begin(), paths.end(), step.path) == paths.end()) {
      paths.push_back(step.path);
    }
  }
  return paths;
}

Recording::BothWays Recording::TimeBothWays(OpenDatabases& databases,
                                            const db::TransactionOptions& options,
                                            db::Connection& old_way,
                                            const std::string& start_path) const {
  using Clock = std::chrono::steady_clock;
  BothWays times;
  ReplayNewWay(databases, options);
  const Clock::time_point new_way_start = Clock::now();
  ReplayNewWay(databases, options);
  times.new_way = Clock::now() - new_way_start;

  old_way.SetPath(start_path);
  // This open and the close at the end fall outside both of the old way's times.
  old_way.Open();
  ReplayOldWay(old_way);
  const Clock::time_point old_way_start = Clock::now();
  times.old_way_connect = ReplayOldWay(old_way);
  times.old_way = Clock::now() - old_way_start;
  old_way.Close();
  return times;
}

std::chrono::steady_clock::duration Recording::ReplayOldWay(db::Connection& connection) const {
  using Clock = std::chrono::steady_clock;
  // Only opens and closes add to this; the time of a statement shows only in the caller's total.
  Clock::duration connecting{};
  for (const Step& step : steps_) {
    const Clock::time_point start = Clock::now();
    switch (step.kind) {
      case db::ConnectionEvent::Kind::Open:
        connection.SetPath(step.path);
        connection.Open();
        connecting += Clock::now() - start;
        break;
      case db::ConnectionEvent::Kind::Close:
        connection.Close();
        connecting += Clock::now() - start;
        break;
      case db::ConnectionEvent::Kind::Statement:
        connection.Query(step.sql, step.params);
        break;
    }
  }
  return connecting;
}

void Recording::ReplayNewWay(OpenDatabases& databases,
                             const db::TransactionOptions& options) const {
  ReplayInTransactions(databases, options, action_starts_, End::Commit);
}

void Recording::ReplayRolledBack(OpenDatabases& databases,
                                 const db::TransactionOptions& options) const {
  // With no ends given, the transactions are finished once, after the last step.
  ReplayInTransactions(databases, options, {}, End::Rollback);
}

void Recording::ReplayInTransactions(OpenDatabases& databases,
                                     const db::TransactionOptions& options,
                                     const std::vector<std::size_t>& ends, End end) const {
  struct Open {
    // Points at first_path_ or at a step's path, which no replay changes, so it holds for the
    // whole call.
    const std::string* path;
    std::unique_ptr<db::Transaction> transaction;
  };
  // The transactions of the stretch under way, in the order they started.
  std::vector<Open> open;
  const auto finish = [&open, end] {
    for (Open& each : open) {
      if (end == End::Commit) {
        each.transaction->Commit();
      } else {
        each.transaction->Rollback();
      }
    }
    open.clear();
  };
  const std::string* path = &first_path_;
  auto next_end = ends.begin();
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    // A loop, because two BeginAction calls with no step between them store the same index twice.
    // With ends 3, 3, 7 a single test would leave the second 3 behind, never reach 7 and run the
    // later actions into one transaction.
    for (; next_end != ends.end() && *next_end == i; ++next_end) finish();
    const Step& step = steps_[i];
    switch (step.kind) {
      case db::ConnectionEvent::Kind::Open:
        // The path outlives the end of an action: one that begins without an open goes on with the
        // database last opened.
        path = &step.path;
        break;
      case db::ConnectionEvent::Kind::Close:
        break;
      case db::ConnectionEvent::Kind::Statement: {
        // Compares the text, not the pointers, as each open has its own string. After opens of A,
        // B and A again, the third stretch finds A's transaction still under way and joins it.
        auto found = std::find_if(open.begin(), open.end(),
                                  [path](const Open& each) { return *each.path == *path; });
        if (found == open.end()) {
          open.push_back({path, std::make_unique<db::Transaction>(databases.At(*path), options)});
          found = open.end() - 1;
        }
        found->transaction->Query(step.sql, step.params);
        break;
      }
    }
  }
  // Ends the last action, which has no later start to end it, and covers a start stored after the
  // final step.
  finish();
}

}  // namespace bench
