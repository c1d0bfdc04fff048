#include "forms/edit.h"

#include <utility>

#include "forms/utf8.h"

namespace forms {

std::optional<std::string> TypedText(std::string_view text, bool all_selected, char32_t character,
                                     int max_length) {
  if (character == U'\b') {
    if (all_selected || text.empty()) return std::string();
    std::string shorter(text);
    PopUtf8(shorter);
    return shorter;
  }
  if (character < U' ' || character == U'\x7f') return std::nullopt;
  std::string result = all_selected ? std::string() : std::string(text);
  if (max_length > 0 && Utf8Length(result) >= static_cast<std::size_t>(max_length)) {
    return std::nullopt;
  }
  AppendUtf8(result, character);
  return result;
}

Edit::Edit(CreationKey, Form& form, std::string name)
    : Edit(form, std::move(name), ControlKind::Edit, std::string(), Alignment::Left) {}

Edit::Edit(Form& form, std::string name, ControlKind kind, std::string text, Alignment alignment)
    : Control(form, std::move(name), kind), text_(std::move(text)), alignment_(alignment) {}

void Edit::SetText(std::string text) {
  all_selected_ = false;
  if (!Update(text_, std::move(text), Property::Text)) return;
  RunChange();
}

void Edit::SetReadOnly(bool read_only) { Update(read_only_, read_only, Property::ReadOnly); }

void Edit::SetMaxLength(int max_length) { Update(max_length_, max_length, Property::MaxLength); }

void Edit::SetAlignment(Alignment alignment) { Update(alignment_, alignment, Property::Alignment); }

std::string_view Edit::TextBeforeTyping() const {
  return all_selected_ ? std::string_view() : std::string_view(text_);
}

void Edit::FocusGained() {
  all_selected_ = true;
  edited_by_user_ = false;
}

bool Edit::DefaultKeyDown(const KeyEvent& event) {
  switch (event.key) {
    case Key::End:
    case Key::Right:
      // The caret goes to the end, where it types.
      all_selected_ = false;
      return true;
    case Key::Delete:
      if (!read_only_ && all_selected_) {
        edited_by_user_ = true;
        SetText(std::string());
      }
      return true;
    default:
      return false;
  }
}

void Edit::TypeCharacter(char32_t character) {
  if (read_only_) return;
  std::optional<std::string> typed = TypedText(text_, all_selected_, character, max_length_);
  if (!typed) return;
  edited_by_user_ = true;
  SetText(std::move(*typed));
}

}  // namespace forms
