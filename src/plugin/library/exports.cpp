// The five entries the host looks up by name. Everything else in the library stays hidden
// (exports.map).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "desktop/host_window.h"
#include "desktop/qt_ui.h"
#include "plugin/start_up.h"

namespace {

desktop::QtUi& Dialogs() {
  static desktop::QtUi ui;
  return ui;
}

// The windows live as long as the process, as the host's child windows do.
std::vector<std::unique_ptr<window::TFormPrincipal>>& Windows() {
  static std::vector<std::unique_ptr<window::TFormPrincipal>> windows;
  return windows;
}

// A NUL-terminated UTF-16 copy that the caller frees with free().
char16_t* AllocatedWideText(std::u16string_view text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
  copy[text.size()] = u'\0';
  return copy;
}

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) char16_t* Description() {
  return AllocatedWideText(u"Cálculos de Produtos");
}

__attribute__((visibility("default"))) char16_t* Category() {
  return AllocatedWideText(u"Cálculos");
}

__attribute__((visibility("default"))) std::int32_t SelectIcon() { return 1; }

__attribute__((visibility("default"))) std::int32_t CategoryIcon() { return 1; }

__attribute__((visibility("default"))) void CallProc(
    const char* caption, std::uintptr_t parent_window, std::int32_t host_token, std::int32_t,
    const char* database_path, const char* user_name, const char* password, const char*) {
  if (!desktop::HasApplication()) {
    // The windows are Qt widgets of the host's application; without one nothing can be shown.
    std::fputs(
        "calcprod: CallProc precisa da QApplication do programa hospedeiro (Qt 6 Widgets); "
        "nenhuma janela foi aberta.\n",
        stderr);
    return;
  }
  try {
    plugin::CallArguments arguments{.caption = TextOf(caption),
                                    .parent_window = parent_window,
                                    .host_token = host_token,
                                    .database_path = TextOf(database_path),
                                    .user_name = TextOf(user_name),
                                    .password = TextOf(password)};
    auto window = plugin::StartMainWindow(
        Dialogs(), arguments, plugin::HandTokenToHost,
        [parent_window](forms::Form& form) { desktop::PlaceInHostWindow(form, parent_window); });
    if (window) Windows().push_back(std::move(window));
  } catch (...) {
    // Nothing may cross into the host, and nothing goes unrecorded.
    plugin::LogEscapedError(TextOf(caption), std::current_exception());
  }
}

}  // extern "C"
