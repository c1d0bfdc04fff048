// The batch list's file and its workbook export carry the texts back exactly.
#include "batch/list_file.h"

#include <gtest/gtest.h>

#include "batch/list_export.h"
#include "batch/list_record.h"
#include "batch/spreadsheet.h"
#include "hostile_list.h"
#include "hostile_texts.h"
#include "support/database_test.h"

namespace hostile {
namespace {

class HostileListTest : public testsupport::DatabaseTest {};

TEST_F(HostileListTest, TheListKeepsEachTextCutToItsFieldAtACharacterBoundary) {
  ExpectHostileList(*HostileList());
}

TEST_F(HostileListTest, TheListFileReadsBackEveryText) {
  const std::filesystem::path path = Folder() / "ListaCalculo" / "CalcTemp.xml";
  batch::WriteListFile(*HostileList(), path);
  ExpectHostileList(*batch::ReadListFile(path));
}

// The sheet's column letters of a field, A for the first.
std::string ColumnLetters(std::size_t index) {
  std::string letters;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

TEST_F(HostileListTest, TheExportedWorkbookHoldsEveryTextAsTheListDoes) {
  const std::shared_ptr<forms::Table> list = HostileList();
  // The .ods is the office suite's conversion of the .xlsx.
  for (const std::string name : {"lista.xlsx", "lista.ods"}) {
    SCOPED_TRACE(name);
    const bool paragraphs = name.ends_with(".ods");
    batch::ExportList(*list, Folder() / name);
    const batch::Workbook workbook = batch::Workbook::Open(Folder() / name);
    const batch::Worksheet& sheet = workbook.Sheet(1);
    const std::span<const batch::ListField> fields = batch::ListFields();
    for (int row = 0; row < list->RowCount(); ++row) {
      for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k].type != forms::ColumnType::Text) continue;
        const std::string text = list->Text(row, fields[k].name);
        EXPECT_EQ(batch::CellText(sheet.Cell(ColumnLetters(k), row + 2)),
                  paragraphs ? AsParagraphs(text) : text)
            << "row " << row + 1 << ", " << fields[k].name;
      }
    }
  }
}

}  // namespace
}  // namespace hostile
