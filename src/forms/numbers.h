#pragma once

#include <string>
#include <string_view>

// Numbers as the windows show and read them: Brazilian text ("," decimal separator, "."
// thousands separator) and the roundings the price rules name. Nothing here depends on the
// process locale or on the floating-point rounding mode.
//
// `decimals` goes from 0 to 15; anything else throws std::invalid_argument. The roundings
// return NaN and infinities unchanged and never return -0. The formatters refuse NaN and
// infinities with std::domain_error, since a field must never show them, and print every
// integer digit of any finite value, without exponent, so that the text reads back.
namespace forms {

// Rounds the exact binary value of x to `decimals` places, ties away from zero
// (1234.125 -> 1234.13, 1.005 -> 1.00 because 1.005 is stored below the half). The result is
// the double nearest to the rounded decimal.
double RoundHalfAway(double x, int decimals);

// "Rounded to n decimals with halves to even": x divided by the double 10^-n, rounded to the
// nearest integer with ties to even, times 10^-n. The last step divides by the exact 10^n,
// which gives the double nearest to the decimal result (123412 x 0.01 would land one unit
// in the last place above 1234.12). Because the quotient is a double, 2.675 gives 2.68:
// 2.675 / 0.01 is 267.5 although 2.675 is stored below the half.
//
// Once the quotient reaches 2^52 (|x| from about 4.5e13 at two decimals, far beyond any
// price) it has no fraction left to round and may overflow; from there on this and
// RoundHalfUp round the exact value of x instead, with their own ties, so a large value
// comes back correctly rounded (unchanged from 2^52 on) and never as an infinity.
double RoundHalfEven(double x, int decimals);

// "Rounded with halves up": x divided by the double 10^-n, plus 0.5, truncated toward zero,
// times 10^-n (the last step as in RoundHalfEven). A negative x is rounded as its magnitude
// and keeps its sign: truncating the negative sum itself would move a value that already
// has n decimals one unit toward zero (-1.2345 would become -1.2344).
double RoundHalfUp(double x, int decimals);

// x with exactly `decimals` decimals, rounded as RoundHalfAway, "," as decimal separator and,
// when `thousands` is set, "." between groups of three digits: 1234.125 -> "1.234,13". A value
// that rounds to zero prints without sign ("0,00").
std::string FormatFixed(double x, int decimals, bool thousands);

// x formatted with a picture mask in the classic FormatFloat manner ("#,###,##0.00",
// "#,###,###,###", "0.00", ...): "0" a required digit, "#" an optional one, "," anywhere
// before the "." groups all integer digits by thousands (so "###,##0.00" gives
// "1.234.567,50" for a value over a million), "." places the decimal separator; decimals are
// rounded as RoundHalfAway and optional trailing zeros dropped. A value that rounds to zero
// has no sign, and a mask without a required digit gives "" for it. A mask with any other
// character, a second ".", a "," after the "." or more than 15 decimals throws
// std::invalid_argument.
std::string FormatMask(double x, std::string_view mask);

// Reads a field's text: removes the thousands points, ignores a trailing ",", reads "" and
// "-" as 0; a text that is not a number, or is beyond the range of a double, also reads as 0.
// Blanks around the text are ignored.
double ParseFieldText(std::string_view text);

// The general text-to-number helper: removes every ".", reads "" as "0,00", parses with ","
// as decimal separator; 0 when the text cannot be parsed. Blanks around the text are ignored.
// This comes to the same reading as ParseFieldText.
double TextToNumber(std::string_view text);

// A number as a data set's field shows it as text: no thousands points, the decimals it has
// (up to fifteen significant digits), "," as separator.
std::string PlainNumber(double x);

// Keeps only the characters "0" to "9".
std::string DigitsOnly(std::string_view text);

}  // namespace forms
