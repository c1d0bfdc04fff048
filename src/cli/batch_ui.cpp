#include "cli/batch_ui.h"

#include <string_view>
#include <utility>
#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/script_output.h"

namespace cli {
namespace {

std::string_view ButtonName(forms::ModalResult button) {
  switch (button) {
    case forms::ModalResult::Ok:
      return "OK";
    case forms::ModalResult::Cancel:
      return "Cancelar";
    case forms::ModalResult::Abort:
      return "Anular";
    case forms::ModalResult::Retry:
      return "Repetir";
    case forms::ModalResult::Ignore:
      return "Ignorar";
    case forms::ModalResult::Yes:
      return "Sim";
    case forms::ModalResult::No:
      return "Não";
    default:
      return "?";
  }
}

std::string Bracketed(const forms::Message& message) {
  return "[" + forms::JoinedLine(message.caption) + "] " + forms::JoinedLine(message.text);
}

}  // namespace

forms::ModalResult BatchUi::ShowMessage(const forms::Message& message) {
  ThrowIfFailed();
  const std::vector<forms::ModalResult> buttons = forms::ButtonsOf(message.buttons);
  if (buttons.size() != 1 || buttons.front() != forms::ModalResult::Ok) {
    std::string names;
    for (const forms::ModalResult button : buttons) {
      if (!names.empty()) names += '/';
      names += ButtonName(button);
    }
    Fail("a caixa " + Bracketed(message) + " (" + names + ") pede uma decisão");
  }
  ++boxes_;
  last_text_ = forms::JoinedLine(message.text);
  out_ << "caixa " << Bracketed(message) << " -> OK" << std::endl;
  return forms::ModalResult::Ok;
}

std::optional<std::string> BatchUi::OpenFile(const forms::FileDialog& dialog) {
  ThrowIfFailed();
  Fail("a janela de abrir arquivo \"" + forms::JoinedLine(dialog.title) + "\" pede um arquivo");
}

std::optional<std::string> BatchUi::SaveFile(const forms::FileDialog& dialog) {
  ThrowIfFailed();
  Fail("a janela de salvar arquivo \"" + forms::JoinedLine(dialog.title) + "\" pede um arquivo");
}

forms::ModalResult BatchUi::ShowModal(forms::Form& form) {
  ThrowIfFailed();
  Fail("a janela " + form.Name() + " (\"" + forms::JoinedLine(form.Caption()) +
       "\") pede uma pessoa");
}

void BatchUi::ProcessMessages() { ThrowIfFailed(); }

void BatchUi::ThrowIfFailed() const {
  if (failure_) std::rethrow_exception(failure_);
}

void BatchUi::Fail(std::string what) {
  failure_text_ = std::move(what);
  failure_ = std::make_exception_ptr(forms::ScriptError(failure_text_));
  std::rethrow_exception(failure_);
}

}  // namespace cli
