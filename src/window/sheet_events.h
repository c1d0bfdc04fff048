#pragma once

namespace window {

class TFormPrincipal;

// Wires the calculation sheet's keys and its enter, leave and change events, and "Calcular":
// leaving an input recalculates the sheet, leaving a price derives or snaps the others, and
// the rates the store rules may overwrite remember what the user typed.
void WireSheetEvents(TFormPrincipal& window);

}  // namespace window
