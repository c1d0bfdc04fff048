/*
 * Checks how db::Row finds a column and converts its stored db::Value to the type the caller asks
 * for. Rows are built by hand from a shared list of column names and a list of values, so no
 * database is needed. A conversion that would lose its meaning raises std::invalid_argument, a
 * missing column std::out_of_range.
 */
#include "db/rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// The column is called "V" while the tests ask for "v", so each of them also leans on the lookup
// that ignores case.
db::Row OneColumn(db::Value value) {
  return db::Row(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"V"}),
                 {std::move(value)});
}

TEST(Row, FindsColumnsWithoutRegardToCaseAndNamesTheMissingOne) {
  const db::Row row(std::make_shared<const std::vector<std::string>>(
                        std::vector<std::string>{"CODIGO", "Nome", "CODIGO"}),
                    {1, "a", 2});
  // Two columns share this name and the first one wins: 1, not 2.
  EXPECT_EQ(row.Int("codigo"), 1);
  EXPECT_EQ(row.Text("NOME"), "a");
  try {
    row.Get("Preco");
    FAIL() << "no error for a missing column";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "no column Preco in the result (columns: CODIGO, Nome, CODIGO)");
  }
}

TEST(Row, NullReadsAsZeroEmptyTextOrZeroDate) {
  const db::Row row = OneColumn({});
  // IsNull is what tells a null from a stored zero or empty text, as the typed reads below give
  // the same result for both.
  EXPECT_TRUE(row.IsNull("v"));
  EXPECT_EQ(row.Int("v"), 0);
  EXPECT_EQ(row.Int64("v"), 0);
  EXPECT_EQ(row.Double("v"), 0.0);
  EXPECT_EQ(row.Text("v"), "");
  EXPECT_EQ(row.Date("v"), year{1899} / December / 30);
  EXPECT_EQ(row.Timestamp("v"), local_days{year{1899} / December / 30});
}

struct Conversion {
  db::Value stored;
  std::int64_t as_int;
  double as_double;
  const char* as_text;
};

// Halves go to the even neighbour when read as an integer: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
// -2. Blanks around a number in text are ignored for numeric reads but kept when read as text.
const Conversion kConversions[] = {
    {42, 42, 42.0, "42"},       {-7, -7, -7.0, "-7"},     {2.5, 2, 2.5, "2.5"},
    {3.5, 4, 3.5, "3.5"},       {-2.5, -2, -2.5, "-2.5"}, {1234.13, 1234, 1234.13, "1234.13"},
    {" 17 ", 17, 17.0, " 17 "}, {"-3", -3, -3.0, "-3"},
};

TEST(Row, ConvertsBetweenNumbersAndTexts) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(c.as_text);
    const db::Row row = OneColumn(c.stored);
    EXPECT_EQ(row.Int64("v"), c.as_int);
    EXPECT_EQ(row.Double("v"), c.as_double);
    EXPECT_EQ(row.Text("v"), c.as_text);
  }
}

TEST(Row, ConvertsBetweenDatesAndTimestamps) {
  const db::Date day = year{2024} / March / 15;
  const db::Timestamp stamp = local_days{day} + 10h + 30min + 15s + 250ms;
  // Reading a date drops the time of day; the other way round, a date becomes midnight.
  EXPECT_EQ(OneColumn(stamp).Date("v"), day);
  EXPECT_EQ(OneColumn(day).Timestamp("v"), local_days{day});
  EXPECT_EQ(OneColumn(day).Text("v"), "2024-03-15");
  EXPECT_EQ(OneColumn(stamp).Text("v"), "2024-03-15 10:30:15.250000");
}

TEST(Row, RefusesConversionsThatMakeNoSense) {
  // "1.5" is refused as text although the number 2.5 would be rounded, and empty text is refused
  // although null reads as 0. 1e300 is far beyond 64 bits.
  const db::Value bad[] = {"abc", "1.5", "", 1e300, db::Date{year{2024} / 1 / 1}};
  for (const db::Value& value : bad) {
    EXPECT_THROW(OneColumn(value).Int64("v"), std::invalid_argument);
  }
  // 2^40 fits Int64 but not Int, which must refuse it instead of cutting bits off.
  EXPECT_THROW(OneColumn(int64_t{1} << 40).Int("v"), std::invalid_argument);
  EXPECT_THROW(OneColumn("x").Double("v"), std::invalid_argument);
  EXPECT_THROW(OneColumn("2024-01-01").Date("v"), std::invalid_argument);
  EXPECT_THROW(OneColumn(5).Timestamp("v"), std::invalid_argument);
}

TEST(Value, RefusesIntegersBeyondTheDatabaseRange) {
  // 2^63 is one more than the largest signed 64-bit integer.
  EXPECT_THROW(db::Value(std::uint64_t{1} << 63), std::out_of_range);
  EXPECT_EQ(db::Value(std::uint64_t{5}), db::Value(5));
}

}  // namespace
