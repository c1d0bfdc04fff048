#pragma once

#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "forms/ui.h"

namespace cli {

// The Ui of calcprod-batch: nobody sits at the screen, so every box is answered as the clerk's
// default would be and printed on `out` as it comes, one line each:
//
//   caixa [CAPTION] TEXT -> OK
//
// (line breaks and tabs inside caption and text as one blank). Only a box with an OK button
// alone has such a default. A box that needs a decision (more than one button), a file dialog
// and a modal form cannot be answered without a person: each fails the run with a
// forms::ScriptError that says which one, and every later call fails again with the same error,
// so that program code that swallows it still ends the run.
//
// Its own class rather than forms::HeadlessUi: that Ui answers from a script queued
// beforehand, records every box for the whole session and words its failures for the script's
// author; here the answers are a fixed rule, boxes are printed as they are shown (a run of
// thousands of rows keeps none of them), and the failure is told to a clerk in the program's
// Portuguese.
class BatchUi : public forms::Ui {
 public:
  explicit BatchUi(std::ostream& out) : out_(out) {}

  forms::ModalResult ShowMessage(const forms::Message& message) override;
  std::optional<std::string> OpenFile(const forms::FileDialog& dialog) override;
  std::optional<std::string> SaveFile(const forms::FileDialog& dialog) override;
  forms::ModalResult ShowModal(forms::Form& form) override;
  void Beep() override {}
  void SetCursor(forms::Cursor) override {}
  void ProcessMessages() override;

  // How many boxes were answered so far, and the text of the last one (on one line).
  int BoxesShown() const { return boxes_; }
  const std::string& LastBoxText() const { return last_text_; }
  // What stopped the run: the box, dialog or form nobody could answer; empty when none.
  const std::string& Failure() const { return failure_text_; }

 private:
  void ThrowIfFailed() const;
  [[noreturn]] void Fail(std::string what);

  std::ostream& out_;
  int boxes_ = 0;
  std::string last_text_;
  std::string failure_text_;
  std::exception_ptr failure_;
};

}  // namespace cli
