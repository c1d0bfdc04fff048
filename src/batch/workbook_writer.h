#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "batch/spreadsheet.h"

// A one-sheet workbook written row by row, for the staff to open in their spreadsheet
// application. Written as .xlsx; a path ending in .xls or .ods gets the .xlsx converted by the
// office suite. The file appears at its path only when Save succeeds: it is written beside it
// under a temporary name and renamed over any file of that name.
namespace batch {

enum class NumberFormat {
  Money,    // "0.00": 12.5 shows as 12,50 in a Brazilian spreadsheet
  Integer,  // "0"
};

class WorkbookWriter {
 public:
  // Throws SpreadsheetError for an extension other than .xlsx, .xls or .ods (any case) and
  // when the workbook cannot be started.
  explicit WorkbookWriter(std::filesystem::path path);
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;
  ~WorkbookWriter();

  // Rows and columns count from 1, as the sheet shows them. Cells go row by row, each row's
  // from left to right; a cell before the last one written throws std::logic_error.
  void Text(int row, int column, std::string_view text);
  void Number(int row, int column, double value, NumberFormat format);

  // Throws SpreadsheetError naming the path and the cause; the old file is then untouched.
  void Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace batch
