/*
 * Checks the number functions of the forms library against tables: rounding to a number of
 * decimals, writing numbers as Brazilian text, and reading such text back. A test walks through
 * its table and traces the row, so a failure names its input. Doubles are compared exactly, not
 * within a tolerance, because a rounding has to give the double nearest to the decimal result. The
 * round trip test ties the groups together.
 */
#include "forms/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace forms {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
// 2^52 - 0.5: the largest doubles that still carry a fraction.
constexpr double kLastHalf = 4503599627370495.5;

// The three roundings side by side, so that each row shows where they part.
struct RoundingCase {
  double x;
  int decimals;
  // Decided on the exact stored value, with ties going away from zero: 2.675 is stored slightly
  // below the half and gives 2.67.
  double away;
  // Decided on the scaled quotient, with ties going to the even neighbour: 2.675 gives 267.5 and
  // so 2.68, while 1234.125 gives 123412.5 and so 1234.12.
  double even;
  // Decided on the same quotient, with ties going to the larger magnitude. Negative numbers do not
  // move towards zero: -2.5 gives -3.
  double up;
};

constexpr RoundingCase kRoundings[] = {
    // Exactly representable ties.
    {1234.125, 2, 1234.13, 1234.12, 1234.13},
    {-1234.125, 2, -1234.13, -1234.12, -1234.13},
    {0.125, 2, 0.13, 0.12, 0.13},
    {0.375, 2, 0.38, 0.38, 0.38},
    {0.03125, 4, 0.0313, 0.0312, 0.0313},
    {0.5, 0, 1, 0, 1},
    {2.5, 0, 3, 2, 3},
    {-2.5, 0, -3, -2, -3},
    // Stored below the half: only the exact rounding sees it; the quotient 267.5 of the
    // literal rules is a tie.
    {1.005, 2, 1.00, 1.00, 1.00},
    {2.675, 2, 2.67, 2.68, 2.68},
    {1.115, 2, 1.11, 1.12, 1.12},
    // Stored above the half.
    {0.135, 2, 0.14, 0.14, 0.14},
    {1.00005, 4, 1.0001, 1.0, 1.0001},
    {-1.00005, 4, -1.0001, -1.0, -1.0001},
    // Negative amounts that already have their decimals, or need rounding.
    {-1.2345, 4, -1.2345, -1.2345, -1.2345},
    {-1.23456, 4, -1.2346, -1.2346, -1.2346},
    {-1.23454, 4, -1.2345, -1.2345, -1.2345},
    // Carries through nines.
    {999.995, 2, 1000, 1000, 1000},
    {-9.9999, 2, -10, -10, -10},
    // Zeros, with no sign left.
    {-0.0, 2, 0, 0, 0},
    {-0.001, 2, 0, 0, 0},
    {-0.00004, 4, 0, 0, 0},
    {5e-324, 15, 0, 0, 0},
    // Large: the quotient cannot hold a fraction, or would overflow.
    {kLastHalf, 1, kLastHalf, kLastHalf, kLastHalf},
    {kLastHalf, 0, 4503599627370496.0, 4503599627370496.0, 4503599627370496.0},
    {-kLastHalf, 0, -4503599627370496.0, -4503599627370496.0, -4503599627370496.0},
    {1e300, 2, 1e300, 1e300, 1e300},
    {-kMax, 15, -kMax, -kMax, -kMax},
};

TEST(RoundingTest, RoundsEachRuleToTheNearestDouble) {
  for (const RoundingCase& c : kRoundings) {
    SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals << " decimals");
    const double away = RoundHalfAway(c.x, c.decimals);
    const double even = RoundHalfEven(c.x, c.decimals);
    const double up = RoundHalfUp(c.x, c.decimals);
    EXPECT_EQ(away, c.away);
    EXPECT_EQ(even, c.even);
    EXPECT_EQ(up, c.up);
    // -0.0 compares equal to 0, so the comparisons above cannot see a leftover sign; signbit can.
    for (const double result : {away, even, up}) EXPECT_FALSE(result == 0 && std::signbit(result));
  }
}

TEST(RoundingTest, PassesNonFiniteValuesThrough) {
  for (auto round : {RoundHalfAway, RoundHalfEven, RoundHalfUp}) {
    // NaN is unequal even to itself, so it needs isnan where the infinities can be compared.
    EXPECT_TRUE(std::isnan(round(kNaN, 2)));
    EXPECT_EQ(round(kInf, 2), kInf);
    EXPECT_EQ(round(-kInf, 0), -kInf);
  }
}

