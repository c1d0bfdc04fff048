/*
 * Splits a Qt key event into what the model takes separately: a named key, the modifier state and
 * the typed text. A letter gives no named key but has text, while Enter gives a named key and no
 * text, because its text is a control character.
 */
#include "desktop/keys.h"

#include <array>
#include <utility>

namespace desktop {

std::optional<forms::Key> ModelKey(const QKeyEvent& event) {
  using forms::Key;
  // Both Return and Enter become Enter, and Backtab becomes Tab, with the direction left to the
  // shift state. The declared size must match the entries, as a larger one would add zeroed pairs.
  static constexpr std::array<std::pair<int, Key>, 28> kKeys = {{
      {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter},
      {Qt::Key_Escape, Key::Escape}, {Qt::Key_Tab, Key::Tab},
      {Qt::Key_Backtab, Key::Tab},   {Qt::Key_Backspace, Key::Backspace},
      {Qt::Key_Delete, Key::Delete}, {Qt::Key_Insert, Key::Insert},
      {Qt::Key_Left, Key::Left},     {Qt::Key_Right, Key::Right},
      {Qt::Key_Up, Key::Up},         {Qt::Key_Down, Key::Down},
      {Qt::Key_Home, Key::Home},     {Qt::Key_End, Key::End},
      {Qt::Key_PageUp, Key::PageUp}, {Qt::Key_PageDown, Key::PageDown},
      {Qt::Key_F1, Key::F1},         {Qt::Key_F2, Key::F2},
      {Qt::Key_F3, Key::F3},         {Qt::Key_F4, Key::F4},
      {Qt::Key_F5, Key::F5},         {Qt::Key_F6, Key::F6},
      {Qt::Key_F7, Key::F7},         {Qt::Key_F8, Key::F8},
      {Qt::Key_F9, Key::F9},         {Qt::Key_F10, Key::F10},
      {Qt::Key_F11, Key::F11},       {Qt::Key_F12, Key::F12},
  }};
  for (const auto& [qt_key, key] : kKeys) {
    if (event.key() == qt_key) return key;
  }
  return std::nullopt;
}

forms::ShiftState ModelShift(Qt::KeyboardModifiers modifiers) {
  return {.shift = modifiers.testFlag(Qt::ShiftModifier),
          .ctrl = modifiers.testFlag(Qt::ControlModifier),
          .alt = modifiers.testFlag(Qt::AltModifier)};
}

std::u32string TypedCharacters(const QKeyEvent& event) {
  // Shift is not tested, since it takes part in ordinary typing such as capitals.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  std::u32string characters;
  for (const char32_t character : event.text().toStdU32String()) {
    // A single control character discards the whole text, so Backspace (U+0008) types nothing.
    if (character < U' ' || character == U'\x7f') return {};
    characters += character;
  }
  return characters;
}

}  // namespace desktop
