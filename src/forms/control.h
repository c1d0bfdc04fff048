#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/keys.h"

namespace forms {

class Form;
class Container;

using Rgb = std::uint32_t;  // 0xRRGGBB

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kRed = 0xFF0000;
inline constexpr Rgb kBlue = 0x0000FF;
inline constexpr Rgb kLockedGrey = 0xDDDDDD;

enum class ControlKind {
  Edit,
  NumericEdit,
  Label,
  CheckBox,
  RadioButton,
  ComboBox,
  DatePicker,
  Button,
  Panel,
  GroupBox,
  ProgressBar,
  PopupMenu,
  MenuItem,
  Grid,
  BarChart,
};

std::string_view KindName(ControlKind kind);

// What changed, for the views that mirror the model. Form-level changes (caption, visibility,
// focus, modal result) are reported without a control.
enum class Property {
  Text,
  Caption,
  Hint,
  Enabled,
  Visible,
  TabStop,
  TabOrder,
  ReadOnly,
  Color,
  FontColor,
  Alignment,
  MaxLength,
  Bounds,
  Parent,
  Checked,
  Items,
  ItemIndex,
  Date,
  Range,
  Position,
  // A container's content scrolled back to its start (an event: the model keeps no position).
  Scroll,
  Popup,
  Columns,
  Rows,
  CurrentRow,
  // A bar chart's categories and series.
  Series,
  Focus,
  ModalResult,
};

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Controls are created by Form::Add only, so that every control belongs to exactly one form;
// the key keeps their constructors out of reach of everyone else.
class CreationKey {
  friend class Form;
  CreationKey() = default;
};

// What every control has. The events are plain slots, as a window wires them; the form and the
// user-input dispatch (user_input.h) decide when they run.
class Control {
 public:
  static constexpr std::string_view kTypeName = "Control";

  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Form& OwnerForm() const { return *form_; }

  // The container the control sits in; nullptr for the form itself. A new parent puts the
  // control last in its tab order.
  Container* Parent() const { return parent_; }
  void SetParent(Container* parent);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);
  // Position among the controls of the same parent; ties keep the order of creation.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int tab_order);

  // Unset colours are left to the view's own style.
  std::optional<Rgb> Color() const { return color_; }
  void SetColor(Rgb color);
  std::optional<Rgb> FontColor() const { return font_color_; }
  void SetFontColor(Rgb color);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint);
  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds);
  void SetPosition(int left, int top);

  // Visible, and so is every container around it.
  bool Showing() const;
  // Showing and enabled, and so is every container around it: the control reacts to the user.
  bool AcceptsInput() const;
  // Whether the kind can ever hold the focus (labels and menus cannot).
  virtual bool Focusable() const { return true; }
  bool CanFocus() const { return Focusable() && AcceptsInput(); }
  bool Focused() const;
  void SetFocus();

  // The click action run as program code: the OnClick handler (a button also closes a modal
  // form with its modal result).
  virtual void Click();

  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void()> OnClick;
  std::function<void()> OnChange;
  std::function<void(KeyEvent&)> OnKeyDown;
  // The handler may replace the character or drop it by setting it to 0.
  std::function<void(char32_t&)> OnKeyPress;
  std::function<void(const MouseEvent&)> OnMouseDown;
  std::function<void(const MouseEvent&)> OnMouseUp;

 protected:
  Control(Form& form, std::string name, ControlKind kind);

  void Changed(Property property);
  // Stores a new property value and tells the views; false when the value was already there.
  template <typename T, typename U>
  bool Update(T& field, U&& value, Property property) {
    if (field == value) return false;
    field = std::forward<U>(value);
    Changed(property);
    return true;
  }
  void RunChange() {
    if (OnChange) OnChange();
  }

  // Reactions of the kind, run by the form and the input dispatch.
  virtual void FocusGained() {}
  // Before the exit handler of the control that loses the focus.
  virtual void FocusLosing() {}
  virtual void SelectAllText() {}
  // Whether a mouse click moves the focus to the control.
  virtual bool TakesFocusOnClick() const { return Focusable(); }
  // The default action of a key nobody handled; true consumes the key before its character.
  virtual bool DefaultKeyDown(const KeyEvent&) { return false; }
  // The default action of a character nobody dropped.
  virtual void TypeCharacter(char32_t) {}
  virtual void ClickedByUser() { Click(); }

 private:
  friend class Form;
  friend struct InputDispatch;

  Form* form_;
  std::string name_;
  ControlKind kind_;
  Container* parent_ = nullptr;
  bool enabled_ = true;
  bool visible_ = true;
  bool tab_stop_;
  int tab_order_ = 0;
  // Where the control stands in its form's tab sequence while that is valid.
  std::size_t tab_index_ = 0;
  std::optional<Rgb> color_;
  std::optional<Rgb> font_color_;
  std::string caption_;
  std::string hint_;
  Bounds bounds_;
};

// A control that holds others: hiding or disabling it takes the focus away from all of them.
class Container : public Control {
 public:
  static constexpr std::string_view kTypeName = "Container";

  // In the order they were put into the container.
  const std::vector<Control*>& Children() const { return children_; }
  // Brings content that the view scrolls back to its top left corner.
  void ScrollToStart() { Changed(Property::Scroll); }

 protected:
  Container(Form& form, std::string name, ControlKind kind);
  bool TakesFocusOnClick() const override { return false; }

 private:
  friend class Form;
  std::vector<Control*> children_;
};

class Panel : public Container {
 public:
  static constexpr std::string_view kTypeName = "Panel";
  Panel(CreationKey, Form& form, std::string name);
};

class GroupBox : public Container {
 public:
  static constexpr std::string_view kTypeName = "GroupBox";
  GroupBox(CreationKey, Form& form, std::string name);
};

}  // namespace forms
