#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "batch/import_layout.h"
#include "batch/spreadsheet.h"
#include "db/connection.h"
#include "forms/table.h"

// The spreadsheet import without its window: each sheet row's product family read from the
// store and appended to the list with the values the layout assigns to each member's table.
namespace batch {

// The index in kTableSections of the table whose codes hold `code`; none outside them.
std::optional<std::size_t> TableOfCode(std::int64_t code);
// A rule says where the prices of the previous-price archive are wanted.
bool AnyPreviousPrice(const ImportLayout& layout);
// The list the import builds carries prices for the run to apply.
bool ImportHasPrices(const ImportLayout& layout);
// The family of the parameter :Codigo, in the normal table and the tables that take part.
std::string FamilyStatement(const ImportLayout& layout);

// A price typed in a sheet: digits with an optional sign and "," decimals, blanks around.
// Throws std::invalid_argument for anything else.
double ParseSheetPrice(std::string_view text);

struct ImportOptions {
  // Rows of other stores are left out.
  std::string store_key;
  // "Aumentar": kept on every row.
  double percent = 0;
  // "Obedecer Valor Mínimo": rows below their minimum prices are marked not to calculate.
  bool obey_minimum = false;
};

class SheetImport {
 public:
  enum class Outcome { Appended, OtherStore, NotFound };

  // The layout, sheet and connection outlive the import.
  SheetImport(const ImportLayout& layout, const Worksheet& sheet, db::Connection& connection,
              ImportOptions options);

  // Reads sheet row `row` (from 1) and appends its family's rows to `list`. `code` is the
  // sheet's code. Throws for a cell that does not convert and for a database error.
  Outcome ProcessRow(int row, forms::Table& list, std::int64_t& code);
  // The import ends with the first row whose code cell is empty.
  bool HasCode(int row) const;

 private:
  // Blank columns are none.
  std::optional<CellValue> CellOf(const std::string& column, int row) const;
  std::string TextOf(const std::string& column, int row) const;

  const ImportLayout& layout_;
  const Worksheet& sheet_;
  db::Connection& connection_;
  ImportOptions options_;
  std::string statement_;
  bool any_previous_ = false;
};

}  // namespace batch
