#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "forms/ui.h"
#include "window/main_window.h"

namespace plugin {

// What the host passes to its working entry, as UTF-8 texts.
struct CallArguments {
  std::string caption;
  std::uintptr_t parent_window = 0;
  std::int32_t host_token = 0;
  std::string database_path;
  std::string user_name;
  std::string password;  // only handed to the connection
};

// Creates the main window (`place` puts it into the host's window, where the desktop draws it),
// hands the token to the host, connects to the host's database and shows the window. Any
// failure on the way is shown in an information box and gives nullptr; the window is then never
// shown.
std::unique_ptr<window::TFormPrincipal> StartMainWindow(
    forms::Ui& ui, const CallArguments& arguments,
    const std::function<void(std::int32_t)>& hand_token_to_host,
    const std::function<void(window::TFormPrincipal&)>& place = {});

// Writes an error that escaped the start-up to the error log of the host folder, under the
// window's caption; the last resort before the host's boundary, so it never throws.
void LogEscapedError(const std::string& caption, std::exception_ptr error) noexcept;

// Calls the host executable's SetLibOpen with the token when it exports one; never throws.
void HandTokenToHost(std::int32_t token) noexcept;

}  // namespace plugin
