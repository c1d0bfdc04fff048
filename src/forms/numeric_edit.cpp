/*
 * Converts between typed text and a number in Brazilian form. A character goes through
 * TypeCharacter, which replaces or drops it before the base edit sees it; TextChanged maintains
 * the comma position that the next keystroke is checked against. When the focus leaves, edited
 * text is parsed and formatted again.
 */
#include "forms/numeric_edit.h"

#include <utility>

#include "forms/numbers.h"

namespace forms {

int DecimalsOf(NumberKind kind) {
  switch (kind) {
    case NumberKind::Money:
    case NumberKind::Rate:
      return 2;
    case NumberKind::Amount:
      return 4;
    case NumberKind::FactoryValue:
      return 3;
    case NumberKind::Integer:
      return 0;
  }
  return 0;
}

// The base constructor cannot reach this class's TextChanged, so the comma of the starting text is
// looked up here: index 1 in "0,00", npos for an Integer.
NumericEdit::NumericEdit(CreationKey, Form& form, std::string name, NumberKind kind)
    : Edit(form, std::move(name), ControlKind::NumericEdit,
           FormatFixed(0.0, DecimalsOf(kind), kind == NumberKind::Money), Alignment::Right),
      kind_(kind),
      comma_(Text().find(',')) {}

double NumericEdit::GetValue() const { return ParseFieldText(Text()); }

void NumericEdit::SetValue(double value) { SetText(Format(value)); }

void NumericEdit::Lock() {
  SetReadOnly(true);
  SetColor(kLockedGrey);
  SetTabStop(false);
}

void NumericEdit::Unlock() {
  SetReadOnly(false);
  SetColor(kWhite);
  SetTabStop(true);
}

void NumericEdit::FocusLosing() {
  // A Money edit left with "1234,5" becomes "1.234,50".
  if (EditedByUser()) SetValue(GetValue());
}

void NumericEdit::TypeCharacter(char32_t character) {
  if (character == U'.') character = U',';
  // Control characters skip the filter and reach the base edit.
  if (character >= U' ') {
    const std::string_view before = TextBeforeTyping();
    const bool digit = character >= U'0' && character <= U'9';
    const bool comma =
        character == U',' && Decimals() > 0 && (before.empty() || comma_ == std::string::npos);
    const bool minus = character == U'-' && before.empty();
    if (!digit && !comma && !minus) return;
  }
  Edit::TypeCharacter(character);
}

void NumericEdit::TextChanged(std::size_t kept) {
  // A comma before `kept` still stands. Otherwise no comma lies in the kept part, so the search
  // can start there.
  if (comma_ == std::string::npos || comma_ >= kept) comma_ = Text().find(',', kept);
}

std::string NumericEdit::Format(double value) const {
  return FormatFixed(value, Decimals(), kind_ == NumberKind::Money);
}

}  // namespace forms
