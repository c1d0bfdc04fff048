#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/database_test.h"
#include "support/server_process.h"

namespace testsupport {

// The accounts of the loopback server started by scripts/test-server.
struct ServerAccounts {
  std::string host;
  std::string user;
  std::string password;
  std::string second_user;
  std::string second_password;
};

// Read from CALCPROD_TEST_SERVER and its companions; nothing when the server is not set.
std::optional<ServerAccounts> TestServer();

// For tests that need a real server (passwords are checked only there). Skips the test when
// no server is set; a fixture that overrides SetUp() calls this one first and returns when
// IsSkipped(). A database is used either through the server or embedded, never both
// at once: the two lock the file against each other.
class ServerTest : public DatabaseTest {
 protected:
  void SetUp() override;

  // For a fixture whose tests stop the server: called from its constructor, it has SetUp
  // start a server of the test's own (skipping the test when no kit is set), which Server()
  // and OnServer() name from then on, with the same accounts.
  void UseOwnServer() { own_server_wanted_ = true; }
  ServerProcess& OwnServer() { return *own_server_; }

  const ServerAccounts& Server() const { return *server_; }
  // "host:path" of a file in the test's folder.
  std::string OnServer(const std::string& path) const;
  // An empty database created through the server by the first user, who owns it; returns
  // its connection string.
  std::string NewServerDatabase(std::string_view name = "server");
  // A copy of the host database that every user may read and write (NEEDS_DB); returns its
  // connection string.
  std::string NewServerHostDatabase(std::string_view name = "host");
  // An open connection through the server as the first user.
  db::Connection ConnectAsUser(const std::string& connection_string);

 private:
  std::optional<ServerAccounts> server_;
  bool own_server_wanted_ = false;
  std::optional<ServerProcess> own_server_;
};

}  // namespace testsupport
