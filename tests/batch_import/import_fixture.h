#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/spreadsheet.h"
#include "forms/table.h"
#include "window_support/chain_fixture.h"

namespace batchimport {

// A sheet as rows of cells, the first row first.
using SheetRows = std::vector<std::vector<batch::CellValue>>;

// A list row's filled fields, numbers in their plain Brazilian form.
using Fields = std::map<std::string, std::string>;

// The main window at the head store with the calculation right; the batch window is opened
// on it with "Automático" and closed with "Fechar", which stores its list.
class ImportTest : public testsupport::ChainTest {
 protected:
  void SetUp() override;

  // A product of the head store: its table mark follows its code, its prices are `prices`.
  void SeedMember(int code, int reference, const std::array<double, 6>& prices);
  // The minimum prices of a family, by its reference code.
  void SeedMinimum(int reference, double minimum, double minimum2);

  // config_columns.ini in the host folder.
  void WriteLayout(const std::string& text);
  // An .xlsx of one sheet in the test's folder.
  std::filesystem::path WriteSheet(const std::string& name, const SheetRows& rows);

  // Opens the batch window, runs `before`, imports the workbook with the layout confirmed as
  // stored, runs `after` and closes the window. Returns what the session showed.
  std::string Import(const std::filesystem::path& workbook, const std::string& before = {},
                     const std::string& after = {});
  // The list the window stored when it closed.
  std::shared_ptr<forms::Table> StoredList() const;
  // Every row of the stored list.
  std::vector<Fields> StoredRows() const;

  // What the import writes for a member of a family whose sheet row is of `store`: its code,
  // its reference, its product text, its prices, its minimum prices and the "-" marks.
  Fields Member(int code, int reference, const std::array<double, 6>& prices,
                const Fields& more = {}, double minimum = 0, double minimum2 = 0) const;
};

Fields RowFields(const forms::Table& list, int row);

}  // namespace batchimport
