#include "workspace/footer_sums.h"

#include <cmath>

#include "forms/numbers.h"
#include "forms/simple_controls.h"

namespace workspace {

double LabelValue(const forms::Label& label) { return forms::TextToNumber(label.Caption()); }

void AddToLabel(forms::Label& label, double x, std::string_view mask) {
  label.SetCaption(forms::FormatMask(LabelValue(label) + x, mask));
}

void WriteTotal(forms::Label& total, std::span<forms::Label* const> cells) {
  double sum = 0;
  for (const forms::Label* cell : cells) sum += LabelValue(*cell);
  total.SetCaption(forms::FormatMask(sum, kQuantityMask));
}

std::string ProfitPercent(double profit, double sales) {
  return forms::FormatMask(profit * 100 / sales, kPercentMask);
}

std::string PlainNumber(double x) {
  constexpr int kSignificant = 15;
  const double magnitude = std::fabs(x);
  const int integer_digits = magnitude < 1 ? 1 : static_cast<int>(std::log10(magnitude)) + 1;
  const int decimals = integer_digits >= kSignificant ? 0 : kSignificant - integer_digits;
  if (decimals == 0) return forms::FormatMask(x, "0");
  return forms::FormatMask(x, "0." + std::string(static_cast<std::size_t>(decimals), '#'));
}

}  // namespace workspace
