/*
 * Reads workbooks into memory and converts their cells to text and whole numbers. Workbook::Open
 * picks the reader by file extension, sending .xls through the office suite first, and keeps each
 * sheet as a sorted list of its stored cells. Worksheet::Cell searches that list, so cells absent
 * from the file cost no space and come back empty. CellText and CellInteger then give callers one
 * way to read a cell, whether the file stored a number or a text. Failures to read or convert are
 * reported as SpreadsheetError.
 */
#include "batch/spreadsheet.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "batch/office.h"
#include "batch/workbook_cells.h"
#include "db/atomic_file.h"

namespace batch {

// A sheet's stored cells, with the text table that all sheets of the workbook share. Cell and
// UsedRows both depend on the sort order.
struct Worksheet::Cells {
  std::shared_ptr<const WorkbookTexts> texts;
  std::vector<StoredCell> cells;  // sorted by row and column
};

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Unreadable(const fs::path& path, int error) {
  throw SpreadsheetError("Não foi possível ler a planilha " + path.string() + ": " +
                         std::generic_category().message(error));
}

std::string ReadWhole(const fs::path& path) {
  try {
    return db::ReadWholeFile(path);
  } catch (const std::system_error& error) {
    Unreadable(path, error.code().value());
  }
}

// `shown` is the file the staff chose, which a converted copy stands in for.
ImportedWorkbook Import(const fs::path& file, bool xlsx, const fs::path& shown) {
  // Read outside the try, so that a file that cannot be read keeps its own message instead of
  // being called damaged.
  const std::string content = ReadWhole(file);
  try {
    return xlsx ? ReadXlsx(content) : ReadOds(content);
  } catch (const std::exception& error) {
    throw SpreadsheetError("Não foi possível ler a planilha " + shown.string() +
                           ": o arquivo está danificado ou não é " +
                           (xlsx ? "do Excel" : "do LibreOffice") + " (" + error.what() + ")");
  }
}

std::string Lower(std::string text) {
  // ASCII letters only, whatever the locale, which is enough to compare file extensions.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// From 0; a column past any sheet's saturates at one no sheet has.
std::int64_t ColumnIndex(std::string_view letters) {
  // 2^31, one above the largest 32-bit index. Capping at each letter also keeps the multiplication
  // by 26 far from overflowing 64 bits.
  constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t column = 0;
  for (const char c : letters) {
    const bool upper = c >= 'A' && c <= 'Z';
    if (!upper && !(c >= 'a' && c <= 'z')) {
      // Back to 0, so that a bad character ends in the same error as an empty name.
      column = 0;
      break;
    }
    // Base 26 with A as 1: "Z" is 26 and "AA" is 1 * 26 + 1 = 27, returned as 25 and 26.
    column = std::min(column * 26 + (upper ? c - 'A' : c - 'a') + 1, kBeyond);
  }
  if (column == 0) {
    throw SpreadsheetError("'" + std::string(letters) + "' não é uma coluna de planilha");
  }
  return column - 1;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

CellValue Worksheet::Cell(std::string_view column, int row) const {
  // Resolved first, so an invalid column name throws even on a sheet without cells.
  const std::int64_t index = ColumnIndex(column);
  if (!cells_ || row < 1) return {};
  const std::vector<StoredCell>& cells = cells_->cells;
  const std::int64_t wanted_row = row - 1;
  // Binary search for the first cell not before the wanted one in row, then column order. Rows
  // count from 1 outside and from 0 in storage: B3 is looked up as row 2, column 1.
  const auto at = std::partition_point(cells.begin(), cells.end(), [&](const StoredCell& cell) {
    return cell.row != wanted_row ? cell.row < wanted_row : cell.column < index;
  });
  if (at == cells.end() || at->row != wanted_row || at->column != index) return {};
  // `text` is either this marker, with the value in `number`, or an index into the shared texts.
  if (at->text == StoredCell::kNumber) return at->number;
  return (*cells_->texts)[at->text];
}

int Worksheet::UsedRows() const {
  // The last cell has the highest row because of the sort order; the 1 added turns its index into
  // a count.
  return cells_ && !cells_->cells.empty() ? cells_->cells.back().row + 1 : 0;
}

Workbook Workbook::Open(const fs::path& path) {
  const std::string extension = Lower(path.extension().string());
  ImportedWorkbook imported;
  if (extension == ".xlsx") {
    imported = Import(path, true, path);
  } else if (extension == ".ods") {
    imported = Import(path, false, path);
  } else if (extension == ".xls") {
    // No library here reads the old binary format; the office suite turns it into .xlsx. A
    // file it cannot open is told as any other, without starting it.
    if (::access(path.c_str(), R_OK) != 0) Unreadable(path, errno);
    // Holds the converted copy only until Import has read it whole; the folder goes at the end of
    // this branch.
    const TemporaryFolder folder;
    imported = Import(ConvertWithOffice(path, "xlsx", folder.Path()), true, path);
  } else {
    throw SpreadsheetError("O arquivo " + path.string() +
                           " não é uma planilha: são lidos arquivos .xlsx, .ods e .xls");
  }
  Workbook workbook;
  workbook.path_ = path;
  for (std::vector<StoredCell>& cells : imported.sheets) {
    Worksheet& sheet = workbook.sheets_.emplace_back();
    // Moves the sheet's cells and shares the texts, so a text used on several sheets is held once.
    sheet.cells_ = std::make_shared<const Worksheet::Cells>(
        Worksheet::Cells{imported.texts, std::move(cells)});
  }
  return workbook;
}

int Workbook::SheetCount() const { return static_cast<int>(sheets_.size()); }

const Worksheet& Workbook::Sheet(int number) const {
  // Sheets are numbered from 1, so 0 is refused like a number past the last.
  if (number < 1 || number > SheetCount()) {
    throw SpreadsheetError("A planilha " + path_.string() + " não tem a aba " +
                           std::to_string(number));
  }
  return sheets_[static_cast<std::size_t>(number - 1)];
}

// Numbers come out in plain notation with a decimal comma, never with an exponent; an empty cell
// gives an empty text.
std::string CellText(const CellValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  const auto* number = std::get_if<double>(&value);
  if (!number) return {};
  // The shortest digits come in the scientific form ("-1.2345e+05"); the fixed form would give
  // a large number's exact binary value instead ("1e23" as 99999999999999991611392).
  std::array<char, 32> buffer;
  // The shortest scientific form of a double takes at most 24 characters, so the buffer always
  // suffices.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *number,
                                 std::chars_format::scientific)
                       .ptr;
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t mark = scientific.find('e');
  if (mark == std::string_view::npos) return std::string(scientific);  // inf, nan
  std::string digits;
  for (const char c : scientific.substr(0, mark)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Covers negative zero too, which would otherwise get a minus sign below.
  if (digits == "0") return "0";
  int exponent = 0;
  const std::string_view power = scientific.substr(mark + 1);
  // from_chars does not accept a leading plus, so it is stepped over.
  std::from_chars(power.data() + (power.front() == '+'), power.data() + power.size(), exponent);
  // The digits before the decimal separator.
  const int whole = exponent + 1;
  std::string text = *number < 0 ? "-" : "";
  // Places the comma by the count of whole digits. 0.05 is "5e-02": whole is -1, giving "0," + "0"
  // + "5". 1500 is "1.5e+03": whole is 4, so "15" gains two zeros. 12.5 is "1.25e+01": whole is 2,
  // so "125" splits into "12,5".
  if (whole <= 0) {
    text += "0," + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  } else if (static_cast<std::size_t>(whole) >= digits.size()) {
    text += digits + std::string(static_cast<std::size_t>(whole) - digits.size(), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(whole)) + "," +
            digits.substr(static_cast<std::size_t>(whole));
  }
  return text;
}

// Takes an empty cell as 0 and otherwise only exact whole numbers, never rounding: 12.0 and " +12
// " give 12, while 12.5 and "12,0" throw. NaN, infinities and numbers beyond 64 bits end in the
// same error.
std::int64_t CellInteger(const CellValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return 0;
  if (const auto* number = std::get_if<double>(&value)) {
    // Both bounds are powers of two, exact as doubles.
    if (std::trunc(*number) == *number && *number >= -0x1p63 && *number < 0x1p63) {
      return static_cast<std::int64_t>(*number);
    }
  } else {
    std::string_view text = std::get<std::string>(value);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // Only for the check that digits alone follow one optional sign, so "+-5" is refused. `text`
    // keeps its minus for the conversion, which also reports overflow.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
      digits.remove_prefix(1);
    }
    // from_chars takes a minus sign but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t result = 0;
    if (!digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::from_chars(text.data(), text.data() + text.size(), result).ec == std::errc()) {
      return result;
    }
  }
  throw SpreadsheetError("'" + CellText(value) + "' não é um número inteiro válido");
}

// A numeric 0 counts as blank, but the text "0" and a text of spaces do not.
bool IsBlankCell(const CellValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return text->empty();
  if (const auto* number = std::get_if<double>(&value)) return *number == 0;
  return true;
}

}  // namespace batch
