#pragma once

#include "engine/calculation_sheet.h"
#include "publishing/version.h"

// The prices of a normal product's promotional versions, derived from the sheet's calculated
// prices (V1..V4 and the counter prices) and snapped to the standard prices where the table
// says so. The costs are left 0: they come from the version's own output cost when it is
// written.
namespace publishing {

VersionPrices Derive50000(const engine::CalculationSheet& sheet);
VersionPrices Derive60000(const engine::CalculationSheet& sheet);
// `price60` is the 60.000 price of the same save, or 0 when none was derived.
VersionPrices Derive70000(const engine::CalculationSheet& sheet, double price60);
// Not snapped.
VersionPrices Derive80000(const engine::CalculationSheet& sheet);
VersionPrices Derive90000(const engine::CalculationSheet& sheet);

}  // namespace publishing
