#pragma once

namespace window {
class TFormPrincipal;
}

namespace publishing {

// Attaches the save (F5 and "Gravar (F5)"), the flags, the automatic flag and the minimum-price
// option's site flag to the main window.
void AttachPublishing(window::TFormPrincipal& window);

}  // namespace publishing
