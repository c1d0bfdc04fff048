#pragma once

namespace window {
class TFormPrincipal;
}

namespace publishing {

// Stores the sheet's calculation in the connected store: the product's row and record, and
// for a normal product every promotional version with prices derived from its cash price; a
// promotional code alone with its typed prices. Refuses without the rights, for the retired
// tables' codes, below the minimum prices and for a profit of 0 or less.
void SaveCalculation(window::TFormPrincipal& window);

}  // namespace publishing
