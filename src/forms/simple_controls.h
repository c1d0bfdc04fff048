#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "forms/control.h"

namespace forms {

// A caption; clicked, never focused.
class Label : public Control {
 public:
  static constexpr std::string_view kTypeName = "Label";

  Label(CreationKey, Form& form, std::string name);
  bool Focusable() const override { return false; }
};

// The position stays within the range.
class ProgressBar : public Control {
 public:
  static constexpr std::string_view kTypeName = "ProgressBar";

  ProgressBar(CreationKey, Form& form, std::string name);
  bool Focusable() const override { return false; }

  int Min() const { return min_; }
  int Max() const { return max_; }
  // Throws std::invalid_argument when min > max.
  void SetRange(int min, int max);
  int Position() const { return position_; }
  void SetPosition(int position);

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

// The local date of today.
std::chrono::year_month_day Today();

// A date set by program runs no handler; a date the user picks runs OnChange.
class DatePicker : public Control {
 public:
  static constexpr std::string_view kTypeName = "DatePicker";

  // Starts on today.
  DatePicker(CreationKey, Form& form, std::string name);

  std::chrono::year_month_day Date() const { return date_; }
  // Throws std::invalid_argument for a date that does not exist.
  void SetDate(std::chrono::year_month_day date);

 private:
  friend struct InputDispatch;
  void PickByUser(std::chrono::year_month_day date);

  std::chrono::year_month_day date_;
};

}  // namespace forms
