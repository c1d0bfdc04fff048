#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "batch/sheet_import.h"
#include "batch/spreadsheet.h"
#include "batch/workbook_cells.h"
#include "targets.h"

namespace fuzz {
namespace {

constexpr std::chrono::sys_days kOrigin = std::chrono::year(1899) / 12 / 30;

std::optional<double> SheetPrice(std::string_view text) {
  try {
    return batch::ParseSheetPrice(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<std::int64_t> Integer(const batch::CellValue& cell) {
  try {
    return batch::CellInteger(cell);
  } catch (const batch::SpreadsheetError&) {
    return std::nullopt;
  }
}

// A number cell as the import reads it: its text, then as a price or a whole number.
void CheckNumberCell(double number) {
  const std::string text = batch::CellText(number);
  if (!std::isfinite(number)) return;
  const std::optional<double> price = SheetPrice(text);
  Require(price && *price == number, "a number cell reads back as the same price");
  const std::optional<std::int64_t> whole = Integer(number);
  if (whole) Require(static_cast<double>(*whole) == number, "a whole number cell keeps its value");
}

}  // namespace

// A cell's text of a workbook: as a number of the file, a date, a price and a whole number.
int SheetCells(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (const std::optional<double> price = SheetPrice(text)) {
    Require(std::isfinite(*price), "a price typed in a sheet is finite");
    CheckNumberCell(*price);
  }
  if (const std::optional<double> number = batch::ParseNumber(text)) CheckNumberCell(*number);
  if (const std::optional<std::int64_t> whole = Integer(text)) {
    // The code of a product typed as text reads the same as a number cell.
    if (*whole > -(std::int64_t{1} << 53) && *whole < (std::int64_t{1} << 53)) {
      CheckNumberCell(static_cast<double>(*whole));
    }
  }

  if (const std::optional<double> serial = batch::DateSerial(text, kOrigin)) {
    Require(std::isfinite(*serial), "a date is a finite serial number");
    const std::optional<double> day =
        batch::DateSerial(std::string_view(text).substr(0, text.find('T')), kOrigin);
    Require(day.has_value(), "a date and time has a date");
    Require(*serial >= *day && *serial < *day + 1, "the time of a date lies within its day");
  }
  batch::IsBlankCell(text);
  return 0;
}

}  // namespace fuzz
