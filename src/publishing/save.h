#pragma once

#include <string>

namespace db {
class Transaction;
}

namespace window {
class TFormPrincipal;
}

namespace publishing {

// Stores the sheet's calculation in the connected store: the product's row and record, and
// for a normal product every promotional version with prices derived from its cash price; a
// promotional code alone with its typed prices. Refuses without the rights, for the retired
// tables' codes, below the minimum prices and for a profit of 0 or less, writing nothing.
// Everything it writes is in one transaction: a failure leaves the store as it was, and the
// sheet as typed.
void SaveCalculation(window::TFormPrincipal& window);

// What a batch row's save came to: written, or refused with the message the clerk was shown
// (empty for a refusal that shows none).
struct RowSave {
  bool written = false;
  std::string refusal;
};

// The same save written into the caller's transaction on the store's database, for the batch
// run's rows. Once the caller has committed, FinishSave ends the save.
RowSave SaveCalculation(window::TFormPrincipal& window, db::Transaction& writes);
// What follows a stored save: at "ZIVIZIDA" the out-of-state pass, otherwise the end of saving
// shown and the focus back in the code.
void FinishSave(window::TFormPrincipal& window);

}  // namespace publishing
