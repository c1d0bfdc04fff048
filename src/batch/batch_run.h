#pragma once

namespace window {
class TFormPrincipal;
}

namespace batch {

// "Automático": opens the batch window for the selected store and, after "Executar" and the
// confirmation, applies every row of its list to the store through the main window as a clerk
// would, then shows the list with each row's outcome.
void RunBatch(window::TFormPrincipal& window);

// Wires "Automático" to the run.
void AttachBatch(window::TFormPrincipal& window);

}  // namespace batch
