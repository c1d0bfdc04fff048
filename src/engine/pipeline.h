#pragma once

#include "engine/calculation_sheet.h"

namespace engine {

// Computes every derived field of the sheet for the selected store from its inputs and the
// cash price, which it never changes. Nothing happens without a product code above 0; a store
// without calculation rules gets a box and nothing computed. A step that meets a value that is
// not a finite number ends the run silently, keeping what the steps before it wrote.
void RecalculateSheet(CalculationSheet& sheet);

}  // namespace engine
