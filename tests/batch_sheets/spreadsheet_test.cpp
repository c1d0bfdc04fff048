/*
 * Checks that workbooks read alike from xlsx, xls and ods files, that unreadable ones are refused
 * with a message, and how cell values turn into text and whole numbers. The files come from
 * converting one source with the office suite or from zipping hand-written XML; Workbook::Open
 * reads them and ExpectCells compares them cell by cell. Message turns a thrown SpreadsheetError
 * into text, so that refusals can be compared too. Sheets and rows count from 1. The last three
 * tests need no file and call CellText, CellInteger and IsBlankCell directly.
 */
#include "batch/spreadsheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "batch/office.h"
#include "batch_sheets/sheets_test.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using batch::CellValue;
using batch::SpreadsheetError;
using batch::Workbook;
using batchsheets::SheetsTest;
using batchsheets::WriteText;
using batchsheets::WriteZip;
using batchsheets::ZipEntries;
using testing::HasSubstr;
using testing::StartsWith;
using testsupport::ReadFile;

class SpreadsheetTest : public SheetsTest {};

// The kind of value counts as well as its content: {} is a cell with nothing in it, "" an empty
// text, and "1002" a text that is not the number 1002.0. CellInteger shows the difference, giving
// 0 for {} and refusing "".
struct ExpectedCell {
  int sheet;
  const char* column;
  int row;
  CellValue value;
};

// A failed comparison does not stop the loop, so one run reports each wrong cell by its sheet and
// position.
void ExpectCells(const Workbook& workbook, const std::vector<ExpectedCell>& cells) {
  for (const ExpectedCell& cell : cells) {
    EXPECT_EQ(workbook.Sheet(cell.sheet).Cell(cell.column, cell.row), cell.value)
        << "sheet " << cell.sheet << ", " << cell.column << cell.row;
  }
}

// The fallback text makes an action that throws nothing fail the comparison and show why. An
// exception of another type is not caught here and fails the test by itself.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const SpreadsheetError& error) {
    return error.what();
  }
  return "(no error)";
}

