#pragma once

#include <chrono>
#include <string_view>

#include "forms/keys.h"

// What a user does to a form, as the desktop view and the headless driver report it. Each
// call is one user event: it runs through Form::RunUserAction, so an exception escaping a
// handler goes to the form's error handler. A control that cannot react (disabled, hidden, or
// inside such a container) ignores the user, as it would on screen.
namespace forms {

class Control;
class Form;
class ComboBox;
class DatePicker;
class Grid;

// Focus by mouse or by the view: the exit handler of the focused control, then the enter
// handler of this one.
void UserFocus(Control& control);

// Types into the focused control: selects its whole text, then each character is one
// keystroke ("\n" or "\r" is Enter, "\t" Tab, "\b" Backspace). Throws std::invalid_argument
// for a text that is not UTF-8.
void UserType(Form& form, std::string_view text);
// Focuses the control, then types into it; types nothing when it does not take the focus.
void UserTypeInto(Control& control, std::string_view text);

// One keystroke in the focused control. The key-down goes to the form first when it has key
// preview, then to the control focused when the key was pressed; either may consume it. Tab
// and Shift+Tab then move the focus; Enter clicks a focused button, else the form's default
// button, and Esc its cancel button. Enter, Esc, Backspace and characters then send their
// character to the key-press handlers (form first, then the control), which may change or drop
// it, and the control takes what is left if it still has the focus.
void UserKey(Form& form, Key key, ShiftState shift = {});
void UserCharacter(Form& form, char32_t character);

// Focuses the control when a click does (not labels, panels or menu items), then mouse down,
// mouse up and the click: a check box toggles, a radio button is checked, a menu item closes
// its menu, a button gives its modal result to the form.
void UserClick(Control& control);

// Focuses the combo box and selects the item, running OnClick then OnChange. An index or an
// item that is not in the list throws FormError before anything happens.
void UserSelect(ComboBox& combo, int index);
void UserSelect(ComboBox& combo, std::string_view item);

// Focuses the picker and picks the date; OnChange runs when the date changes.
void UserPickDate(DatePicker& picker, std::chrono::year_month_day date);

// Focuses the grid and makes the row current (OnClick). A row that does not exist or is not
// shown throws FormError before anything happens.
void UserSelectRow(Grid& grid, int row);
// Makes the row current as a click does, then runs the grid's OnDblClick. A row that does not
// exist or is not shown throws FormError before anything happens.
void UserDoubleClickRow(Grid& grid, int row);
// Selects the row and types the text into the cell of the column named (OnChange); nothing is
// stored in a read-only grid or column.
void UserEditCell(Grid& grid, int row, std::string_view column, std::string_view text);

// The user brings the window to the front, or closes it with its close button.
void UserActivate(Form& form);
void UserClose(Form& form);

}  // namespace forms
