/*
 * Opens databases on a running Firebird server through db::Connection and checks what comes back:
 * the authenticated user, stored values, or the wording of a refusal. The fixture supplies the
 * accounts and database paths of the form host:file. Tests that need another form cut the path at
 * its first colon and put the file part behind a different host, or behind none.
 */
#include "support/server_test.h"

#include <gtest/gtest.h>

#include <string>

#include "db/connection.h"
#include "db/error.h"

namespace {

class ServerConnectionTest : public testsupport::ServerTest {
 protected:
  static std::string CurrentUser(db::Connection& connection) {
    // rdb$database holds exactly one row, so index 0 exists. current_user is the name the session
    // was authenticated under, which shows whose credentials took effect.
    return connection.Query("select current_user as name from rdb$database")[0].Text("name");
  }
};

TEST_F(ServerConnectionTest, CredentialsWithBlanksAndQuotesReachTheServerWhole) {
  const std::string path = NewServerDatabase();
  const std::string password = Server().password;
  // Few refusals: after a handful in a row the server slows every login down for a while.
  const struct {
    const char* name;
    std::string user;
    std::string password;
    bool accepted;
  } cases[] = {
      {"first account", Server().user, password, true},
      {"second account", Server().second_user, Server().second_password, true},
      {"wrong password", Server().user, "wrong", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db::Connection connection;
    connection.SetPath(path);
    connection.SetCredentials(c.user, c.password);
    try {
      connection.Open();
      // Reached only when Open() did not throw, so a login that ought to be refused fails here
      // instead of passing unnoticed.
      EXPECT_TRUE(c.accepted);
      EXPECT_EQ(CurrentUser(connection), c.user);
    } catch (const db::DatabaseError& e) {
      EXPECT_FALSE(c.accepted) << e.what();
      EXPECT_STREQ(e.what(),
                   "Your user name and password are not defined. Ask your database "
                   "administrator to set up a Firebird login.");
      EXPECT_EQ(e.Code(), 335544472);  // isc_login
      EXPECT_EQ(e.SqlState(), "28000");
      EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
  }
}

TEST_F(ServerConnectionTest, HostSlashPortFormReachesTheServer) {
  const std::string path = NewServerDatabase();
  const std::string file = path.substr(path.find(':') + 1);
  // The server's address by number, with its port: the test server's own or the default.
  const std::string& host = Server().host;
  const std::size_t slash = host.find('/');
  // A host of "localhost/3051" yields "3051"; one without a slash falls back to 3050, Firebird's
  // default port.
  const std::string port = slash == std::string::npos ? "3050" : host.substr(slash + 1);
  db::Connection connection = ConnectAsUser("127.0.0.1/" + port + ":" + file);
  connection.Execute("create table t (v varchar(20))");
  connection.Execute("insert into t (v) values (:v)", {{"v", "BELUÇIMA"}});
  EXPECT_EQ(connection.Query("select v from t")[0].Text("v"), "BELUÇIMA");
  EXPECT_EQ(CurrentUser(connection), Server().user);
}

TEST_F(ServerConnectionTest, AWrongPathRaisesTheServersText) {
  const std::string file = (Folder() / "missing.fdb").string();
  try {
    ConnectAsUser(OnServer(file));
    FAIL() << "opened";
  } catch (const db::DatabaseError& e) {
    EXPECT_NE(
        std::string(e.what()).find("I/O error during \"open\" operation for file \"" + file + "\""),
        std::string::npos)
        << e.what();
  }
}

TEST_F(ServerConnectionTest, APlainPathStaysInThisProcessWhileTheServerHoldsTheFile) {
  const std::string path = NewServerDatabase();
  // Has to stay open until the end of the test: through it the server keeps hold of the file, and
  // that is what makes the embedded open fail.
  db::Connection through_server = ConnectAsUser(path);
  db::Connection embedded;
  embedded.SetPath(path.substr(path.find(':') + 1));
  embedded.SetCredentials(Server().user, Server().password);
  try {
    embedded.Open();
    FAIL() << "the file was reached through the server";
  } catch (const db::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Database already opened with engine instance"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(ServerConnectionTest, HostDatabaseCopyServesTheTestUsers) {
  db::Connection connection = ConnectAsUser(NewServerHostDatabase());
  connection.Execute("insert into VALORES_PADRAO (VALOR) values (:valor)", {{"valor", 9.9}});
  // The query has no ORDER BY, so the first row is certain to be the inserted 9.9 only while the
  // copied table brings no other value.
  EXPECT_EQ(connection.Query("SELECT DISTINCT VALOR FROM VALORES_PADRAO")[0].Double("valor"), 9.9);
}

}  // namespace
