#pragma once

#include <optional>
#include <string_view>

namespace forms {

enum class Key {
  Character,  // a printable character; KeyEvent::character holds it
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

struct KeyEvent {
  Key key = Key::Character;
  char32_t character = 0;
  ShiftState shift{};
  // A key-down handler sets it to consume the key: nothing after that handler sees it.
  bool handled = false;
};

// The character a key sends to the key-press handlers after its key-down ("\r" for Enter,
// "\b" for Backspace, ESC for Escape), 0 for a key that sends none.
char32_t CharacterOf(const KeyEvent& event);

// "Enter", "Esc", "Tab", "Backspace", "F5", ... as a script names keys.
std::string_view KeyName(Key key);
// Accepts the names KeyName gives, "Escape" and "Return", without regard to case.
std::optional<Key> KeyFromName(std::string_view name);

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
  ShiftState shift{};
};

}  // namespace forms