TEST(RoundingTest, RefusesDecimalsOutOfRange) {
  // The values just outside the accepted range of 0 to 15; both ends of that range are used in the
  // tables and the round trip.
  for (const int decimals : {-1, 16}) {
    EXPECT_THROW(RoundHalfAway(1.5, decimals), std::invalid_argument);
    EXPECT_THROW(RoundHalfEven(1.5, decimals), std::invalid_argument);
    EXPECT_THROW(RoundHalfUp(1.5, decimals), std::invalid_argument);
    EXPECT_THROW(FormatFixed(1.5, decimals, true), std::invalid_argument);
  }
}

struct FixedCase {
  double x;
  int decimals;
  bool thousands;
  const char* text;
};

// The text rounds like RoundHalfAway, on the exact value: 2.675 gives 2,67. A minus sign stays
// only if a digit other than zero is left, so -0.004 gives 0,00 but -0.005 gives -0,01. A carry
// can add a group: 999999.999 becomes 1.000.000,00.
constexpr FixedCase kFixed[] = {
    {1234.125, 2, true, "1.234,13"},
    {1234.125, 2, false, "1234,13"},
    {-1234.125, 2, true, "-1.234,13"},
    {1.005, 2, true, "1,00"},
    {2.675, 2, true, "2,67"},
    {1.115, 2, true, "1,11"},
    {7.1, 2, false, "7,10"},
    {0.03125, 4, false, "0,0313"},
    {1234567.891, 3, true, "1.234.567,891"},
    {999999.999, 2, true, "1.000.000,00"},
    {123456, 2, true, "123.456,00"},
    {1000, 0, true, "1.000"},
    {100, 0, true, "100"},
    {0, 0, true, "0"},
    {-0.0, 2, true, "0,00"},
    {-0.004, 2, true, "0,00"},
    {-0.005, 2, true, "-0,01"},
    {1e20, 2, true, "100.000.000.000.000.000.000,00"},
    {-1e15, 2, true, "-1.000.000.000.000.000,00"},
    {5e-324, 4, false, "0,0000"},
};

TEST(FormatFixedTest, PrintsBrazilianTextRoundedOnTheExactValue) {
  for (const FixedCase& c : kFixed) {
    SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals << " decimals");
    EXPECT_EQ(FormatFixed(c.x, c.decimals, c.thousands), c.text);
  }
}

// Writing and rounding must agree to the last bit. For kMax the text has 309 digits before the
// comma and must still read back as the same double.
TEST(FormatFixedTest, TextReadsBackAsTheRoundedValue) {
  constexpr double kValues[] = {0.1,   1234.125,    -99999.995, 123456789.123,
                                1e-10, 1e15 + 0.25, kMax,       -kMax};
  for (const double x : kValues) {
    for (const int decimals : {0, 2, 4, 15}) {
      SCOPED_TRACE(testing::Message() << x << " to " << decimals << " decimals");
      const double rounded = RoundHalfAway(x, decimals);
      EXPECT_EQ(ParseFieldText(FormatFixed(x, decimals, true)), rounded);
      EXPECT_EQ(TextToNumber(FormatFixed(x, decimals, false)), rounded);
    }
  }
}

struct MaskCase {
  const char* mask;
  double x;
  const char* text;
};

// Masks are written with a comma for thousands and a point for decimals; the text has them the
// other way round. A 0 is a required place and a # an optional one: 5 with "00.0#" gives 05,0.
// Without a required place, zero gives an empty text. The number is rounded to the places of the
// mask first, so 0.4 counts as zero and 999.5 gains a group.
constexpr MaskCase kMasks[] = {
    {"#,###,##0.00", 1234.5, "1.234,50"},
    {"#,###,##0.00", 0, "0,00"},
    {"#,###,##0.00", -1234567.125, "-1.234.567,13"},
    {"#,###,##0.00", 0.005, "0,01"},
    {"###,##0.00", 1234.5, "1.234,50"},
    {"###,##0.00", 0, "0,00"},
    {"###,##0.00", -12.3, "-12,30"},
    // Grouping runs over every digit, not only the places of the mask.
    {"###,##0.00", 1234567.5, "1.234.567,50"},
    {"###,##0.00", 1e12, "1.000.000.000.000,00"},
    {"#,###,###,###", 1234567, "1.234.567"},
    {"#,###,###,###", 0, ""},
    {"#,###,###,###", 0.4, ""},
    {"#,###,###,###", -1234, "-1.234"},
    {"#,###,###,###", 999.5, "1.000"},
    {"#,###,##0", 0, "0"},
    {"#,###,##0", 1234.5, "1.235"},
    {"#,###,##0", -5, "-5"},
    {"#,###,##0", -0.4, "0"},
    {"#,##0.00", 1234.125, "1.234,13"},
    {"#,##0.00", 0, "0,00"},
    {"#,##0.00", -0.5, "-0,50"},
    {"#,##0.00", 1.005, "1,00"},
    {"#,##0.00", -0.001, "0,00"},
    {"#,###,##0.0", 12.34, "12,3"},
    {"#,###,##0.0", 0, "0,0"},
    {"#,###,##0.0", -33.35, "-33,4"},
    {"#,###,##0.0", 0.05, "0,1"},
    {"0.00", 1234.5, "1234,50"},
    {"0.00", 0, "0,00"},
    {"0.00", -7.125, "-7,13"},
    // Optional decimals are dropped when they are zeros; required ones pad.
    {"0.##", 1.5, "1,5"},
    {"0.##", 1.005, "1"},
    {"#.##", 0.5, ",5"},
    {"#.##", 0, ""},
    {"00.0#", 5, "05,0"},
    {"00.0#", 1234.567, "1234,57"},
};

