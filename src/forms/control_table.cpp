#include "forms/control_table.h"

#include <string>

#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/errors.h"
#include "forms/grid.h"
#include "forms/menu.h"
#include "forms/simple_controls.h"

namespace forms {
namespace {

Control& Create(Form& form, const ControlSpec& spec) {
  std::string name(spec.name);
  switch (spec.kind) {
    case ControlKind::Edit:
      return form.Add<Edit>(std::move(name));
    case ControlKind::NumericEdit:
      return form.Add<NumericEdit>(std::move(name), spec.number);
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
      return form.Add<MenuItem>(std::move(name), form.Get<PopupMenu>(spec.parent));
    case ControlKind::Grid:
      return form.Add<Grid>(std::move(name));
  }
  throw FormError("Control '" + name + "' has no kind");
}

void Apply(Form& form, const ControlSpec& spec, Control& control) {
  if (!spec.parent.empty() && spec.kind != ControlKind::MenuItem) {
    control.SetParent(&form.Get<Container>(spec.parent));
  }
  if (spec.tab_order >= 0) control.SetTabOrder(spec.tab_order);
  control.SetHint(std::string(spec.hint));
  control.SetTabStop(spec.tab_stop && control.TabStop());
  if (auto* edit = dynamic_cast<Edit*>(&control)) {
    // A numeric edit's caption is its label; its text starts as its kind's zero.
    if (spec.kind == ControlKind::NumericEdit) {
      control.SetCaption(std::string(spec.caption));
    } else {
      edit->SetText(std::string(spec.caption));
    }
    edit->SetReadOnly(spec.read_only);
    if (spec.alignment) edit->SetAlignment(*spec.alignment);
    edit->SetMaxLength(spec.max_length);
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    std::vector<std::string> items(spec.items.begin(), spec.items.end());
    combo->SetStyle(spec.combo_style);
    combo->SetItems(std::move(items));
    combo->SetText(std::string(spec.caption));
  } else {
    control.SetCaption(std::string(spec.caption));
  }
  // Set by program before any handler is wired, so no click runs here.
  if (auto* box = dynamic_cast<CheckBox*>(&control)) box->SetChecked(spec.checked);
  if (auto* radio = dynamic_cast<RadioButton*>(&control)) radio->SetChecked(spec.checked);
  control.SetEnabled(spec.enabled);
  control.SetVisible(spec.visible);
}

}  // namespace

void AddControls(Form& form, std::span<const ControlSpec> table) {
  for (const ControlSpec& spec : table) Apply(form, spec, Create(form, spec));
}

}  // namespace forms
