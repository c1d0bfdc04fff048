/*
 * Prepares a store, a layout and a workbook, drives the import through a script of window actions,
 * and reads back the list that closing the window stored. Tests seed and write their files first,
 * then call Import, and only then StoredRows, as CalcTemp.xml is written on closing. Member builds
 * an expected row in the same form that RowFields gives the stored one, so rows are compared
 * whole.
 */
#include "import_fixture.h"

#include <fstream>
#include <variant>

#include "batch/list_file.h"
#include "batch/workbook_writer.h"
#include "forms/numbers.h"
#include "window/library_state.h"

namespace batchimport {

void ImportTest::SetUp() {
  Grant("PERMISSAO_CALCULO", "CAIXA", 1);
  // The shared state outlives a single test, so the path of an earlier import is cleared before
  // the session starts.
  window::Shared().LastImportFile.clear();
  Start("MIRAVE");
}

void ImportTest::SeedMember(int code, int reference, const std::array<double, 6>& prices) {
  const int table = code / 1000000;
  db::Params row = {{"Codigo", code},
                    {"Codigo_Referencia", reference},
                    {"Tabela", table < 5 ? std::string("NR") : std::to_string(table * 10)},
                    {"Tipo", "PECA"},
                    {"Cor", "PRETO"}};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    // The price columns count from 1: prices[0] goes to Mirave1.
    row.push_back({"Mirave" + std::to_string(i + 1), prices[i]});
  }
  SeedProduct("MIRAVE", row);
}

void ImportTest::SeedMinimum(int reference, double minimum, double minimum2) {
  Seed("MIRAVE", "produtos_preco_minimo",
       {{"produto", reference}, {"valor", minimum}, {"valor2", minimum2}});
}

void ImportTest::WriteLayout(const std::string& text) {
  std::ofstream(Folder() / "config_columns.ini", std::ios::binary) << text;
}

std::filesystem::path ImportTest::WriteSheet(const std::string& name, const SheetRows& rows) {
  const std::filesystem::path path = Folder() / name;
  batch::WorkbookWriter writer(path);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int row = static_cast<int>(r) + 1;
      const int column = static_cast<int>(c) + 1;
      // A cell that holds neither text nor number is not written at all, so an empty row leaves a
      // gap in the sheet.
      if (const auto* text = std::get_if<std::string>(&rows[r][c])) {
        writer.Text(row, column, *text);
      } else if (const auto* number = std::get_if<double>(&rows[r][c])) {
        writer.Number(row, column, *number, batch::NumberFormat::Money);
      }
    }
  }
  writer.Save();
  return path;
}

std::string ImportTest::Import(const std::filesystem::path& workbook, const std::string& before,
                               const std::string& after) {
  // The file is chosen ahead of Button1, and btOk confirms the layout. `before` and `after` must
  // end with a line break if not empty.
  return Run("click Button5\n" + before + "choose \"" + workbook.string() +
             "\"\nclick Button1\nclick btOk\n" + after + "click btFechar\n");
}

std::shared_ptr<forms::Table> ImportTest::StoredList() const {
  return batch::ReadListFile(ListFolder() / "CalcTemp.xml");
}

std::vector<Fields> ImportTest::StoredRows() const {
  const std::shared_ptr<forms::Table> list = StoredList();
  std::vector<Fields> rows;
  for (int row = 0; row < list->RowCount(); ++row) rows.push_back(RowFields(*list, row));
  return rows;
}

Fields ImportTest::Member(int code, int reference, const std::array<double, 6>& prices,
                          const Fields& more, double minimum, double minimum2) const {
  Fields fields = {{"Codigo", std::to_string(code)},
                   {"CodRef", std::to_string(reference)},
                   {"Produto", "PEDAL ALUMINIO PECA PRETO"},
                   {"Empresa", "MIRAVE"},
                   {"Perc", "0"},
                   {"ABC", "-"},
                   {"Obs", "-"},
                   {"PrecoMinimo", forms::PlainNumber(minimum)},
                   {"PrecoMinimo2", forms::PlainNumber(minimum2)}};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    fields["Preco" + n] = forms::PlainNumber(prices[i]);
    fields["NovoPreco" + n] = "0";
  }
  // `more` overrides the defaults. An empty value removes the field, because RowFields has no
  // entry for a field without a value.
  for (const auto& [field, value] : more) {
    if (value.empty()) {
      fields.erase(field);
    } else {
      fields[field] = value;
    }
  }
  return fields;
}

// Numbers are written with a decimal comma, 155.25 as "155,25", and an empty field leaves no
// entry.
Fields RowFields(const forms::Table& list, int row) {
  Fields fields;
  for (std::size_t c = 0; c < list.Columns().size(); ++c) {
    const forms::Value& value = list.Get(row, static_cast<int>(c));
    const std::string& name = list.Columns()[c].name;
    if (const auto* text = std::get_if<std::string>(&value)) fields[name] = *text;
    if (const auto* number = std::get_if<double>(&value))
      fields[name] = forms::PlainNumber(*number);
  }
  return fields;
}

}  // namespace batchimport
