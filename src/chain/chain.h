#pragma once

namespace window {
class TFormPrincipal;
}

// The loaded product at every store of the chain ("Rede", F7).
namespace chain {

// Wires "Rede" and F7 of the main window to the chain view.
void AttachChainView(window::TFormPrincipal& window);
// Reads the loaded product at every store into the chain view, shown modally; a store picked
// there by a double click is then selected in the store box and the product loaded from it.
void ShowChainView(window::TFormPrincipal& window);

}  // namespace chain
