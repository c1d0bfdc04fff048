/*
 * Checks the footer's arithmetic, in which the labels themselves hold the running figures: a
 * number is parsed from the caption, added to, and written back rounded by the mask. The form and
 * labels are real ones, so the captions compared are those a user would read.
 */
#include "workspace/footer_sums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/numbers.h"
#include "forms/simple_controls.h"

namespace {

using workspace::kMoneyMask;
using workspace::kQuantityMask;

TEST(FooterSumsTest, EachAdditionReadsTheLabelBackAndWritesItInTheLabelsFormat) {
  struct Case {
    const char* start;
    std::vector<double> added;
    std::string_view mask;
    const char* shown;
  };
  // Rounding between additions changes results. 0.6 shows 1, then 1.6 shows 2, although the plain
  // sum 1.2 would show 1; in money, 0.125 becomes 0,13, then 0.255 becomes 0,26 instead of 0,25.
  // Empty or unreadable text counts as zero.
  const Case cases[] = {
      // Each sum is rounded to a whole number before the next addition.
      {"0", {0.4, 0.4, 0.4}, kQuantityMask, "0"},
      {"0", {0.6, 0.6}, kQuantityMask, "2"},
      {"0", {0.5}, kQuantityMask, "1"},
      {"999", {1, 1.234e6}, kQuantityMask, "1.235.000"},
      {"5", {-7}, kQuantityMask, "-2"},
      {"", {3}, kQuantityMask, "3"},
      {"abc", {3}, kQuantityMask, "3"},
      {"0", {0.125, 0.125}, kMoneyMask, "0,26"},
      {"1.000,50", {0.25}, kMoneyMask, "1.000,75"},
      {"0", {1234567.891}, kMoneyMask, "1.234.567,89"},
  };
  forms::Form form("form");
  forms::Label& label = form.Add<forms::Label>("label");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + std::string(c.mask));
    label.SetCaption(c.start);
    for (double x : c.added) workspace::AddToLabel(label, x, c.mask);
    EXPECT_EQ(label.Caption(), c.shown);
  }
}

TEST(FooterSumsTest, ATotalSumsTheNumbersItsCellsShow) {
  forms::Form form("form");
  std::vector<forms::Label*> cells;
  for (const char* text : {"1.500", "", "2", "x", "-1"}) {
    cells.push_back(&form.Add<forms::Label>("cell" + std::to_string(cells.size())));
    cells.back()->SetCaption(text);
  }
  forms::Label& total = form.Add<forms::Label>("total");
  // Empty and unreadable cells add nothing: 1500 + 2 - 1 = 1501.
  workspace::WriteTotal(total, cells);
  EXPECT_EQ(total.Caption(), "1.501");
}

TEST(FooterSumsTest, PercentagesAndPlainNumbers) {
  // 82 of 191 is 42.93 percent, shown with one decimal.
  EXPECT_EQ(workspace::ProfitPercent(82, 191), "42,9");
  EXPECT_EQ(workspace::ProfitPercent(-50, 200), "-25,0");
  EXPECT_EQ(workspace::ProfitPercent(30000, 100), "30.000,0");

  struct Case {
    double x;
    const char* text;
  };
  // Unlike the masks, plain numbers take no thousands separators, and the binary noise of 0.1 +
  // 0.2 is not shown.
  const Case cases[] = {
      {5, "5"},
      {2.5, "2,5"},
      {0, "0"},
      {-3, "-3"},
      {0.1 + 0.2, "0,3"},
      {123456.7, "123456,7"},
      {1234567, "1234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::PlainNumber(c.x), c.text) << c.x;
}

}  // namespace
