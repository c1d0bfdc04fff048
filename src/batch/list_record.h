#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "forms/table.h"

// The batch list's record: its fields in file order, with their types, widths and labels, and
// the grid's columns.
namespace batch {

struct ListField {
  std::string_view name;
  forms::ColumnType type = forms::ColumnType::Number;
  // Text fields: the most characters kept.
  int width = 0;
  // Money fields show two decimals; the minimum prices and the whole numbers as they are.
  int decimals = -1;
  // The field's display label: the export's title, and the grid's unless it has its own.
  std::string_view label;
};

// The 46 fields in their order, which is also the order of the list file's columns and of
// the export's. The last, Motivo, came after the others: a file without it still reads.
std::span<const ListField> ListFields();

struct GridColumn {
  std::string_view field;
  // The heading when it differs from the field's label.
  std::string_view title = {};
  bool read_only = false;
};

// The 37 columns of DBGrid1, in the order shown.
std::span<const GridColumn> GridColumns();

// An empty list with the record's columns; grid titles and read-only marks as DBGrid1 shows
// them, every field visible but those the grid never shows.
std::shared_ptr<forms::Table> NewList();

// Whether a table has exactly the record's fields (names and types), in any order.
bool HasListFields(const forms::Table& table);

// Copies every row of `from` into `to` (same record), replacing what `to` held.
void CopyRows(const forms::Table& from, forms::Table& to);

}  // namespace batch
