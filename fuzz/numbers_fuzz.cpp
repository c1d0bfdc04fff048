#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/numbers.h"
#include "targets.h"

namespace fuzz {
namespace {

// The decimals a mask asks for: its digit places after the point.
int MaskDecimals(std::string_view mask) {
  const std::size_t point = mask.find('.');
  if (point == std::string_view::npos) return 0;
  return static_cast<int>(
      std::ranges::count_if(mask.substr(point + 1), [](char c) { return c == '0' || c == '#'; }));
}

// What a field shows of the value reads back as the value rounded to the decimals shown.
void CheckShown(double value, std::string_view mask) {
  for (int decimals = 0; decimals <= 15; ++decimals) {
    const double rounded = forms::RoundHalfAway(value, decimals);
    for (const bool thousands : {false, true}) {
      Require(forms::TextToNumber(forms::FormatFixed(value, decimals, thousands)) == rounded,
              "a number shown reads back as its rounded value");
    }
    Require(forms::RoundHalfAway(rounded, decimals) == rounded, "a rounded value stays");
    for (const double again :
         {forms::RoundHalfEven(value, decimals), forms::RoundHalfUp(value, decimals)}) {
      Require(std::isfinite(again) && forms::RoundHalfAway(again, decimals) == again,
              "a rule's rounding gives a value with those decimals");
      Require(std::fabs(again - value) <=
                  std::pow(10.0, -decimals) * (0.5 + 1e-9) + std::fabs(value) * 1e-15,
              "a rule's rounding stays within half a unit of its last decimal");
    }
  }
  const double plain = forms::TextToNumber(forms::PlainNumber(value));
  Require(std::fabs(plain - value) <= std::max(std::fabs(value), 1.0) * 1e-14,
          "a number as a data set shows it reads back to fifteen digits");
  try {
    const std::string shown = forms::FormatMask(value, mask);
    Require(forms::TextToNumber(shown) == forms::RoundHalfAway(value, MaskDecimals(mask)),
            "a number shown with a mask reads back as its rounded value");
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

// A field's text as the windows read it, and the value read as they show it again.
int Numbers(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = forms::TextToNumber(text);
  Require(std::isfinite(value), "a field reads as a finite number");
  Require(forms::ParseFieldText(text) == value, "both readings of a field agree");
  const std::string digits = forms::DigitsOnly(text);
  Require(std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }),
          "only digits are kept");
  Require(std::isfinite(forms::TextToNumber(digits)), "the digits read as a finite number");
  // The text also serves as a mask, which is refused or gives a number that reads back.
  CheckShown(value, text);
  return 0;
}

}  // namespace fuzz
