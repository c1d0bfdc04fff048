/*
 * Implements the controls that hold little more than one value. Setters validate or clamp first
 * and then report the change through the base control; just the path for a user's pick goes on to
 * run the change handler.
 */
#include "forms/simple_controls.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace forms {

Label::Label(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Label) {}

ProgressBar::ProgressBar(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::ProgressBar) {}

void ProgressBar::SetRange(int min, int max) {
  if (min > max) {
    throw std::invalid_argument("Progress range of '" + Name() + "' from " + std::to_string(min) +
                                " to " + std::to_string(max));
  }
  if (min != min_ || max != max_) {
    min_ = min;
    max_ = max;
    Changed(Property::Range);
  }
  // Brings the old position into the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  SetPosition(position_);
}

void ProgressBar::SetPosition(int position) {
  // std::clamp needs min_ <= max_, which SetRange guarantees by throwing before it stores
  // anything.
  position = std::clamp(position, min_, max_);
  Update(position_, position, Property::Position);
}

std::chrono::year_month_day Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

DatePicker::DatePicker(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::DatePicker), date_(Today()) {}

void DatePicker::SetDate(std::chrono::year_month_day date) {
  if (!date.ok()) throw std::invalid_argument("Not a date for '" + Name() + "'");
  Update(date_, date, Property::Date);
}

void DatePicker::PickByUser(std::chrono::year_month_day date) {
  // Picking the date already set runs no handler.
  if (date == date_) return;
  SetDate(date);
  RunChange();
}

}  // namespace forms
