#include "forms/control_table.h"

#include <string>

#include "forms/bar_chart.h"
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/errors.h"
#include "forms/grid.h"
#include "forms/menu.h"
#include "forms/simple_controls.h"

namespace forms {
namespace {

Control& Create(Form& form, const ControlEntry& entry) {
  std::string name(entry.name);
  switch (entry.kind) {
    case ControlKind::Edit:
      return form.Add<Edit>(std::move(name));
    case ControlKind::NumericEdit:
      return form.Add<NumericEdit>(std::move(name), entry.number);
    case ControlKind::Label:
      return form.Add<Label>(std::move(name));
    case ControlKind::CheckBox:
      return form.Add<CheckBox>(std::move(name));
    case ControlKind::RadioButton:
      return form.Add<RadioButton>(std::move(name));
    case ControlKind::ComboBox:
      return form.Add<ComboBox>(std::move(name));
    case ControlKind::DatePicker:
      return form.Add<DatePicker>(std::move(name));
    case ControlKind::Button:
      return form.Add<Button>(std::move(name));
    case ControlKind::Panel:
      return form.Add<Panel>(std::move(name));
    case ControlKind::GroupBox:
      return form.Add<GroupBox>(std::move(name));
    case ControlKind::ProgressBar:
      return form.Add<ProgressBar>(std::move(name));
    case ControlKind::PopupMenu:
      return form.Add<PopupMenu>(std::move(name));
    case ControlKind::MenuItem:
      // Through the menu, so that it lists the item.
      return form.Get<PopupMenu>(entry.parent).AddItem(std::move(name), std::string(entry.caption));
    case ControlKind::Grid:
      return form.Add<Grid>(std::move(name));
    case ControlKind::BarChart:
      return form.Add<BarChart>(std::move(name));
  }
  throw FormError("Control '" + name + "' has no kind");
}

void Apply(Form& form, const ControlEntry& entry, Control& control) {
  // A menu item was already attached to its menu in Create. With no parent named, the control
  // stays on the form itself, where adding it placed it.
  if (!entry.parent.empty() && entry.kind != ControlKind::MenuItem) {
    control.SetParent(&form.Get<Container>(entry.parent));
  }
  if (entry.tab_order >= 0) control.SetTabOrder(entry.tab_order);
  control.SetHint(std::string(entry.hint));
  // The entry can turn a tab stop off but not on: a control that starts without one keeps it off,
  // although `tab_stop` defaults to true.
  control.SetTabStop(entry.tab_stop && control.TabStop());
  if (auto* edit = dynamic_cast<Edit*>(&control)) {
    // A numeric edit's caption is its label; its text starts as its kind's zero.
    if (entry.kind == ControlKind::NumericEdit) {
      control.SetCaption(std::string(entry.caption));
    } else {
      edit->SetText(std::string(entry.caption));
    }
    edit->SetReadOnly(entry.read_only);
    if (entry.alignment) edit->SetAlignment(*entry.alignment);
    // Limits typing only, so an initial text longer than this stays whole.
    edit->SetMaxLength(entry.max_length);
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    std::vector<std::string> items(entry.items.begin(), entry.items.end());
    combo->SetStyle(entry.combo_style);
    combo->SetItems(std::move(items));
    combo->SetText(std::string(entry.caption));
  } else {
    control.SetCaption(std::string(entry.caption));
  }
  // Set by program before any handler is wired, so no click runs here.
  if (auto* box = dynamic_cast<CheckBox*>(&control)) box->SetChecked(entry.checked);
  if (auto* radio = dynamic_cast<RadioButton*>(&control)) radio->SetChecked(entry.checked);
  control.SetEnabled(entry.enabled);
  control.SetVisible(entry.visible);
}

}  // namespace

void AddControls(Form& form, std::span<const ControlEntry> table) {
  for (const ControlEntry& entry : table) Apply(form, entry, Create(form, entry));
}

}  // namespace forms
