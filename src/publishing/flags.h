#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace window {
class TFormPrincipal;
}

// The promotion flags of a normal product (n_promocao) and its purchase flags and note
// (n_compras).
namespace publishing {

// "Flags", the two promotion fields' leave handlers.
void AttachFlags(window::TFormPrincipal& window);
// The batch run's writers: empty flags (and an abc or note of "-") keep what is stored.
void WritePromotionFlags(window::TFormPrincipal& window, std::int64_t code,
                         const std::array<std::string, 6>& flags, const std::string& abc);
void WritePurchaseNotes(window::TFormPrincipal& window, std::int64_t code,
                        const std::array<std::string, 3>& flags, const std::string& note);

}  // namespace publishing
