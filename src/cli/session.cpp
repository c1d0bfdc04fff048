#include "cli/session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "forms/bar_chart.h"
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/dates.h"
#include "forms/edit.h"
#include "forms/errors.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/menu.h"
#include "forms/numbers.h"
#include "forms/script_output.h"
#include "forms/simple_controls.h"
#include "forms/ui.h"
#include "forms/user_input.h"
#include "forms/utf8.h"

namespace cli {
namespace {

// Unwinds a run after its fault has been recorded. A ScriptError, so that the user-action
// dispatch hands it on instead of giving it to a form's error handler.
class Stop : public forms::ScriptError {
 public:
  using forms::ScriptError::ScriptError;
};

// Shown for a control that sets no colour of its own: this one for fields and grids, the next for
// the rest.
constexpr forms::Rgb kWindowColor = 0xFFFFFF;
constexpr forms::Rgb kButtonFace = 0xF0F0F0;

// Ignores case. The casts matter because std::tolower is undefined for a negative char, which
// UTF-8 bytes can be.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// "TITLE: CATEGORY=VALUE/RRGGBB | ..." for each series, the series apart by "; ".
std::string ChartText(const forms::BarChart& chart) {
  std::string text;
  for (const forms::BarSeries& series : chart.Series()) {
    if (!text.empty()) text += "; ";
    text += series.title + ":";
    for (std::size_t i = 0; i < series.values.size(); ++i) {
      char color[8];
      std::snprintf(color, sizeof color, "%06X",
                    static_cast<unsigned>(series.colors[i] & 0xFFFFFF));
      text += (i == 0 ? " " : " | ") + chart.Categories()[i] + "=" +
              forms::FormatFixed(series.values[i], 2, false) + "/" + color;
    }
  }
  return text;
}

std::string PrintedText(const forms::Control& control) {
  if (const auto* edit = dynamic_cast<const forms::Edit*>(&control)) return edit->Text();
  if (const auto* combo = dynamic_cast<const forms::ComboBox*>(&control)) return combo->Text();
  if (const auto* check = dynamic_cast<const forms::CheckBox*>(&control)) {
    return check->Checked() ? "checked" : "unchecked";
  }
  if (const auto* radio = dynamic_cast<const forms::RadioButton*>(&control)) {
    return radio->Checked() ? "checked" : "unchecked";
  }
  if (const auto* picker = dynamic_cast<const forms::DatePicker*>(&control)) {
    return forms::FormatDate(picker->Date());
  }
  if (const auto* bar = dynamic_cast<const forms::ProgressBar*>(&control)) {
    return std::to_string(bar->Position());
  }
  if (const auto* menu = dynamic_cast<const forms::PopupMenu*>(&control)) {
    return menu->IsOpen() ? "open" : "closed";
  }
  if (const auto* chart = dynamic_cast<const forms::BarChart*>(&control)) return ChartText(*chart);
  if (const auto* grid = dynamic_cast<const forms::Grid*>(&control)) {
    return "rows=" + std::to_string(grid->ShownRows().size()) +
           " current=" + std::to_string(grid->CurrentRow());
  }
  return control.Caption();
}

forms::Rgb ShownColor(const forms::Control& control) {
  if (control.Color()) return *control.Color();
  switch (control.Kind()) {
    case forms::ControlKind::Edit:
    case forms::ControlKind::NumericEdit:
    case forms::ControlKind::ComboBox:
    case forms::ControlKind::DatePicker:
    case forms::ControlKind::Grid:
      return kWindowColor;
    default:
      return kButtonFace;
  }
}

// A control inside a disabled parent counts as disabled even when its own flag is set, so the
// whole chain of parents is walked.
bool ShownEnabled(const forms::Control& control) {
  for (const forms::Control* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Enabled()) return false;
  }
  return true;
}

// The mask limits the value to six digits, which with the final null fit the buffer: 0xFF gives
// "0000FF".
std::string Hex(forms::Rgb color) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color & 0xFFFFFF));
  return text;
}

}  // namespace

// The ui and both streams are kept as references and must outlive the session.
Session::Session(forms::HeadlessUi& ui, Starter starter, std::ostream& out, std::ostream& err)
    : ui_(ui), starter_(std::move(starter)), out_(out), err_(err) {}

