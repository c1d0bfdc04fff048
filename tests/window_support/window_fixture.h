#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/database_test.h"
#include "window_support/window_session.h"

namespace testsupport {

// A host database, a support database named in "dbconfig.ini" of the test's folder (the host
// folder of the windows), and a session on the main window.
class MainWindowTest : public DatabaseTest {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // Replaces {host}, {support} and {folder} in a script.
  std::string Fill(std::string script) const;
  // Writes the section DB of "dbconfig.ini" with these keys only.
  void WriteSettings(std::initializer_list<std::pair<std::string, std::string>> keys);
  // The rights and standard prices of the support database.
  void Grant(const std::string& right, const std::string& value, int id = 1);
  void Revoke(const std::string& right);
  void SetStandardPrices(const std::vector<double>& prices);

  std::filesystem::path Log() const { return Folder() / "KOAError.log"; }
  // The batch list's folder.
  std::filesystem::path ListFolder() const { return Folder() / "ListaCalculo"; }
  // The file the connection has open.
  static std::string OpenFile(db::Connection& connection);
  // Runs the calcprod-cli program on the script with the test's folder as its host folder;
  // its output and error, then "exit N".
  std::string RunDriver(const std::string& script) const;

  const std::string host = NewHostDatabase("host");
  const std::string support = NewHostDatabase("support");
  // Declared last: its windows close before the databases go.
  WindowSession session;
};

}  // namespace testsupport
