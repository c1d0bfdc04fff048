#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace forms {

enum class Icon { None, Information, Warning, Error, Question };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The buttons of a box in the order shown; each answers with its own modal result.
std::vector<ModalResult> ButtonsOf(Buttons buttons);

// "OK", "Cancel", "Yes", "No", ... as a script names the answers.
std::string_view ModalResultName(ModalResult result);
// Accepts the names ModalResultName gives, without regard to case.
std::optional<ModalResult> ModalResultFromName(std::string_view name);

enum class Cursor { Normal, Busy };

struct Message {
  std::string text{};
  std::string caption{};
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  // ModalResult::None stands for the first button.
  ModalResult default_button = ModalResult::None;
};

struct FileDialog {
  std::string title{};
  std::string filter{};
  std::string initial_folder{};
  std::string default_extension{};
  std::string file_name{};
};

// Everything the windows ask of the user or the desktop beyond their own controls. The
// desktop implements it with real dialogs; HeadlessUi answers from a script.
class Ui {
 public:
  virtual ~Ui() = default;

  // The button pressed.
  ModalResult MessageBox(std::string text, std::string caption, Icon icon = Icon::None,
                         Buttons buttons = Buttons::Ok,
                         ModalResult default_button = ModalResult::None) {
    return ShowMessage({.text = std::move(text),
                        .caption = std::move(caption),
                        .icon = icon,
                        .buttons = buttons,
                        .default_button = default_button});
  }
  virtual ModalResult ShowMessage(const Message& message) = 0;

  // The chosen path, or nothing when the user cancels.
  virtual std::optional<std::string> OpenFile(const FileDialog& dialog) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialog& dialog) = 0;

  // Shows the form modally and returns its modal result once it closes.
  virtual ModalResult ShowModal(Form& form) = 0;

  virtual void Beep() = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // Lets pending paint and input events run in the middle of a long operation.
  virtual void ProcessMessages() = 0;
  // While blocked, ProcessMessages lets the windows repaint but keeps what the user types or
  // clicks for after the operation; dialogs opened meanwhile still take their answers.
  void SetUserInputBlocked(bool blocked) { input_blocked_ = blocked; }
  bool UserInputBlocked() const { return input_blocked_; }

 private:
  bool input_blocked_ = false;
};

// The user's input kept out of a long operation for a scope, let in again on every way out.
class UserInputBlock {
 public:
  explicit UserInputBlock(Ui& ui) : ui_(ui), was_blocked_(ui.UserInputBlocked()) {
    ui_.SetUserInputBlocked(true);
  }
  UserInputBlock(const UserInputBlock&) = delete;
  UserInputBlock& operator=(const UserInputBlock&) = delete;
  ~UserInputBlock() { ui_.SetUserInputBlocked(was_blocked_); }

 private:
  Ui& ui_;
  bool was_blocked_;
};

// The busy cursor for a scope, the normal one again on every way out.
class BusyCursor {
 public:
  explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.SetCursor(Cursor::Busy); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() { ui_.SetCursor(Cursor::Normal); }

 private:
  Ui& ui_;
};

}  // namespace forms
