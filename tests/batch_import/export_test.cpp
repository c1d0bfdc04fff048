// The batch list saved as a workbook from the batch window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "batch/list_file.h"
#include "batch/list_record.h"
#include "batch/spreadsheet.h"
#include "import_fixture.h"

namespace batchimport {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using batch::CellValue;

// "A", "B", ..., "AS": the letters of a column counted from 1.
std::string Letters(int column) {
  // Counts in base 26 without a zero digit, hence the minus one in both steps. For 45, 44 % 26 is
  // 18, an S, and 44 / 26 is 1, an A put before it: "AS". Column 26 gives Z and ends there. A
  // column below 1 gives an empty text.
  std::string letters;
  for (; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters;
}

// A cell as "number 12,5", "text SIM" or "" for an empty one.
std::string Describe(const CellValue& cell) {
  // The word in front tells a number from a text with the same digits, which CellText alone would
  // not.
  if (std::holds_alternative<double>(cell)) return "number " + batch::CellText(cell);
  if (std::holds_alternative<std::string>(cell)) return "text " + batch::CellText(cell);
  return "";
}

// The rows of the workbook's sheet, each with one description a field of the list.
std::vector<std::vector<std::string>> Sheet(const std::filesystem::path& path) {
  const batch::Workbook workbook = batch::Workbook::Open(path);
  const batch::Worksheet& sheet = workbook.Sheet(1);
  std::vector<std::vector<std::string>> rows;
  // The sheet's rows and columns are counted from 1, so the titles are row 1 and land in rows[0].
  for (int r = 1; r <= sheet.UsedRows(); ++r) {
    std::vector<std::string> cells;
    // Reads one column more than the list has fields. A value written past the last field then
    // shows up, as Titles and RowOf expect that extra cell to be empty.
    for (std::size_t k = 1; k <= batch::ListFields().size() + 1; ++k) {
      cells.push_back(Describe(sheet.Cell(Letters(static_cast<int>(k)), r)));
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  for (const batch::ListField& field : batch::ListFields()) {
    // The titles are the fields' labels, not the names by which the list is accessed.
    titles.push_back("text " + std::string(field.label));
  }
  // Stands for the extra column that Sheet reads.
  titles.emplace_back();
  return titles;
}

// A sheet row of a list row that has these fields filled.
std::vector<std::string> RowOf(const std::map<std::string, std::string>& cells) {
  std::vector<std::string> row;
  // Goes by ListFields, so the cells come in the order of the columns whatever the order of the
  // map. A key that is no field's name has no effect.
  for (const batch::ListField& field : batch::ListFields()) {
    const auto found = cells.find(std::string(field.name));
    row.push_back(found != cells.end() ? found->second : std::string());
  }
  row.emplace_back();
  return row;
}

// The expected form of the first row WriteThreeRows makes; the two must be changed together. It is
// built during static initialization, so ListFields is called before the tests run.
const std::vector<std::string> kFirst = RowOf({{"Codigo", "number 1000001"},
                                               {"Produto", "text PNEU 90/90-18"},
                                               {"NovoPreco1", "number 12,5"},
                                               {"Empresa", "text MIRAVE"},
                                               {"Calculado", "text SIM"}});
// The only row with "NÃO", and so the one left in the filtered case.
const std::vector<std::string> kSecond = RowOf({{"Codigo", "number 1000002"},
                                                {"Produto", "text CAMARA ARO 18"},
                                                {"NovoPreco1", "number 0,1"},
                                                {"Empresa", "text MIRAVE"},
                                                {"Calculado", "text NÃO"}});
// 1899 has no decimals and appears without a comma.
const std::vector<std::string> kThird = RowOf({{"Codigo", "number 1000003"},
                                               {"Produto", "text BICICLETA ARO 29"},
                                               {"NovoPreco1", "number 1899"},
                                               {"Empresa", "text MIRAVE"},
                                               {"Calculado", "text SIM"}});

class SpreadsheetExportTest : public ImportTest {
 protected:
  // A list file of three rows, the second one not calculated; returns its path.
  std::filesystem::path WriteThreeRows() {
    const std::shared_ptr<forms::Table> list = batch::NewList();
    const struct {
      double code;
      const char* product;
      double new_price;
      const char* calculated;
    } rows[] = {{1000001, "PNEU 90/90-18", 12.5, "SIM"},
                {1000002, "CAMARA ARO 18", 0.1, "NÃO"},
                {1000003, "BICICLETA ARO 29", 1899, "SIM"}};
    for (const auto& r : rows) {
      const int row = list->AppendRow();
      list->Set(row, "Codigo", r.code);
      list->Set(row, "Produto", std::string(r.product));
      list->Set(row, "NovoPreco1", r.new_price);
      list->Set(row, "Calculado", std::string(r.calculated));
      list->Set(row, "Empresa", std::string("MIRAVE"));
    }
    // The name is fixed, so each call writes the same file anew.
    const std::filesystem::path path = Folder() / "tres.xml";
    batch::WriteListFile(*list, path);
    return path;
  }

  // Opens the batch window, runs `lines` and saves the list as `target`.
  std::string Export(const std::string& lines, const std::string& target) {
    // The file name is given before the click on Button3 that asks for it. `lines` run with the
    // batch window open and must end with a line break if not empty.
    return Run("click Button5\n" + lines + "choose \"" + target +
               "\"\nclick Button3\nclick btFechar\n");
  }
  std::string OpenThreeRows() {
    // The list file is written when this is called, while the script is still being put together,
    // so it exists by the time the script runs.
    return "choose \"" + WriteThreeRows().string() + "\"\nclick Button4\n";
  }
};

// Covers the whole list, a filtered one and an empty one. The workbook takes only the rows shown,
// unlike the list file, which keeps the hidden ones too; an empty list still gives a sheet with
// its titles.
TEST_F(SpreadsheetExportTest, WritesTheTitlesAndTheShownRowsFromTheSecondRow) {
  const struct {
    const char* name;
    std::string lines;
    std::vector<std::vector<std::string>> sheet;
  } cases[] = {
      {"todas.xlsx", OpenThreeRows(), {Titles(), kFirst, kSecond, kThird}},
      {"nao-calculadas.xlsx",
       OpenThreeRows() + "click btFiltro\nclick Nocalculado1\n",
       {Titles(), kSecond}},
      {"vazia.xlsx", "", {Titles()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (Folder() / c.name).string();
    const std::string out = Export(c.lines, path);
    // The message names the path as it was chosen, since these names already have an extension.
    EXPECT_THAT(out, HasSubstr("Arquivo salvo com sucesso em: " + path));
    EXPECT_EQ(Sheet(path), c.sheet);
  }
}

// A name that ends in a point counts as one without extension: both inputs give "lista.xls", not
// "lista..xls".
TEST_F(SpreadsheetExportTest, ANameWithoutExtensionIsSavedAsXls) {
  for (const char* typed : {"lista", "lista."}) {
    SCOPED_TRACE(typed);
    // Both rounds save to the same file. Removing it first keeps the second round from passing on
    // the file of the first.
    std::filesystem::remove(Folder() / "lista.xls");
    const std::string out = Export(OpenThreeRows(), (Folder() / typed).string());
    const std::string saved = (Folder() / "lista.xls").string();
    EXPECT_THAT(out, HasSubstr("Arquivo salvo com sucesso em: " + saved));
    // The .xls file is read through the same Sheet helper and must hold the same cells as an
    // .xlsx.
    EXPECT_EQ(Sheet(saved),
              (std::vector<std::vector<std::string>>{Titles(), kFirst, kSecond, kThird}));
  }
}

TEST_F(SpreadsheetExportTest, AFailureOrACancelIsShownAndWritesNothing) {
  // The folder is not created, so saving has to fail; the message must name the whole path.
  const std::string missing_folder = (Folder() / "nao-existe" / "lista.xlsx").string();
  const std::string out = Export(OpenThreeRows(), missing_folder);
  EXPECT_THAT(out, HasSubstr("Error OK: Erro ao salvar o arquivo: "));
  EXPECT_THAT(out, HasSubstr(missing_folder));

  // The answer "cancel" waits for the file dialog that Button3 opens.
  const std::string cancelled =
      Run("click Button5\nchoose cancel\nclick Button3\nclick btFechar\n");
  EXPECT_THAT(cancelled, HasSubstr("OK: Operação de salvar cancelada. -> OK"));
}

}  // namespace
}  // namespace batchimport
