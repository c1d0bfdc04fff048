#pragma once

namespace window {
class TFormPrincipal;
}

// The prices for customers outside the state: the terms derived from the 30-day price, and the
// promotional panel switched between the versions' in-state and out-of-state prices.
namespace workspace {

void AttachOutOfState(window::TFormPrincipal& window);

}  // namespace workspace
