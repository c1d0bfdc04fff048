/*
 * Formats calendar dates and local timestamps as text, a timestamp being the date followed by the
 * time.
 */
#include "forms/dates.h"

#include <cstdio>

namespace forms {

std::string FormatDate(std::chrono::year_month_day date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
  return text;
}

std::string FormatDateTime(std::chrono::local_time<std::chrono::microseconds> moment) {
  // Rounds down rather than towards zero, so a moment before 1970 still gets its own day and a
  // time that is not negative.
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  // Fractions are dropped: 09:05:07.9 shows as 09:05:07.
  const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(moment - day));
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return FormatDate(std::chrono::year_month_day(day)) + text;
}

}  // namespace forms
