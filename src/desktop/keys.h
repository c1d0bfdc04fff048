#pragma once

#include <QKeyEvent>
#include <optional>

#include "forms/keys.h"

namespace desktop {

// A key of the model, or nothing for a key the model does not know (a printable character
// goes as its text).
std::optional<forms::Key> ModelKey(const QKeyEvent& event);
forms::ShiftState ModelShift(Qt::KeyboardModifiers modifiers);
// The characters the key types, as the model receives them; empty when it types none (a
// control or function key, or a shortcut with Ctrl or Alt).
std::u32string TypedCharacters(const QKeyEvent& event);

}  // namespace desktop
