#pragma once

#include <filesystem>
#include <string>

#include "forms/table.h"

namespace batch {

// Writes the rows of the list that its filter shows to a new workbook at `path`: the labels of
// the record's fields in row 1 and one list row a sheet row from row 2. Money as numbers shown
// with two decimals, whole numbers as numbers, texts as texts, empty fields as empty cells.
// Throws SpreadsheetError naming the path and the cause; an old file there is kept then.
void ExportList(const forms::Table& list, const std::filesystem::path& path);

// The name as the export saves it: ".xls" added to a name without an extension.
std::string WithSpreadsheetExtension(std::string path);

}  // namespace batch
