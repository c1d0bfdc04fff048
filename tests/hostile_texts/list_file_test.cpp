// The batch list's file and its workbook export carry the texts back exactly.
#include "batch/list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "batch/list_export.h"
#include "batch/list_record.h"
#include "batch/spreadsheet.h"
#include "hostile_list.h"
#include "hostile_texts.h"
#include "support/database_test.h"
#include "support/files.h"

namespace hostile {
namespace {

class HostileListTest : public testsupport::DatabaseTest {};

// No file is involved: this settles what the table itself keeps, on which the round trips below
// rest.
TEST_F(HostileListTest, TheListKeepsEachTextCutToItsFieldAtACharacterBoundary) {
  ExpectHostileList(*HostileList());
}

TEST_F(HostileListTest, TheListFileReadsBackEveryText) {
  const std::filesystem::path path = Folder() / "ListaCalculo" / "CalcTemp.xml";
  batch::WriteListFile(*HostileList(), path);
  ExpectHostileList(*batch::ReadListFile(path));
}

// A list file whose Obs is `text`, written as the window writes one, the text put in after.
void WriteListWithNote(const std::filesystem::path& path, const std::string& text) {
  std::shared_ptr<forms::Table> list = batch::NewList();
  // The marker is swapped in the finished file because a text set through the table would already
  // be cut to the field.
  list->Set(list->AppendRow(), "Obs", std::string("MARCA"));
  batch::WriteListFile(*list, path);
  std::string content = testsupport::ReadFile(path);
  // Replaces the marker's 5 bytes with the raw text, without XML escaping, so callers must pass
  // texts free of markup characters.
  content.replace(content.find("MARCA"), 5, text);
  // Binary mode keeps the broken bytes and line ends as they are.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

TEST_F(HostileListTest, ATextLongerThanItsFieldInAListFileIsCutAtACharacterBoundary) {
  const std::filesystem::path path = Folder() / "CalcTemp.xml";
  const std::string& text = HostileTexts().back().text;
  // Makes sure the text is really longer than the field; with a shorter one the test would pass
  // without any cut.
  ASSERT_GT(Length(text), 150u);
  WriteListWithNote(path, text);
  EXPECT_EQ(batch::ReadListFile(path)->Text(0, "Obs"), Cut(text, 150));
}

TEST_F(HostileListTest, AListFileWithATextThatIsNotUtf8IsRefused) {
  const std::filesystem::path path = Folder() / "CalcTemp.xml";
  // The last is an overlong form of "/", two bytes for a code that fits in one; the others are a
  // lead without its continuation, a character cut short and an encoded surrogate half.
  for (const std::string bad : {"\xE3o", "\xF0\x9F\x98", "\xED\xA0\xBD", "\xC0\xAF"}) {
    WriteListWithNote(path, bad);
    try {
      batch::ReadListFile(path);
      ADD_FAILURE() << "read as a list";
    } catch (const batch::ListFileError& error) {
      EXPECT_EQ(std::string(error.what()),
                "O arquivo " + path.string() +
                    " não é uma lista de cálculo: o valor do campo 'Obs' na linha 1 não é um "
                    "texto UTF-8");
    }
  }
}

// The sheet's column letters of a field, A for the first.
std::string ColumnLetters(std::size_t index) {
  std::string letters;
  // There is no letter for zero, so each step takes one off first. Index 25 gives n = 26 and "Z";
  // index 26 gives n = 27, an "A", then n = 1 and another "A": "AA".
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

TEST_F(HostileListTest, TheExportedWorkbookHoldsEveryTextAsTheListDoes) {
  const std::shared_ptr<forms::Table> list = HostileList();
  // The .xls and the .ods are the office suite's conversions of the .xlsx.
  for (const std::string name : {"lista.xlsx", "lista.xls", "lista.ods"}) {
    SCOPED_TRACE(name);
    // The converted formats lose the carriage return of a line end, so the expected text is
    // adjusted for them alone.
    const bool paragraphs = !name.ends_with(".xlsx");
    batch::ExportList(*list, Folder() / name);
    const batch::Workbook workbook = batch::Workbook::Open(Folder() / name);
    const batch::Worksheet& sheet = workbook.Sheet(1);
    const std::span<const batch::ListField> fields = batch::ListFields();
    for (int row = 0; row < list->RowCount(); ++row) {
      for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].type != forms::ColumnType::Text) continue;
        const std::string text = list->Text(row, fields[k].name);
        // Field k stands in column k, in the order of ListFields, and list row 0 is sheet row 2. A
        // field added or moved shifts the columns here by itself.
        EXPECT_EQ(batch::CellText(sheet.Cell(ColumnLetters(k), row + 2)),
                  paragraphs ? AsParagraphs(text) : text)
            << "row " << row + 1 << ", " << fields[k].name;
      }
    }
  }
}

// The office suite takes paths on its command line and, inside, as URLs.
TEST_F(HostileListTest, AFolderOfAnyNameHoldsTheListFileAndTheWorkbooks) {
  const std::shared_ptr<forms::Table> list = HostileList();
  // The names mix what a shell, a URL, a printf format and XML each treat as special, and the
  // second adds line ends and a tab. The trailing blank of the first is part of the test.
  for (const char* folder_name :
       {"O'Brien \"10\"; -- /* <b>R&D</b> ação 😀 𝄞 \\ %20 %% #1 ?x=1 $HOME `id` ",
        "linha\num\r\ndois\t-"}) {
    SCOPED_TRACE(folder_name);
    std::string name = folder_name;
    std::ranges::replace(name, '/', '_');
    const std::filesystem::path folder = Folder() / name;
    batch::WriteListFile(*list, folder / "CalcTemp.xml");
    ExpectHostileList(*batch::ReadListFile(folder / "CalcTemp.xml"));
    for (const char* workbook : {"lista.xlsx", "lista.xls", "lista.ods"}) {
      SCOPED_TRACE(workbook);
      batch::ExportList(*list, folder / workbook);
      // One cell is enough to show that the workbook was written to and opened from this folder;
      // the texts themselves are compared in the test above. A2 is the first row's code, read
      // without decimals.
      EXPECT_EQ(batch::CellText(batch::Workbook::Open(folder / workbook).Sheet(1).Cell("A", 2)),
                "1000001");
    }
  }
}

}  // namespace
}  // namespace hostile
