// calcprod-cli [--host-dir DIR] [--list-dir DIR] SCRIPT
//
// Runs a scripted user session against the windows on the headless dialogs and prints what
// the user would see. SCRIPT is a file, or - for the standard input.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/session.h"
#include "db/installation.h"
#include "plugin/start_up.h"

namespace {

constexpr int kUsageError = 2;

int Usage() {
  std::cerr << "usage: calcprod-cli [--host-dir DIR] [--list-dir DIR] SCRIPT\n";
  return kUsageError;
}

std::unique_ptr<forms::Form> Start(forms::HeadlessUi& ui, const cli::StartRequest& request) {
  return plugin::StartMainWindow(ui,
                                 {.caption = request.caption,
                                  .database_path = request.database_path,
                                  .user_name = request.user,
                                  .password = request.password},
                                 plugin::HandTokenToHost);
}

}  // namespace

int main(int argc, char** argv) {
  std::string script_name;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--host-dir" || argument == "--list-dir") && i + 1 < argc) {
      (argument == "--host-dir" ? db::SetHostFolder : db::SetListFolder)(argv[++i]);
    } else if (script_name.empty() && (argument == "-" || !argument.starts_with("--"))) {
      script_name = argument;
    } else {
      return Usage();
    }
  }
  if (script_name.empty()) return Usage();

  forms::HeadlessUi ui;
  cli::Session session(ui, Start, std::cout, std::cerr);
  if (script_name == "-") return session.Run(std::cin, "-");
  std::ifstream script(script_name);
  if (!script) {
    std::cerr << "calcprod-cli: cannot read " << script_name << '\n';
    return kUsageError;
  }
  return session.Run(script, script_name);
}
