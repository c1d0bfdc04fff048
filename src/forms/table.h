#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace forms {

// An integer column holds whole numbers only (as doubles, exact up to 2^53).
enum class ColumnType { Text, Number, Integer };

struct Column {
  std::string name{};
  ColumnType type = ColumnType::Text;
  // Text: the most characters a value keeps (longer ones are cut); 0 for no limit.
  int size = 0;
  // Number: the decimals shown; -1 shows as many as the value needs.
  int decimals = -1;
  // The grid's heading; the name when empty.
  std::string title{};
  bool visible = true;
  bool read_only = false;
};

// An empty cell (monostate), a number or a text.
using Value = std::variant<std::monostate, double, std::string>;

enum class TableChange { Columns, Rows, CurrentRow };

// A small in-memory table: named columns, rows of values, a current row and an optional filter.
// Rows are addressed by their index among all rows; a filter only decides which rows are shown
// (and so which one can be current), never which ones exist.
class Table {
 public:
  using Filter = std::function<bool(const Table& table, int row)>;
  using Observer = std::function<void(TableChange change)>;

  // Throws std::invalid_argument for a name already used. Rows present get an empty cell.
  int AddColumn(Column column);
  const std::vector<Column>& Columns() const { return columns_; }
  // -1 when there is no such column; the names are compared exactly.
  int FindColumn(std::string_view name) const;
  // Throws std::invalid_argument when there is no such column.
  int ColumnIndex(std::string_view name) const;
  void SetColumnVisible(std::string_view name, bool visible);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Appends an empty row and makes it current when it is shown; returns its index.
  int AppendRow();
  // Appends a row with these cells, checked as Set checks them (missing ones empty), telling
  // the views once.
  int AppendRow(std::vector<Value> cells);
  void DeleteRow(int row);
  // Throws std::runtime_error when no row is current (an empty table, say).
  void DeleteCurrentRow();
  void Clear();

  // Row and column indexes out of range throw std::out_of_range.
  const Value& Get(int row, int column) const;
  const Value& Get(int row, std::string_view column) const;
  // Cuts a text to its column's size. Throws std::invalid_argument for a text into a number
  // column, a number into a text column or a fraction into an integer column.
  void Set(int row, int column, Value value);
  void Set(int row, std::string_view column, Value value);
  // An empty cell reads as 0; a text is read as a field's text is.
  double Number(int row, std::string_view column) const;
  // As a grid shows it: "" for an empty cell, numbers in Brazilian form.
  std::string Text(int row, int column) const;
  std::string Text(int row, std::string_view column) const;

  // -1 when no row is shown.
  int CurrentRow() const { return current_; }
  // Throws std::out_of_range for a row that does not exist or is not shown.
  void SetCurrentRow(int row);

  void SetFilter(Filter filter);
  void ClearFilter();
  bool Filtered() const { return static_cast<bool>(filter_); }
  bool IsShown(int row) const;
  std::vector<int> ShownRows() const;

  int Subscribe(Observer observer);
  void Unsubscribe(int id);

  // While held, the observers hear nothing; when the last hold ends they hear once of each kind
  // of change there was, so that a long run of rows costs the views one refresh.
  void HoldNotifications() { ++held_; }
  void ReleaseNotifications();

 private:
  void CheckRow(int row) const;
  // The value as a cell of the column keeps it; throws as Set does.
  void Check(int column, Value& value) const;
  int CheckColumn(int column) const;
  // Recomputes the shown rows after a change; the current row moves to `preferred`, or to the
  // nearest shown row after it, or before it.
  void Refilter(int preferred);
  void Notify(TableChange change) const;

  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  std::vector<bool> shown_;
  int current_ = -1;
  Filter filter_;
  std::vector<std::pair<int, Observer>> observers_;
  int next_observer_ = 1;
  int held_ = 0;
  // The changes held back, by kind.
  mutable std::array<bool, 3> pending_{};
};

// The table's notifications held for a scope, told on every way out.
class HeldNotifications {
 public:
  explicit HeldNotifications(Table& table) : table_(table) { table_.HoldNotifications(); }
  HeldNotifications(const HeldNotifications&) = delete;
  HeldNotifications& operator=(const HeldNotifications&) = delete;
  ~HeldNotifications() { table_.ReleaseNotifications(); }

 private:
  Table& table_;
};

}  // namespace forms
