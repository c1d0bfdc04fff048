/*
 * Runs user events through the handlers and default reactions of the controls. The free functions
 * check their arguments where needed, then pass Form::RunUserAction a lambda that does the work,
 * mostly through an InputDispatch step; typed text becomes one such action per character. For a
 * key, the handlers run first and the control's own reaction after them. Since a handler may move
 * the focus or disable a control, Keystroke and FocusByClick ask about both again instead of
 * keeping an earlier answer.
 */
#include "forms/user_input.h"

#include <string>

#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/simple_controls.h"
#include "forms/utf8.h"

namespace forms {

// The default reactions of the controls, which only the user's actions run.
struct InputDispatch {
  static void Keystroke(Form& form, KeyEvent event) {
    // The target is fixed before any handler runs: if a key-down handler moves the focus, the
    // newly focused control gets no key-down or character from this key.
    Control* target = form.Focused();
    if (form.KeyPreview() && form.OnKeyDown) {
      form.OnKeyDown(event);
      if (event.handled) return;
    }
    // Evaluated at each use, since a handler that ran in between may have disabled or hidden the
    // target; it also covers a form with no focused control.
    const auto reached = [target] { return target != nullptr && target->AcceptsInput(); };
    if (reached() && target->OnKeyDown) {
      target->OnKeyDown(event);
      if (event.handled) return;
    }
    // Tab ends here, before the control's own key-down reaction and the key-press handlers. Plain
    // Tab passes true to SelectNext, Shift+Tab false.
    if (event.key == Key::Tab) {
      form.SelectNext(!event.shift.shift);
      return;
    }
    // The target must still hold the focus. A true result uses the key up: no dialog button is
    // clicked and no key press follows.
    if (target != nullptr && target == form.Focused() && target->DefaultKeyDown(event)) return;
    if (ClickDialogButton(form, event.key)) return;

    // Zero means no character, both here for a key that has none and below, where a key-press
    // handler drops the character by setting it to zero.
    char32_t character = CharacterOf(event);
    if (character == 0) return;
    if (form.KeyPreview() && form.OnKeyPress) {
      form.OnKeyPress(character);
      if (character == 0) return;
    }
    if (reached() && target->OnKeyPress) {
      target->OnKeyPress(character);
      if (character == 0) return;
    }
    if (target != nullptr && target == form.Focused()) target->TypeCharacter(character);
  }

  // Enter for the default button, Esc for the cancel button.
  static bool ClickDialogButton(Form& form, Key key) {
    if (key != Key::Enter && key != Key::Escape) return false;
    for (Control* control : form.Controls()) {
      auto* button = dynamic_cast<Button*>(control);
      // A disabled button is passed over and the search goes on, so the first matching button that
      // accepts input is clicked.
      if (button == nullptr || !button->AcceptsInput()) continue;
      if (key == Key::Enter ? button->Default() : button->Cancel()) {
        button->Click();
        return true;
      }
    }
    return false;
  }

  // Focuses a control the way a mouse click does; false when the control ends up unable to
  // react.
  static bool FocusByClick(Control& control) {
    if (!control.AcceptsInput()) return false;
    if (control.TakesFocusOnClick()) control.OwnerForm().SetFocus(control);
    // Asked a second time because focus handlers may disable or hide this control; the caller then
    // drops the action.
    return control.AcceptsInput();
  }

  static void Click(Control& control) {
    if (!FocusByClick(control)) return;
    const MouseEvent mouse;
    // As the classic toolkit does: the click (and a box's new state) comes before the release,
    // so a release handler sees the state the click made.
    if (control.OnMouseDown) control.OnMouseDown(mouse);
    control.ClickedByUser();
    if (control.OnMouseUp) control.OnMouseUp(mouse);
  }

  static void SelectAll(Control& control) { control.SelectAllText(); }

  static void Select(ComboBox& combo, int index) {
    if (FocusByClick(combo)) combo.SelectByUser(index);
  }

  static void Pick(DatePicker& picker, std::chrono::year_month_day date) {
    if (FocusByClick(picker)) picker.PickByUser(date);
  }

  static void SelectRow(Grid& grid, int row) {
    if (FocusByClick(grid)) grid.SelectRowByUser(row);
  }

  static void DoubleClickRow(Grid& grid, int row) {
    if (!FocusByClick(grid)) return;
    grid.SelectRowByUser(row);
    if (grid.OnDblClick) grid.OnDblClick();
  }

