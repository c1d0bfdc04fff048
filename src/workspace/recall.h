#pragma once

namespace window {
class TFormPrincipal;
}

// What was decided about the product before: its last calculation's author and time, the head
// store's prices for it, and the inputs of its last stored calculation.
namespace workspace {

// Label57: who calculated the typed code last, and when.
void ShowLastCalculationLog(window::TFormPrincipal& window);
// The head store's six prices and profit for the typed code, read from the head store's
// database. Remembers the connected path as the home of later switches; the connection returns
// there for every store but the head store, on every way out.
void ShowHeadStorePrices(window::TFormPrincipal& window);
// Writes the normal product's stored calculation back into the sheet.
void RecallLastCalculation(window::TFormPrincipal& window);

}  // namespace workspace
