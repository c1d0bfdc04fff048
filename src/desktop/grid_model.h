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

  // The grid's columns changed, or its rows in a way RowsChanged cannot follow.
  void Reset();
  // The grid's rows changed. Rows appended to a table without a filter are inserted and a change
  // in place is repainted, at the cost of the rows shown on the screen; anything else resets the
  // model. True when it did, which gives every column its default width again.
  bool RowsChanged();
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
  // Without a filter the model's rows are the table's, and only their number is kept, so that
  // a row appended to a long list costs no copy of the others.
  bool all_rows_ = true;
  int count_ = 0;
  std::vector<int> rows_;  // with a filter
};

}  // namespace desktop
