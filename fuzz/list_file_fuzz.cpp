/*
 * Writes the fuzzer's bytes to a scratch file, parses it into a table and formats each cell as
 * text. The table is then written to a second file and parsed again, and the two tables are
 * compared cell by cell. Input rejected with ListFileError ends the run early as a normal result.
 */
#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "batch/list_file.h"
#include "db/atomic_file.h"
#include "forms/table.h"
#include "targets.h"

namespace fuzz {
namespace {

bool SameValue(const forms::Value& a, const forms::Value& b) {
  const auto* x = std::get_if<double>(&a);
  const auto* y = std::get_if<double>(&b);
  // NaN never equals itself, so without the second test a NaN cell read back as NaN would count as
  // changed.
  if (x != nullptr && y != nullptr) return *x == *y || (std::isnan(*x) && std::isnan(*y));
  return a == b;
}

}  // namespace

// A list file "Abrir" reads: what it accepts can be shown in the grid and is stored back as read.
int ListFile(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = Scratch() / "CalcTemp.xml";
  db::ReplaceFile(path, std::string(reinterpret_cast<const char*>(data), size));
  std::shared_ptr<forms::Table> list;
  try {
    list = batch::ReadListFile(path);
  } catch (const batch::ListFileError&) {
    return 0;
  }
  const int columns = static_cast<int>(list->Columns().size());
  for (int row = 0; row < list->RowCount(); ++row) {
    // The text is dropped: the call is there to run the formatting on whatever values were parsed.
    for (int column = 0; column < columns; ++column) list->Text(row, column);
  }

  const std::filesystem::path copy = Scratch() / "CalcTemp-copy.xml";
  batch::WriteListFile(*list, copy);
  // Outside the try, so a ListFileError on the program's own output escapes and stops the fuzzer.
  const std::shared_ptr<forms::Table> again = batch::ReadListFile(copy);
  Require(again->RowCount() == list->RowCount(), "the list stored reads back with its rows");
  for (int row = 0; row < list->RowCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      Require(SameValue(again->Get(row, column), list->Get(row, column)),
              "the list stored reads back with its values");
    }
  }
  return 0;
}

}  // namespace fuzz