// Line count and fault start afresh on each call, but the main window of an earlier run is kept.
// Message boxes recorded before the call are not printed.
int Session::Run(std::istream& script, std::string_view script_name) {
  script_ = &script;
  script_name_ = script_name;
  line_ = 0;
  fault_.reset();
  messages_printed_ = ui_.Messages().size();
  ui_.SetModalDriver([this](forms::Form& form) { DriveModal(form); });
  try {
    while (RunNextLine()) {
    }
  } catch (const Stop&) {
    // Recorded in fault_.
  }
  // The driver captures this session and script_ points to the caller's stream, so neither is left
  // behind.
  ui_.SetModalDriver(nullptr);
  script_ = nullptr;
  // Boxes answered before a fault are still printed, ahead of the fault itself.
  FlushMessages();
  if (fault_) {
    err_ << *fault_ << '\n';
    return 2;
  }
  // Queued answers or files that nothing asked for bring a warning; the result stays 0.
  if (ui_.HasPendingScript()) {
    err_ << forms::UnaskedAnswersWarning(script_name_) << '\n';
  }
  return 0;
}

// False at the end of the script. Blank and comment lines count as lines and return true, so line
// numbers match the file.
bool Session::RunNextLine() {
  std::string text;
  if (!std::getline(*script_, text)) return false;
  // A copy, because a modal form opened by this command reads more lines and advances line_; a
  // fault caught by Execute is then still reported at the command that caused it.
  const int line = ++line_;
  // A UTF-8 byte order mark would otherwise become part of the first command's name.
  if (line == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::optional<Command> command;
  try {
    command = ParseLine(text, line);
  } catch (const SyntaxError& error) {
    Fail(line, error.Reason());
  }
  if (command) Execute(*command, line);
  return true;
}

void Session::DriveModal(forms::Form& form) {
  while (form.GetModalResult() == forms::ModalResult::None) {
    // The program may have caught an earlier Stop and carried on, even to another modal form; no
    // further line may run then.
    if (fault_) throw Stop(*fault_);
    if (!RunNextLine()) {
      Fail("the script ends while the modal form " + forms::Quoted(form.Name()) + " is open");
    }
  }
}

void Session::Execute(const Command& command, int line) {
  // In a nested command this prints the boxes the outer command raised before its modal form
  // opened, keeping the output in the order the user would see.
  FlushMessages();
  try {
    // Stop has to be caught before ScriptError, its base class, so that a recorded fault passes
    // through as it is. Other script errors already read as a reason; exceptions of the program
    // are marked as unhandled.
    Dispatch(command);
  } catch (const Stop&) {
    throw;
  } catch (const forms::ScriptError& error) {
    Fail(line, error.what());
  } catch (const std::exception& error) {
    Fail(line, std::string("unhandled exception: ") + error.what());
  } catch (...) {
    Fail(line, "unhandled exception");
  }
  // Program code may have swallowed the exception that stopped the run.
  if (fault_) throw Stop(*fault_);
  // An exception the ui has kept instead of throwing is rethrown here to get at its text, so that
  // it stops the script too.
  if (const std::exception_ptr failure = ui_.Failure()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      Fail(line, error.what());
    }
  }
  FlushMessages();
}

