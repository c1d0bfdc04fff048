#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A relay on 127.0.0.1 between the client and a Firebird server, for tests of a link lost in
// the middle of the work: every connection it accepts is passed on, byte for byte, to the
// server, until Cut() closes every link at once, as a server stopped or a cable pulled looks
// to the client. It goes on accepting new links after a cut, so the client can reconnect.
//
//   LinkCutter relay(Server().host);
//   connection.SetPath(relay.Path(file));   // "127.0.0.1/PORT:file"
//
// The relaying runs on a thread of its own, which the destructor stops, closing every link.
class LinkCutter {
 public:
  // The server as named in a connection string: "host" (port 3050) or "host/port".
  explicit LinkCutter(const std::string& server);
  ~LinkCutter();
  LinkCutter(const LinkCutter&) = delete;
  LinkCutter& operator=(const LinkCutter&) = delete;

  // The connection string of a database file on the server through the relay, which listens
  // on a free port.
  std::string Path(const std::string& file) const;

  // Closes both sides of every open link and returns once they are closed. Safe from any
  // thread, also from a connection's observer.
  void Cut();

 private:
  void Run();

  std::string host_;
  std::string service_;
  int listener_ = -1;
  int port_ = 0;
  // Written to wake the relay's poll() for a cut or the end.
  int wake_read_ = -1;
  int wake_write_ = -1;

  std::mutex mutex_;
  std::condition_variable cut_done_;
  std::uint64_t cuts_asked_ = 0;
  std::uint64_t cuts_done_ = 0;
  // Set when the relay is to end, and by the relay when it has ended.
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace testsupport
