/*
 * Connects saving, the minimum-price hook and the flag handlers to the main window, which the
 * handlers hold by reference and which must therefore outlive them.
 */
#include "publishing/publishing.h"

#include "publishing/flags.h"
#include "publishing/product_prices.h"
#include "publishing/quantities.h"
#include "publishing/save.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace publishing {

void AttachPublishing(window::TFormPrincipal& window) {
  window.hooks.SaveCalculation = [&window] { SaveCalculation(window); };
  window.hooks.MinimumPriceClick = [&window] {
    ClearSiteFlag(window.AIBKOA, workspace::NormalCode(window));
  };
  window.Sections().buttons.btGravar.OnClick = [&window] {
    // The batch state is shared, so the button clears it before saving.
    window::Shared().BatchFileName.clear();
    window::Shared().BatchSave = false;
    SaveCalculation(window);
  };
  AttachFlags(window);
  AttachAutomaticFlag(window);
}

}  // namespace publishing
