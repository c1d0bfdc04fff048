#pragma once

#include <span>
#include <string_view>

#include "forms/forms.h"

namespace window {

// A dated note on a change of the calculation rules.
struct ChangeNote {
  std::string_view date;  // dd/mm/yyyy
  std::string_view text;
};

// Newest first.
std::span<const ChangeNote> ChangeNotes();

// "Atualizações do Sistema de Cálculo": the notes as labels in a scrolling area, closed by "Ok"
// or Esc.
class TFrmLog : public forms::Form {
 public:
  TFrmLog();
};

}  // namespace window
