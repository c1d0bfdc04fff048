#include "forms/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace forms {
namespace {

constexpr int kMaxDecimals = 15;

// 2^52: from here on a double has no fraction. A quotient this large has lost the fraction
// the rule rounds (or has overflowed), so there the exact value decides, with the same ties.
constexpr double kWholeFrom = 4503599627370496.0;

// The doubles the rules divide by, as the literal 0,01 or 0,0001 of a formula is.
constexpr std::array<double, kMaxDecimals + 1> kSteps = {1.0,   1e-1,  1e-2,  1e-3, 1e-4,  1e-5,
                                                         1e-6,  1e-7,  1e-8,  1e-9, 1e-10, 1e-11,
                                                         1e-12, 1e-13, 1e-14, 1e-15};

// Exact in a double, so dividing by them rounds once.
constexpr std::array<double, kMaxDecimals + 1> kPowers = {
    1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

void CheckDecimals(int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals) {
    throw std::invalid_argument("Number of decimals out of range: " + std::to_string(decimals));
  }
}

void CheckFinite(double x) {
  if (!std::isfinite(x)) throw std::domain_error("A number that is not finite cannot be shown");
}

// A finite value rounded to a number of decimals, as digits.
struct Decimal {
  bool negative = false;  // never set for zero
  std::string whole;      // without leading zeros: empty for a value below 1
  std::string fraction;   // exactly the asked number of digits
};

enum class Ties { kAway, kEven };

// Rounds on the exact binary value: a double has a finite decimal expansion, and printed
// with enough digits it is exact, so the dropped digits decide without error.
Decimal RoundDecimal(double x, int decimals, Ties ties) {
  const double magnitude = std::fabs(x);
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  // The lowest bit of the significand is worth 2^(exponent - 53), never less than 2^-1074.
  const int exact_digits = std::clamp(53 - exponent, 0, 1074);
  const int precision = std::max(exact_digits, decimals + 1);
  // At most "0." and 1074 digits, or 309 integer digits and 16 decimals.
  std::array<char, 1100> buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::fixed, precision);
  if (error != std::errc()) throw std::length_error("Number too long to expand");
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  digits.append(text.substr(point + 1, static_cast<std::size_t>(decimals)));
  const std::string_view dropped = text.substr(point + 1 + static_cast<std::size_t>(decimals));
  const bool tie = dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string_view::npos;
  const bool odd = (digits.back() - '0') % 2 != 0;
  if (dropped[0] > '5' || (dropped[0] == '5' && (!tie || ties == Ties::kAway || odd))) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }

  Decimal result;
  const std::size_t whole_size = digits.size() - static_cast<std::size_t>(decimals);
  result.fraction = digits.substr(whole_size);
  const std::size_t first = std::min(digits.find_first_not_of('0'), whole_size);
  result.whole = digits.substr(first, whole_size - first);
  result.negative = std::signbit(x) && digits.find_first_not_of('0') != std::string::npos;
  return result;
}

double ToDouble(const Decimal& value) {
  std::string text = value.negative ? "-" : "";
  text += value.whole.empty() ? "0" : value.whole;
  if (!value.fraction.empty()) text += '.' + value.fraction;
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::fixed);
  return result;
}

// Sign, integer digits (padded with zeros to `min_whole`, grouped when asked) and the
// fraction after a ",".
std::string Compose(const Decimal& value, std::size_t min_whole, std::string_view fraction,
                    bool grouping) {
  std::string whole = value.whole;
  if (whole.size() < min_whole) whole.insert(0, min_whole - whole.size(), '0');
  std::string text = value.negative ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (grouping && i > 0 && (whole.size() - i) % 3 == 0) text += '.';
    text += whole[i];
  }
  if (!fraction.empty()) {
    text += ',';
    text += fraction;
  }
  return text;
}

struct Picture {
  std::size_t min_whole = 0;
  std::size_t min_fraction = 0;
  int max_fraction = 0;
  bool grouping = false;
};

