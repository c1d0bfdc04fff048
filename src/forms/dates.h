#pragma once

#include <chrono>
#include <string>

// Dates as the windows show them: the short date "dd/mm/yyyy" and the long time "hh:mm:ss".
namespace forms {

std::string FormatDate(std::chrono::year_month_day date);
std::string FormatDateTime(std::chrono::local_time<std::chrono::microseconds> moment);

}  // namespace forms
