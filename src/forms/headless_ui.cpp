/*
 * Plays the user's part from queues filled beforehand: each box or dialog is recorded, then
 * answered from the front of its queue, and a modal form is handed to a script that may open
 * further forms in turn. The first mismatch is stored in failure_ by Fail, and ThrowIfFailed
 * raises it again at the start of later message, file, modal and ProcessMessages calls. Beeps and
 * cursor changes are just noted and do not check it.
 */
#include "forms/headless_ui.h"

#include <algorithm>
#include <utility>

#include "forms/errors.h"

namespace forms {
namespace {

std::string Describe(const Message& message) {
  std::string buttons;
  for (const ModalResult button : ButtonsOf(message.buttons)) {
    if (!buttons.empty()) buttons += '/';
    buttons += ModalResultName(button);
  }
  return "message box \"" + message.caption + "\" (" + buttons + "): \"" + message.text + "\"";
}

std::string_view KindText(HeadlessUi::FileDialogKind kind) {
  return kind == HeadlessUi::FileDialogKind::Open ? "open-file" : "save-file";
}

std::string FormText(const Form& form) {
  return "modal form '" + form.Name() + "' (\"" + form.Caption() + "\")";
}

}  // namespace

void HeadlessUi::QueueAnswer(ModalResult answer, std::string text_contains) {
  answers_.push_back({answer, std::move(text_contains)});
}

void HeadlessUi::QueueOpenFile(std::optional<std::string> path) {
  file_answers_.push_back({FileDialogKind::Open, std::move(path)});
}

void HeadlessUi::QueueSaveFile(std::optional<std::string> path) {
  file_answers_.push_back({FileDialogKind::Save, std::move(path)});
}

void HeadlessUi::QueueFile(std::optional<std::string> path) {
  file_answers_.push_back({std::nullopt, std::move(path)});
}

void HeadlessUi::QueueModal(ModalScript script) { modal_scripts_.push_back(std::move(script)); }

bool HeadlessUi::HasPendingScript() const {
  // The modal driver does not count, since it stays set however often it is used.
  return !answers_.empty() || !file_answers_.empty() || !modal_scripts_.empty();
}

ModalResult HeadlessUi::ShowMessage(const Message& message) {
  ThrowIfFailed();
  // Recorded before an answer is looked for, so that a box that fails the session is still in the
  // list.
  messages_.push_back({message, ModalResult::None});
  const std::vector<ModalResult> buttons = ButtonsOf(message.buttons);
  const bool ok_only = buttons.size() == 1;
  const auto matches = [&message](const Answer& a) {
    return message.text.find(a.text_contains) != std::string::npos;
  };
  // An informational box must not use up an answer meant for a later question. With an answer
  // other than Ok in front, an OK-only box returns its own button and the answer waits; a box with
  // several buttons takes it off the queue, whether it fits or not.
  const bool take =
      !answers_.empty() &&
      (!ok_only || (answers_.front().answer == ModalResult::Ok && matches(answers_.front())));
  ModalResult answer = buttons.front();
  if (take) {
    const Answer queued = answers_.front();
    answers_.pop_front();
    if (!matches(queued)) {
      Fail("The answer " + std::string(ModalResultName(queued.answer)) +
           " meant for a box with \"" + queued.text_contains + "\" met the " + Describe(message));
    }
    if (std::ranges::find(buttons, queued.answer) == buttons.end()) {
      Fail("The answer " + std::string(ModalResultName(queued.answer)) + " is no button of the " +
           Describe(message));
    }
    answer = queued.answer;
  } else if (!ok_only) {
    Fail("Nobody answers the " + Describe(message));
  }
  messages_.back().answer = answer;
  return answer;
}

std::optional<std::string> HeadlessUi::OpenFile(const FileDialog& dialog) {
  return AnswerFile(FileDialogKind::Open, dialog);
}

std::optional<std::string> HeadlessUi::SaveFile(const FileDialog& dialog) {
  return AnswerFile(FileDialogKind::Save, dialog);
}

std::optional<std::string> HeadlessUi::AnswerFile(FileDialogKind kind, const FileDialog& dialog) {
  ThrowIfFailed();
  file_dialogs_.push_back({kind, dialog, std::nullopt});
  const std::string what =
      std::string(KindText(kind)) + " dialog \"" + dialog.title + "\" (" + dialog.filter + ")";
  if (file_answers_.empty()) Fail("Nobody answers the " + what);
  FileAnswer queued = std::move(file_answers_.front());
  file_answers_.pop_front();
  // Open and save answers share one queue, so order matters: an open answer in front of a save
  // dialog fails instead of being passed over. An answer without a kind fits both.
  if (queued.kind && *queued.kind != kind) {
    Fail("The answer meant for a " + std::string(KindText(*queued.kind)) + " dialog met the " +
         what);
  }
  file_dialogs_.back().answer = queued.path;
  return queued.path;
}

ModalResult HeadlessUi::ShowModal(Form& form) {
  ThrowIfFailed();
  if (std::ranges::find(open_forms_, &form) != open_forms_.end()) {
    // Thrown directly, not through Fail, so this error does not end the session.
    throw FormError("The " + FormText(form) + " is open already");
  }
  open_forms_.push_back(&form);
  // Takes the form off the stack on every way out, exceptions included. Forms opened by the script
  // have removed themselves by then, so the last entry is this form.
  struct Pop {
    std::vector<Form*>& forms;
    ~Pop() { forms.pop_back(); }
  } pop{open_forms_};

  form.BeginModal();
  if (form.GetModalResult() == ModalResult::None) {
    ModalScript script;
    if (!modal_scripts_.empty()) {
      script = std::move(modal_scripts_.front());
      // Removed before it runs, so that a form opened from inside this script gets the next one in
      // the queue.
      modal_scripts_.pop_front();
    } else {
      script = modal_driver_;
    }
    if (!script) Fail("Nobody drives the " + FormText(form));
    script(form);
    // Code under the script may have caught a ScriptError and returned normally; this raises it
    // again before the form's result is used.
    ThrowIfFailed();
    if (form.GetModalResult() == ModalResult::None) {
      Fail("The script left the " + FormText(form) + " open");
    }
  }
  const ModalResult result = form.GetModalResult();
  // The result is read before this call, and the form is still on the stack while it runs.
  form.EndModal();
  return result;
}

void HeadlessUi::ProcessMessages() {
  ThrowIfFailed();
  if (OnProcessMessages) OnProcessMessages();
}

void HeadlessUi::ThrowIfFailed() const {
  if (failure_) std::rethrow_exception(failure_);
}

void HeadlessUi::Fail(const std::string& message) {
  // Stored before it is thrown, so that later calls raise this same error even if a caller
  // swallows it.
  failure_ = std::make_exception_ptr(ScriptError(message));
  std::rethrow_exception(failure_);
}

}  // namespace forms
