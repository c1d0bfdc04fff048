#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "batch/spreadsheet.h"
#include "batch/workbook_cells.h"
#include "package.h"
#include "targets.h"

namespace fuzz {
namespace {

using Reader = batch::ImportedWorkbook (*)(std::string_view);

// The cells of a workbook that reads: each where a sheet can hold it, once, in order, and each
// text one of the workbook's.
int ReadWorkbook(const std::uint8_t* data, std::size_t size, Reader read) {
  const std::string package =
      PackageOf(std::string_view(reinterpret_cast<const char*>(data), size));
  batch::ImportedWorkbook workbook;
  try {
    workbook = read(package);
  } catch (const std::exception&) {
    // Shown to the clerk with the cause.
    return 0;
  }
  Require(workbook.texts != nullptr, "a workbook has its texts");
  for (const std::vector<batch::StoredCell>& cells : workbook.sheets) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const batch::StoredCell& cell = cells[i];
      Require(cell.row >= 0 && cell.row < batch::kSheetRows && cell.column >= 0 &&
                  cell.column < batch::kSheetColumns,
              "a cell lies within the sheet");
      Require(i == 0 || cells[i - 1].row < cell.row ||
                  (cells[i - 1].row == cell.row && cells[i - 1].column < cell.column),
              "the cells are in order, one per position");
      if (cell.text == batch::StoredCell::kNumber) {
        batch::CellText(cell.number);
      } else {
        Require(cell.text < workbook.texts->size(), "a text cell holds one of the texts");
      }
    }
  }
  return 0;
}

}  // namespace

int Xlsx(const std::uint8_t* data, std::size_t size) {
  return ReadWorkbook(data, size, batch::ReadXlsx);
}

int Ods(const std::uint8_t* data, std::size_t size) {
  return ReadWorkbook(data, size, batch::ReadOds);
}

}  // namespace fuzz
