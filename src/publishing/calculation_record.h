#pragma once

#include <cstdint>
#include <string_view>

#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

namespace publishing {

// Replaces (or inserts) the Calculo row of `code` with the sheet's purchase data, rates and
// amounts and the version's prices, cost and profit; nothing for code 0.
void WriteCalculationRecord(window::TFormPrincipal& window, std::int64_t code,
                            std::string_view table_key, const VersionPrices& prices);

}  // namespace publishing
