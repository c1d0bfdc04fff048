#pragma once

#include <cstdint>

#include "db/executor.h"

namespace publishing {

// Copies the current prices, costs and stock of a normal product and all its versions (or of
// one version alone) into preco_anterior, one row per code in the order of the codes, dated
// today.
void ArchivePreviousPrices(db::Executor& executor, std::int64_t code);

}  // namespace publishing
