/*
 * Gives the main window tests a clean start and the helpers they prepare data with. The
 * constructor points the program at the test's folder, empties the shared window state and writes
 * a minimal dbconfig.ini; the destructor empties the state again for the next test. The other
 * methods fill scripts with paths, seed the support database, read results back or run the command
 * line program.
 */
#include "main_window/window_fixture.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "db/installation.h"
#include "support/rows.h"
#include "window/library_state.h"

namespace testsupport {
namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Nothing is special to the shell inside single quotes except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

MainWindowTest::MainWindowTest() {
  db::SetHostFolder(Folder());
  window::Shared() = {};
  WriteSettings({{"SUPORTE", support}});
}

MainWindowTest::~MainWindowTest() { window::Shared() = {}; }

std::string MainWindowTest::Fill(std::string script) const {
  Replace(script, "{host}", host);
  Replace(script, "{support}", support);
  Replace(script, "{folder}", Folder().string());
  return script;
}

// Opening the file empties it, so a call replaces earlier settings and must name every key still
// needed.
void MainWindowTest::WriteSettings(
    std::initializer_list<std::pair<std::string, std::string>> keys) {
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

// Binary mode keeps the CR LF line ends for comparison; a file that cannot be opened reads as an
// empty string.
std::string MainWindowTest::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MainWindowTest::RunDriver(const std::string& script) const {
  const std::string command = ShellQuoted(CALCPROD_CLI) + " --host-dir " +
                              ShellQuoted(Folder().string()) + " " + ShellQuoted(script) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), n);
  }
  // The exit code is appended as a last line, such as "exit 2", so one string comparison covers
  // output and status; -1 stands for a program that did not exit normally.
  const int status = pclose(pipe);
  return output + "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n";
}

}  // namespace testsupport
