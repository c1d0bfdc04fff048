/*
 * Keeps a list of items, the selected index and the shown text in step with each other. Changes of
 * index or text end in Update, which tells the views what really changed, while the user paths add
 * the handlers on top.
 */
#include "forms/combo_box.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "forms/edit.h"

namespace forms {

ComboBox::ComboBox(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::ComboBox) {}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Changed(Property::Items);
  // The index is cleared even when the kept text is also among the new items.
  Update(-1, style_ == ComboStyle::DropDownList ? std::string() : text_);
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Changed(Property::Items);
}

int ComboBox::IndexOf(std::string_view item) const {
  // With duplicate items the first one is found.
  const auto found = std::ranges::find(items_, item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void ComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) {
    throw std::out_of_range("Item index " + std::to_string(index) + " out of range for '" + Name() +
                            "' (" + std::to_string(items_.size()) + " items)");
  }
  Update(index, index < 0 ? std::string() : items_[static_cast<std::size_t>(index)]);
}

void ComboBox::SetText(std::string text) {
  // Looked up before the text is cleared or moved away.
  const int index = IndexOf(text);
  if (style_ == ComboStyle::DropDownList && index < 0) text.clear();
  Update(index, std::move(text));
}

void ComboBox::TypeCharacter(char32_t character) {
  if (style_ != ComboStyle::DropDown) return;
  std::optional<std::string> typed = TypedText(text_, all_selected_, character, 0);
  all_selected_ = false;
  // A character that yields no text or the same text runs no OnChange, yet the mark for replacing
  // the whole text is already gone.
  if (!typed || *typed == text_) return;
  SetText(std::move(*typed));
  RunChange();
}

void ComboBox::SelectByUser(int index) {
  SetItemIndex(index);
  Click();
  RunChange();
}

void ComboBox::Update(int index, std::string text) {
  all_selected_ = false;
  if (index != item_index_) {
    item_index_ = index;
    Changed(Property::ItemIndex);
  }
  if (text != text_) {
    text_ = std::move(text);
    Changed(Property::Text);
  }
}

}  // namespace forms
