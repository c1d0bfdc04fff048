#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// The folder scripts/test-server leaves for tests to make servers of their own from
// (CALCPROD_TEST_KIT); nothing when it is not set.
std::optional<std::filesystem::path> ServerKit();

// A Firebird server of a test's own, for tests of a server that dies in the middle of the
// work: made from the kit in a folder of its own, with its own root and configuration, its own
// copy of the security database (the accounts of the shared test server) and its own lock
// folder, listening on 127.0.0.1 on a free port that stays its own across restarts, so that
// connection strings made of Host() stay valid. It runs as a child process; the destructor
// stops it. Failures throw std::runtime_error with the server's log.
class ServerProcess {
 public:
  ServerProcess(const std::filesystem::path& kit, const std::filesystem::path& folder);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server and returns once it accepts connections.
  void Start();
  // Kills the server at once (SIGKILL to its process), as a crash or a pulled plug would, and
  // returns once it is gone.
  void Kill();
  // Asks the server to end and returns once it has; kills it if it does not end in time.
  void Stop();
  bool Running() const { return pid_ > 0; }

  // The server as a connection string names it: "127.0.0.1/PORT".
  std::string Host() const;
  // The connection string of a database file on the server.
  std::string Path(const std::string& file) const { return Host() + ":" + file; }

 private:
  // Waits, bounded, for the child to end; false when it has not.
  bool Reap(int seconds);

  std::filesystem::path folder_;
  int port_ = 0;
  pid_t pid_ = 0;
  int starts_ = 0;
};

}  // namespace testsupport
