/*
 * Holds the text of a one-line edit and applies keys to it. A typed character goes to the end, or
 * replaces the whole text while that is selected. Whether it comes from SetText or from typing, a
 * change of text ends with TextChanged, then Changed, then RunChange.
 */
#include "forms/edit.h"

#include <algorithm>
#include <utility>

#include "forms/utf8.h"

namespace forms {

namespace {

// Types at the end of `text`, `length` characters long, in place, so that a long text costs
// the same per key as a short one. False, with nothing changed, for a character that is ignored.
bool TypeAtEnd(std::string& text, std::size_t& length, char32_t character, int max_length) {
  if (character == U'\b') {
    if (!text.empty()) {
      PopUtf8(text);
      --length;
    }
    return true;
  }
  if (character < U' ' || character == U'\x7f') return false;
  if (max_length > 0 && length >= static_cast<std::size_t>(max_length)) return false;
  AppendUtf8(text, character);
  ++length;
  return true;
}

}  // namespace

std::optional<std::string> TypedText(std::string_view text, bool all_selected, char32_t character,
                                     int max_length) {
  std::string typed = all_selected ? std::string() : std::string(text);
  std::size_t length = Utf8Length(typed);
  if (!TypeAtEnd(typed, length, character, max_length)) return std::nullopt;
  return typed;
}

Edit::Edit(CreationKey, Form& form, std::string name)
    : Edit(form, std::move(name), ControlKind::Edit, std::string(), Alignment::Left) {}

Edit::Edit(Form& form, std::string name, ControlKind kind, std::string text, Alignment alignment)
    : Control(form, std::move(name), kind), text_(std::move(text)), alignment_(alignment) {}

void Edit::SetText(std::string text) {
  // The selection is dropped even when the text turns out to be the same.
  all_selected_ = false;
  if (text == text_) return;
  text_ = std::move(text);
  if (max_length_ > 0) length_ = Utf8Length(text_);
  TextChanged(0);
  Changed(Property::Text);
  RunChange();
}

void Edit::SetReadOnly(bool read_only) { Update(read_only_, read_only, Property::ReadOnly); }

void Edit::SetMaxLength(int max_length) {
  if (Update(max_length_, max_length, Property::MaxLength) && max_length > 0) {
    // Counted afresh, because SetText does not keep `length_` up to date while there is no limit.
    length_ = Utf8Length(text_);
  }
}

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
      // With the caret at the end, Delete has something to remove only when the whole text is
      // selected. The key counts as handled either way.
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
  if (all_selected_) {
    std::string typed;
    std::size_t length = 0;
    // The limit is checked against the new text alone: with a limit of 3 and "abc" selected,
    // typing x gives "x". Backspace leaves `typed` empty, which clears the edit.
    if (!TypeAtEnd(typed, length, character, max_length_)) return;
    edited_by_user_ = true;
    SetText(std::move(typed));
    return;
  }
  const std::size_t before = text_.size();
  if (!TypeAtEnd(text_, length_, character, max_length_)) return;
  edited_by_user_ = true;
  // Backspace on an empty text ends here, with no change to report.
  if (text_.size() == before) return;
  // The bytes kept are the shorter of the two texts: 2 when "ab" becomes "abc", and 2 again when
  // "abc" becomes "ab".
  TextChanged(std::min(before, text_.size()));
  Changed(Property::Text);
  RunChange();
}

}  // namespace forms
