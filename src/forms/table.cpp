/*
 * Stores rows of typed cells and tells observers when columns, rows or the current row change.
 * Writes are checked against the column's definition first, then stored, and then reach Refilter,
 * or Notify directly when neither the filter nor the current row can be affected. Refilter
 * rebuilds shown_, which has to match rows_ in length, and picks the current row. Notify either
 * calls the observers or, during a hold, marks the kind of change for ReleaseNotifications to
 * deliver.
 */
#include "forms/table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "forms/numbers.h"
#include "forms/utf8.h"

namespace forms {
namespace {

// As few digits as give the value back, never an exponent, "," as decimal separator.
std::string ShortestText(double value) {
  // Fixed notation can run to more than 300 characters for very large or very small doubles; the
  // shortest such form still fits here.
  std::array<char, 400> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  std::string text(buffer.data(), result.ptr);
  std::ranges::replace(text, '.', ',');
  return text;
}

// Infinity equals its own truncation, so it has to be excluded separately. Beyond 2^53
// neighbouring doubles lie more than 1 apart and a whole number may already have been rounded.
bool IsWhole(double value) {
  return std::isfinite(value) && std::trunc(value) == value &&
         std::fabs(value) <= 9007199254740992.0;
}

}  // namespace

int Table::AddColumn(Column column) {
  if (FindColumn(column.name) >= 0) {
    throw std::invalid_argument("The table already has a column '" + column.name + "'");
  }
  columns_.push_back(std::move(column));
  // Keeps each row as long as columns_, which lets cells be indexed by any checked column number.
  for (auto& row : rows_) row.emplace_back();
  Notify(TableChange::Columns);
  return static_cast<int>(columns_.size()) - 1;
}

int Table::FindColumn(std::string_view name) const {
  const auto found = std::ranges::find(columns_, name, &Column::name);
  return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

int Table::ColumnIndex(std::string_view name) const {
  const int index = FindColumn(name);
  if (index < 0) throw std::invalid_argument("The table has no column '" + std::string(name) + "'");
  return index;
}

void Table::SetColumnVisible(std::string_view name, bool visible) {
  Column& column = columns_[static_cast<std::size_t>(ColumnIndex(name))];
  if (column.visible == visible) return;
  column.visible = visible;
  Notify(TableChange::Columns);
}

int Table::AppendRow() {
  rows_.emplace_back(columns_.size());
  const int row = RowCount() - 1;
  // The filter is asked directly because shown_ has no entry for the new row yet. If it rejects
  // the row, the current row is passed instead; otherwise Refilter would move to a neighbour of
  // the hidden row.
  Refilter(!filter_ || filter_(*this, row) ? row : current_);
  return row;
}

int Table::AppendRow(std::vector<Value> cells) {
  if (cells.size() > columns_.size()) throw std::out_of_range("More cells than columns");
  cells.resize(columns_.size());
  // All cells are checked before the row is stored, so a throw leaves the table as it was.
  for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
    Check(column, cells[static_cast<std::size_t>(column)]);
  }
  rows_.push_back(std::move(cells));
  const int row = RowCount() - 1;
  Refilter(!filter_ || filter_(*this, row) ? row : current_);
  return row;
}

void Table::DeleteRow(int row) {
  CheckRow(row);
  rows_.erase(rows_.begin() + row);
  // Rows after the deleted one move down by one index: with row 5 current, deleting row 3 makes it
  // 4. Deleting the current row keeps the index, which now belongs to the row that followed.
  Refilter(current_ > row ? current_ - 1 : current_);
}

void Table::DeleteCurrentRow() {
  if (current_ < 0) throw std::runtime_error("Operação não permitida em uma tabela vazia");
  DeleteRow(current_);
}

void Table::Clear() {
  rows_.clear();
  Refilter(-1);
}

const Value& Table::Get(int row, int column) const {
  CheckRow(row);
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(CheckColumn(column))];
}

const Value& Table::Get(int row, std::string_view column) const {
  return Get(row, ColumnIndex(column));
}

// Works on the value in place, so the caller stores the text already cut. An empty cell passes for
// every column type.
void Table::Check(int column, Value& value) const {
  const Column& definition = columns_[static_cast<std::size_t>(CheckColumn(column))];
  if (auto* text = std::get_if<std::string>(&value)) {
    if (definition.type != ColumnType::Text) {
      throw std::invalid_argument("Column '" + definition.name + "' holds numbers, not texts");
    }
    if (definition.size > 0) *text = Utf8Truncate(*text, static_cast<std::size_t>(definition.size));
  } else if (const auto* number = std::get_if<double>(&value)) {
    if (definition.type == ColumnType::Text) {
      throw std::invalid_argument("Column '" + definition.name + "' holds texts, not numbers");
    }
    if (definition.type == ColumnType::Integer && !IsWhole(*number)) {
      throw std::invalid_argument("'" + ShortestText(*number) + "' não é um número inteiro válido");
    }
  }
}

