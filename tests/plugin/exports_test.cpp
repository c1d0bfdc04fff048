/*
 * Checks the plug-in library from the outside, in two ways. The first two tests look at the shared
 * library itself: one loads it and calls its plain exports, the other lists its symbol table. The
 * PluginHost tests write a settings file to the test's folder, start a host program as a separate
 * process and judge the call by the text that comes back and by whether KOAError.log appears in
 * that folder.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/database_test.h"
#include "support/files.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::ShellQuote;

TEST(PluginExports, DescriptionCategoryAndIcons) {
  // Kept mapped after dlclose: the Qt libraries it pulls in hold process-wide allocations that
  // are reachable only while they stay loaded, as they do in a host.
  void* library = dlopen(CALCPROD_PLUGIN, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  using Text = char16_t* (*)();
  using Number = std::int32_t (*)();
  // dlsym returns an untyped address, so these casts alone fix the signatures; a mismatch with the
  // library would not be reported by the compiler or the loader.
  auto description = reinterpret_cast<Text>(dlsym(library, "Description"));
  auto category = reinterpret_cast<Text>(dlsym(library, "Category"));
  auto select_icon = reinterpret_cast<Number>(dlsym(library, "SelectIcon"));
  auto category_icon = reinterpret_cast<Number>(dlsym(library, "CategoryIcon"));
  ASSERT_TRUE(description && category && select_icon && category_icon);
  EXPECT_NE(dlsym(library, "CallProc"), nullptr);
  // The caller owns each returned text and releases it with free. The second round checks that a
  // call hands out a usable buffer again after the earlier one was released.
  for (int call = 0; call < 2; ++call) {
    char16_t* text = description();
    EXPECT_EQ(std::u16string(text), u"Cálculos de Produtos");
    std::free(text);
    text = category();
    EXPECT_EQ(std::u16string(text), u"Cálculos");
    std::free(text);
    EXPECT_EQ(select_icon(), 1);
    EXPECT_EQ(category_icon(), 1);
  }
  dlclose(library);
}

TEST(PluginExports, NoOtherFunctionIsExported) {
  std::istringstream symbols(
      RunCommand("nm -D --defined-only " + ShellQuote(CALCPROD_PLUGIN)).output);
  std::set<std::string> functions;
  std::string line;
  while (std::getline(symbols, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (!(fields >> address >> type >> name)) continue;
    // In nm's output T and t are global and local code, W is a weak symbol and i an indirect
    // function. Data symbols are not counted.
    if (type == "T" || type == "W" || type == "i" || type == "t") functions.insert(name);
  }
  EXPECT_EQ(functions, (std::set<std::string>{"CallProc", "Category", "CategoryIcon", "Description",
                                              "SelectIcon"}));
}

class PluginHost : public testsupport::DatabaseTest {
 protected:
  // Runs a host program on a folder of its own, calling the entry once per database.
  std::string RunHost(const char* host, const std::string& caption,
                      std::initializer_list<std::string> databases) {
    // The assignment in front of the program name sets the variable for that one process. The
    // arguments follow the order the host reads them in: library, caption, user, password, then
    // databases from argv[5] on. With no database the host exits with 64 before it loads anything.
    std::string command = "CALCPROD_HOST_DIR=" + ShellQuote(Folder().string()) + " " +
                          ShellQuote(host) + " " + ShellQuote(CALCPROD_PLUGIN) + " " +
                          ShellQuote(caption) + " SYSDBA x";
    for (const std::string& database : databases) command += " " + ShellQuote(database);
    return RunCommand(command).output;
  }
  void WriteSettings(const std::string& support) {
    std::ofstream(Folder() / "dbconfig.ini") << "[DB]\nSUPORTE=" << support << "\n";
  }
  std::filesystem::path Log() const { return Folder() / "KOAError.log"; }
};

TEST_F(PluginHost, TheHostReceivesItsTokenOncePerCall) {
  WriteSettings(NewHostDatabase("support"));
  const std::string host = NewHostDatabase("host");
  // The host passes 100 plus the argument index as the token, so the databases at indexes 5 and 6
  // give 105 and 106. Each token line precedes its "returned", so the library hands it back during
  // the call.
  EXPECT_EQ(RunHost(TEST_HOST_WITH, "Cálculos", {host, host}),
            "SetLibOpen 105\nreturned\nSetLibOpen 106\nreturned\n");
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

TEST_F(PluginHost, AHostWithoutSetLibOpenStillGetsTheWindow) {
  // The activation's read of a missing support database proves the window was shown.
  WriteSettings((Folder() / "missing.fdb").string());
  const std::string host = NewHostDatabase("host");
  const std::string output = RunHost(TEST_HOST_WITHOUT, "Modulo KOA", {host});
  // rfind with position 0 can match only at the start, so the message must be the first thing
  // printed.
  EXPECT_EQ(output.rfind("calcprod: ", 0), 0u) << output;
  EXPECT_NE(output.find("Para mais informações fale com o Administrador do Sistema"),
            std::string::npos)
      << output;
  EXPECT_TRUE(output.ends_with("returned\n")) << output;
  EXPECT_NE(ReadFile(Log()).find("Modulo KOA"), std::string::npos);
}

TEST_F(PluginHost, AFailedConnectionShowsItsErrorAndNoWindow) {
  WriteSettings(NewHostDatabase("support"));
  const std::string output =
      RunHost(TEST_HOST_WITH, "Cálculos", {(Folder() / "no-such.fdb").string()});
  // The token is handed back before the error is shown, even though the connection fails.
  EXPECT_EQ(output.rfind("SetLibOpen 105\ncalcprod: ", 0), 0u) << output;
  EXPECT_NE(output.find("no-such.fdb"), std::string::npos) << output;
  EXPECT_TRUE(output.ends_with("returned\n")) << output;
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

TEST_F(PluginHost, AHostWithoutAQtApplicationIsToldSoAndGetsNothing) {
  WriteSettings(NewHostDatabase("support"));
  const std::string output = RunHost(TEST_HOST_WITHOUT_QT, "Cálculos", {NewHostDatabase("host")});
  EXPECT_EQ(output,
            "calcprod: CallProc precisa da QApplication do programa hospedeiro (Qt 6 Widgets); "
            "nenhuma janela foi aberta.\nreturned\n");
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

}  // namespace
