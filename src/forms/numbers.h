#pragma once

#include <string>
#include <string_view>

// Numbers as the windows show and read them: Brazilian text ("," decimal separator, "."
// thousands separator) and the roundings the price rules name.
namespace forms {

// Rounds the exact binary value of x to `decimals` places, ties away from zero
// (1234.125 -> 1234.13, 1.005 -> 1.00 because 1.005 is stored below the half).
double RoundHalfAway(double x, int decimals);

// "Rounded to n decimals with halves to even": x divided by 10^-n, rounded to the nearest
// integer with ties to even, times 10^-n, exactly in that order.
double RoundHalfEven(double x, int decimals);

// "Rounded with halves up": x divided by 10^-n, plus 0.5, truncated toward zero, times 10^-n.
double RoundHalfUp(double x, int decimals);

// x with exactly `decimals` decimals, rounded as RoundHalfAway, "," as decimal separator and,
// when `thousands` is set, "." between groups of three digits: 1234.125 -> "1.234,13".
std::string FormatFixed(double x, int decimals, bool thousands);

// x formatted with a picture mask in the classic FormatFloat manner ("#,###,##0.00",
// "#,###,###,###", "0.00", ...): "0" a required digit, "#" an optional one, "," in the mask
// asks for thousands grouping, "." places the decimal separator. The text uses the Brazilian
// separators. A mask of "#" only gives "" for 0.
std::string FormatMask(double x, std::string_view mask);

// Reads a field's text: removes the thousands points, ignores a trailing ",", reads "" and
// "-" as 0; a text that is not a number also reads as 0.
double ParseFieldText(std::string_view text);

// The general text-to-number helper: removes every ".", reads "" as "0,00", parses with ","
// as decimal separator; 0 when the text cannot be parsed.
double TextToNumber(std::string_view text);

// Keeps only the characters "0" to "9".
std::string DigitsOnly(std::string_view text);

}  // namespace forms