TEST(FormatMaskTest, FollowsThePicture) {
  for (const MaskCase& c : kMasks) {
    SCOPED_TRACE(testing::Message() << c.x << " with \"" << c.mask << "\"");
    EXPECT_EQ(FormatMask(c.x, c.mask), c.text);
  }
}

TEST(FormatMaskTest, RefusesMasksItCannotFollow) {
  // Refused are masks without a digit place, with a second point, with a comma behind the point,
  // with other characters, or with more than 15 decimals.
  for (const char* mask :
       {"", ",", ".", "abc", "0.0.0", "#,##0.0,0", "R$ 0.00", "0.0000000000000000"}) {
    SCOPED_TRACE(mask);
    EXPECT_THROW(FormatMask(1, mask), std::invalid_argument);
  }
}

// Rounding passes these values on, but there is no text for them. The error is a domain_error, so
// it can be told from the invalid_argument of a bad mask or number of decimals.
TEST(FormattingTest, RefusesNonFiniteValues) {
  for (const double x : {kNaN, kInf, -kInf}) {
    EXPECT_THROW(FormatFixed(x, 2, true), std::domain_error);
    EXPECT_THROW(FormatMask(x, "#,##0.00"), std::domain_error);
  }
}

struct ParseCase {
  const char* text;
  double value;
};

// Points are dropped, one comma marks the decimals, and blanks around the number are ignored:
// "1.234,5" gives 1234.5. The rest must be a number as a whole, so "12a" gives 0 and not 12.
// Exponents and hex, which the C library's strtod would accept, give 0 too.
constexpr ParseCase kParses[] = {
    {"1.234,5", 1234.5},
    {"-12,30", -12.3},
    {"12,5", 12.5},
    {"1.234.567,89", 1234567.89},
    {"12,", 12},
    {",5", 0.5},
    {"+3", 3},
    {"  7,1 ", 7.1},
    {"\t42\r\n", 42},
    // Every point is a thousands point, wherever it stands.
    {"1.5", 15},
    {"", 0},
    {"-", 0},
    {",", 0},
    {"-0,00", 0},
    {"abc", 0},
    {"1,2,3", 0},
    {"12a", 0},
    {"1 234", 0},
    {"--1", 0},
    {"1e5", 0},
    {"R$ 10,00", 0},
    {"0x10", 0},
};

TEST(ParsingTest, ReadsBrazilianTextOrZero) {
  for (const ParseCase& c : kParses) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
    for (auto parse : {ParseFieldText, TextToNumber}) {
      const double value = parse(c.text);
      EXPECT_EQ(value, c.value);
      // A text such as "-0,00" must come back as zero without its sign.
      EXPECT_FALSE(std::signbit(value) && value == 0);
    }
  }
}

TEST(ParsingTest, ReadsTextBeyondTheDoubleRangeAsZero) {
  // A 1 with 400 zeros lies beyond the largest double, about 1.8e308; the result is 0, not
  // infinity.
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(ParseFieldText(huge), 0);
  EXPECT_EQ(TextToNumber("-" + huge + ",5"), 0);
}

TEST(DigitsOnlyTest, KeepsTheAsciiDigits) {
  const struct {
    const char* text;
    const char* digits;
  } cases[] = {
      {"", ""},
      {"1234567", "1234567"},
      {"R$ 1.234,56", "123456"},
      {"Código 12ª", "12"},
      // Digits of other scripts are not "0" to "9".
      {"\xef\xbc\x90\xef\xbc\x91 \xd9\xa2", ""},
  };
  for (const auto& c : cases) {
    // Separators go too, so the scale is lost: "R$ 1.234,56" gives 123456. The bytes of a
    // multi-byte UTF-8 character lie above the ASCII range and cannot be taken for digits.
    EXPECT_EQ(DigitsOnly(c.text), c.digits) << c.text;
  }
}

}  // namespace
}  // namespace forms
