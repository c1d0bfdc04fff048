/*
 * Connects the window's events and hooks to the workspace functions, so that typing, leaving and
 * confirming the code and entering the date each start their step. The handlers keep references to
 * the window and its header, which must therefore outlive them.
 */
#include "workspace/workspace.h"

#include "forms/keys.h"
#include "forms/numbers.h"
#include "window/main_window.h"
#include "workspace/footer.h"
#include "workspace/out_of_state.h"
#include "workspace/product_codes.h"
#include "workspace/product_load.h"
#include "workspace/promotional_panel.h"

namespace workspace {
namespace {

void WireCodeField(window::TFormPrincipal& window) {
  window::HeaderSection& header = window.Sections().header;
  forms::Edit& code = header.eCodigo;
  code.OnKeyPress = [](char32_t& character) {
    const bool digit = character >= U'0' && character <= U'9';
    // Setting the character to 0 drops the key: "7" passes and "a" or "," does not, while
    // backspace, Enter and Escape remain usable.
    if (!digit && character != U'\b' && character != U'\r' && character != U'\x1b') character = 0;
  };
  code.OnKeyDown = [&window, &code](forms::KeyEvent& event) {
    if (event.key == forms::Key::Enter) {
      event.handled = true;
      ConfirmCode(window);
    } else if (event.key == forms::Key::Escape) {
      code.SelectAll();
    }
  };
  code.OnExit = [&window] {
    // Leaving the field without a positive code keeps the footer as it is.
    if (TypedCode(window) > 0) ClearFooter(window);
  };
  header.eData.OnEnter = [&window] { ProductLoadSequence(window); };
  // The header's code and name bring the normal code back into the code field.
  for (forms::Label* label : {&header.lblCodigo, &header.lblProduto}) {
    label->OnClick = [&window, &header] {
      // Both labels take the code from lblCodigo, since lblProduto carries the name.
      header.eCodigo.SetText(forms::DigitsOnly(header.lblCodigo.Caption()));
      window.SetFocus(header.eCodigo);
      header.eCodigo.SelectAll();
    };
  }
}

}  // namespace

void AttachWorkspace(window::TFormPrincipal& window) {
  window.hooks.ResetPromotionalTables = [&window] { ResetPromotionalTables(window); };
  window.hooks.ClearFooter = [&window] { ClearFooter(window); };
  window.hooks.EnterCodeField = [&window] { EnterCodeField(window); };
  WireCodeField(window);
  AttachFooter(window);
  AttachOutOfState(window);
}

}  // namespace workspace
