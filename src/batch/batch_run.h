#pragma once

#include <exception>
#include <functional>
#include <string>

namespace forms {
class Table;
}

namespace window {
class TFormPrincipal;
}

namespace batch {

// How a run applies the list's rows to the store.
enum class RunMode {
  // The common writes, then load, price, recalculate and save each product in the main window.
  Calculate,
  // The common writes, then the six prices written straight into the product rows.
  PricesOnly,
  // The common writes only.
  NoPrices,
  // Calculate, all of it in one transaction that is rolled back at the end: each row gets the
  // outcome, profit, cost and the six prices a real run would give it, and the store keeps
  // nothing.
  Preview,
};

// The mode "Executar" runs for a list with or without prices, "Não calcular" checked or not.
RunMode ModeFor(bool has_prices, bool not_calculate);

// The options of the batch window that a run follows.
struct RunOptions {
  // "Guardar Preço Anterior".
  bool save_previous = false;
  // "Permitir Lucro Negavito".
  bool negative_profit = false;
  // "Considerar o maior valor (P3 / P4)".
  bool larger_value = false;
};

// The list's name of a store where it differs from the store box's.
std::string ListStoreKeyOf(const std::string& store);

// Applies every row of `list` to the store the main window is connected to, in order, as a
// clerk would: each row gets its Calculado, Motivo and, when calculated, its profit and cost.
// The main window is busy meanwhile (batch flags set, footer off, progress shown) and idle
// again afterwards but for the footer, which the caller switches back on. `row_done` runs after
// each row. An error ends the run at its row, which is then "NÃO" with the error as its reason;
// it is returned, and the rows before it stay written. A ScriptError of the headless dialogs
// is thrown instead.
std::exception_ptr RunList(window::TFormPrincipal& window, forms::Table& list, RunMode mode,
                           const RunOptions& options,
                           const std::function<void(int row)>& row_done = {});

// "Automático": opens the batch window for the selected store and, after "Executar" and the
// confirmation, applies every row of its list to the store through the main window as a clerk
// would, then shows the list with each row's outcome. "Simular" runs the list as a preview
// first and shows what it would come to, from where "Executar" runs it for real.
void RunBatch(window::TFormPrincipal& window);

// Wires "Automático" to the run.
void AttachBatch(window::TFormPrincipal& window);

}  // namespace batch
