#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The workbooks the pricing staff prepare, read whole into memory: .xlsx and .ods parsed
// directly, .xls converted to .xlsx by the office suite first. The file is closed (and any
// converted copy removed) before Open returns, on every way out.
namespace batch {

// Empty, a number (a formula's cached result) or a text, as the cell shows it.
using CellValue = std::variant<std::monostate, double, std::string>;

// A workbook that cannot be read, a sheet it does not have, a cell address that is none, a
// conversion that fails: the message names the file and the cause.
class SpreadsheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Worksheet {
 public:
  // `column` is letters ("B", "AC", either case) and `row` counts from 1, as the sheet
  // shows them. A cell outside what the sheet holds is empty; letters that name no column
  // ("1", "B2", "") throw SpreadsheetError.
  CellValue Cell(std::string_view column, int row) const;
  // The last row that holds a cell, 0 for an empty sheet.
  int UsedRows() const;

 private:
  friend class Workbook;
  struct Cells;
  std::shared_ptr<const Cells> cells_;
};

class Workbook {
 public:
  // Reads the workbook; the format follows the extension (.xlsx, .ods or .xls, any case).
  static Workbook Open(const std::filesystem::path& path);

  int SheetCount() const;
  // By number from 1; a number the workbook does not have throws SpreadsheetError.
  const Worksheet& Sheet(int number) const;

 private:
  std::filesystem::path path_;
  std::vector<Worksheet> sheets_;
};

// "" for an empty cell; a text as it is; a number in the Brazilian form that reads back as the
// same double: the shortest exact digits, "," as decimal separator, no thousands separator and
// no exponent (12.5 gives "12,5", 1e21 gives "1000000000000000000000").
std::string CellText(const CellValue& value);
// 0 for an empty cell; a number with no fraction; a text of digits (blanks around it and a
// sign allowed). Anything else throws SpreadsheetError "'<text>' não é um número inteiro
// válido".
std::int64_t CellInteger(const CellValue& value);
// Empty, an empty text or the number 0.
bool IsBlankCell(const CellValue& value);

}  // namespace batch
