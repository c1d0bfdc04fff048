/*
 * Parses numbers out of label captions and writes results back through a mask, so whatever the
 * mask rounds off is missing from the next sum.
 */
#include "workspace/footer_sums.h"

#include "forms/numbers.h"
#include "forms/simple_controls.h"

namespace workspace {

double LabelValue(const forms::Label& label) { return forms::TextToNumber(label.Caption()); }

// With kQuantityMask, adding 0.4 twice to a label that shows 10 leaves it at 10.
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

}  // namespace workspace
