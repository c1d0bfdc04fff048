#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/executor.h"
#include "publishing/version.h"

namespace window {
class TFormPrincipal;
}

// The sale quantities of a code and the product's automatic-calculation flag.
namespace publishing {

// Quant1..Quant4 of `code`: through the host's procedure at the head store, which keeps the
// head store's quantities itself, by a plain update elsewhere.
void UpdateQuantities(db::Executor& executor, std::int64_t code, const Quantities& quantities,
                      bool head_store);
// Whether the database at `path` is the head store's, as the configured paths name it.
bool IsHeadStoreDatabase(std::string_view path);
// One quantity for the four of `code`.
void WriteUniformQuantity(db::Executor& executor, std::int64_t code, int quantity);
// "SIM" or "NAO" for every row of a normal product.
void WriteAutomaticFlag(db::Executor& executor, std::int64_t reference_code,
                        const std::string& automatic);
// Choosing "SIM" or "NAO" in eAutomatico.
void AttachAutomaticFlag(window::TFormPrincipal& window);

}  // namespace publishing
