/*
 * Turns clicks, Enter and typed spaces into button clicks and into state changes of check boxes
 * and radio buttons, where a state already in place ends the call before the click handler.
 */
#include "forms/buttons.h"

#include <utility>

namespace forms {

Button::Button(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Button) {}

void Button::Click() {
  // Before the handler, which therefore runs with the result already given to the form.
  if (modal_result_ != ModalResult::None) OwnerForm().SetModalResult(modal_result_);
  Control::Click();
}

bool Button::DefaultKeyDown(const KeyEvent& event) {
  if (event.key != Key::Enter) return false;
  Click();
  return true;
}

void Button::TypeCharacter(char32_t character) {
  if (character == U' ') Click();
}

CheckBox::CheckBox(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::CheckBox) {}

void CheckBox::SetChecked(bool checked) {
  if (!Update(checked_, checked, Property::Checked)) return;
  Click();
}

void CheckBox::TypeCharacter(char32_t character) {
  if (character == U' ') SetChecked(!checked_);
}

RadioButton::RadioButton(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::RadioButton) {}

void RadioButton::SetChecked(bool checked) {
  if (!Update(checked_, checked, Property::Checked)) return;
  if (!checked) return;
  // Siblings are unchecked before the click handler runs, so it sees one checked button. The
  // nested SetChecked(false) calls return above this loop, so they neither recurse further nor run
  // a handler.
  for (Control* sibling : OwnerForm().ChildrenOf(Parent())) {
    auto* radio = dynamic_cast<RadioButton*>(sibling);
    if (radio != nullptr && radio != this) radio->SetChecked(false);
  }
  Click();
}

void RadioButton::TypeCharacter(char32_t character) {
  if (character == U' ') SetChecked(true);
}

}  // namespace forms
