#pragma once

#include <cstdint>

namespace window {
class TFormPrincipal;
}

namespace publishing {

// Copies the current prices, costs and stock of a normal product and all its versions (or of
// one version alone) into preco_anterior, one row per code.
void ArchivePreviousPrices(window::TFormPrincipal& window, std::int64_t code);

}  // namespace publishing