void Table::Set(int row, int column, Value value) {
  CheckRow(row);
  Check(column, value);
  Value& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  // Compared after Check, so a long text whose cut form equals the cell changes nothing and tells
  // nobody.
  if (cell == value) return;
  cell = std::move(value);
  // Without a filter no row can appear or vanish.
  if (filter_) {
    // The new value may hide or show rows, since a filter can read any cell; the current row moves
    // if it is now hidden.
    Refilter(current_);
  } else {
    Notify(TableChange::Rows);
  }
}

void Table::Set(int row, std::string_view column, Value value) {
  Set(row, ColumnIndex(column), std::move(value));
}

double Table::Number(int row, std::string_view column) const {
  const Value& value = Get(row, column);
  if (const auto* number = std::get_if<double>(&value)) return *number;
  // A text such as "1.234,5" reads as 1234.5.
  if (const auto* text = std::get_if<std::string>(&value)) return ParseFieldText(*text);
  return 0.0;
}

std::string Table::Text(int row, int column) const {
  // Get checks both indexes, so the column can be used unchecked below.
  const Value& value = Get(row, column);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) {
    const int decimals = columns_[static_cast<std::size_t>(column)].decimals;
    return decimals < 0 ? ShortestText(*number) : FormatFixed(*number, decimals, false);
  }
  return std::string();
}

std::string Table::Text(int row, std::string_view column) const {
  return Text(row, ColumnIndex(column));
}

void Table::SetCurrentRow(int row) {
  CheckRow(row);
  if (!IsShown(row)) {
    throw std::out_of_range("Row " + std::to_string(row) + " is hidden by the filter");
  }
  if (row == current_) return;
  current_ = row;
  Notify(TableChange::CurrentRow);
}

void Table::SetFilter(Filter filter) {
  filter_ = std::move(filter);
  // An empty filter shows all rows. If the previous filter had left no current row, the first
  // shown one becomes current.
  Refilter(current_);
}

void Table::ClearFilter() { SetFilter(nullptr); }

bool Table::IsShown(int row) const {
  return row >= 0 && row < RowCount() && shown_[static_cast<std::size_t>(row)];
}

std::vector<int> Table::ShownRows() const {
  std::vector<int> rows;
  for (int row = 0; row < RowCount(); ++row) {
    if (shown_[static_cast<std::size_t>(row)]) rows.push_back(row);
  }
  return rows;
}

int Table::Subscribe(Observer observer) {
  // Ids count up and are not reused, so an old id cannot remove a later observer.
  observers_.emplace_back(next_observer_, std::move(observer));
  return next_observer_++;
}

void Table::Unsubscribe(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Table::CheckRow(int row) const {
  if (row < 0 || row >= RowCount()) {
    throw std::out_of_range("Row " + std::to_string(row) + " out of range (" +
                            std::to_string(RowCount()) + " rows)");
  }
}

int Table::CheckColumn(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) {
    throw std::out_of_range("Column " + std::to_string(column) + " out of range");
  }
  return column;
}

// A `preferred` of -1 asks for the first shown row. The result is -1 when no row is shown.
void Table::Refilter(int preferred) {
  shown_.assign(rows_.size(), true);
  if (filter_) {
    for (int row = 0; row < RowCount(); ++row)
      shown_[static_cast<std::size_t>(row)] = filter_(*this, row);
  }
  int current = -1;
  if (preferred >= 0) {
    // Looks forward first, then back: with preferred 2 and rows 0 and 4 shown it picks 4; with
    // only row 0 shown it picks 0.
    for (int row = preferred; row < RowCount() && current < 0; ++row) {
      if (IsShown(row)) current = row;
    }
    // After the last row is deleted, `preferred` can equal RowCount(); the min starts the search
    // at the last remaining row.
    for (int row = std::min(preferred, RowCount()) - 1; row >= 0 && current < 0; --row) {
      if (IsShown(row)) current = row;
    }
  } else {
    const std::vector<int> rows = ShownRows();
    if (!rows.empty()) current = rows.front();
  }
  Notify(TableChange::Rows);
  if (current != current_) {
    current_ = current;
    Notify(TableChange::CurrentRow);
  }
}

void Table::ReleaseNotifications() {
  // Holds nest, so just the release that brings the count to 0 goes on; a release without a hold
  // does nothing.
  if (held_ == 0 || --held_ > 0) return;
  // Emptied before anyone is told, so changes that observers make under a new hold are collected
  // afresh.
  const std::array<bool, 3> pending = std::exchange(pending_, {});
  // Columns come first, then rows, then the current row, whatever order the changes happened in.
  for (const TableChange change :
       {TableChange::Columns, TableChange::Rows, TableChange::CurrentRow}) {
    if (pending[static_cast<std::size_t>(change)]) Notify(change);
  }
}

void Table::Notify(TableChange change) const {
  if (held_ > 0) {
    pending_[static_cast<std::size_t>(change)] = true;
    return;
  }
  // Iterates over a copy because an observer may subscribe or unsubscribe while it is called. One
  // removed during the loop still hears this change.
  const auto observers = observers_;
  for (const auto& [id, observer] : observers) observer(change);
}

}  // namespace forms
