#pragma once

#include <string>
#include <string_view>

#include "forms/control.h"
#include "forms/form.h"

namespace forms {

class Button : public Control {
 public:
  static constexpr std::string_view kTypeName = "Button";

  Button(CreationKey, Form& form, std::string name);

  // A button with a modal result gives it to its form when clicked, closing a modal form.
  ModalResult GetModalResult() const { return modal_result_; }
  void SetModalResult(ModalResult result) { modal_result_ = result; }
  // Enter clicks the default button and Esc the cancel button of a form, when no control
  // took the key before.
  bool Default() const { return default_; }
  void SetDefault(bool is_default) { default_ = is_default; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool is_cancel) { cancel_ = is_cancel; }

  void Click() override;

 protected:
  bool DefaultKeyDown(const KeyEvent& event) override;
  void TypeCharacter(char32_t character) override;

 private:
  ModalResult modal_result_ = ModalResult::None;
  bool default_ = false;
  bool cancel_ = false;
};

// Setting the state by program runs the click handler when the state changes; a user click
// toggles the state, and so runs it too.
class CheckBox : public Control {
 public:
  static constexpr std::string_view kTypeName = "CheckBox";

  CheckBox(CreationKey, Form& form, std::string name);

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 protected:
  void TypeCharacter(char32_t character) override;
  void ClickedByUser() override { SetChecked(!checked_); }

 private:
  bool checked_ = false;
};

// The radio buttons of one parent form a group: checking one unchecks the others. Becoming
// checked runs the click handler, whether the program or the user checks it.
class RadioButton : public Control {
 public:
  static constexpr std::string_view kTypeName = "RadioButton";

  RadioButton(CreationKey, Form& form, std::string name);

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 protected:
  void TypeCharacter(char32_t character) override;
  void ClickedByUser() override { SetChecked(true); }

 private:
  bool checked_ = false;
};

}  // namespace forms
