#pragma once

#include <cstdint>
#include <string_view>

namespace window {
class TFormPrincipal;
}

namespace workspace {

// The code an edit or a label shows, surrounding blanks ignored ("3000000 " gives 3000000);
// std::invalid_argument when anything else than digits is left ("12A34" is no code, nor is
// "-5") or the number is beyond the codes' range.
std::int64_t CodeOf(std::string_view text);

// The code typed in eCodigo when it is an integer greater than 0, else 0.
std::int64_t TypedCode(window::TFormPrincipal& window);

// The normal product's code as the header's lblCodigo shows it.
std::int64_t NormalCode(const window::TFormPrincipal& window);

}  // namespace workspace
