/*
 * Checks the writing of one-sheet workbooks by reading them back with Workbook::Open and, where
 * cell values cannot show it, by looking at the XML inside the package. A WorkbookWriter is built
 * for a path, takes cells row by row and left to right through Text and Number, and puts the file
 * in place on Save, which can be called once. The failure tests compare the folder before and
 * after, since a save that fails must leave no new file and keep the old one.
 */
#include "batch/workbook_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/spreadsheet.h"
#include "batch_core/write_failures.h"
#include "batch_sheets/sheets_test.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using batch::CellValue;
using batch::NumberFormat;
using batch::SpreadsheetError;
using batch::Workbook;
using batch::WorkbookWriter;
using batchcore::Entries;
using batchsheets::SheetsTest;
using batchsheets::WriteText;
using batchsheets::ZipEntry;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class WorkbookWriterTest : public SheetsTest {};

// Returns the message of a failed save, or "(saved)", which no expected message starts with. Other
// exception types, such as the std::logic_error of a second Save, are not caught and would fail
// the test.
std::string SaveError(WorkbookWriter& writer) {
  try {
    writer.Save();
  } catch (const SpreadsheetError& error) {
    return error.what();
  }
  return "(saved)";
}

// The format code of a cell of an .xlsx's first sheet.
std::string FormatCode(const fs::path& path, const std::string& cell) {
  pugi::xml_document sheet;
  pugi::xml_document styles;
  // A missing entry becomes an empty document. In pugixml lookups on it give null nodes and empty
  // attributes, so the result is an empty code and a failed comparison, not a crash.
  sheet.load_string(ZipEntry(path, "xl/worksheets/sheet1.xml").value_or("").c_str());
  styles.load_string(ZipEntry(path, "xl/styles.xml").value_or("").c_str());
  // The s attribute is an index from 0 into cellXfs, whereas XPath counts from 1, hence the + 1
  // below: s="2" selects xf[3]. A cell without the attribute gives 0, the default style.
  const int style =
      sheet.select_node(("//c[@r='" + cell + "']").c_str()).node().attribute("s").as_int();
  const std::string id =
      styles.select_node(("//cellXfs/xf[" + std::to_string(style + 1) + "]").c_str())
          .node()
          .attribute("numFmtId")
          .value();
  // The code is found through a numFmt element; a format id without one yields an empty string.
  return styles.select_node(("//numFmt[@numFmtId='" + id + "']").c_str())
      .node()
      .attribute("formatCode")
      .value();
}

TEST_F(WorkbookWriterTest, TextsAndNumbersReadBackTheSameInEveryFormat) {
  // Holds the column twice, as the number the writer takes and as the letters the reader takes;
  // the two must agree (30 is AD). The format matters for numbers alone, as Text takes none.
  struct Cell {
    int row;
    int column;
    const char* letters;
    CellValue value;
    NumberFormat format = NumberFormat::Money;
  };
  // Must stay in writing order, by row and then by column. Row 4 and cell C5 are left out on
  // purpose to check gaps, and " espaço _x0041_ " looks like an escaped character, so it must be
  // escaped again to come back unchanged with its outer spaces.
  const std::vector<Cell> cells = {
      {1, 1, "A", "Código"},
      {1, 2, "B", "Preço"},
      {1, 3, "C", "Qtd"},
      {1, 4, "D", "Obs"},
      {2, 1, "A", 1001.0, NumberFormat::Integer},
      {2, 2, "B", 12.5},
      {2, 3, "C", 3.0, NumberFormat::Integer},
      {2, 4, "D", "ação & <caixa> \"grande\""},
      {3, 1, "A", 1002.0, NumberFormat::Integer},
      {3, 2, "B", 0.1},
      {3, 3, "C", 0.0, NumberFormat::Integer},
      {3, 4, "D", "linha 1\nlinha 2"},
      {5, 4, "D", " espaço _x0041_ "},
      {6, 2, "B", 1234567.891},
      {6, 3, "C", -5.0, NumberFormat::Integer},
      {6, 30, "AD", "longe"},
  };
  for (const char* format : {"xlsx", "xls", "ods"}) {
    SCOPED_TRACE(format);
    const fs::path path = Folder() / ("lista." + std::string(format));
    {
      WorkbookWriter writer(path);
      for (const Cell& cell : cells) {
        if (const auto* text = std::get_if<std::string>(&cell.value)) {
          writer.Text(cell.row, cell.column, *text);
        } else {
          writer.Number(cell.row, cell.column, std::get<double>(cell.value), cell.format);
        }
      }
      writer.Save();
    }
    // The finished file is the sole entry in the folder, so nothing made on the way to it, such as
    // a file to convert from, may stay behind.
    EXPECT_THAT(Entries(Folder()), ElementsAre(path.filename().string()));
    const Workbook workbook = Workbook::Open(path);
    ASSERT_EQ(workbook.SheetCount(), 1);
    const batch::Worksheet& sheet = workbook.Sheet(1);
    EXPECT_EQ(sheet.UsedRows(), 6);
    for (const Cell& cell : cells) {
      EXPECT_EQ(sheet.Cell(cell.letters, cell.row), cell.value) << cell.letters << cell.row;
    }
    EXPECT_EQ(sheet.Cell("A", 4), CellValue());
    EXPECT_EQ(sheet.Cell("C", 5), CellValue());
    if (std::string(format) == "xlsx") {
      // Reading back gives the same double whatever the format, so the format codes are checked in
      // the package itself.
      EXPECT_EQ(FormatCode(path, "B2"), "0.00");
      EXPECT_EQ(FormatCode(path, "A2"), "0");
      EXPECT_THAT(ZipEntry(path, "xl/workbook.xml").value_or(""),
                  HasSubstr(R"(<sheet name="Planilha1")"));
    } else if (std::string(format) == "ods") {
      // The suite kept the formats: the price shows with two decimals, the code with none.
      const std::string content = ZipEntry(path, "content.xml").value_or("");
      EXPECT_THAT(content, HasSubstr("<text:p>12.50</text:p>"));
      EXPECT_THAT(content, HasSubstr("<text:p>1001</text:p>"));
    }
    // Clears the folder, or the check of its entries would find two files in the next round.
    fs::remove(path);
  }
}