// One source is converted to the three formats and held against one list, so a difference between
// the readers shows up as a wrong cell under the format named in the trace.
TEST_F(SpreadsheetTest, ReadsWhatTheOfficeSuiteWritesInEveryFormatAlike) {
  // Formatted numbers come out plain: 15% as 0.15, noon as 0.5, and 2024-01-15 12:00 as 45306.5,
  // the days since 1899-12-30 plus half a day. Empty neighbours of filled cells are listed too, so
  // that a value shifted by a row or column is noticed.
  const std::vector<ExpectedCell> expected = {
      {1, "A", 1, "Código"},
      {1, "B", 1, "Loja"},
      {1, "E", 1, "Obs"},
      {1, "A", 2, 1001.0},
      {1, "b", 2, "loja1"},
      {1, "C", 2, 12.5},
      {1, "D", 2, 25.0},  // =C2*2, its cached result
      {1, "E", 2, ""},    // ="", an empty text
      {1, "A", 3, "1002"},
      {1, "B", 3, "LOJA1"},
      {1, "C", 3, "12,50"},  // a price typed as text
      {1, "D", 3, 0.0},
      {1, "E", 3, "promo"},
      {1, "A", 4, {}},
      {1, "E", 4, {}},
      {1, "A", 5, 1003.0},
      {1, "C", 5, 0.3},
      {1, "D", 5, "promo"},  // a formula's text
      {1, "E", 5, "mesclada"},
      {1, "F", 5, {}},  // covered by the merge
      {1, "A", 7, {}},
      {1, "A", 8, "promo"},
      {1, "B", 8, 1.0},      // TRUE
      {1, "C", 8, 45306.5},  // 2024-01-15 12:00
      {1, "D", 8, 1234567.891},
      {1, "E", 8, -3.0},
      {1, "A", 9, "igual"},
      {1, "B", 9, 7.0},
      {1, "A", 10, "igual"},
      {1, "B", 10, 7.0},
      {1, "C", 10, {}},
      {1, "A", 11, 5.0},
      {1, "C", 11, 5.0},
      {1, "D", 11, {}},
      {1, "AB", 11, {}},
      {1, "ac", 11, "longe"},
      {1, "AD", 11, {}},
      {1, "A", 12, 9.9},   // R$ 9,90
      {1, "B", 12, 0.15},  // 15%
      {1, "C", 12, 0.5},   // 12:00
      {1, "D", 12, "#DIV/0!"},
      {1, "E", 12, "ação"},  // in two runs
      {1, "A", 13, "linha 1\nlinha 2"},
      {1, "B", 13, "a  b"},
      {1, "C", 13, "com nota"},  // the comment is not the cell's
      {1, "D", 13, "x & <y>"},
      {1, "A", 14, {}},
      {2, "A", 1, "segunda"},
      {2, "A", 2, {}},
      {2, "B", 3, 0.1},
  };
  // The copy's name matters: the converted file takes its stem, so precos.fods becomes
  // precos.xlsx, precos.xls and precos.ods in the same folder.
  const fs::path source = Folder() / "precos.fods";
  fs::copy_file(CALCPROD_SHEETS_FIXTURE, source);
  for (const char* format : {"xlsx", "xls", "ods"}) {
    SCOPED_TRACE(format);
    const fs::path path = batch::ConvertWithOffice(source, format, Folder());
    EXPECT_EQ(path, Folder() / ("precos." + std::string(format)));
    const Workbook workbook = Workbook::Open(path);
    // Stops here on a wrong count, since asking for a sheet that is not there throws.
    ASSERT_EQ(workbook.SheetCount(), 2);
    // The number of the last row holding a value: row 13 on the first sheet, although rows 4 and 6
    // above it may be empty, and row 3 on the second.
    EXPECT_EQ(workbook.Sheet(1).UsedRows(), 13);
    EXPECT_EQ(workbook.Sheet(2).UsedRows(), 3);
    ExpectCells(workbook, expected);
    // The two sheets are numbers 1 and 2, so these are the nearest numbers outside them and a
    // negative one.
    for (const int number : {0, 3, -1}) {
      EXPECT_EQ(Message([&] { workbook.Sheet(number); }),
                "A planilha " + path.string() + " não tem a aba " + std::to_string(number));
    }
  }
}

