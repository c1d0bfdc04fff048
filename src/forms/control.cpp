#include "forms/control.h"

#include <algorithm>
#include <utility>

#include "forms/errors.h"
#include "forms/form.h"

namespace forms {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
      return "Edit";
    case ControlKind::NumericEdit:
      return "NumericEdit";
    case ControlKind::Label:
      return "Label";
    case ControlKind::CheckBox:
      return "CheckBox";
    case ControlKind::RadioButton:
      return "RadioButton";
    case ControlKind::ComboBox:
      return "ComboBox";
    case ControlKind::DatePicker:
      return "DatePicker";
    case ControlKind::Button:
      return "Button";
    case ControlKind::Panel:
      return "Panel";
    case ControlKind::GroupBox:
      return "GroupBox";
    case ControlKind::ProgressBar:
      return "ProgressBar";
    case ControlKind::PopupMenu:
      return "PopupMenu";
    case ControlKind::MenuItem:
      return "MenuItem";
    case ControlKind::Grid:
      return "Grid";
    case ControlKind::BarChart:
      return "BarChart";
  }
  return "Control";
}

namespace {

// Controls the user tabs through; the others have to be asked for it.
bool TabStopByDefault(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Panel:
    case ControlKind::GroupBox:
    case ControlKind::ProgressBar:
    case ControlKind::PopupMenu:
    case ControlKind::MenuItem:
    case ControlKind::BarChart:
      return false;
    default:
      return true;
  }
}

}  // namespace

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(&form), name_(std::move(name)), kind_(kind), tab_stop_(TabStopByDefault(kind)) {}

// All checks come before the first change, so a FormError leaves the control where it was.
void Control::SetParent(Container* parent) {
  if (parent == parent_) return;
  if (parent != nullptr) {
    if (&parent->OwnerForm() != form_) {
      throw FormError("Control '" + name_ + "' cannot be put into '" + parent->Name() +
                      "' of another form");
    }
    // Climbs from the new parent to the top: if B sits inside A, putting A into B meets A on the
    // way and is refused.
    for (const Control* c = parent; c != nullptr; c = c->Parent()) {
      if (c == this) {
        throw FormError("Control '" + name_ + "' cannot be put inside itself");
      }
    }
  }
  std::vector<Control*>& old_siblings = form_->ChildList(parent_);
  // Relies on the control being in the list of its current parent; erasing at end() is undefined.
  old_siblings.erase(std::find(old_siblings.begin(), old_siblings.end(), this));
  std::vector<Control*>& siblings = form_->ChildList(parent);
  // Taken before the control is added, so with three siblings numbered 0 to 2 it gets 3.
  tab_order_ = static_cast<int>(siblings.size());
  siblings.push_back(this);
  parent_ = parent;
  form_->TabOrderChanged();
  Changed(Property::Parent);
  // Last, once the new parent is in place, as the new container may be hidden or disabled.
  form_->CheckFocus();
}

void Control::SetEnabled(bool enabled) {
  if (!Update(enabled_, enabled, Property::Enabled)) return;
  form_->CheckFocus();
}

void Control::SetVisible(bool visible) {
  if (!Update(visible_, visible, Property::Visible)) return;
  form_->CheckFocus();
}

void Control::SetTabStop(bool tab_stop) { Update(tab_stop_, tab_stop, Property::TabStop); }

void Control::SetTabOrder(int tab_order) {
  if (tab_order == tab_order_) return;
  tab_order_ = tab_order;
  // Before the views hear of it, so that they see the new sequence.
  form_->TabOrderChanged();
  Changed(Property::TabOrder);
}

void Control::SetColor(Rgb color) { Update(color_, color, Property::Color); }

void Control::SetFontColor(Rgb color) { Update(font_color_, color, Property::FontColor); }

void Control::SetCaption(std::string caption) {
  Update(caption_, std::move(caption), Property::Caption);
}

void Control::SetHint(std::string hint) { Update(hint_, std::move(hint), Property::Hint); }

void Control::SetBounds(const Bounds& bounds) { Update(bounds_, bounds, Property::Bounds); }

void Control::SetPosition(int left, int top) {
  SetBounds({.left = left, .top = top, .width = bounds_.width, .height = bounds_.height});
}

// Climbs the parents instead of storing a result: hiding a container leaves the flags of its
// children as they are, so they show again with it.
bool Control::Showing() const {
  for (const Control* c = this; c != nullptr; c = c->Parent()) {
    if (!c->visible_) return false;
  }
  return true;
}

// One disabled or hidden container on the way up is enough to refuse input.
bool Control::AcceptsInput() const {
  for (const Control* c = this; c != nullptr; c = c->Parent()) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

bool Control::Focused() const { return form_->Focused() == this; }

void Control::SetFocus() { form_->SetFocus(*this); }

void Control::Click() {
  // Tested first because calling an empty std::function throws.
  if (OnClick) OnClick();
}

void Control::Changed(Property property) { form_->Notify(this, property); }

Container::Container(Form& form, std::string name, ControlKind kind)
    : Control(form, std::move(name), kind) {}

Panel::Panel(CreationKey, Form& form, std::string name)
    : Container(form, std::move(name), ControlKind::Panel) {}

GroupBox::GroupBox(CreationKey, Form& form, std::string name)
    : Container(form, std::move(name), ControlKind::GroupBox) {}

}  // namespace forms