// Writes 200,000 cells to show that size alone loses or misplaces nothing.
TEST_F(WorkbookWriterTest, ALongListIsWrittenAndReadWhole) {
  constexpr int kRows = 10000;
  constexpr int kColumns = 20;
  const fs::path path = Folder() / "longa.xlsx";
  // Computes a cell from its position, so the same function serves for writing and for checking.
  // One kind of column repeats 7 texts, another has a different text in every row, and the rest
  // hold eighths, which a double stores exactly: row 1, column 3 is 23 / 8 = 2.875.
  const auto value = [](int row, int column) -> CellValue {
    if (column % 4 == 1) return "loja" + std::to_string(row % 7);
    if (column % 4 == 2) return "produto " + std::to_string(row * kColumns + column);
    return (row * kColumns + column) / 8.0;
  };
  {
    WorkbookWriter writer(path);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const CellValue cell = value(row, column);
        if (const auto* text = std::get_if<std::string>(&cell)) {
          writer.Text(row, column, *text);
        } else {
          writer.Number(row, column, std::get<double>(cell), NumberFormat::Money);
        }
      }
    }
    writer.Save();
  }
  const Workbook workbook = Workbook::Open(path);
  const batch::Worksheet& sheet = workbook.Sheet(1);
  ASSERT_EQ(sheet.UsedRows(), kRows);
  int wrong = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // A single letter is enough for 20 columns, A to T; beyond 26 this would no longer name a
      // column.
      const std::string letters(1, static_cast<char>('A' + column - 1));
      // The counter goes up on mismatches alone, as && skips it for a correct cell. The first 5
      // are reported in detail and the others are just counted, which keeps a broad failure
      // readable.
      if (sheet.Cell(letters, row) != value(row, column) && ++wrong <= 5) {
        ADD_FAILURE() << letters << row << ": " << batch::CellText(sheet.Cell(letters, row));
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(WorkbookWriterTest, CellsGoRowByRowAndEachRowLeftToRight) {
  const fs::path path = Folder() / "ordem.xlsx";
  WorkbookWriter writer(path);
  writer.Text(2, 3, "C2");
  // Going back within a row or to an earlier row is refused, and the refusal must not harm the
  // writer: D2 is accepted right after.
  EXPECT_THROW(writer.Text(2, 2, "B2"), std::logic_error);
  EXPECT_THROW(writer.Number(1, 5, 1, NumberFormat::Money), std::logic_error);
  writer.Text(2, 4, "D2");
  writer.Number(3, 1, 7, NumberFormat::Integer);
  // Each pair breaks one limit of 1048576 rows by 16384 columns. Row 0 would also be a step back,
  // yet std::out_of_range is expected, so the range has to be checked before the order. Row 4
  // comes after the last row written, which leaves the column as the sole fault of those pairs.
  const std::pair<int, int> outside[] = {{0, 1}, {4, 0}, {1048577, 1}, {4, 16385}};
  for (const auto& [row, column] : outside) {
    EXPECT_THROW(writer.Text(row, column, "fora"), std::out_of_range) << row << ", " << column;
  }
  writer.Text(1048576, 16384, "XFD1048576");
  writer.Save();
  EXPECT_THROW(writer.Text(1048576, 16384, "depois"), std::logic_error);
  EXPECT_THROW(writer.Save(), std::logic_error);

  const Workbook workbook = Workbook::Open(path);
  const batch::Worksheet& sheet = workbook.Sheet(1);
  EXPECT_EQ(sheet.Cell("C", 2), CellValue("C2"));
  EXPECT_EQ(sheet.Cell("B", 2), CellValue());
  EXPECT_EQ(sheet.Cell("E", 1), CellValue());
  EXPECT_EQ(sheet.Cell("D", 2), CellValue("D2"));
  EXPECT_EQ(sheet.Cell("A", 3), CellValue(7.0));
  EXPECT_EQ(sheet.Cell("XFD", 1048576), CellValue("XFD1048576"));
}

TEST_F(WorkbookWriterTest, NothingAppearsAtThePathUnlessTheSaveSucceeds) {
  {
    // Going out of scope without Save discards the cells.
    WorkbookWriter unsaved(Folder() / "nunca.xlsx");
    unsaved.Text(1, 1, "não gravada");
  }
  EXPECT_THAT(Entries(Folder()), IsEmpty());
  // The constructor already refuses these names, before a cell is written, and just the last
  // extension counts.
  for (const char* name : {"lista.csv", "lista", "lista.xlsx.tmp"}) {
    try {
      WorkbookWriter writer(Folder() / name);
      ADD_FAILURE() << "started " << name;
    } catch (const SpreadsheetError& error) {
      EXPECT_EQ(error.what(),
                "A planilha " + (Folder() / name).string() +
                    " não pode ser gravada: são gravados arquivos .xlsx, .xls e .ods");
    }
  }

  const fs::path kept = Folder() / "lista.xlsx";
  WriteText(kept, "a lista anterior");
  fs::create_directory(Folder() / "pasta.xlsx");
  const std::string prefix = "Não foi possível gravar a planilha ";
  // Row and column in the last message name the first cell that is too long: a cell holds 32767
  // characters and the text has 32768. The full disk case leaves its message empty, so the cause
  // is not compared there.
  const struct {
    const char* name;
    fs::path path;
    std::string text;
    bool full_disk;
    std::string message;  // after the prefix and the path; when empty, only they are checked
  } cases[] = {
      {"the disk is full", kept, std::string(3000, 'x'), true, ""},
      {"the folder is missing", Folder() / "falta" / "lista.xlsx", "x", false,
       ": " + std::string(std::strerror(ENOENT))},
      {"a folder stands at the path", Folder() / "pasta.xlsx", "x", false,
       ": " + std::string(std::strerror(EISDIR))},
      {"the converted file cannot be placed", Folder() / "falta" / "lista.ods", "x", false,
       ": " + std::string(std::strerror(ENOENT))},
      {"a text longer than a cell holds", kept, std::string(32768, 'x'), false,
       ": a célula da linha 1, coluna 1: "},
  };
  const auto before = Entries(Folder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkbookWriter writer(c.path);
    // Runs outside any catch, so Text must accept even the text that is too long; that error is
    // expected from Save.
    for (int row = 1; row <= 100; ++row) writer.Text(row, 1, c.text);
    std::optional<batchcore::FileSizeLimit> limit;
    // The limit starts after the cells are handed over and is lifted right after Save, so the
    // checks and the test's own output run without it. The 100 rows carry 300,000 characters
    // against a limit of 4096.
    if (c.full_disk) limit.emplace(4096);
    const std::string message = SaveError(writer);
    limit.reset();
    EXPECT_THAT(message, StartsWith(prefix + c.path.string() + c.message));
    // Also shows that the missing folder was not created and no partial file was left beside the
    // earlier list.
    EXPECT_EQ(Entries(Folder()), before);
    EXPECT_EQ(testsupport::ReadFile(kept), "a lista anterior");
    EXPECT_THAT(Entries(Folder() / "pasta.xlsx"), IsEmpty());
  }
}

}  // namespace