// The package is written once with the marks MAIN and REL in place of the namespaces, then zipped
// once for each family of names, and both files must give the same cells.
TEST_F(SpreadsheetTest, ReadsWhatExcelWritesInTransitionalAndStrictNamespaces) {
  // Names no part of the package. The parts are reached through the relationships instead: from
  // _rels/.rels to the workbook, and from the workbook's own relationships to its sheets and
  // shared texts.
  const std::string content_types =
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
  // This target starts with a slash and so counts from the package's root; those in workbook_rels
  // have none and count from the folder of the workbook, xl.
  const std::string package_rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="REL/officeDocument" Target="/xl/workbook.xml"/>)"
      R"(</Relationships>)";
  // Mac workbooks count dates from 1904; the middle tab is a chart.
  const std::string workbook =
      R"(<workbook xmlns="MAIN" xmlns:r="REL"><workbookPr date1904="1"/><sheets>)"
      R"(<sheet name="Um" sheetId="1" r:id="rId1"/><sheet name="Gráfico" sheetId="2" r:id="rId2"/>)"
      R"(<sheet name="Três" sheetId="3" r:id="rId3"/></sheets></workbook>)";
  // The third target has to be resolved: ./sub/../worksheets/sheet3.xml from xl gives
  // xl/worksheets/sheet3.xml. The chart sheet keeps its place as tab 2, so Três stays sheet 3, and
  // the external link must not be looked up as a part.
  const std::string workbook_rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="REL/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="REL/chartsheet" Target="chartsheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId3" Type="REL/worksheet" Target="./sub/../worksheets/sheet3.xml"/>)"
      R"(<Relationship Id="rId4" Type="REL/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(<Relationship Id="rId5" Type="REL/hyperlink" Target="http://x" TargetMode="External"/>)"
      R"(</Relationships>)";
  // Cells refer to these by index from 0. The runs of index 1 are joined with their closing space
  // kept, and the reading aid in index 2 is left out. In index 3, _x000D_ becomes a carriage
  // return, while _x005F_ stands for an underscore, so what follows stays the literal text _x0041_
  // and is not decoded again into A. Index 4 is an empty text, not an empty cell.
  const std::string strings =
      R"(<sst xmlns="MAIN"><si><t>loja1</t></si>)"
      R"(<si><r><t>Pre</t></r><r><rPr><b/></rPr><t xml:space="preserve">ço </t></r></si>)"
      R"(<si><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></si>)"
      R"(<si><t>a_x000D_b_x005F_x0041_</t></si><si><t/></si></sst>)";
  // In the 1904 calendar, 1904-01-03T06:00:00 is 2 days and a quarter, hence 2.25. F3 has just a
  // style and G3 a formula without a stored result, so both read as empty. The row without a
  // number follows row 3 and becomes row 4, and its cells without references fill A, B and C. Rows
  // 2 and 5 are absent, yet the later rows keep their numbers.
  const std::string sheet1 =
      R"(<worksheet xmlns="MAIN"><sheetData>)"
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
      R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c></row>)"
      R"(<row r="3"><c r="A3" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c>)"
      R"(<c r="B3" t="str"><v>plain</v></c><c r="C3" t="b"><v>0</v></c>)"
      R"(<c r="D3" t="e"><f>NA()</f><v>#N/A</v></c><c r="E3" t="d"><v>1904-01-03T06:00:00</v></c>)"
      R"(<c r="F3" s="1"/><c r="G3"><f>1+1</f></c></row>)"
      R"(<row><c><v>1.5E-3</v></c><c t="b"><f>TRUE()</f><v>1</v></c><c><v>-0</v></c></row>)"
      R"(<row r="6"><c r="B6"><f t="array" ref="B6:B7">A1:A2*2</f><v>2</v></c></row>)"
      R"(<row r="7"><c r="B7"><v>4</v></c></row></sheetData></worksheet>)";
  const std::string sheet3 =
      R"(<worksheet xmlns="MAIN"><sheetData><row r="2"><c r="AA2"><v>3</v></c></row>)"
      R"(</sheetData></worksheet>)";
  const std::vector<ExpectedCell> expected = {
      {1, "A", 1, "loja1"},  {1, "B", 1, "Preço "},
      {1, "C", 1, "東京"},   {1, "D", 1, "a\rb_x0041_"},
      {1, "E", 1, ""},       {1, "A", 2, {}},
      {1, "A", 3, "inline"}, {1, "B", 3, "plain"},
      {1, "C", 3, 0.0},      {1, "D", 3, "#N/A"},
      {1, "E", 3, 2.25},     {1, "F", 3, {}},
      {1, "G", 3, {}},       {1, "A", 4, 0.0015},
      {1, "B", 4, 1.0},      {1, "C", 4, -0.0},
      {1, "B", 6, 2.0},      {1, "B", 7, 4.0},
      {2, "A", 1, {}},       {3, "AA", 2, 3.0},
  };
  // Puts the namespaces of one family in place of the marks. The package's own relationship
  // namespace is written out in the parts, since it is the same in both families.
  const auto replaced = [](std::string text, bool strict) {
    const std::pair<std::string, std::string> names[] = {
        {"MAIN", strict ? "http://purl.oclc.org/ooxml/spreadsheetml/main"
                        : "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
        {"REL", strict ? "http://purl.oclc.org/ooxml/officeDocument/relationships"
                       : "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    };
    // The search goes on behind the text just put in, so inserted text is never searched again for
    // the same mark.
    for (const auto& [from, to] : names) {
      for (std::size_t at = text.find(from); at != std::string::npos;
           at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
      }
    }
    return text;
  };
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "transitional");
    const fs::path path = Folder() / (strict ? "strict.xlsx" : "transitional.xlsx");
    WriteZip(path, {{"[Content_Types].xml", content_types},
                    {"_rels/.rels", replaced(package_rels, strict)},
                    {"xl/workbook.xml", replaced(workbook, strict)},
                    {"xl/_rels/workbook.xml.rels", replaced(workbook_rels, strict)},
                    {"xl/sharedStrings.xml", replaced(strings, strict)},
                    {"xl/worksheets/sheet1.xml", replaced(sheet1, strict)},
                    {"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
                    {"xl/worksheets/sheet3.xml", replaced(sheet3, strict)}});
    const Workbook read = Workbook::Open(path);
    ASSERT_EQ(read.SheetCount(), 3);
    EXPECT_EQ(read.Sheet(1).UsedRows(), 7);
    // The chart tab is counted but reads as a sheet without rows.
    EXPECT_EQ(read.Sheet(2).UsedRows(), 0);
    ExpectCells(read, expected);
  }
}

// The prefixes t and x are unusual but bound to the standard table and text namespaces, so the
// reader must go by the namespace and not by the prefix.
TEST_F(SpreadsheetTest, ReadsWhatOtherOpenDocumentApplicationsWrite) {
  // Dates count from the null date declared here, so 1904-01-03 is 2, and minus 36 hours is -1.5
  // days. In text, a run of blanks shrinks to one space and the blanks at the start go, while the
  // s element with a count of 3 adds three spaces. Paragraphs are joined by a line break and the
  // note is left out. A string-value attribute wins over the text displayed, so F1 is valor and
  // not mostrado.
  const std::string content =
      R"(<office:document-content)"
      R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
      R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
      R"( xmlns:x="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
      R"( xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0">)"
      R"(<office:body><office:spreadsheet>)"
      R"(<t:calculation-settings><t:null-date t:date-value="1904-01-01"/></t:calculation-settings>)"
      R"(<t:table t:name="A"><t:table-header-rows><t:table-row>)"
      R"(<t:table-cell office:value-type="string"><x:p>  um   dois<x:s x:c="3"/>três  </x:p>)"
      R"(<x:p>a<x:tab/>b<x:line-break/>c<x:note><x:note-body><x:p>nota</x:p></x:note-body></x:note>!</x:p>)"
      R"(</t:table-cell><t:table-cell office:value-type="date" office:date-value="1904-01-03"/>)"
      R"(<t:table-cell office:value-type="time" office:time-value="-PT36H"/>)"
      R"(<t:table-cell office:value-type="boolean" office:boolean-value="false"/>)"
      R"(<t:table-cell t:formula="of:=1/0" office:value-type="float" office:value="0")"
      R"( calcext:value-type="error"><x:p>#DIV/0!</x:p></t:table-cell>)"
      R"(<t:table-cell office:value-type="string" office:string-value="valor"><x:p>mostrado</x:p>)"
      R"(</t:table-cell></t:table-row></t:table-header-rows>)"
      R"(<t:table-row-group><t:table-row t:number-rows-repeated="3">)"
      R"(<t:table-cell t:number-columns-repeated="2" office:value-type="float" office:value="2.5"/>)"
      R"(<t:covered-table-cell office:value-type="string"><x:p>oculta</x:p></t:covered-table-cell>)"
      R"(<t:table-cell><x:p>sem tipo</x:p></t:table-cell>)"
      R"(<t:table-cell t:number-columns-repeated="20000" office:value-type="float" office:value="1"/>)"
      R"(</t:table-row></t:table-row-group>)"
      R"(<t:table-row t:number-rows-repeated="1048570"><t:table-cell/></t:table-row>)"
      R"(<t:table-row t:number-rows-repeated="10"><t:table-cell office:value-type="float")"
      R"( office:value="9"/></t:table-row></t:table>)"
      R"(<t:dde-links><t:dde-link><t:table><t:table-row><t:table-cell office:value-type="float")"
      R"( office:value="1"/></t:table-row></t:table></t:dde-link></t:dde-links>)"
      R"(<t:table t:name="B"/></office:spreadsheet></office:body></office:document-content>)";
  const fs::path path = Folder() / "outro.ods";
  WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml", content}});
  const Workbook workbook = Workbook::Open(path);
  // Tables A and B; the table inside the DDE link is no sheet of the workbook.
  ASSERT_EQ(workbook.SheetCount(), 2);
  // Row 1 is followed by 3 repeated rows, 2 to 4, then by 1048570 empty ones, 5 to 1048574. Of the
  // 10 rows after those, just 1048575 and 1048576 fit on the sheet and the rest are dropped.
  // Columns are cut likewise: the 20000 cells starting at E would reach column 20004 but end at
  // XFD, column 16384.
  ExpectCells(workbook, {
                            {1, "A", 1, "um dois   três \na\tb\nc!"},
                            {1, "B", 1, 2.0},
                            {1, "C", 1, -1.5},
                            {1, "D", 1, 0.0},
                            {1, "E", 1, "#DIV/0!"},
                            {1, "F", 1, "valor"},
                            {1, "A", 2, 2.5},
                            {1, "B", 4, 2.5},
                            {1, "C", 4, "oculta"},
                            {1, "D", 4, "sem tipo"},
                            {1, "E", 4, 1.0},
                            {1, "XFD", 4, 1.0},
                            {1, "A", 5, {}},
                            {1, "A", 1048574, {}},
                            {1, "A", 1048575, 9.0},
                            {1, "A", 1048576, 9.0},
                        });
  EXPECT_EQ(workbook.Sheet(1).UsedRows(), 1048576);
  EXPECT_EQ(workbook.Sheet(2).UsedRows(), 0);
}

