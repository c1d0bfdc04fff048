#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/combo_box.h"
#include "forms/control.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/numeric_edit.h"

namespace forms {

// One control of a window as data: what it is and how it starts. Windows declare their
// controls as tables of these, one table per section, and create them with AddControls.
struct ControlEntry {
  std::string_view name;
  ControlKind kind = ControlKind::Label;
  // A panel or group box of the same window, created before; for a menu item, its popup menu.
  std::string_view parent = {};
  // A label's, button's or box's caption; an edit's initial text; a numeric edit's caption
  // is the label the view shows beside it.
  std::string_view caption = {};
  std::string_view hint = {};
  NumberKind number = NumberKind::Money;  // numeric edits only
  int tab_order = -1;                     // -1: the order of the table within its parent
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  bool read_only = false;
  bool tab_stop = true;
  std::optional<Alignment> alignment = {};             // the kind's own when none
  int max_length = 0;                                  // 0: no limit
  std::initializer_list<std::string_view> items = {};  // combo boxes
  ComboStyle combo_style = ComboStyle::DropDown;
};

// Creates the controls in table order. A name taken already, or a parent that is no container
// (a popup menu for a menu item) of the form, throws FormError.
void AddControls(Form& form, std::span<const ControlEntry> table);

// Typed access to a window section's controls, recording which names a section binds so that a
// test can prove each table and its section struct agree.
class SectionBinder {
 public:
  explicit SectionBinder(Form& form) : form_(form) {}

  template <class T>
  T& Bind(std::string_view name) {
    bound_.emplace_back(name);
    return form_.Get<T>(name);
  }
  const std::vector<std::string>& Bound() const { return bound_; }
  Form& OwnerForm() const { return form_; }

 private:
  Form& form_;
  std::vector<std::string> bound_;
};

}  // namespace forms
