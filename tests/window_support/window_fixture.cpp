/*
 * Sets up what a window test needs before its first script runs: the db layer is pointed at the
 * test's own folder, the window's shared state is emptied, and a settings file names the two
 * databases. The remaining helpers change rights and prices through short-lived connections to the
 * support database, or run the command-line program on the same folder, so that it meets the same
 * settings.
 */
#include "window_support/window_fixture.h"

#include <fstream>

#include "db/installation.h"
#include "support/files.h"
#include "support/rows.h"
#include "window/library_state.h"

namespace testsupport {
namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, since an empty one matches at any position.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

MainWindowTest::MainWindowTest() {
  db::SetHostFolder(Folder());
  // The batch list of a test stays in its own folder, never in the user's home.
  db::SetListFolder(Folder() / "ListaCalculo");
  // Shared state outlives a window, so it is emptied here as well as in the destructor.
  window::Shared() = {};
  // The host's database is the head store's.
  WriteSettings({{"SUPORTE", support}, {"MIRAVE", host}});
}

MainWindowTest::~MainWindowTest() { window::Shared() = {}; }

std::string MainWindowTest::Fill(std::string script) const {
  Replace(script, "{host}", host);
  Replace(script, "{support}", support);
  Replace(script, "{folder}", Folder().string());
  return script;
}

void MainWindowTest::WriteSettings(
    std::initializer_list<std::pair<std::string, std::string>> keys) {
  // Opening truncates the file, so a call replaces earlier settings; binary mode keeps the CR LF
  // pairs as written.
  std::ofstream settings(Folder() / "dbconfig.ini", std::ios::binary);
  settings << "[DB]\r\n";
  for (const auto& [key, value] : keys) settings << key << '=' << value << "\r\n";
}

void MainWindowTest::Grant(const std::string& right, const std::string& value, int id) {
  db::Connection seeding = Connect(support);
  InsertRow(seeding, "Propriedade", {{"ID", id}, {"NOME", right}, {"VALOR", value}});
}

void MainWindowTest::Revoke(const std::string& right) {
  db::Connection seeding = Connect(support);
  seeding.Execute("delete from Propriedade where NOME = :nome", {{"nome", right}});
}

void MainWindowTest::SetStandardPrices(const std::vector<double>& prices) {
  db::Connection seeding = Connect(support);
  seeding.Execute("delete from VALORES_PADRAO");
  for (double price : prices) InsertRow(seeding, "VALORES_PADRAO", {{"VALOR", price}});
}

std::string MainWindowTest::OpenFile(db::Connection& connection) {
  return connection.Query("select mon$database_name as name from mon$database")[0].Text("name");
}

std::string MainWindowTest::RunDriver(const std::string& script) const {
  const CommandResult result = RunCommand(ShellQuote(CALCPROD_CLI) + " --host-dir " +
                                          ShellQuote(Folder().string()) + " " + ShellQuote(script));
  return result.output + "exit " + std::to_string(result.status) + "\n";
}

}  // namespace testsupport