void Session::Dispatch(const Command& command) {
  const std::vector<std::string>& args = command.args;
  switch (command.verb) {
    case Verb::CallProc:
      CallProc(command);
      return;
    case Verb::Activate:
      if (const forms::Form* top = ui_.TopForm()) {
        Fail("the modal form " + forms::Quoted(top->Name()) + " is open");
      }
      forms::UserActivate(ActiveForm());
      return;
    case Verb::Close:
      forms::UserClose(ActiveForm());
      return;
    case Verb::Focus:
      forms::UserFocus(ActionTarget(args[0]));
      return;
    case Verb::Type:
      forms::UserTypeInto(ActionTarget(args[0]), args[1]);
      return;
    case Verb::Key: {
      forms::Form& form = ActiveForm();
      if (SameName(args[0], "ShiftTab")) {
        forms::UserKey(form, forms::Key::Tab, {.shift = true});
      } else if (const std::optional<forms::Key> key = forms::KeyFromName(args[0])) {
        forms::UserKey(form, *key);
      } else if (const std::u32string character = forms::DecodeUtf8(args[0]);
                 character.size() == 1) {
        forms::UserCharacter(form, character.front());
      } else {
        Fail("unknown key " + forms::Quoted(args[0]));
      }
      return;
    }
    case Verb::Click:
      forms::UserClick(ActionTarget(args[0]));
      return;
    case Verb::Select: {
      forms::Control& control = ActionTarget(args[0]);
      auto* combo = dynamic_cast<forms::ComboBox*>(&control);
      if (combo == nullptr) {
        Fail("control " + forms::Quoted(args[0]) + " is not a combo box");
      }
      if (combo->IndexOf(args[1]) < 0) {
        Fail("combo box " + forms::Quoted(args[0]) + " has no entry " + forms::Quoted(args[1]));
      }
      forms::UserSelect(*combo, args[1]);
      return;
    }
    case Verb::Answer: {
      const std::optional<forms::ModalResult> answer = forms::ModalResultFromName(args[0]);
      if (!answer || *answer == forms::ModalResult::None || *answer == forms::ModalResult::Close) {
        Fail("unknown answer " + forms::Quoted(args[0]) +
             " (Yes, No, OK, Cancel, Abort, Retry or Ignore)");
      }
      ui_.QueueAnswer(*answer);
      return;
    }
    case Verb::Choose:
      ui_.QueueFile(SameName(args[0], "cancel") ? std::nullopt
                                                : std::optional<std::string>(args[0]));
      return;
    case Verb::Print:
      Print(args);
      return;
    case Verb::State:
      State(args[0]);
      return;
    case Verb::Rows:
      PrintRows(args[0]);
      return;
    case Verb::Row: {
      forms::Grid& grid = GridTarget(args[0]);
      forms::UserSelectRow(grid, ShownRow(grid, args[1]));
      return;
    }
    case Verb::DblClick: {
      forms::Grid& grid = GridTarget(args[0]);
      forms::UserDoubleClickRow(grid, ShownRow(grid, args[1]));
      return;
    }
    case Verb::Cell: {
      forms::Grid& grid = GridTarget(args[0]);
      const int row = ShownRow(grid, args[1]);
      const int column = grid.GetTable()->FindColumn(args[2]);
      const std::vector<int> shown = grid.ShownColumns();
      if (std::ranges::find(shown, column) == shown.end()) {
        Fail("grid " + forms::Quoted(args[0]) + " shows no column " + forms::Quoted(args[2]));
      }
      forms::UserEditCell(grid, row, args[2], args[3]);
      return;
    }
  }
}

void Session::CallProc(const Command& command) {
  const StartRequest request{.caption = command.args[0],
                             .database_path = command.args[1],
                             .user = command.args[2],
                             .password = command.args[3]};
  // The starter may open modal forms, whose lines run before main_ is set; ActiveForm finds them
  // through the ui. No form returned is no fault, and main_ stays as it was.
  std::unique_ptr<forms::Form> form = starter_(ui_, request);
  if (!form) return;
  main_ = form.get();
  // Owns every window started, so main_ and earlier windows stay valid after another callproc.
  started_.push_back(std::move(form));
}

void Session::Print(const std::vector<std::string>& names) {
  std::vector<const forms::Control*> controls;
  // All names are looked up before anything is printed, so an unknown one leaves no partial
  // output.
  for (const std::string& name : names) controls.push_back(&Observed(name));
  for (std::size_t i = 0; i < names.size(); ++i) {
    out_ << forms::PrintedLine(names[i], PrintedText(*controls[i])) << '\n';
  }
}

// A control that is no edit field reads "editable", as there is no read-only flag to ask for. An
// example of a line's end: "enabled visible editable color=FFFFFF focused".
void Session::State(const std::string& name) {
  const forms::Control& control = Observed(name);
  const auto* edit = dynamic_cast<const forms::Edit*>(&control);
  out_ << name << ": " << (ShownEnabled(control) ? "enabled" : "disabled") << ' '
       << (control.Showing() ? "visible" : "hidden") << ' '
       << (edit != nullptr && edit->ReadOnly() ? "readonly" : "editable")
       << " color=" << Hex(ShownColor(control)) << (control.Focused() ? " focused" : "") << '\n';
}

void Session::PrintRows(const std::string& name) {
  const auto* grid = dynamic_cast<const forms::Grid*>(&Observed(name));
  if (grid == nullptr || !grid->GetTable())
    Fail("control " + forms::Quoted(name) + " is not a grid with a table");
  const std::vector<int> columns = grid->ShownColumns();
  // Joins one line's cells with " | " and puts a backslash before a bar inside a cell, so "a|b"
  // prints as "a\|b" and cannot pass for two cells.
  const auto line = [&columns](const std::function<std::string(int)>& text) {
    std::string joined;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) joined += " | ";
      for (const char c : forms::OneLine(text(columns[i]))) {
        if (c == '|') joined += '\\';
        joined += c;
      }
    }
    return joined;
  };
  const forms::Table& table = *grid->GetTable();
  out_ << name << " columns: " << line([&table](int column) {
    const forms::Column& c = table.Columns()[static_cast<std::size_t>(column)];
    return c.title.empty() ? c.name : c.title;
  }) << '\n';
  // Numbers the shown rows from 1, the positions that the row and cell commands take.
  int k = 0;
  for (const int row : grid->ShownRows()) {
    out_ << name << '[' << ++k
         << "]: " << line([grid, row](int column) { return grid->CellText(row, column); }) << '\n';
  }
}

