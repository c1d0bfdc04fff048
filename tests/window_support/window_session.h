#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/session.h"
#include "forms/headless_ui.h"
#include "window/main_window.h"

namespace testsupport {

// The text as one token of a script: in double quotes, each of its double quotes doubled.
std::string ScriptToken(const std::string& text);

// A user session on the main window, started as the plug-in's entry starts it and driven by
// the headless driver's scripts.
class WindowSession {
 public:
  struct Result {
    int status = 0;
    std::string out;  // what the user saw
    std::string err;  // the driver's faults
  };

  WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Runs the script's lines on the session; windows opened stay open for the next run.
  Result Run(const std::string& script);

  // The window of the last successful callproc.
  window::TFormPrincipal& Window();
  bool HasWindow() const { return window_ != nullptr; }
  // The tokens the start-up handed to the host, one per callproc.
  const std::vector<std::int32_t>& Tokens() const { return tokens_; }
  forms::HeadlessUi& Ui() { return ui_; }

 private:
  forms::HeadlessUi ui_;
  std::ostringstream out_;
  std::ostringstream err_;
  cli::Session session_;
  window::TFormPrincipal* window_ = nullptr;
  std::vector<std::int32_t> tokens_;
};

}  // namespace testsupport
