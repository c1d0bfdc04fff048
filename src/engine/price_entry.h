#pragma once

#include <string_view>

#include "engine/calculation_sheet.h"

// The prices of the payment terms and of the counter: derived from the cash price, moved to the
// chain's standard prices, checked against the product's minimum prices, and the margins of the
// counter prices over the output cost. None of these recalculates the sheet; the field events
// do that where it is due.
namespace engine {

// x moved to the nearest standard price (a tie goes up), raised first to `previous` and kept
// off it (0: no previous price), while "Preço Padrão" is checked. A price not strictly inside
// the list's range is returned unchanged, and so is a price raised beyond the last value by a
// previous price above the list: there is no list value to move it to, so it stays as raised,
// like any other price above the list.
double SnapToStandardPrice(const CalculationSheet& sheet, double x, double previous);

// From the cash price: the snapped cash price, the 30, 30/60 and 30/60/90-day prices by the
// ratios of the product's class and code band, and the two counter prices (at the bicycle
// stores, by a multiplier of the cash price). Codes below 1000000 keep their term prices and
// get counter prices only; the 60.000 versions take the snapped cash price for all six. A cash
// price below 1 (a negative one too) takes the multiplier of the lowest band, 2.
void DeriveTermPrices(CalculationSheet& sheet);

// False, after a box naming the first price below its minimum, when the product has a minimum
// price and "Preço Mínimo" is checked. Price 1 is held to Preco_Minimo, the others to
// Preco_Minimo2, or to Preco_Minimo when that is 0.
bool CheckMinimumPrices(CalculationSheet& sheet, std::string_view table_name, double p1, double p2,
                        double p3, double p4);

// The margins eDifBalcao1 and eDifBalcao2 of the counter prices over eCusto, in percent of the
// price. A counter price of 0 has no margin and shows 0.
void ComputeCounterMargins(CalculationSheet& sheet);

// Entering the second counter price proposes it from the first: 10 % above it at the bicycle
// stores, 5 % elsewhere.
void EnterCounterPrice2(CalculationSheet& sheet);

}  // namespace engine
