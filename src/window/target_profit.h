#pragma once

namespace window {

class TFormPrincipal;

// Enter in "Lucro desejado" finds the cash price whose profit is the one typed, enters it as
// the clerk would (term prices derived, standard prices snapped, the sheet recalculated) and
// shows beside the field the profit the entered price gives. A target no price reaches is
// refused with a box and changes nothing.
void WireTargetProfit(TFormPrincipal& window);

}  // namespace window
