/*
 * Compares a form's controls with its widget tree and collects one line of text for each mismatch.
 * BindingProblems starts a recursive walk at the root widget, which looks up each child's object
 * name in the form, checks the widget's class and place, and goes down into containers. The walk
 * counts the names it meets, and that count must be complete before the last loop can tell which
 * controls were left without a widget.
 */
#include "desktop/binding_check.h"

#include <QLabel>
#include <QWidget>
#include <map>
#include <set>

#include "forms/form.h"

namespace desktop {
namespace {

using forms::ControlKind;

// The Qt class that renders each kind; menus have none in the .ui files.
const char* WidgetClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::NumericEdit:
      return "QLineEdit";
    case ControlKind::Label:
      return "QLabel";
    case ControlKind::CheckBox:
      return "QCheckBox";
    case ControlKind::RadioButton:
      return "QRadioButton";
    case ControlKind::ComboBox:
      return "QComboBox";
    case ControlKind::DatePicker:
      return "QDateEdit";
    case ControlKind::Button:
      return "QPushButton";
    case ControlKind::Panel:
      return "QFrame";
    case ControlKind::GroupBox:
      return "QGroupBox";
    case ControlKind::ProgressBar:
      return "QProgressBar";
    case ControlKind::Grid:
      return "QTableView";
    case ControlKind::BarChart:
      // The view draws into the frame.
      return "QFrame";
    case ControlKind::PopupMenu:
    case ControlKind::MenuItem:
      break;
  }
  // Null means that no widget is expected: Visit reports one that bears such a control's name, and
  // BindingProblems does not ask for one.
  return nullptr;
}

bool IsContainer(ControlKind kind) {
  return kind == ControlKind::Panel || kind == ControlKind::GroupBox;
}

struct Walk {
  const forms::Form& form;
  std::vector<std::string>& problems;
  std::map<std::string, int> seen;

  // `owner` is the control whose widget holds this part of the tree (nullptr: the form).
  void Visit(const QWidget& widget, const forms::Control* owner) {
    for (const QObject* child : widget.children()) {
      const auto* child_widget = qobject_cast<const QWidget*>(child);
      // children() also returns layouts and other objects that are no widgets. A child that is a
      // window of its own is skipped with all it contains.
      if (child_widget == nullptr || child_widget->isWindow()) continue;
      const std::string name = child_widget->objectName().toStdString();
      if (IsViewName(name)) {
        CheckCaption(*child_widget, name);
        // The owner is passed on unchanged, so a layout box does not count as a parent: an edit in
        // a "ui_" box inside Panel1 must still have Panel1 as its parent.
        Visit(*child_widget, owner);
        continue;
      }
      const forms::Control* control = form.Find(name);
      if (control == nullptr) {
        problems.push_back("widget '" + name + "' is no control of " + form.Name());
        continue;
      }
      // Testing for exactly 2 reports a duplicate name once; a third widget raises the count to 3
      // and adds no line.
      if (++seen[name] == 2) problems.push_back("control '" + name + "' has two widgets");
      const char* expected = WidgetClassOf(control->Kind());
      if (expected == nullptr || !child_widget->inherits(expected)) {
        problems.push_back("control '" + name + "' (" + std::string(KindName(control->Kind())) +
                           ") has a " + child_widget->metaObject()->className() + " widget");
      }
      if (control->Parent() != owner) {
        problems.push_back(
            "control '" + name + "' sits in " +
            (owner != nullptr ? "'" + owner->Name() + "'" : "the form") + " instead of " +
            (control->Parent() != nullptr ? "'" + control->Parent()->Name() + "'" : "the form"));
      }
      // The inner parts of other widgets, such as a combo box's line edit, are not visited, so
      // their names need not match a control.
      if (IsContainer(control->Kind())) Visit(*child_widget, control);
    }
  }

  void CheckCaption(const QWidget& widget, const std::string& name) {
    if (!name.starts_with(kCaptionPrefix)) return;
    const std::string captioned = name.substr(std::string(kCaptionPrefix).size());
    if (form.Find(captioned) == nullptr) {
      problems.push_back("caption label '" + name + "' names no control");
    } else if (qobject_cast<const QLabel*>(&widget) == nullptr) {
      problems.push_back("caption label '" + name + "' is no QLabel");
    }
  }
};

}  // namespace

bool IsViewName(const std::string& name) {
  return name.empty() || name.starts_with(kViewPrefix) || name.starts_with("qt_");
}

std::vector<std::string> BindingProblems(const forms::Form& form, const QWidget& root) {
  std::vector<std::string> problems;
  Walk walk{.form = form, .problems = problems, .seen = {}};
  walk.Visit(root, nullptr);
  for (const forms::Control* control : form.Controls()) {
    // A widget of the wrong class has still been counted, so its control is not reported here as
    // well.
    if (WidgetClassOf(control->Kind()) != nullptr && !walk.seen.contains(control->Name())) {
      problems.push_back("control '" + control->Name() + "' has no widget");
    }
  }
  return problems;
}

}  // namespace desktop
