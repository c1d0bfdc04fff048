#pragma once

#include <array>
#include <string>

#include "forms/forms.h"

namespace publishing {

// The six promotion flags of a normal product and its letter ("" or "A" .. "Z").
struct PromotionFlags {
  std::array<int, 6> flags{};
  std::string abc;

  friend bool operator==(const PromotionFlags&, const PromotionFlags&) = default;
};

// "Flags": edits the six flags (three digits at most) and the letter; "Ok" or "Cancelar".
class TFormFlags : public forms::Form {
 public:
  TFormFlags();

  // A letter that is not among the entries leaves the list without a selection.
  void SetFlags(const PromotionFlags& flags);
  // A field that is empty or not a number reads as 0; no selection as the empty letter.
  PromotionFlags Flags() const;

 private:
  // eFlag1 .. eFlag6.
  std::array<forms::Edit*, 6> flags_{};
  forms::ComboBox* abc_ = nullptr;
};

}  // namespace publishing
