#pragma once

#include "engine/calculation_sheet.h"

// The cash price that gives a wanted profit, found by recalculating the sheet, with its store's
// rules, at trial prices on a copy of its fields: the sheet itself is never touched.
namespace engine {

enum class TargetOutcome {
  Found,
  NoProduct,  // no product code above 0
  NoRules,    // the store has no calculation rules
  NoCost,     // a factory value of 0: the price does not steer the profit
  TooHigh,    // above the profit of every price tried
  TooLow,     // below the profit of every price tried
};

struct TargetPrice {
  TargetOutcome outcome = TargetOutcome::NoProduct;
  // Found only: the cash price, before any snapping, and the profit the sheet shows for it.
  double price = 0;
  double profit = 0;
};

// The trial prices run over whole cents from 0,01 to this price.
inline constexpr double kHighestTrialPrice = 100'000'000;

// The profit rises with the cash price wherever the cost's part that does not grow with the
// price (the factory value less the sale taxes' credits) is positive, in steps of the shown
// cent (where the rounded cost steps up a cent, a cent more of price may show 0,01 less). It falls
// where those credits exceed the factory value, and where a CAT share below 100 reduces an amount
// with credit only once it is positive, the slope changes at the price where it turns positive. The
// search therefore tries 0,01, 0,02, 0,04, ... doubling up to the highest trial price, bisects the
// first interval over which the profit passes the target, and returns the cent whose profit is
// nearest to it (the higher on a tie): where several prices give the target, the one in the lowest
// such interval.
TargetPrice FindCashPriceForProfit(const CalculationSheet& sheet, double target);

}  // namespace engine