TEST_F(SpreadsheetTest, AWorkbookThatCannotBeReadNamesTheFileAndTheCause) {
  // The smallest xlsx package that leads the reader to one worksheet, with the given rows inside.
  // It has no shared texts part, which is why a cell that refers to text 5 finds none.
  const auto sheet_package = [](const std::string& sheet_data) {
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return ZipEntries{
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="r" Type=")" +
             rels + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
             rels + R"("><sheets><sheet name="S" sheetId="1" r:id="s"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="s" Type=")" +
             rels + R"(/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<sheetData>)" +
             sheet_data + "</sheetData></worksheet>"},
    };
  };
  // One sheet with one row around the given cells; other than the xlsx package it needs no
  // relationships, because the content is found under its fixed name content.xml.
  const auto ods_package = [](const std::string& row) {
    return ZipEntries{
        {"content.xml", R"(<office:document-content)"
                        R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                        R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0">)"
                        R"(<office:body><office:spreadsheet><table:table><table:table-row>)" +
                            row +
                            "</table:table-row></table:table></office:spreadsheet></office:body>" +
                            "</office:document-content>"}};
  };
  // Every cell of the largest sheet, in a few bytes.
  const ZipEntries full_sheet = {
      {"content.xml",
       R"(<office:document-content)"
       R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
       R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0">)"
       R"(<office:body><office:spreadsheet><table:table>)"
       R"(<table:table-row table:number-rows-repeated="1048576">)"
       R"(<table:table-cell table:number-columns-repeated="16384")"
       R"( office:value-type="float" office:value="1"/></table:table-row>)"
       R"(</table:table></office:spreadsheet></office:body></office:document-content>)"}};
  // Both texts leave the parenthesis open: each case adds its particular cause and closes it.
  const std::string excel = ": o arquivo está danificado ou não é do Excel (";
  const std::string office = ": o arquivo está danificado ou não é do LibreOffice (";
  const struct {
    const char* name;
    // The extension picks the reader, and with it which of the two wordings, Excel or LibreOffice,
    // the message uses.
    std::string file;
    std::optional<std::string> text;  // a plain file's content
    std::optional<ZipEntries> zip;
    std::string cause;  // after the path
  } cases[] = {
      {"missing", "falta.xlsx", {}, {}, ": " + std::string(std::strerror(ENOENT))},
      {"missing in the old format", "falta.xls", {}, {}, ": " + std::string(std::strerror(ENOENT))},
      {"text", "texto.xlsx", "Código;Loja\n1;2\n", {}, excel + "não é um arquivo zip)"},
      {"empty", "vazio.xlsx", "", {}, excel + "não é um arquivo zip)"},
      {"text as ods", "texto.ods", "<office:document/>", {}, office + "não é um arquivo zip)"},
      {"no workbook",
       "outro.xlsx",
       {},
       ZipEntries{{"content.xml", "<x/>"}},
       excel + "não há uma pasta de trabalho no pacote)"},
      {"no content",
       "outro.ods",
       {},
       ZipEntries{{"xl/workbook.xml", "<x/>"}},
       office + "falta a parte content.xml)"},
      {"shared text missing",
       "indice.xlsx",
       {},
       sheet_package(R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)"),
       excel + "a célula da linha 1, coluna 1 se refere a um texto que não existe ('5'))"},
      {"bad number",
       "numero.xlsx",
       {},
       sheet_package(R"(<row r="1"><c r="B1"><v>abc</v></c></row>)"),
       excel + "a célula da linha 1, coluna 2 tem o número inválido 'abc')"},
      {"beyond the sheet",
       "fora.xlsx",
       {},
       sheet_package(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
       excel + "a célula da linha 1, coluna 16385 está fora da planilha)"},
      {"row after the last",
       "linhas.xlsx",
       {},
       sheet_package(R"(<row r="9223372036854775807"/><row><c><v>1</v></c></row>)"),
       excel + "a célula da linha 1048577, coluna 1 está fora da planilha)"},
      {"time beyond the day",
       "data.xlsx",
       {},
       sheet_package(R"(<row r="1"><c r="A1" t="d"><v>2020-03-15T24:30:00</v></c></row>)"),
       excel + "a célula da linha 1, coluna 1 tem a data inválida '2020-03-15T24:30:00')"},
      {"too many cells",
       "cheia.ods",
       {},
       full_sheet,
       office + "a pasta de trabalho tem mais de 8388608 células com valor)"},
      {"bad ods number",
       "numero.ods",
       {},
       ods_package(R"(<table:table-cell office:value-type="float" office:value="1,5"/>)"),
       office + "a célula da linha 1, coluna 1 tem o valor inválido '1,5')"},
  };
  // Some limits in numbers: XFE is column 16385, one past the last. A row numbered
  // 9223372036854775807 leaves no room in 64 bits for a next number, and the row after it is
  // reported as 1048577, the first one off the sheet. The full sheet declares 1048576 times 16384
  // cells, 2048 times the 8388608 allowed, so it must be refused by count and not after storing
  // them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Folder() / c.file;
    // An empty text still makes a file, of no bytes. A case with neither text nor zip writes
    // nothing, and opening it gives the system's error for a missing file.
    if (c.text) WriteText(path, *c.text);
    if (c.zip) WriteZip(path, *c.zip);
    EXPECT_EQ(Message([&] { Workbook::Open(path); }),
              "Não foi possível ler a planilha " + path.string() + c.cause);
  }

  // The parser's own words for XML it cannot read.
  const fs::path broken = Folder() / "quebrada.xlsx";
  // The row closes while its cell is still open, so the XML is not well formed. What follows the
  // opening is the parser's wording, so just the start of the message is compared.
  WriteZip(broken, sheet_package(R"(<row r="1"><c r="A1"><v>1</v></row>)"));
  EXPECT_THAT(Message([&] { Workbook::Open(broken); }),
              StartsWith("Não foi possível ler a planilha " + broken.string() + excel));
  // A part cut short inside a tag is refused without a look past its end.
  const fs::path cut = Folder() / "cortada.ods";
  WriteZip(cut, ZipEntries{{"content.xml", "<office:document-content office:version"}});
  EXPECT_THAT(Message([&] { Workbook::Open(cut); }),
              StartsWith("Não foi possível ler a planilha " + cut.string() + office));
  // A part that declares gigabytes, in the central directory or in its local header, is
  // refused before anything is reserved for it.
  const struct {
    const char* where;
    std::string header;      // its signature
    std::size_t size_field;  // where its uncompressed size is, from the signature
  } declaring[] = {{"central directory", std::string("PK\x01\x02"), 24},
                   {"local header", std::string("PK\x03\x04"), 22}};
  for (const auto& d : declaring) {
    SCOPED_TRACE(d.where);
    const fs::path declared = Folder() / "enorme.ods";
    // Written anew for each place, so that one header at a time carries the large size and the
    // other still tells the true one.
    WriteZip(declared, ods_package(""));
    std::string bytes = ReadFile(declared);
    const std::size_t header = bytes.find(d.header);
    ASSERT_NE(header, std::string::npos);
    // Sizes in a zip are stored with the low byte first, so these four bytes declare 0xF0000000,
    // or 4026531840 bytes. The length 4 is passed because the text starts with a zero byte, which
    // would otherwise end it at once.
    bytes.replace(header + d.size_field, 4, std::string("\x00\x00\x00\xf0", 4));
    WriteText(declared, bytes);
    EXPECT_EQ(Message([&] { Workbook::Open(declared); }),
              "Não foi possível ler a planilha " + declared.string() + office +
                  "a parte content.xml do arquivo zip é grande demais)");
  }
  // The extension is accepted, so it is opening the folder that fails, and the system's own words
  // for that must reach the message.
  fs::create_directory(Folder() / "pasta.ods");
  EXPECT_THAT(Message([&] { Workbook::Open(Folder() / "pasta.ods"); }),
              HasSubstr(std::strerror(EISDIR)));
  // The files exist and can be read; the name alone decides. In lista.xlsx.bak the last extension
  // counts, not the one before it.
  for (const char* name : {"lista.csv", "lista", "lista.xlsx.bak"}) {
    const fs::path path = Folder() / name;
    WriteText(path, "1;2\n");
    EXPECT_EQ(Message([&] { Workbook::Open(path); }),
              "O arquivo " + path.string() +
                  " não é uma planilha: são lidos arquivos .xlsx, .ods e .xls");
  }
}

