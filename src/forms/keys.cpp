/*
 * Translates keys to the characters they send and to and from the names scripts use. KeyName and
 * KeyFromName share one table, so a name given by the first is read back by the second, except
 * "Character", which has no entry.
 */
#include "forms/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace forms {
namespace {

// The size is written out: a new key needs a higher count as well as an entry. A count above the
// entries would add a Key::Character pair with an empty name, which KeyName would then find.
constexpr std::array<std::pair<Key, std::string_view>, 26> kNames = {{
    {Key::Enter, "Enter"},   {Key::Escape, "Esc"},
    {Key::Tab, "Tab"},       {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"}, {Key::Insert, "Insert"},
    {Key::Left, "Left"},     {Key::Right, "Right"},
    {Key::Up, "Up"},         {Key::Down, "Down"},
    {Key::Home, "Home"},     {Key::End, "End"},
    {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},
    {Key::F1, "F1"},         {Key::F2, "F2"},
    {Key::F3, "F3"},         {Key::F4, "F4"},
    {Key::F5, "F5"},         {Key::F6, "F6"},
    {Key::F7, "F7"},         {Key::F8, "F8"},
    {Key::F9, "F9"},         {Key::F10, "F10"},
    {Key::F11, "F11"},       {Key::F12, "F12"},
}};

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for negative values, which a plain char can hold.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

char32_t CharacterOf(const KeyEvent& event) {
  switch (event.key) {
    case Key::Character:
      return event.character;
    case Key::Enter:
      return U'\r';
    case Key::Escape:
      return U'\x1b';
    case Key::Backspace:
      return U'\b';
    default:
      // Tab, Delete, the arrows and the function keys end here.
      return 0;
  }
}

std::string_view KeyName(Key key) {
  for (const auto& [k, name] : kNames) {
    if (k == key) return name;
  }
  return "Character";
}

std::optional<Key> KeyFromName(std::string_view name) {
  if (SameName(name, "Escape")) return Key::Escape;
  if (SameName(name, "Return")) return Key::Enter;
  for (const auto& [key, key_name] : kNames) {
    if (SameName(name, key_name)) return key;
  }
  return std::nullopt;
}

}  // namespace forms
