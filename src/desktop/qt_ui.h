#pragma once

#include <chrono>

#include "forms/ui.h"

namespace desktop {

// The dialogs of the desktop: Qt message boxes with the Portuguese buttons, Qt file dialogs,
// modal forms drawn from their .ui files. Needs a QApplication.
class QtUi : public forms::Ui {
 public:
  forms::ModalResult ShowMessage(const forms::Message& message) override;
  std::optional<std::string> OpenFile(const forms::FileDialog& dialog) override;
  std::optional<std::string> SaveFile(const forms::FileDialog& dialog) override;
  forms::ModalResult ShowModal(forms::Form& form) override;
  void Beep() override;
  void SetCursor(forms::Cursor cursor) override;
  void ProcessMessages() override;

 private:
  bool busy_ = false;
  std::chrono::steady_clock::time_point last_events_{};
};

// A file dialog's filter as Qt writes it: "Planilhas|*.xls;*.xlsx|Todos|*.*" becomes
// "Planilhas (*.xls *.xlsx);;Todos (*.*)".
std::string QtFilter(const std::string& filter);

}  // namespace desktop
