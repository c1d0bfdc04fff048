/*
 * Presents a shared table without copying its rows or cells: reads go to the table, and its
 * changes arrive through one subscription and leave as property changes of the grid. Without a
 * table the row and column lists are empty and CurrentRow is -1, while reading a cell or choosing
 * a row throws FormError. The ByUser methods move the table's current row before they run the
 * grid's click or change.
 */
#include "forms/grid.h"

#include <algorithm>
#include <utility>

#include "forms/errors.h"
#include "forms/numbers.h"

namespace forms {
namespace {

// Digits with at most one "," and thousands points, and a leading "-".
bool IsNumberText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const bool digits = std::ranges::any_of(text, [](char c) { return c >= '0' && c <= '9'; });
  const bool allowed = std::ranges::all_of(
      text, [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; });
  // ParseFieldText reads a malformed text as 0, so this test has to come before it. "-1.234,5"
  // passes and reads as -1234.5; "-" has no digit and "1,2,3" has two commas, so both fail. Points
  // may stand anywhere; blanks and "+" are refused.
  return digits && allowed && std::ranges::count(text, ',') <= 1;
}

Property PropertyOf(TableChange change) {
  switch (change) {
    case TableChange::Columns:
      return Property::Columns;
    case TableChange::Rows:
      return Property::Rows;
    case TableChange::CurrentRow:
      return Property::CurrentRow;
  }
  return Property::Rows;
}

}  // namespace

Grid::Grid(CreationKey, Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Grid) {}

Grid::~Grid() {
  // The table is shared and may outlive the grid, and its subscription holds a pointer to this
  // object.
  if (table_) table_->Unsubscribe(subscription_);
}

void Grid::SetTable(std::shared_ptr<Table> table) {
  if (table == table_) return;
  // This has to run while table_ and subscription_ still belong together; both are replaced below.
  if (table_) table_->Unsubscribe(subscription_);
  table_ = std::move(table);
  if (table_) {
    subscription_ = table_->Subscribe([this](TableChange change) { Changed(PropertyOf(change)); });
  }
  Changed(Property::Columns);
  Changed(Property::Rows);
  Changed(Property::CurrentRow);
}

void Grid::SetColumns(std::vector<std::string> names) {
  columns_ = std::move(names);
  Changed(Property::Columns);
}

std::vector<int> Grid::ShownColumns() const {
  std::vector<int> columns;
  if (!table_) return columns;
  const auto shown = [this](int i) {
    return table_->Columns()[static_cast<std::size_t>(i)].visible;
  };
  if (columns_.empty()) {
    for (int i = 0; i < static_cast<int>(table_->Columns().size()); ++i) {
      if (shown(i)) columns.push_back(i);
    }
    return columns;
  }
  for (const std::string& name : columns_) {
    // A name the table lacks is skipped; a name listed twice shows its column twice.
    const int i = table_->FindColumn(name);
    if (i >= 0 && shown(i)) columns.push_back(i);
  }
  return columns;
}

std::vector<int> Grid::ShownRows() const {
  return table_ ? table_->ShownRows() : std::vector<int>();
}

int Grid::CurrentRow() const { return table_ ? table_->CurrentRow() : -1; }

void Grid::SetCurrentRow(int row) { RequireTable().SetCurrentRow(row); }

std::string Grid::CellText(int row, int column) const { return RequireTable().Text(row, column); }

void Grid::SetReadOnly(bool read_only) { Update(read_only_, read_only, Property::ReadOnly); }

bool Grid::CanEdit(int column) const {
  return table_ && !read_only_ && column >= 0 &&
         column < static_cast<int>(table_->Columns().size()) &&
         !table_->Columns()[static_cast<std::size_t>(column)].read_only;
}

Table& Grid::RequireTable() const {
  if (!table_) throw FormError("Grid '" + Name() + "' shows no table");
  return *table_;
}

void Grid::SelectRowByUser(int row) {
  RequireTable().SetCurrentRow(row);
  Click();
}

void Grid::EditCellByUser(int row, int column, std::string_view text) {
  Table& table = RequireTable();
  table.SetCurrentRow(row);
  // The row has moved even when the column is locked. CanEdit also proves the index valid for the
  // lookup below.
  if (!CanEdit(column)) return;
  Value value;
  if (!text.empty()) {
    const ColumnType type = table.Columns()[static_cast<std::size_t>(column)].type;
    if (type == ColumnType::Text) {
      value = std::string(text);
    } else if (IsNumberText(text)) {
      value = ParseFieldText(text);
    } else {
      // Thrown before Set, so a refused text leaves the cell as it was.
      throw std::invalid_argument("'" + std::string(text) + "' não é um número válido");
    }
  }
  table.Set(row, column, std::move(value));
  RunChange();
}

}  // namespace forms
