/*
 * Puts the rows that a list's filter lets through into a workbook, and completes a file name that
 * has no extension.
 */
#include "batch/list_export.h"

#include <variant>

#include "batch/list_record.h"
#include "batch/workbook_writer.h"

namespace batch {

void ExportList(const forms::Table& list, const std::filesystem::path& path) {
  WorkbookWriter writer(path);
  const std::span<const ListField> fields = ListFields();
  std::vector<int> columns;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    writer.Text(1, static_cast<int>(k) + 1, fields[k].label);
    // Looked up once by name, since the list's column order need not be that of ListFields.
    columns.push_back(list.ColumnIndex(fields[k].name));
  }
  int sheet_row = 1;
  for (const int row : list.ShownRows()) {
    ++sheet_row;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const int column = static_cast<int>(k) + 1;
      // An empty value matches neither branch, so its cell is skipped while the row and column
      // still count.
      const forms::Value& value = list.Get(row, columns[k]);
      if (const auto* text = std::get_if<std::string>(&value)) {
        writer.Text(sheet_row, column, *text);
      } else if (const auto* number = std::get_if<double>(&value)) {
        writer.Number(sheet_row, column, *number,
                      fields[k].type == forms::ColumnType::Integer ? NumberFormat::Integer
                                                                   : NumberFormat::Money);
      }
    }
  }
  writer.Save();
}

std::string WithSpreadsheetExtension(std::string path) {
  // "lista." has no extension either, and keeps its one dot.
  const std::filesystem::path extension = std::filesystem::path(path).extension();
  // "lista" and "lista." both become "lista.xls", while "lista.v2" counts as having an extension
  // and stays.
  if (!extension.empty() && extension != ".") return path;
  if (!path.ends_with('.')) path += '.';
  return path + "xls";
}

}  // namespace batch
