#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/script.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/headless_ui.h"

namespace cli {

struct StartRequest {
  std::string caption, database_path, user, password;
};

// Creates the main window the way the plug-in entry does; nullptr when its start-up failed
// (it has then shown its own message box on the Ui).
using Starter =
    std::function<std::unique_ptr<forms::Form>(forms::HeadlessUi& ui, const StartRequest& request)>;

// Runs a script (script.h) against the windows as a user session and prints what the user
// sees.
//
// Which form a command reaches: the topmost modal form open on the Ui, else the main window
// (the form of the last callproc that succeeded, until it is closed). `print` and `state` look
// for the control in the topmost form first, then in the forms beneath it; the user's actions
// reach the topmost form only, as a modal form blocks the others on screen. A control that
// cannot react (disabled, hidden, or inside such a container) ignores the user, as on screen.
//
// Output, one line each:
//   message [CAPTION] ICON BUTTONS: TEXT -> ANSWER   every box, in the order shown
//   CONTROL = TEXT                                    print
//   CONTROL: enabled visible editable color=RRGGBB    state (" focused" appended)
//   GRID columns: TITLE | TITLE | ...                 rows: the titles of the columns shown,
//   GRID[k]: TEXT | TEXT | ...                        then each row shown, k from 1 ("|" in a
//                                                     text written "\|")
//
// `row GRID K` makes the K-th row shown current as a click on it does; `cell GRID K COLUMN
// TEXT` makes it current and types TEXT into the column of that field, which stores it;
// `dblclick GRID K` makes the K-th row shown current and double-clicks it.
// Line breaks inside a text are written as \n. `print` shows an edit's or combo box's text, a
// label's, button's, panel's or menu item's caption, checked/unchecked for check boxes and
// radio buttons, a date picker's date as dd/mm/yyyy, a progress bar's position, open/closed for
// a popup menu, "rows=N current=R" for a grid, and for a bar chart each series as
// "TITLE: CATEGORY=VALUE/RRGGBB | ...", the series apart by "; ". `state` reports what the user
// sees: a control in a disabled or hidden container is disabled or hidden too. Its colour is the
// control's own when set, else the toolkit's: FFFFFF (the window colour) for the fields the
// user types or picks in (edits, combo boxes, date pickers, grids) and F0F0F0 (the button face)
// for the rest.
//
// `answer` and `choose` queue the answer to a box or a file dialog (open or save) still to
// come.
//
// A script fault stops the run: a line that does not parse, an unknown control, key or answer,
// a command that needs a window when none is open, a box nobody answers, the script ending
// while a modal form is open, and an exception that escapes the windows' code where the form
// has no error handler. The fault is written to err as "<name>:<line>: <reason>".
class Session {
 public:
  Session(forms::HeadlessUi& ui, Starter starter, std::ostream& out, std::ostream& err);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // 0 when the script ran to its end; 2 for a script fault (message on err naming
  // "<name>:<line>").
  int Run(std::istream& script, std::string_view script_name);

 private:
  // Reads and runs the next line; false at the end of the script.
  bool RunNextLine();
  // The modal driver: runs the following lines until the form has a modal result.
  void DriveModal(forms::Form& form);
  void Execute(const Command& command, int line);
  void Dispatch(const Command& command);
  void CallProc(const Command& command);
  void Print(const std::vector<std::string>& names);
  void State(const std::string& name);
  void PrintRows(const std::string& name);
  forms::Grid& GridTarget(const std::string& name);
  // The table row of the K-th row the grid shows (K from 1, as written in the script).
  int ShownRow(const forms::Grid& grid, const std::string& position);

  // The form the user's actions reach; a fault when no window is open.
  forms::Form& ActiveForm();
  forms::Control& ActionTarget(const std::string& name);
  forms::Control& Observed(const std::string& name);
  // The modal forms from the topmost down, then the main window when open.
  std::vector<forms::Form*> OpenForms() const;

  void FlushMessages();
  // Records the first fault of the run and stops it.
  [[noreturn]] void Fail(int line, const std::string& reason);
  [[noreturn]] void Fail(const std::string& reason) { Fail(line_, reason); }

  forms::HeadlessUi& ui_;
  Starter starter_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::unique_ptr<forms::Form>> started_;
  forms::Form* main_ = nullptr;

  std::istream* script_ = nullptr;
  std::string script_name_;
  int line_ = 0;
  std::size_t messages_printed_ = 0;
  std::optional<std::string> fault_;
};

}  // namespace cli