// Goes through ActionTarget, so a grid behind a modal form can be printed by PrintRows but not
// acted on.
forms::Grid& Session::GridTarget(const std::string& name) {
  auto* grid = dynamic_cast<forms::Grid*>(&ActionTarget(name));
  if (grid == nullptr || !grid->GetTable())
    Fail("control " + forms::Quoted(name) + " is not a grid with a table");
  return *grid;
}

// Turns a position among the shown rows into the table's row: with rows 4, 7 and 9 shown, "2"
// gives 7. The whole text must be a number, so "2x", "+2", an empty text and an overflow are
// faults, as are 0 and 4 here.
int Session::ShownRow(const forms::Grid& grid, const std::string& position) {
  const std::vector<int> rows = grid.ShownRows();
  int k = 0;
  const auto [end, error] = std::from_chars(position.data(), position.data() + position.size(), k);
  if (error != std::errc() || end != position.data() + position.size() || k < 1 ||
      k > static_cast<int>(rows.size())) {
    Fail("grid " + forms::Quoted(grid.Name()) + " shows no row " + forms::Quoted(position) + " (" +
         std::to_string(rows.size()) + " rows shown)");
  }
  return rows[static_cast<std::size_t>(k - 1)];
}

// The form that takes the user's input: the top modal form, or else the main window while it is
// visible.
forms::Form& Session::ActiveForm() {
  if (forms::Form* top = ui_.TopForm()) return *top;
  if (main_ == nullptr) Fail("no window is open: no callproc has started one");
  if (!main_->Visible()) Fail("no window is open: the main window was closed");
  return *main_;
}

forms::Control& Session::ActionTarget(const std::string& name) {
  forms::Form& form = ActiveForm();
  if (forms::Control* control = form.Find(name)) return *control;
  // The action fails either way; this search only tells a control that is blocked by the modal
  // form from one that does not exist.
  for (const forms::Form* other : OpenForms()) {
    if (other != &form && other->Find(name) != nullptr) {
      Fail("control " + forms::Quoted(name) + " of form " + forms::Quoted(other->Name()) +
           " is behind the modal form " + forms::Quoted(form.Name()));
    }
  }
  Fail("form " + forms::Quoted(form.Name()) + " has no control " + forms::Quoted(name));
}

// Searches the forms in the order of OpenForms, so of two controls with the same name the one in
// the form opened last is found.
forms::Control& Session::Observed(const std::string& name) {
  const std::vector<forms::Form*> forms = OpenForms();
  if (forms.empty()) ActiveForm();  // faults: no window is open
  for (const forms::Form* form : forms) {
    if (forms::Control* control = form->Find(name)) return *control;
  }
  std::string searched;
  for (const forms::Form* form : forms) {
    searched += (searched.empty() ? "" : ", ") + forms::Quoted(form->Name());
  }
  Fail("no control " + forms::Quoted(name) + " in " + (forms.size() == 1 ? "form " : "forms ") +
       searched);
}

// Reverses the ui's list and puts the main window last, unless the list already has it, so that no
// form appears twice.
std::vector<forms::Form*> Session::OpenForms() const {
  std::vector<forms::Form*> forms(ui_.OpenForms().rbegin(), ui_.OpenForms().rend());
  if (main_ != nullptr && main_->Visible() && std::ranges::find(forms, main_) == forms.end()) {
    forms.push_back(main_);
  }
  return forms;
}

// Continues from the last box printed, so calling it repeatedly prints no box twice.
void Session::FlushMessages() {
  const std::vector<forms::HeadlessUi::MessageRecord>& messages = ui_.Messages();
  for (; messages_printed_ < messages.size(); ++messages_printed_) {
    const forms::HeadlessUi::MessageRecord& record = messages[messages_printed_];
    // The box that failed the session has no answer; the fault describes it.
    if (record.answer == forms::ModalResult::None) continue;
    out_ << forms::MessageLine(record.message, record.answer) << '\n';
  }
}

void Session::Fail(int line, const std::string& reason) {
  // A later fault, perhaps raised while the first one unwinds, does not replace it; the Stop
  // carries the first text, such as "demo.txt:12: unknown key".
  if (!fault_) fault_ = script_name_ + ":" + std::to_string(line) + ": " + reason;
  throw Stop(*fault_);
}

}  // namespace cli
