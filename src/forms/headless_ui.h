#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/ui.h"

namespace forms {

// The Ui of tests and of the headless driver. Every box shown is recorded; answers come from
// a queue the script fills beforehand. Whatever the script did not provide for fails the
// session at once with a ScriptError, never a hang: a box with more than an OK button and no
// answer queued, a file dialog without one, a modal form without a script. Once failed, every
// later call fails again with the same error, so that a failure swallowed by program code
// still ends the session.
//
// Modal forms: ShowModal pushes the form on OpenForms(), shows it (OnShow, OnActivate) and
// calls the next script queued with QueueModal or, with none queued, the modal driver (the
// headless driver's step loop), passing the form. The script drives the form through
// user_input.h as a user would, and ShowModal returns the form's modal result once the script
// returns (OnClose runs, the form hides and leaves the stack). A form that has a modal result
// as soon as it is shown needs no script. A script that leaves the form open fails.
class HeadlessUi : public Ui {
 public:
  using ModalScript = std::function<void(Form& form)>;

  enum class FileDialogKind { Open, Save };

  struct MessageRecord {
    Message message;
    ModalResult answer = ModalResult::None;  // None for the box that failed the session
  };

  struct FileDialogRecord {
    FileDialogKind kind = FileDialogKind::Open;
    FileDialog dialog;
    std::optional<std::string> answer;
  };

  // The next answer to a box. A box with only an OK button takes it only when it is OK; any
  // other box takes it and fails when it is none of its buttons. With `text_contains` given,
  // the box's text has to contain it (an OK-only box that does not match leaves it queued).
  void QueueAnswer(ModalResult answer, std::string text_contains = {});
  // The next answer to an open or a save dialog: a path, or nothing for Cancel.
  void QueueOpenFile(std::optional<std::string> path);
  void QueueSaveFile(std::optional<std::string> path);
  // The next answer to a file dialog of either kind.
  void QueueFile(std::optional<std::string> path);
  void QueueModal(ModalScript script);
  void SetModalDriver(ModalScript driver) { modal_driver_ = std::move(driver); }
  // Runs at every ProcessMessages, as pending events would.
  std::function<void()> OnProcessMessages;

  const std::vector<MessageRecord>& Messages() const { return messages_; }
  const std::vector<FileDialogRecord>& FileDialogs() const { return file_dialogs_; }
  // The modal forms open, the innermost last.
  const std::vector<Form*>& OpenForms() const { return open_forms_; }
  Form* TopForm() const { return open_forms_.empty() ? nullptr : open_forms_.back(); }
  int Beeps() const { return beeps_; }
  Cursor CurrentCursor() const { return cursor_; }
  // Queued answers or modal scripts nobody used yet.
  bool HasPendingScript() const;
  // The ScriptError that failed the session, if any.
  std::exception_ptr Failure() const { return failure_; }

  ModalResult ShowMessage(const Message& message) override;
  std::optional<std::string> OpenFile(const FileDialog& dialog) override;
  std::optional<std::string> SaveFile(const FileDialog& dialog) override;
  ModalResult ShowModal(Form& form) override;
  void Beep() override { ++beeps_; }
  void SetCursor(Cursor cursor) override { cursor_ = cursor; }
  void ProcessMessages() override;

 private:
  struct Answer {
    ModalResult answer;
    std::string text_contains;
  };
  struct FileAnswer {
    std::optional<FileDialogKind> kind;  // nothing: either kind
    std::optional<std::string> path;
  };

  std::optional<std::string> AnswerFile(FileDialogKind kind, const FileDialog& dialog);
  void ThrowIfFailed() const;
  [[noreturn]] void Fail(const std::string& message);

  std::deque<Answer> answers_;
  std::deque<FileAnswer> file_answers_;
  std::deque<ModalScript> modal_scripts_;
  ModalScript modal_driver_;
  std::vector<MessageRecord> messages_;
  std::vector<FileDialogRecord> file_dialogs_;
  std::vector<Form*> open_forms_;
  int beeps_ = 0;
  Cursor cursor_ = Cursor::Normal;
  std::exception_ptr failure_;
};

}  // namespace forms
