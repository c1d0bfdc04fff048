#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "forms/edit.h"

namespace forms {

enum class NumberKind {
  Money,         // 2 decimals, thousands points
  Rate,          // 2 decimals
  Amount,        // 4 decimals
  FactoryValue,  // 3 decimals
  Integer,       // no decimals
};

int DecimalsOf(NumberKind kind);

// An edit whose text is its value, in Brazilian form with the fixed decimals of its kind.
// Typing keeps the text a number: "." enters ",", and characters that cannot be part of a
// number of the kind are dropped. Text the user typed is rewritten in the kind's form when the
// edit loses the focus, before its exit handler reads it.
class NumericEdit : public Edit {
 public:
  static constexpr std::string_view kTypeName = "NumericEdit";

  NumericEdit(CreationKey, Form& form, std::string name, NumberKind kind);

  NumberKind GetNumberKind() const { return kind_; }
  int Decimals() const { return DecimalsOf(kind_); }

  // The text read as a number: thousands points removed, "" and "-" read as 0.
  double GetValue() const;
  // Writes the value rounded to the kind's decimals, ties away from zero. Throws
  // std::domain_error for a value that is not finite.
  void SetValue(double value);

  // Read-only, light grey and out of the tab order; Unlock undoes all three (white).
  void Lock();
  void Unlock();
  bool IsEditable() const { return !ReadOnly(); }

 protected:
  void FocusLosing() override;
  void TypeCharacter(char32_t character) override;
  void TextChanged(std::size_t kept) override;

 private:
  std::string Format(double value) const;

  NumberKind kind_;
  // Where the first comma of the text is (npos: none), kept as the text changes so that typing
  // never searches a long text.
  std::size_t comma_;
};

}  // namespace forms
