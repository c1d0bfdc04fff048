// How the import reads a sheet's prices and finds the table of a code.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "batch/sheet_import.h"

namespace {

// A point is refused both in "12.5" and in "1.234,56", since it may separate decimals or
// thousands. A comma needs no digit after it, but a comma or a sign alone is no number.
TEST(SheetPriceTest, TakesDigitsWithADecimalCommaAndRefusesWhatCouldBeReadOtherwise) {
  const struct {
    const char* text;
    double value;
  } read[] = {{"12,5", 12.5}, {" -3,25 ", -3.25}, {"+4", 4},
              {"0,10", 0.1},  {"1899", 1899},     {"\t7,\t", 7}};
  for (const auto& c : read) {
    SCOPED_TRACE(c.text);
    // Compared exactly: "0,10" must give the same double as the literal 0.1.
    EXPECT_EQ(batch::ParseSheetPrice(c.text), c.value);
  }
  // The message names the text without its blanks.
  const struct {
    const char* text;
    const char* shown;
  } refused[] = {{"12.5", "12.5"},   {"1.234,56", "1.234,56"},
                 {"", ""},           {" ", ""},
                 {",", ","},         {"-", "-"},
                 {"1,2,3", "1,2,3"}, {"R$ 5", "R$ 5"},
                 {" 5 0 ", "5 0"},   {"1e3", "1e3"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    try {
      batch::ParseSheetPrice(c.text);
      ADD_FAILURE() << "read as a price";
    } catch (const std::invalid_argument& error) {
      // Blanks inside the text stay in the message: " 5 0 " is named as '5 0'.
      EXPECT_EQ(error.what(), "'" + std::string(c.shown) + "' não é um número válido");
    }
  }
}

// Codes of one to four million share index 0; from five million on the index is the million less
// 4. For 6000123 the million is 6, which gives 2. Other codes, negative ones too, have no table.
TEST(TableOfCodeTest, EachMillionFromOneToNineIsATable) {
  const struct {
    std::int64_t code;
    std::optional<std::size_t> table;
  } cases[] = {{999999, std::nullopt},
               {1000000, 0},
               {4999999, 0},
               {5000000, 1},
               {6000123, 2},
               {7999999, 3},
               {8000000, 4},
               {9999999, 5},
               {10000000, std::nullopt},
               {0, std::nullopt},
               {-5000000, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(batch::TableOfCode(c.code), c.table);
  }
}

}  // namespace
