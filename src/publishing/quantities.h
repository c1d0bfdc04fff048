#pragma once

#include <cstdint>

#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

// The sale quantities of a code and the product's automatic-calculation flag.
namespace publishing {

// Quant1..Quant4 of `code`: the host's procedure at the head store, a plain update elsewhere.
void UpdateQuantities(window::TFormPrincipal& window, std::int64_t code,
                      const Quantities& quantities);
// One quantity for the four of `code`.
void WriteUniformQuantity(window::TFormPrincipal& window, std::int64_t code, int quantity);
// Choosing "SIM" or "NAO" in eAutomatico.
void AttachAutomaticFlag(window::TFormPrincipal& window);

}  // namespace publishing
