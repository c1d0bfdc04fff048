/*
 * Joins the headless driver to the real start-up of the main window: a script's start request
 * becomes a window through the callback given to the session, and later script lines work on that
 * window. Output and faults go to two string streams, emptied before a run so that a result holds
 * that run's text alone.
 */
#include "window_support/window_session.h"

#include <memory>
#include <stdexcept>

#include "plugin/start_up.h"

namespace testsupport {

std::string ScriptToken(const std::string& text) {
  std::string token = "\"";
  for (char c : text) token += c == '"' ? std::string("\"\"") : std::string(1, c);
  return token + "\"";
}

WindowSession::WindowSession()
    : session_(
          ui_,
          [this](forms::HeadlessUi& ui,
                 const cli::StartRequest& request) -> std::unique_ptr<forms::Form> {
            std::unique_ptr<window::TFormPrincipal> window =
                plugin::StartMainWindow(ui,
                                        {.caption = request.caption,
                                         .database_path = request.database_path,
                                         .user_name = request.user,
                                         .password = request.password},
                                        [this](std::int32_t token) { tokens_.push_back(token); });
            // Ownership goes to the caller, so this is a borrowed pointer; a start that yields no
            // window leaves the previous one in place.
            if (window) window_ = window.get();
            return window;
          },
          out_, err_) {}

WindowSession::Result WindowSession::Run(const std::string& script) {
  out_.str("");
  err_.str("");
  std::istringstream in(script);
  const int status = session_.Run(in, "script");
  return {status, out_.str(), err_.str()};
}

window::TFormPrincipal& WindowSession::Window() {
  if (window_ == nullptr) throw std::logic_error("no main window was started");
  return *window_;
}

}  // namespace testsupport
