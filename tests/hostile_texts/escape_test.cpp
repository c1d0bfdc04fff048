// Escaped characters in a workbook's cells read as the characters they stand for, and never as
// text that is not UTF-8.
#include <gtest/gtest.h>

#include "batch/spreadsheet.h"
#include "batch_sheets/sheets_test.h"
#include "hostile_texts.h"

namespace hostile {
namespace {

class EscapedCellTest : public batchsheets::SheetsTest {
 protected:
  // An .xlsx of one sheet whose column A holds these shared strings, as the XML has them.
  std::filesystem::path WriteWorkbook(const std::vector<std::string>& texts) {
    const std::string rels = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string relation =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The strings go in without XML escaping, so that a test can place broken bytes or a character
    // reference in the file. A caller that wants a plain & or < must escape it itself.
    std::string strings = "<sst xmlns=\"" + main + "\">";
    std::string cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      strings += "<si><t>" + texts[i] + "</t></si>";
      // Shared strings count from 0 and sheet rows from 1, so texts[0] is cell A1 with the value
      // 0. All cells share one row element, which leaves the cell's own reference to tell its row.
      cells +=
          "<c r=\"A" + std::to_string(i + 1) + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c>";
    }
    const std::filesystem::path path = Folder() / "textos.xlsx";
    // The parts find each other by relationship: the package points to the workbook, the
    // workbook's rId1 to the sheet and rId2 to the shared strings. The sheet entry's r:id must
    // stay equal to the Id in the workbook's relationships.
    batchsheets::WriteZip(
        path,
        {{"[Content_Types].xml",
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
         {"_rels/.rels", "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" +
                             relation +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relation +
                                 "\"><sheets><sheet name=\"Um\" sheetId=\"1\" r:id=\"rId1\"/>"
                                 "</sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"" + rels + "\"><Relationship Id=\"rId1\" Type=\"" + relation +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
              "Type=\"" +
              relation + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", strings + "</sst>"},
         {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\"><sheetData><row r=\"1\">" +
                                          cells + "</row></sheetData></worksheet>"}});
    return path;
  }
};

TEST_F(EscapedCellTest, PairsOfEscapedHalvesAreOneCharacterAndAHalfAloneStaysAsWritten) {
  // A high half followed at once by a low half is one character: D83D and DE00 give 0x10000 + 0x3D
  // * 0x400 + 0x200 = 0x1F600. A half alone, a pair in reverse order and a pair with a letter
  // between them keep their written form. Escapes outside the halves are read one by one.
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"_xD83D__xDE00_", "😀"},
      {"a_xD834__xDD1E_b", "a𝄞b"},
      {"_xD83D_", "_xD83D_"},
      {"_xDE00__xD83D_", "_xDE00__xD83D_"},
      {"_xD83D_x_xDE00_", "_xD83D_x_xDE00_"},
      {"_x00E7__x000D__x000A_", "ç\r\n"},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.emplace_back(c.written);
  const batch::Workbook workbook = batch::Workbook::Open(WriteWorkbook(texts));
  // Case i is in row i + 1, as WriteWorkbook numbers the cells.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].written);
    const std::string text = batch::CellText(workbook.Sheet(1).Cell("A", static_cast<int>(i) + 1));
    EXPECT_TRUE(IsUtf8(text));
    EXPECT_EQ(text, cases[i].read);
  }
}

// Such a text would pass into the list and its file, and the database refuses it.
TEST_F(EscapedCellTest, AWorkbookWithACellThatIsNotUtf8IsRefused) {
  // In turn: a three-byte lead followed by a plain letter, a four-byte character without its last
  // byte, the half D83D encoded as three bytes, and a reference that is plain ASCII in the file
  // but names a half.
  for (const std::string bad : {"\xE3o", "a\xF0\x9F\x98", "\xED\xA0\xBD", "&#xD800;"}) {
    SCOPED_TRACE(bad);
    // The first cell is good, so one bad cell is enough to refuse the whole workbook.
    const std::filesystem::path path = WriteWorkbook({"LOJA", bad});
    try {
      batch::Workbook::Open(path);
      // Does not end the test, so the remaining texts are still tried.
      ADD_FAILURE() << "read as a workbook";
    } catch (const batch::SpreadsheetError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Não foi possível ler a planilha " + path.string() +
                    ": o arquivo está danificado ou não é do Excel (uma célula tem um texto que "
                    "não é UTF-8)");
    }
  }
}

}  // namespace
}  // namespace hostile
