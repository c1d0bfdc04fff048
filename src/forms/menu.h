#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

class MenuItem;

// A menu the program opens at a place (below a button, say); clicking one of its items closes
// it. Its items are controls of the form like any other, found by name.
class PopupMenu : public Control {
 public:
  static constexpr std::string_view kTypeName = "PopupMenu";

  PopupMenu(CreationKey, Form& form, std::string name);
  bool Focusable() const override { return false; }

  MenuItem& AddItem(std::string name, std::string caption);
  const std::vector<MenuItem*>& Items() const { return items_; }

  // Opens the menu with its top left corner at (left, top) of the form.
  void Popup(int left, int top);
  void CloseUp();
  bool IsOpen() const { return open_; }

 private:
  std::vector<MenuItem*> items_;
  bool open_ = false;
};

class MenuItem : public Control {
 public:
  static constexpr std::string_view kTypeName = "MenuItem";

  MenuItem(CreationKey, Form& form, std::string name, PopupMenu& menu);
  bool Focusable() const override { return false; }

  PopupMenu& Menu() const { return *menu_; }

 protected:
  void ClickedByUser() override;

 private:
  PopupMenu* menu_;
};

}  // namespace forms
