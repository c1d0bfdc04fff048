#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "forms/control.h"

namespace forms {

enum class Alignment { Left, Right, Center };

// A one-line text box. The caret is always at the end; the whole text may be selected, as it is
// when the edit takes the focus, and a typed character then replaces it. End or Right drops the
// selection.
class Edit : public Control {
 public:
  static constexpr std::string_view kTypeName = "Edit";

  Edit(CreationKey, Form& form, std::string name);

  const std::string& Text() const { return text_; }
  // Runs OnChange when the text changes.
  void SetText(std::string text);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  // In characters; 0 for no limit. Limits typing only, as the classic toolkit does.
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int max_length);
  Alignment TextAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  bool AllSelected() const { return all_selected_; }
  void SelectAll() { all_selected_ = true; }

 protected:
  Edit(Form& form, std::string name, ControlKind kind, std::string text, Alignment alignment);

  // The text a typed character would be added to: empty while the whole text is selected.
  std::string_view TextBeforeTyping() const;
  // Whether the user changed the text since the edit took the focus.
  bool EditedByUser() const { return edited_by_user_; }

  // After every change of the text; its first `kept` bytes are those it had before.
  virtual void TextChanged(std::size_t /*kept*/) {}

  void FocusGained() override;
  void SelectAllText() override { SelectAll(); }
  bool DefaultKeyDown(const KeyEvent& event) override;
  void TypeCharacter(char32_t character) override;

 private:
  std::string text_;
  // In characters; counted only while there is a max length to hold it to.
  std::size_t length_ = 0;
  bool read_only_ = false;
  int max_length_ = 0;
  Alignment alignment_ = Alignment::Left;
  bool all_selected_ = false;
  bool edited_by_user_ = false;
};

// The text after typing `character` into `text` (Backspace removes the last character or the
// selection); nullopt when the character changes nothing.
std::optional<std::string> TypedText(std::string_view text, bool all_selected, char32_t character,
                                     int max_length);

}  // namespace forms