// The upper-case extension is part of the test: .ODS is read just like .ods. The one row fills 27
// columns, A to AA, which makes AB the first empty one.
TEST_F(SpreadsheetTest, ColumnsAreLettersInEitherCaseAndCellsBeyondTheSheetAreEmpty) {
  const fs::path path = Folder() / "colunas.ODS";
  WriteZip(path,
           {{"content.xml",
             R"(<office:document-content)"
             R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
             R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0">)"
             R"(<office:body><office:spreadsheet><table:table><table:table-row>)"
             R"(<table:table-cell table:number-columns-repeated="27" office:value-type="float")"
             R"( office:value="4"/></table:table-row></table:table></office:spreadsheet>)"
             R"(</office:body></office:document-content>)"}});
  const Workbook workbook = Workbook::Open(path);
  const batch::Worksheet& sheet = workbook.Sheet(1);
  EXPECT_EQ(sheet.UsedRows(), 1);
  for (const char* column : {"A", "a", "Z", "AA", "aA"}) {
    EXPECT_EQ(sheet.Cell(column, 1), CellValue(4.0)) << column;
  }
  // Letters past the last column are still a column name and read as empty, even the long run of
  // Zs, whose number would not fit in 64 bits.
  for (const char* column : {"AB", "XFD", "XFE", "ZZZZZZZZZZZZZZZZZZZZ"}) {
    EXPECT_EQ(sheet.Cell(column, 1), CellValue()) << column;
  }
  // Unlike a sheet number outside the workbook, a row number outside the sheet is no error, not
  // even zero or a negative one.
  for (const int row : {0, -1, 2, std::numeric_limits<int>::max()}) {
    EXPECT_EQ(sheet.Cell("A", row), CellValue()) << row;
  }
  // Letters here means A to Z: a digit, a space, a sign, Ç or an empty name throws, even though
  // the row asked for exists.
  for (const char* column : {"1", "B2", "", " A", "A ", "Ç", "A-B", "$A"}) {
    EXPECT_EQ(Message([&] { sheet.Cell(column, 1); }),
              "'" + std::string(column) + "' não é uma coluna de planilha");
  }
}

