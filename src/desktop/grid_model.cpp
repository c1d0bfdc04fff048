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
  rows_ = grid_.ShownRows();
  endResetModel();
}

int GridModel::TableRow(int model_row) const {
  return model_row >= 0 && model_row < static_cast<int>(rows_.size()) ? rows_[model_row] : -1;
}

int GridModel::ModelRow(int table_row) const {
  const auto found = std::ranges::find(rows_, table_row);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() ||
      (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)) {
    return {};
  }
  const int column = columns_[index.column()];
  if (role == Qt::TextAlignmentRole) {
    const bool number = grid_.GetTable()->Columns()[column].type != forms::ColumnType::Text;
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return QString::fromStdString(grid_.CellText(rows_[index.row()], column));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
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
  edit_(rows_[index.row()], column.name, value.toString().toStdString());
  return true;
}

}  // namespace desktop
