#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "db/connection.h"

namespace bench {

// What a connection was asked while recording (opens, closes and statements), kept to be asked
// again of another connection.
class Recording {
 public:
  struct Step {
    db::ConnectionEvent::Kind kind;
    std::string path;  // an open's
    std::string sql;   // a statement's
    db::Params params;
  };

  // Records what `connection` does from now until Stop.
  void Start(db::Connection& connection);
  void Stop(db::Connection& connection);

  const std::vector<Step>& Steps() const { return steps_; }
  int Count(db::ConnectionEvent::Kind kind) const;

  // Does the same opens, closes and statements on `connection`, back to back, reading every row;
  // returns the time the opens and closes took.
  std::chrono::steady_clock::duration Replay(db::Connection& connection) const;

 private:
  std::vector<Step> steps_;
};

}  // namespace bench
