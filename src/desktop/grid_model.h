#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "forms/grid.h"

namespace desktop {

// The rows and columns a grid shows, as a Qt table model. What the user types into a cell goes
// to `edit` (the view dispatches it to the model as the user's input).
class GridModel : public QAbstractTableModel {
 public:
  using CellEdit = std::function<void(int row, const std::string& column, const std::string& text)>;

  GridModel(forms::Grid& grid, CellEdit edit);

  // The grid's columns or rows changed.
  void Reset();
  // The table row of a row of this model, and back (-1 for a row not shown).
  int TableRow(int model_row) const;
  int ModelRow(int table_row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  forms::Grid& grid_;
  CellEdit edit_;
  std::vector<int> columns_;
  std::vector<int> rows_;
};

}  // namespace desktop