  static void EditCell(Grid& grid, int row, int column, std::string_view text) {
    if (FocusByClick(grid)) grid.EditCellByUser(row, column, text);
  }
};

namespace {

// Each character is mapped singly, so "\r\n" in a text gives two Enter keystrokes.
KeyEvent EventOf(char32_t character) {
  switch (character) {
    case U'\r':
    case U'\n':
      return {.key = Key::Enter};
    case U'\t':
      return {.key = Key::Tab};
    case U'\b':
      return {.key = Key::Backspace};
    case U'\x1b':
      return {.key = Key::Escape};
    default:
      return {.key = Key::Character, .character = character};
  }
}

void TypeCharacters(Form& form, const std::u32string& characters) {
  // Keystroke reads the focus anew for every character, so in "12\t34" the Tab can move the focus
  // and 34 then goes to the next control.
  for (const char32_t character : characters) {
    form.RunUserAction([&] { InputDispatch::Keystroke(form, EventOf(character)); });
  }
}

}  // namespace

void UserFocus(Control& control) {
  control.OwnerForm().RunUserAction([&control] {
    if (control.CanFocus()) control.OwnerForm().SetFocus(control);
  });
}

void UserType(Form& form, std::string_view text) {
  // Decoded before the first action, so malformed text throws to the caller while the form is
  // still untouched.
  const std::u32string characters = DecodeUtf8(text);
  form.RunUserAction([&form] {
    if (Control* focused = form.Focused()) InputDispatch::SelectAll(*focused);
  });
  TypeCharacters(form, characters);
}

void UserTypeInto(Control& control, std::string_view text) {
  const std::u32string characters = DecodeUtf8(text);
  Form& form = control.OwnerForm();
  bool focused = false;
  form.RunUserAction([&] {
    if (!control.CanFocus()) return;
    form.SetFocus(control);
    // Read back after SetFocus, as a handler may have moved the focus elsewhere. The flag stays
    // false when an exception ends this action early, and no character is typed then.
    focused = control.Focused();
    if (focused) InputDispatch::SelectAll(control);
  });
  if (focused) TypeCharacters(form, characters);
}

void UserKey(Form& form, Key key, ShiftState shift) {
  form.RunUserAction([&] { InputDispatch::Keystroke(form, {.key = key, .shift = shift}); });
}

void UserCharacter(Form& form, char32_t character) {
  form.RunUserAction([&] { InputDispatch::Keystroke(form, EventOf(character)); });
}

void UserClick(Control& control) {
  control.OwnerForm().RunUserAction([&control] { InputDispatch::Click(control); });
}

void UserSelect(ComboBox& combo, int index) {
  // Checked outside RunUserAction, so the FormError reaches the caller instead of the form's error
  // handler.
  if (index < 0 || index >= static_cast<int>(combo.Items().size())) {
    throw FormError("ComboBox '" + combo.Name() + "' has no item " + std::to_string(index));
  }
  combo.OwnerForm().RunUserAction([&] { InputDispatch::Select(combo, index); });
}

void UserSelect(ComboBox& combo, std::string_view item) {
  const int index = combo.IndexOf(item);
  if (index < 0) {
    throw FormError("ComboBox '" + combo.Name() + "' has no item '" + std::string(item) + "'");
  }
  UserSelect(combo, index);
}

void UserPickDate(DatePicker& picker, std::chrono::year_month_day date) {
  picker.OwnerForm().RunUserAction([&] { InputDispatch::Pick(picker, date); });
}

void UserSelectRow(Grid& grid, int row) {
  if (!grid.GetTable() || !grid.GetTable()->IsShown(row)) {
    throw FormError("Grid '" + grid.Name() + "' shows no row " + std::to_string(row));
  }
  grid.OwnerForm().RunUserAction([&] { InputDispatch::SelectRow(grid, row); });
}

void UserDoubleClickRow(Grid& grid, int row) {
  if (!grid.GetTable() || !grid.GetTable()->IsShown(row)) {
    throw FormError("Grid '" + grid.Name() + "' shows no row " + std::to_string(row));
  }
  grid.OwnerForm().RunUserAction([&] { InputDispatch::DoubleClickRow(grid, row); });
}

void UserEditCell(Grid& grid, int row, std::string_view column, std::string_view text) {
  if (!grid.GetTable() || !grid.GetTable()->IsShown(row)) {
    throw FormError("Grid '" + grid.Name() + "' shows no row " + std::to_string(row));
  }
  const int index = grid.GetTable()->FindColumn(column);
  if (index < 0) {
    throw FormError("Grid '" + grid.Name() + "' has no column '" + std::string(column) + "'");
  }
  grid.OwnerForm().RunUserAction([&] { InputDispatch::EditCell(grid, row, index, text); });
}

void UserActivate(Form& form) {
  form.RunUserAction([&form] { form.Activate(); });
}

void UserClose(Form& form) {
  form.RunUserAction([&form] { form.Close(); });
}

}  // namespace forms
