#pragma once

namespace window {
class TFormPrincipal;
}

// "Rodapé Geral": the footers of five stores side by side in the panel panCompras.
namespace workspace {

// While the panel is shown, copies the footer as it stands into the block of the checked store,
// when that store has one, with the block's own percentages.
void CopyFooterToBlock(window::TFormPrincipal& window);
// Shows the panel and fills the footer of each store of the general footer in turn; the main
// footer ends on the last of them.
void ShowGeneralFooter(window::TFormPrincipal& window);

}  // namespace workspace
