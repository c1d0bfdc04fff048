#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

// One series of bars: a value and a colour per category, and a title for its legend.
struct BarSeries {
  std::string title{};
  std::vector<double> values{};
  std::vector<Rgb> colors{};

  bool operator==(const BarSeries&) const = default;
};

// Bars of one or more series over the same categories; each series keeps a scale of its own,
// so that figures of different units stand side by side. Shows only: it takes no focus.
class BarChart : public Control {
 public:
  static constexpr std::string_view kTypeName = "BarChart";

  BarChart(CreationKey, Form& form, std::string name);
  bool Focusable() const override { return false; }

  const std::vector<std::string>& Categories() const { return categories_; }
  const std::vector<BarSeries>& Series() const { return series_; }
  // Throws std::invalid_argument for a series without a value and a colour per category.
  void SetData(std::vector<std::string> categories, std::vector<BarSeries> series);

 private:
  std::vector<std::string> categories_;
  std::vector<BarSeries> series_;
};

}  // namespace forms
