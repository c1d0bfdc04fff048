#pragma once

#include <span>
#include <string>
#include <string_view>

namespace forms {
class Label;
}

// The footer keeps its running sums in the labels that show them: every addition reads the
// label's text back, adds, and writes the result in the label's format. A quantity cell thus
// holds a whole number after each addition and a value cell holds cents.
namespace workspace {

inline constexpr std::string_view kQuantityMask = "#,###,##0";
inline constexpr std::string_view kMoneyMask = "#,###,##0.00";
inline constexpr std::string_view kPercentMask = "#,###,##0.0";

// The label's text as a number; an empty or unreadable text is 0.
double LabelValue(const forms::Label& label);
// Adds x to the number the label shows and writes the sum back with the mask.
void AddToLabel(forms::Label& label, double x, std::string_view mask);
// Writes the sum of the cells' numbers into `total` as a quantity.
void WriteTotal(forms::Label& total, std::span<forms::Label* const> cells);
// profit x 100 / sales as a percentage; the caller makes sure sales is not 0.
std::string ProfitPercent(double profit, double sales);

}  // namespace workspace
