#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

// The rows of Tabela that list a code in a price table; a code has at most one row.
namespace publishing {

// The version's row in the table of `table_key`, with its four term prices and quantities and
// the loaded product's texts; an existing row keeps its title.
void WriteTableRow(window::TFormPrincipal& window, std::int64_t code, std::string_view table_key,
                   const Quantities& quantities, const std::array<double, 4>& terms);
// Marks a code of the batch list: its table's key, "INDICAR" for the normal code itself, or
// the empty text.
void WriteBatchTableRow(window::TFormPrincipal& window, std::int64_t code,
                        std::int64_t reference_code);
void DeleteTableRow(window::TFormPrincipal& window, std::int64_t code);

}  // namespace publishing