// The text has the fewest digits that still give the same double, a decimal comma, no thousands
// separators and no exponent. Texts pass through unchanged, outer spaces included.
TEST(CellTextTest, NumbersReadBackAsTheSameDoubleInTheBrazilianForm) {
  const struct {
    CellValue value;
    std::string text;
  } cases[] = {
      {{}, ""},
      {"  Caixa 12,5 ", "  Caixa 12,5 "},
      {"", ""},
      {12.5, "12,5"},
      {0.1, "0,1"},
      {0.30000000000000004, "0,30000000000000004"},
      {1234567.891, "1234567,891"},
      {-3.0, "-3"},
      {0.0, "0"},
      {-0.0, "0"},
      {-0.25, "-0,25"},
      {1e21, "1000000000000000000000"},
      {1e-7, "0,0000001"},
      {9007199254740993.0, "9007199254740992"},
      {1e23, "100000000000000000000000"},
      {1.7976931348623157e308, "17976931348623157" + std::string(292, '0')},
      {5e-324, "0," + std::string(323, '0') + "5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch::CellText(c.value), c.text);
  }
}

TEST(CellIntegerTest, TakesWholeNumbersAndDigitsAndRefusesTheRestNamingTheText) {
  // A number must be whole and fit in 64 bits; a text may have blanks around it, one sign and
  // leading zeros, which do not make it octal: 0042 is 42. The lowest value, minus 2 to the 63rd,
  // is exact as a double and so is accepted in both forms.
  const struct {
    CellValue value;
    std::int64_t integer;
  } whole[] = {
      {{}, 0},
      {7.0, 7},
      {-7.0, -7},
      {-0.0, 0},
      {1e15, 1000000000000000},
      {-0x1p63, std::numeric_limits<std::int64_t>::min()},
      {"42", 42},
      {" \t42\n", 42},
      {"+42", 42},
      {"-42", -42},
      {"0042", 42},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : whole) {
    EXPECT_EQ(batch::CellInteger(c.value), c.integer) << batch::CellText(c.value);
  }
  // 2 to the 63rd is one more than the largest integer and is refused as number and as text. The
  // number is shown through its shortest digits, 9223372036854776000, the text as it was written.
  // The text 12.0 is refused although the number 12.0 would be whole, and digits of other scripts
  // are not taken.
  const struct {
    CellValue value;
    const char* shown;
  } refused[] = {
      {12.5, "12,5"},
      {0x1p63, "9223372036854776000"},
      {-1e19, "-10000000000000000000"},
      {"", ""},
      {" ", " "},
      {"12,50", "12,50"},
      {"12.0", "12.0"},
      {"1e3", "1e3"},
      {"+-5", "+-5"},
      {"- 5", "- 5"},
      {"+", "+"},
      {"12a", "12a"},
      {"0x10", "0x10"},
      {"9223372036854775808", "9223372036854775808"},
      {"١٢", "١٢"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Message([&] { batch::CellInteger(c.value); }),
              "'" + std::string(c.shown) + "' não é um número inteiro válido");
  }
}

// Zero counts as blank just as a number: the text 0 does not, nor does a single space. Nothing is
// rounded first, so 1e-300 is a value.
TEST(IsBlankCellTest, EmptyAnEmptyTextOrZero) {
  const struct {
    CellValue value;
    bool blank;
  } cases[] = {
      {{}, true},   {"", true},   {0.0, true},  {-0.0, true},
      {" ", false}, {"0", false}, {0.5, false}, {1e-300, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch::IsBlankCell(c.value), c.blank) << batch::CellText(c.value);
  }
}

}  // namespace
