/*
 * Keeps a menu's items and open state, announcing a change only when the state really flips.
 */
#include "forms/menu.h"

#include <utility>

#include "forms/form.h"

namespace forms {

PopupMenu::PopupMenu(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::PopupMenu) {}

MenuItem& PopupMenu::AddItem(std::string name, std::string caption) {
  MenuItem& item = OwnerForm().Add<MenuItem>(std::move(name), *this);
  item.SetCaption(std::move(caption));
  // The form finds the item by name; the menu keeps just a pointer, in the order added.
  items_.push_back(&item);
  Changed(Property::Items);
  return item;
}

void PopupMenu::Popup(int left, int top) {
  SetPosition(left, top);
  // An open menu still moves, without a second Popup change.
  if (open_) return;
  open_ = true;
  Changed(Property::Popup);
}

void PopupMenu::CloseUp() {
  if (!open_) return;
  open_ = false;
  Changed(Property::Popup);
}

MenuItem::MenuItem(CreationKey, Form& form, std::string name, PopupMenu& menu)
    : Control(form, std::move(name), ControlKind::MenuItem), menu_(&menu) {}

void MenuItem::ClickedByUser() {
  // Closed first, so that a click handler finds the menu shut and may open it again.
  menu_->CloseUp();
  Click();
}

}  // namespace forms
