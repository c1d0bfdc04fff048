#include "forms/bar_chart.h"

#include <stdexcept>
#include <utility>

namespace forms {

BarChart::BarChart(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::BarChart) {}

void BarChart::SetData(std::vector<std::string> categories, std::vector<BarSeries> series) {
  for (const BarSeries& one : series) {
    if (one.values.size() != categories.size() || one.colors.size() != categories.size()) {
      throw std::invalid_argument("Series '" + one.title + "' of '" + Name() + "' has " +
                                  std::to_string(one.values.size()) + " values and " +
                                  std::to_string(one.colors.size()) + " colours for " +
                                  std::to_string(categories.size()) + " categories");
    }
  }
  if (categories == categories_ && series == series_) return;
  categories_ = std::move(categories);
  series_ = std::move(series);
  Changed(Property::Series);
}

}  // namespace forms
