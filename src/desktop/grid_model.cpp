/*
 * Answers Qt's item views from a snapshot of the grid's layout, while the cell text is read from
 * the grid at each request. Reset retakes the snapshot, and RowsChanged extends it or falls back
 * to Reset. Without a filter, model and table rows share their numbers; with one, rows_ translates
 * between them. Edits leave through the callback, which gets table rows.
 */
#include "desktop/grid_model.h"

#include <algorithm>

#include "forms/table.h"

namespace desktop {

GridModel::GridModel(forms::Grid& grid, CellEdit edit) : grid_(grid), edit_(std::move(edit)) {
  Reset();
}

void GridModel::Reset() {
  beginResetModel();
  columns_ = grid_.ShownColumns();
  const forms::Table* table = grid_.GetTable().get();
  // A grid without a table counts as unfiltered with no rows, so the lookups below need no case of
  // their own for it.
  all_rows_ = table == nullptr || !table->Filtered();
  count_ = table == nullptr ? 0 : table->RowCount();
  rows_ = all_rows_ ? std::vector<int>() : grid_.ShownRows();
  if (!all_rows_) count_ = static_cast<int>(rows_.size());
  endResetModel();
}

bool GridModel::RowsChanged() {
  const forms::Table* table = grid_.GetTable().get();
  // A shorter table does not tell which rows left, and all_rows_ still false means a filter has
  // just gone, so rows_ no longer applies.
  if (table == nullptr || table->Filtered() || !all_rows_ || table->RowCount() < count_) {
    Reset();
    return true;
  }
  const int before = count_;
  if (table->RowCount() > before) {
    // Going from 5 rows to 8 announces rows 5 to 7. The count must change between the begin and
    // end calls, where Qt expects the new size to take effect.
    beginInsertRows({}, before, table->RowCount() - 1);
    count_ = table->RowCount();
    endInsertRows();
  }
  // Only the older rows need repainting, since the insertion announced the rest. With no rows or
  // no columns there is no valid corner index to send.
  if (before > 0 && !columns_.empty()) {
    emit dataChanged(index(0, 0), index(before - 1, static_cast<int>(columns_.size()) - 1));
  }
  return false;
}

int GridModel::TableRow(int model_row) const {
  if (model_row < 0 || model_row >= count_) return -1;
  return all_rows_ ? model_row : rows_[static_cast<std::size_t>(model_row)];
}

int GridModel::ModelRow(int table_row) const {
  if (all_rows_) return table_row >= 0 && table_row < count_ ? table_row : -1;
  const auto found = std::ranges::find(rows_, table_row);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// The model is a flat table, so a valid parent, being a cell, has no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() ||
      (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)) {
    return {};
  }
  const int row = TableRow(index.row());
  // Rows the table dropped while its notifications were held show empty until the refresh.
  if (row < 0 || row >= grid_.GetTable()->RowCount()) return {};
  const int column = columns_[index.column()];
  if (role == Qt::TextAlignmentRole) {
    const bool number = grid_.GetTable()->Columns()[column].type != forms::ColumnType::Text;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return QString::fromStdString(grid_.CellText(row, column));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Numbering starts at 1 and follows the rows shown, not the table's rows when a filter is on.
  if (orientation == Qt::Vertical) return section + 1;
  const forms::Column& column = grid_.GetTable()->Columns()[columns_[section]];
  return QString::fromStdString(column.title.empty() ? column.name : column.title);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && grid_.CanEdit(columns_[index.column()])) flags |= Qt::ItemIsEditable;
  return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const forms::Column& column = grid_.GetTable()->Columns()[columns_[index.column()]];
  // The callback gets the table's row: with rows_ holding 2 and 5, an edit in model row 1 reports
  // row 5.
  edit_(TableRow(index.row()), column.name, value.toString().toStdString());
  return true;
}

}  // namespace desktop
