#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One version of a product as the save writes it: the normal row or one promotional row.
namespace publishing {

struct VersionPrices {
  // Cash, 30, 30/60 and 30/60/90 days.
  std::array<double, 4> terms{};
  double counter1 = 0;
  double counter2 = 0;
  // The output cost.
  double cost = 0;
};

// Quant1 .. Quant4.
using Quantities = std::array<int, 4>;

// A normal product's code (the promotional versions have codes from 5000000 up).
inline bool IsNormalCode(std::int64_t code) { return code >= 1000000 && code <= 4999999; }

// "50000" .. "90000" for the promotional ranges 5000000 .. 9999999, "NORMAL" for any other code.
std::string_view TableKeyOfCode(std::int64_t code);

}  // namespace publishing
