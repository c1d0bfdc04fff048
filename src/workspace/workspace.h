#pragma once

namespace window {
class TFormPrincipal;
}

namespace workspace {

// Attaches the product workspace to the main window: the code field and its keys, the load
// when the date is entered, the header's clicks, the sales footer and the out-of-state view.
void AttachWorkspace(window::TFormPrincipal& window);

}  // namespace workspace
