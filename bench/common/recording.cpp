#include "recording.h"

#include <algorithm>

namespace bench {

void Recording::Start(db::Connection& connection) {
  steps_.clear();
  connection.SetObserver([this](const db::ConnectionEvent& event) {
    steps_.push_back({.kind = event.kind,
                      .path = std::string(event.path),
                      .sql = std::string(event.sql),
                      .params = db::Params(event.params.begin(), event.params.end())});
  });
}

void Recording::Stop(db::Connection& connection) { connection.SetObserver({}); }

int Recording::Count(db::ConnectionEvent::Kind kind) const {
  return static_cast<int>(std::count_if(steps_.begin(), steps_.end(),
                                        [kind](const Step& s) { return s.kind == kind; }));
}

std::chrono::steady_clock::duration Recording::Replay(db::Connection& connection) const {
  using Clock = std::chrono::steady_clock;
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

}  // namespace bench
