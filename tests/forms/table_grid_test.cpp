/*
 * Checks the table behind the forms and the grid bound to it: typed cells and their texts, a
 * current row that moves with appends, deletes and filters, and notifications told at once or held
 * back. The fixture gives each test a fresh table of four columns. Table and grid share one
 * current row, so the tests change it on one side and read it on the other, and the last test goes
 * through simulated user input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/grid.h"
#include "forms/table.h"
#include "forms/user_input.h"

namespace forms {
namespace {

class TableTest : public ::testing::Test {
 protected:
  TableTest() {
    // The order of these calls gives the column indexes 0 to 3 that the grid test counts on.
    table->AddColumn(
        {.name = "Codigo", .type = ColumnType::Number, .decimals = 0, .read_only = true});
    table->AddColumn({.name = "Produto", .size = 5});
    table->AddColumn({.name = "Lucro", .type = ColumnType::Number, .decimals = 2});
    table->AddColumn({.name = "Calculado", .size = 3, .title = "Calc."});
  }

  // Leaves Calculado unset, so tests can read an empty cell. The append comes first because the
  // cells are set by row index.
  int AddRow(double code, std::string product, double profit) {
    const int row = table->AppendRow();
    table->Set(row, "Codigo", code);
    table->Set(row, "Produto", std::move(product));
    table->Set(row, "Lucro", profit);
    return row;
  }

  std::shared_ptr<Table> table = std::make_shared<Table>();
};

TEST_F(TableTest, CellsKeepTheirTypeAndTextsTheirSize) {
  const int row = AddRow(1234567, "Capacete", -3.5);
  EXPECT_EQ(table->Text(row, "Codigo"), "1234567");
  EXPECT_EQ(table->Text(row, "Produto"), "Capac");
  EXPECT_EQ(table->Text(row, "Lucro"), "-3,50");
  EXPECT_EQ(table->Text(row, "Calculado"), "");
  EXPECT_DOUBLE_EQ(table->Number(row, "Lucro"), -3.5);
  // An empty text cell reads as the number 0 instead of throwing.
  EXPECT_DOUBLE_EQ(table->Number(row, "Calculado"), 0.0);
  // Four characters but five bytes in UTF-8, as Ã takes two. Size 3 keeps NÃO, which is four
  // bytes; a cut by bytes would leave only NÃ.
  table->Set(row, "Calculado", std::string("NÃOX"));
  EXPECT_EQ(table->Text(row, "Calculado"), "NÃO") << "cut in characters";
  EXPECT_THROW(table->Set(row, "Lucro", std::string("x")), std::invalid_argument);
  EXPECT_THROW(table->Set(row, "Produto", 1.0), std::invalid_argument);
  EXPECT_THROW(table->Get(row + 1, 0), std::out_of_range);
  EXPECT_THROW(table->ColumnIndex("Nada"), std::invalid_argument);
  // An empty Value clears a number cell, whose text is then empty and not 0,00.
  table->Set(row, "Lucro", Value());
  EXPECT_EQ(table->Text(row, "Lucro"), "");
}

TEST_F(TableTest, NumbersWithoutDecimalsShowWhatTheyNeed) {
  table->AddColumn({.name = "Valor", .type = ColumnType::Number});
  const int row = table->AppendRow();
  // 0.1 has no exact binary form and must not show stray digits; -1e21 is beyond a 64-bit integer
  // and must appear without an exponent.
  const std::pair<double, const char*> cases[] = {
      {22.5, "22,5"}, {20, "20"}, {0.1, "0,1"}, {-1e21, "-1000000000000000000000"}};
  for (const auto& [value, text] : cases) {
    table->Set(row, "Valor", value);
    EXPECT_EQ(table->Text(row, "Valor"), text);
  }
}

TEST_F(TableTest, TheCurrentRowFollowsAppendsDeletesAndFilters) {
  AddRow(1, "a", 1.0);
  AddRow(2, "b", -1.0);
  AddRow(3, "c", -2.0);
  EXPECT_EQ(table->CurrentRow(), 2);
  table->SetCurrentRow(1);
  // Removes code 2 at index 1. Code 3 moves up into that index, which stays current; deleting that
  // last row then sends the current row back to 0.
  table->DeleteCurrentRow();
  EXPECT_EQ(table->CurrentRow(), 1);
  EXPECT_DOUBLE_EQ(table->Number(1, "Codigo"), 3);
  table->DeleteCurrentRow();
  EXPECT_EQ(table->CurrentRow(), 0);

  AddRow(4, "d", -4.0);
  AddRow(5, "e", 5.0);
  // The rows now have profits 1, -4 and 5, so only index 1 passes. Row 2, current since the last
  // append, is hidden, and the current row moves to 1.
  table->SetFilter([](const Table& t, int row) { return t.Number(row, "Lucro") < 0; });
  EXPECT_EQ(table->ShownRows(), (std::vector<int>{1}));
  EXPECT_EQ(table->CurrentRow(), 1) << "the current row was filtered out";
  EXPECT_EQ(table->RowCount(), 3) << "a filter hides rows, it keeps them";
  // Row 0 exists but is hidden, which counts as out of range here.
  EXPECT_THROW(table->SetCurrentRow(0), std::out_of_range);
  AddRow(6, "f", 6.0);
  EXPECT_EQ(table->CurrentRow(), 1) << "a hidden new row does not become current";
  // Changing a cell applies the filter again: the last shown row drops out and no row is current.
  table->Set(1, "Lucro", 1.0);
  EXPECT_EQ(table->CurrentRow(), -1);
  table->ClearFilter();
  // With rows shown again and none current, the first one is taken.
  EXPECT_EQ(table->CurrentRow(), 0);
  table->Clear();
  EXPECT_EQ(table->CurrentRow(), -1);
  EXPECT_THROW(table->DeleteCurrentRow(), std::runtime_error);
}

TEST_F(TableTest, GridShowsVisibleColumnsAndFollowsTheTable) {
  Form form("TFrmLote");
  Grid& grid = form.Add<Grid>("DBGrid1");
  std::vector<Property> heard;
  form.Subscribe([&heard](Control*, Property property) { heard.push_back(property); });
  grid.SetTable(table);
  // Drops what binding the table told, so the first entry checked below comes from hiding the
  // column.
  heard.clear();
  table->SetColumnVisible("Produto", false);
  EXPECT_EQ(grid.ShownColumns(), (std::vector<int>{0, 2, 3}));
  AddRow(10, "x", 2.0);
  EXPECT_EQ(grid.CurrentRow(), 0);
  // The 2 is the table's column index, not a position among the shown columns: there, position 2
  // would be Calculado.
  EXPECT_EQ(grid.CellText(0, 2), "2,00");
  EXPECT_EQ(heard.front(), Property::Columns);
  EXPECT_NE(std::ranges::find(heard, Property::CurrentRow), heard.end());
  AddRow(11, "y", 3.0);
  grid.SetCurrentRow(0);
  EXPECT_EQ(table->CurrentRow(), 0);
}

TEST_F(TableTest, HeldNotificationsAreToldOnceOfEachKindWhenTheLastHoldEnds) {
  std::vector<TableChange> heard;
  const int id = table->Subscribe([&heard](TableChange change) { heard.push_back(change); });
  {
    // Holds nest, and the inner one ending must tell nothing while this one lasts. The braces set
    // where each hold ends.
    const HeldNotifications outer(*table);
    {
      const HeldNotifications inner(*table);
      AddRow(10, "x", 2.0);
      AddRow(11, "y", 3.0);
    }
    table->SetCurrentRow(0);
    EXPECT_EQ(heard, std::vector<TableChange>{}) << "while a hold lasts";
  }
  // Two appends, six cell changes and one move of the current row come down to one notice of each
  // kind.
  EXPECT_EQ(heard, (std::vector<TableChange>{TableChange::Rows, TableChange::CurrentRow}));
  heard.clear();
  { const HeldNotifications nothing_changes(*table); }
  // The empty hold before this must have told nothing, or more than this one change would be
  // heard.
  table->Set(1, "Produto", std::string("z"));
  EXPECT_EQ(heard, std::vector<TableChange>{TableChange::Rows}) << "told at once again";
  // The callback refers to a local vector, while the table belongs to the fixture and outlives it.
  table->Unsubscribe(id);
}

TEST_F(TableTest, UsersSelectRowsAndEditCells) {
  Form form("TFrmLote");
  std::vector<std::string> errors;
  // Collects what goes wrong in a user's input, such as text that is no number. A row or column
  // that does not exist is thrown to the caller as FormError instead.
  form.OnError = [&errors](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  };
  Grid& grid = form.Add<Grid>("DBGrid1");
  grid.SetTable(table);
  AddRow(1, "a", 1.0);
  AddRow(2, "b", 2.0);
  int clicks = 0;
  grid.OnClick = [&clicks] { ++clicks; };

  UserSelectRow(grid, 0);
  EXPECT_EQ(table->CurrentRow(), 0);
  EXPECT_EQ(form.Focused(), &grid);
  EXPECT_EQ(clicks, 1);

  // The dot groups thousands and the comma marks decimals, giving 1234.5. Editing also makes the
  // row current, from 0 to 1.
  UserEditCell(grid, 1, "Lucro", "1.234,5");
  EXPECT_EQ(table->CurrentRow(), 1);
  EXPECT_DOUBLE_EQ(table->Number(1, "Lucro"), 1234.5);
  UserEditCell(grid, 1, "Lucro", "");
  // Clearing the text leaves the cell empty, not 0.
  EXPECT_EQ(table->Get(1, "Lucro"), Value());
  UserEditCell(grid, 1, "Codigo", "99");
  EXPECT_DOUBLE_EQ(table->Number(1, "Codigo"), 2) << "a read-only column";
  UserEditCell(grid, 1, "Lucro", "abc");
  EXPECT_EQ(errors, std::vector<std::string>{"'abc' não é um número válido"});
  grid.SetReadOnly(true);
  // The column itself can be edited; it is the grid's read-only state that keeps the cell empty.
  UserEditCell(grid, 0, "Calculado", "SIM");
  EXPECT_EQ(table->Text(0, "Calculado"), "");
  EXPECT_THROW(UserEditCell(grid, 0, "Nada", "1"), FormError);
  EXPECT_THROW(UserSelectRow(grid, 5), FormError);

  // A double click finds its row current, as the first click of it made it; a grid that cannot
  // react hears nothing.
  int double_clicked = -1;
  grid.OnDblClick = [&double_clicked, &grid] { double_clicked = grid.CurrentRow(); };
  UserDoubleClickRow(grid, 1);
  EXPECT_EQ(double_clicked, 1);
  // One click from selecting row 0 and one from the double click; the edits in between added none.
  EXPECT_EQ(clicks, 2);
  double_clicked = -1;
  grid.SetEnabled(false);
  UserDoubleClickRow(grid, 0);
  EXPECT_EQ(double_clicked, -1);
  EXPECT_EQ(table->CurrentRow(), 1);
  // A row that does not exist is refused even while the grid is disabled, though a valid row is
  // silently ignored.
  EXPECT_THROW(UserDoubleClickRow(grid, 5), FormError);
}

}  // namespace
}  // namespace forms
