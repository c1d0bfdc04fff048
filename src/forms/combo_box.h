#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

enum class ComboStyle {
  DropDown,      // the text can be typed
  DropDownList,  // the text is always one of the items, or empty
};

// Changing the items, the selection or the text by program runs no handler; a user selection
// runs OnClick, then OnChange, and typing runs OnChange.
class ComboBox : public Control {
 public:
  static constexpr std::string_view kTypeName = "ComboBox";

  ComboBox(CreationKey, Form& form, std::string name);

  const std::vector<std::string>& Items() const { return items_; }
  // Clears the selection (and, for a drop-down list, the text).
  void SetItems(std::vector<std::string> items);
  void AddItem(std::string item);
  // -1 when the item is not in the list.
  int IndexOf(std::string_view item) const;

  // -1 for none. Throws std::out_of_range for an index outside the items.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  const std::string& Text() const { return text_; }
  // Selects the item of that text; a drop-down list refuses a text that is no item (empty).
  void SetText(std::string text);

  ComboStyle Style() const { return style_; }
  void SetStyle(ComboStyle style) { style_ = style; }

 protected:
  void FocusGained() override { all_selected_ = true; }
  void SelectAllText() override { all_selected_ = true; }
  void TypeCharacter(char32_t character) override;

 private:
  friend struct InputDispatch;
  void SelectByUser(int index);
  void Update(int index, std::string text);

  std::vector<std::string> items_;
  int item_index_ = -1;
  std::string text_;
  ComboStyle style_ = ComboStyle::DropDown;
  bool all_selected_ = false;
};

}  // namespace forms
