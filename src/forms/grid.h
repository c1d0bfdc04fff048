#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/table.h"

namespace forms {

// Shows a table: its visible columns in order, the rows its filter lets through, and follows
// its current row. The table is shared with the code that fills it.
class Grid : public Control {
 public:
  static constexpr std::string_view kTypeName = "Grid";

  Grid(CreationKey, Form& form, std::string name);
  ~Grid() override;

  const std::shared_ptr<Table>& GetTable() const { return table_; }
  void SetTable(std::shared_ptr<Table> table);

  // The columns the grid shows, by name and in the order shown; all of the table's, in its
  // order, when none are set. A column the table marks invisible stays hidden.
  void SetColumns(std::vector<std::string> names);
  // Column indexes of the table, in the order shown.
  std::vector<int> ShownColumns() const;
  std::vector<int> ShownRows() const;
  // -1 without a table or a current row.
  int CurrentRow() const;
  void SetCurrentRow(int row);
  std::string CellText(int row, int column) const;

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  // Whether the user may type into the column.
  bool CanEdit(int column) const;

  // A double click on a row, once the row is current.
  std::function<void()> OnDblClick;

 private:
  friend struct InputDispatch;
  Table& RequireTable() const;
  void SelectRowByUser(int row);
  // Stores what the user typed into a cell: an empty text empties it; a number column reads
  // the text in Brazilian form and refuses one that is not a number.
  void EditCellByUser(int row, int column, std::string_view text);

  std::shared_ptr<Table> table_;
  std::vector<std::string> columns_;
  int subscription_ = 0;
  bool read_only_ = false;
};

}  // namespace forms
