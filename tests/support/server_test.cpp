/*
 * Chooses the server a test runs against and opens databases on it. SetUp takes the shared
 * server's accounts from the environment and, when the test wants its own server, starts one and
 * puts its address in place of the shared host. The helpers build their connection strings from
 * that host, so they work the same with either server.
 */
#include "support/server_test.h"

#include <cstdlib>

namespace testsupport {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

}  // namespace

std::optional<ServerAccounts> TestServer() {
  ServerAccounts accounts{Environment("CALCPROD_TEST_SERVER"), Environment("CALCPROD_TEST_USER"),
                          Environment("CALCPROD_TEST_PASSWORD"), Environment("CALCPROD_TEST_USER2"),
                          Environment("CALCPROD_TEST_PASSWORD2")};
  // The host alone decides; missing users or passwords stay empty strings.
  if (accounts.host.empty()) return std::nullopt;
  return accounts;
}

void ServerTest::SetUp() {
  server_ = TestServer();
  if (!server_) {
    GTEST_SKIP() << "CALCPROD_TEST_SERVER is not set: run eval \"$(scripts/test-server)\" "
                    "first (scripts/test does)";
  }
  // Read here, so a test must ask for its own server before SetUp, as in its constructor.
  if (!own_server_wanted_) return;
  const std::optional<std::filesystem::path> kit = ServerKit();
  if (!kit) {
    GTEST_SKIP() << "CALCPROD_TEST_KIT is not set: run eval \"$(scripts/test-server)\" first "
                    "(scripts/test does)";
  }
  own_server_.emplace(*kit, Folder() / "server");
  own_server_->Start();
  server_->host = own_server_->Host();
}

std::string ServerTest::OnServer(const std::string& path) const {
  return Server().host + ":" + path;
}

std::string ServerTest::NewServerDatabase(std::string_view name) {
  const std::string path = OnServer((Folder() / (std::string(name) + ".fdb")).string());
  db::CreateDatabase(path, Server().user, Server().password);
  return path;
}

std::string ServerTest::NewServerHostDatabase(std::string_view name) {
  // The schema grants every table and procedure to every user.
  return OnServer(NewHostDatabase(name));
}

db::Connection ServerTest::ConnectAsUser(const std::string& connection_string) {
  db::Connection connection;
  connection.SetPath(connection_string);
  connection.SetCredentials(Server().user, Server().password);
  connection.Open();
  return connection;
}

}  // namespace testsupport
