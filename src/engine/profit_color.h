#pragma once

#include "forms/control.h"

namespace engine {

// The colour a profit is shown in: red at a loss, blue at a gain, black at none.
inline forms::Rgb ProfitColor(double profit) {
  return profit < 0 ? forms::kRed : profit > 0 ? forms::kBlue : forms::kBlack;
}

}  // namespace engine
