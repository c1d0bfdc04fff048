#pragma once

namespace window {
class TFormPrincipal;
}

// A product's way into the sheet: the code field, the load when the date is entered, and the
// clearing of the sheet between products.
namespace workspace {

// The sheet's inputs, rates, amounts and prices as no product leaves them.
void ClearSheet(window::TFormPrincipal& window);
// The focus arrives in eCodigo: the window is made ready for the next code.
void EnterCodeField(window::TFormPrincipal& window);
// Enter in eCodigo: the date becomes today and takes the focus, which loads the product.
void ConfirmCode(window::TFormPrincipal& window);
// The focus arrives in eData: loads the product of eCodigo from the connected store with its
// last calculation, its footer and its versions, and recalculates.
void ProductLoadSequence(window::TFormPrincipal& window);
// Reads the product of eCodigo into the window; false when the store has no such product.
bool LoadProduct(window::TFormPrincipal& window);

}  // namespace workspace
