/*
 * Builds the modal form in which six numeric flags and one letter are edited. The constructor
 * creates the controls from a table, looks them up by name and keeps plain pointers to them, which
 * SetFlags and Flags then use to move values between a PromotionFlags and the controls. The caller
 * fills the form with SetFlags, shows it, and reads Flags only if the result is Ok. Text that is
 * no integer turns into 0 instead of an error.
 */
#include "publishing/flags_dialog.h"

#include <charconv>
#include <string>
#include <string_view>

namespace publishing {
namespace {

using enum forms::ControlKind;

// Not constexpr: the list entries live in an initializer list.
const forms::ControlEntry kFlagsTable[] = {
    {.name = "eFlag1", .kind = Edit, .max_length = 3},
    {.name = "eFlag2", .kind = Edit, .max_length = 3},
    {.name = "eFlag3", .kind = Edit, .max_length = 3},
    {.name = "eFlag4", .kind = Edit, .max_length = 3},
    {.name = "eFlag5", .kind = Edit, .max_length = 3},
    {.name = "eFlag6", .kind = Edit, .max_length = 3},
    {.name = "Label1", .kind = Label, .caption = "Flag ABC"},
    {.name = "eFlagAbc",
     .kind = ComboBox,
     .items = {"",  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"},
     .combo_style = forms::ComboStyle::DropDownList},
    {.name = "btOk", .kind = Button, .caption = "Ok"},
    {.name = "Button2", .kind = Button, .caption = "Cancelar"},
};

constexpr std::string_view kFlagCaptions[] = {"Flag 1", "Flag 2", "Flag 3",
                                              "Flag 4", "Flag 5", "Flag 6"};

int IntegerOr0(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed: "12" gives 12, while "12a", " 5" and an empty text give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Replaces the control's OnKeyDown. Enter counts as handled even when no next control is found, so
// the form does not act on it a second time.
void EnterMovesOn(forms::Control& input) {
  input.OnKeyDown = [&input](forms::KeyEvent& event) {
    if (event.key != forms::Key::Enter) return;
    forms::Form& form = input.OwnerForm();
    if (forms::Control* next = form.FindNext(&input, true)) form.SetFocus(*next);
    event.handled = true;
  };
}

}  // namespace

TFormFlags::TFormFlags() : forms::Form("TFormFlags") {
  SetCaption("Flags");
  // The controls have to exist before the lookups by name below.
  forms::AddControls(*this, kFlagsTable);
  for (std::size_t i = 0; i < flags_.size(); ++i) {
    forms::Edit& flag = Get<forms::Edit>("eFlag" + std::to_string(i + 1));
    flag.SetCaption(std::string(kFlagCaptions[i]));
    flag.OnKeyPress = [](char32_t& character) {
      const bool digit = character >= U'0' && character <= U'9';
      // Backspace and Enter arrive here as characters too and have to pass the digit filter.
      if (!digit && character != U'\b' && character != U'\r') character = 0;
    };
    EnterMovesOn(flag);
    flags_[i] = &flag;
  }
  abc_ = &Get<forms::ComboBox>("eFlagAbc");
  EnterMovesOn(*abc_);
  Get<forms::Button>("btOk").SetModalResult(forms::ModalResult::Ok);
  Get<forms::Button>("Button2").SetModalResult(forms::ModalResult::Cancel);
}

void TFormFlags::SetFlags(const PromotionFlags& flags) {
  for (std::size_t i = 0; i < flags_.size(); ++i) {
    flags_[i]->SetText(std::to_string(flags.flags[i]));
  }
  abc_->SetItemIndex(abc_->IndexOf(flags.abc));
}

PromotionFlags TFormFlags::Flags() const {
  PromotionFlags flags;
  for (std::size_t i = 0; i < flags_.size(); ++i) flags.flags[i] = IntegerOr0(flags_[i]->Text());
  // With no selection there is no entry to read, so the index is tested before the text.
  flags.abc = abc_->ItemIndex() < 0 ? std::string() : abc_->Text();
  return flags;
}

}  // namespace publishing
