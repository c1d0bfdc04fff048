#pragma once

#include <cstdint>

namespace forms {
class Form;
}

namespace desktop {

// Whether the process runs a QApplication (the host's): the desktop view needs one.
bool HasApplication();

// Draws the form from its .ui file as a borderless child filling the host's window of that
// native id: a widget of this process's own application is the parent directly, a foreign
// window through its native handle; 0 gives a window of its own. The form owns the view from
// then on; it shows when the form does. Throws BindingError.
void PlaceInHostWindow(forms::Form& form, std::uintptr_t parent_window);

}  // namespace desktop