Picture ParsePicture(std::string_view mask) {
  const auto refuse = [mask] {
    throw std::invalid_argument("Unsupported number mask: \"" + std::string(mask) + "\"");
  };
  Picture picture;
  bool in_fraction = false;
  std::size_t whole_places = 0;
  std::optional<std::size_t> first_zero;
  for (const char c : mask) {
    if (c == '0' || c == '#') {
      if (in_fraction) {
        ++picture.max_fraction;
        if (c == '0') picture.min_fraction = static_cast<std::size_t>(picture.max_fraction);
      } else {
        if (c == '0' && !first_zero) first_zero = whole_places;
        ++whole_places;
      }
    } else if (c == ',' && !in_fraction) {
      picture.grouping = true;
    } else if (c == '.' && !in_fraction) {
      in_fraction = true;
    } else {
      refuse();
    }
  }
  if (whole_places == 0 && picture.max_fraction == 0) refuse();
  if (picture.max_fraction > kMaxDecimals) refuse();
  if (first_zero) picture.min_whole = whole_places - *first_zero;
  return picture;
}

// Blanks and control characters, as a trim of the windows removes them.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// [sign] digits [, digits], at least one digit, after the points are removed.
std::optional<double> ParseBrazilian(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string plain;
  bool has_digit = false;
  bool has_comma = false;
  for (const char c : text) {
    if (c == '.') continue;
    if (c >= '0' && c <= '9') {
      has_digit = true;
      plain += c;
    } else if (c == ',' && !has_comma) {
      has_comma = true;
      plain += '.';
    } else {
      return std::nullopt;
    }
  }
  if (!has_digit) return std::nullopt;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return (negative ? -value : value) + 0.0;
}

}  // namespace

double RoundHalfAway(double x, int decimals) {
  CheckDecimals(decimals);
  if (!std::isfinite(x)) return x;
  return ToDouble(RoundDecimal(x, decimals, Ties::kAway));
}

double RoundHalfEven(double x, int decimals) {
  CheckDecimals(decimals);
  if (!std::isfinite(x)) return x;
  const double quotient = std::fabs(x) / kSteps[decimals];
  if (quotient >= kWholeFrom) return ToDouble(RoundDecimal(x, decimals, Ties::kEven));
  double whole = std::floor(quotient);
  const double rest = quotient - whole;  // exact: whole is 0 or within a factor 2 of quotient
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::copysign(whole / kPowers[decimals], x) + 0.0;
}

double RoundHalfUp(double x, int decimals) {
  CheckDecimals(decimals);
  if (!std::isfinite(x)) return x;
  const double quotient = std::fabs(x) / kSteps[decimals];
  if (quotient >= kWholeFrom) return ToDouble(RoundDecimal(x, decimals, Ties::kAway));
  const double whole = std::trunc(quotient + 0.5);
  return std::copysign(whole / kPowers[decimals], x) + 0.0;
}

std::string FormatFixed(double x, int decimals, bool thousands) {
  CheckDecimals(decimals);
  CheckFinite(x);
  const Decimal rounded = RoundDecimal(x, decimals, Ties::kAway);
  return Compose(rounded, 1, rounded.fraction, thousands);
}

std::string FormatMask(double x, std::string_view mask) {
  const Picture picture = ParsePicture(mask);
  CheckFinite(x);
  const Decimal rounded = RoundDecimal(x, picture.max_fraction, Ties::kAway);
  std::string_view fraction = rounded.fraction;
  while (fraction.size() > picture.min_fraction && fraction.back() == '0') {
    fraction.remove_suffix(1);
  }
  return Compose(rounded, picture.min_whole, fraction, picture.grouping);
}

double ParseFieldText(std::string_view text) { return ParseBrazilian(text).value_or(0.0); }

double TextToNumber(std::string_view text) { return ParseBrazilian(text).value_or(0.0); }

std::string DigitsOnly(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  return digits;
}

std::string PlainNumber(double x) {
  constexpr int kSignificant = 15;
  const double magnitude = std::fabs(x);
  const int integer_digits = magnitude < 1 ? 1 : static_cast<int>(std::log10(magnitude)) + 1;
  const int decimals = integer_digits >= kSignificant ? 0 : kSignificant - integer_digits;
  if (decimals == 0) return FormatMask(x, "0");
  return FormatMask(x, "0." + std::string(static_cast<std::size_t>(decimals), '#'));
}

}  // namespace forms
