// The demo host run as a user runs it, on a small chain, its session driving the plug-in's
// window through Qt events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/files.h"
#include "window_support/chain_fixture.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::ShellQuote;

constexpr char kPassword[] = "Tr3vo-de-4-folhas";

struct HostRun {
  int status = 0;
  std::string out;
  std::string err;
};

class HostTest : public testsupport::ChainTest {
 protected:
  HostTest() { setenv("CALCPROD_PASSWORD", kPassword, 1); }
  ~HostTest() override { unsetenv("CALCPROD_PASSWORD"); }

  // Runs the host on the head store with the script as its session, in the test's folder.
  // Under the sanitizers the host runs without the leak check: LeakSanitizer's scan at the exit
  // of a Qt program that loads modules at run time now and then reads a stale dynamic TLS range
  // and crashes.
  HostRun RunHost(const std::string& script, const std::string& options = "") {
    std::ofstream(Folder() / "session.txt", std::ios::binary) << script;
    const std::filesystem::path err = Folder() / "err.txt";
    const testsupport::CommandResult result =
        RunCommand("(cd " + ShellQuote(Folder().string()) +
                   " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\""
                   " QT_QPA_PLATFORM=offscreen CALCPROD_HOST_DIR=. " +
                   ShellQuote(CALCPROD_HOST) + " --database " + ShellQuote(head) +
                   " --user CAIXA --session session.txt --quit " + options + " 2>" +
                   ShellQuote(err.string()) + ")");
    return {result.status, result.output, ReadFile(err)};
  }
};

TEST_F(HostTest, ListsThePluginUnderItsCategoryAndShowsItsToken) {
  Configure({});
  const HostRun run = RunHost("print hostPluginMenu hostToken\n");
  EXPECT_EQ(run.out,
            "hostPluginMenu = Cálculos: Cálculos de Produtos\n"
            "hostToken = Módulo aberto (token 501)\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// What the driver prints for the same user actions on the model alone: each `sheet` asks for
// the fields the host printed for it.
std::string DriverScript(const std::string& script, const std::string& host_out) {
  std::istringstream printed(host_out);
  std::string fields;
  for (std::string line; std::getline(printed, line);) {
    if (!line.starts_with("message [")) fields += " " + line.substr(0, line.find(" = "));
  }
  std::string converted = "callproc \"Cálculos de Produtos\" {host} CAIXA x\n";
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    converted += (line == "sheet" ? "print" + fields : line) + "\n";
  }
  return converted;
}

TEST_F(HostTest, TheSheetShowsWhatTheSameSessionGivesTheModel) {
  SeedFamily("RODAFINA");
  Configure({"RODAFINA"});
  const char* load = "select eLojas RODAFINA\ntype eCodigo 1000123\nkey Enter\n";
  struct Case {
    std::string script;
    std::string shown;  // one line the sheet has to hold
  };
  const Case cases[] = {
      {std::string(load) + "sheet\n", "lblProduto = PEDAL ALUMINIO WELLGO\n"},
      {std::string(load) + "type VlCalculado1 \"250,5\"\nkey Tab\nsheet\n", "eLojas = RODAFINA\n"},
      {std::string(load) + "type ePromoNumerica 5\nanswer No\nkey Tab\nsheet\n",
       "message [Confirmação] Question YesNo: Confirma a altaração da promoção numérica? -> No\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const HostRun run = RunHost(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nvlAtual1 = 100,00\n"), std::string::npos) << run.out;
    const std::filesystem::path driver_script = Folder() / "driver.txt";
    std::ofstream(driver_script, std::ios::binary) << Fill(DriverScript(c.script, run.out));
    EXPECT_EQ(RunDriver(driver_script.string()), run.out + "exit 0\n");
  }
}

TEST_F(HostTest, MessageBoxesTakeTheQueuedAnswers) {
  Configure({});
  struct Case {
    std::string script;
    int status;
    std::string out;
    std::string fault;
  };
  const Case cases[] = {
      {"answer ok\ntype eCodigo 4444444\nkey Enter\nprint eCodigo\n", 0,
       "message [KOA] Error OK: Código não encontrado -> OK\neCodigo = 4444444\n", ""},
      {"type eCodigo 4444444\nkey Enter\nprint eCodigo\n", 2, "",
       "session.txt:2: a message box nobody answered: [KOA] Código não encontrado\n"},
      {"answer Yes\nprint hostToken\n", 0, "hostToken = Módulo aberto (token 501)\n",
       "session.txt: warning: answers the script gave were never asked for\n"},
      {"answer Yes\ntype eCodigo 4444444\nkey Enter\n", 2, "",
       "session.txt:3: the message box has no button Yes: [KOA] Código não encontrado\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const HostRun run = RunHost(c.script);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
  }
}

TEST_F(HostTest, AFailingLineStopsTheSessionWithStatusTwoNamingIt) {
  Configure({});
  const std::string token = "hostToken = Módulo aberto (token 501)\n";
  struct Case {
    std::string script;
    std::string out;
    std::string fault;
  };
  const Case cases[] = {
      {"print hostToken\nclick eNada\nprint hostToken\n", token,
       "session.txt:2: no widget 'eNada'\n"},
      {"print hostToken\nprint hostToken hostPages\n", token,
       "session.txt:2: 'hostPages' is a QTabWidget, which shows no text\n"},
      {"select hostToken MIRAVE\n", "", "session.txt:1: 'hostToken' is not a combo box\n"},
      {"select eLojas LOJA\n", "", "session.txt:1: combo box 'eLojas' has no entry 'LOJA'\n"},
      {"key Enter\nkey F13\n", "", "session.txt:2: unknown key 'F13'\n"},
      {"answer Talvez\n", "", "session.txt:1: unknown answer 'Talvez' (Yes, No, OK or Cancel)\n"},
      // A line that cannot be read stops the session before anything runs.
      {"print hostToken\nfocus eNF\n", "", "session.txt:2: unknown command 'focus'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const HostRun run = RunHost(c.script);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(c.fault), std::string::npos) << run.err;
  }
}

TEST_F(HostTest, ThePasswordIsNeverShown) {
  Configure({});
  struct Case {
    const char* what;
    std::string options;
    std::string shown;  // proves the run got where it shows something
  };
  const Case cases[] = {
      {"a session", "", "hostToken"},
      // The last --database is the one taken.
      {"a failed connection", "--database " + ShellQuote((Folder() / "no-such.fdb").string()),
       "no-such.fdb"},
      {"a password on the command line", "--password x", "Unknown option 'password'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostRun run = RunHost("print hostToken\n", c.options);
    const std::string seen = run.out + run.err + ReadFile(Log());
    EXPECT_NE(seen.find(c.shown), std::string::npos) << seen;
    EXPECT_EQ(seen.find(kPassword), std::string::npos) << seen;
  }
}

}  // namespace
