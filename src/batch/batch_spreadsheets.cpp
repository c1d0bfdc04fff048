// The batch window's spreadsheet import and export.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "batch/batch_window.h"
#include "batch/layout_form.h"
#include "batch/list_export.h"
#include "batch/sheet_import.h"
#include "batch/spreadsheet.h"
#include "batch/workbook_cells.h"
#include "db/installation.h"
#include "forms/ui.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace batch {
namespace {

// Both dialogs start in the list folder; this one moves to the last imported file when the shared
// state remembers one, so importing a revised sheet takes a single confirmation.
forms::FileDialog ImportDialog() {
  const std::string& last = window::Shared().LastImportFile;
  forms::FileDialog dialog{
      .filter = "Planilhas (*.xlsx;*.xls;*.ods)|*.xlsx;*.xls;*.ods|Todos os arquivos (*.*)|*.*",
      .initial_folder = db::ListFolder().string(),
      .default_extension = ".xlsx"};
  if (!last.empty()) {
    // A last file of "lojas/precos.xlsx" opens the dialog in "lojas" with "precos.xlsx" already
    // filled in.
    const std::filesystem::path path(last);
    dialog.initial_folder = path.parent_path().string();
    dialog.file_name = path.filename().string();
  }
  return dialog;
}

forms::FileDialog SaveDialog1() {
  return {.title = "Salvar dados em planilha",
          .filter =
              "Planilha do Excel 97-2003 (*.xls)|*.xls|Pasta de trabalho do Excel "
              "(*.xlsx)|*.xlsx|Planilha do LibreOffice (*.ods)|*.ods",
          .initial_folder = db::ListFolder().string(),
          .default_extension = ".xls"};
}

// The progress shows while the sheet is read, and goes on every way out.
class ImportProgress {
 public:
  // With the header in row 1 and 101 used rows, the first row is 2 and the total is 100. A header
  // at or below the last used row would give a negative total, so it is held at 0, while the bar
  // still gets a range of at least 1.
  ImportProgress(BatchControls& controls, int first_row, int last_row)
      : controls_(controls), first_(first_row), total_(std::max(0, last_row - first_row + 1)) {
    controls_.pbImportacao.SetRange(0, std::max(1, total_));
    controls_.pbImportacao.SetPosition(0);
    Show(0);
    controls_.lbImportacao.SetVisible(true);
    controls_.pbImportacao.SetVisible(true);
  }
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;
  ~ImportProgress() {
    controls_.lbImportacao.SetVisible(false);
    controls_.pbImportacao.SetVisible(false);
  }

  // The count is capped because the import also reports the row without a code that ends it. With
  // first row 2 and 100 rows, row 102 would count as 101 and is shown as 100.
  void RowRead(int row) {
    const int read = std::min(total_, row - first_ + 1);
    // A few hundred steps are smooth; one a row would cost a long sheet its speed on screen.
    if (read < total_ && read - shown_ < std::max(1, total_ / 200)) return;
    // For 1000 rows the step is 5, so the screen changes at 5, 10, 15 and so on. Reaching the
    // total skips the step test, and a long sheet read to its end finishes with a full bar.
    Show(read);
  }

 private:
  void Show(int read) {
    shown_ = read;
    controls_.pbImportacao.SetPosition(read);
    controls_.lbImportacao.SetCaption("Lendo a planilha: " + std::to_string(read) + " de " +
                                      std::to_string(total_) + " linhas");
  }

  BatchControls& controls_;
  int first_;
  int total_;
  // The count last put on screen, from which RowRead measures its next step.
  int shown_ = 0;
};

}  // namespace

void TFrmLote::ImportSpreadsheet() {
  forms::Ui& ui = main_.UserInterface();
  const std::filesystem::path layout_file = ImportLayoutPath();
  LoadImportLayout(Layout, layout_file);
  if (!ShowLayoutForm(ui, Layout, layout_file)) return;
  LoadImportLayout(Layout, layout_file);
  PrepareImport();
  const std::optional<std::string> path = ui.OpenFile(ImportDialog());
  if (!path) return;
  ImportWorkbook(*path);
}

void TFrmLote::PrepareImport() {
  const bool has_prices = ImportHasPrices(Layout);
  window::Shared().BatchHasPrices = has_prices;
  controls_.eSalvarPrecos.SetChecked(false);
  OcultarColunas(has_prices);
  controls_.eNaoCalcular.SetEnabled(has_prices);
  list_->SetColumnVisible("Perc", controls_.eValor.GetValue() != 0);
}

void TFrmLote::ImportWorkbook(const std::string& path) {
  window::Shared().LastImportFile = path;
  const forms::BusyCursor busy(main_.UserInterface());
  const Workbook workbook = Workbook::Open(path);
  ReadSheet(workbook.Sheet(Layout.Aba));
  EnableRunForRows();
}

void TFrmLote::ReadSheet(const Worksheet& sheet) {
  forms::Ui& ui = main_.UserInterface();
  list_->Clear();
  SheetImport import(Layout, sheet, main_.AIBKOA,
                     {.store_key = ListStoreKey,
                      .percent = controls_.eValor.GetValue(),
                      .obey_minimum = controls_.eValorMinimo.Checked()});
  // A header line outside the sheet leaves no row to read; clamped, the rows counted from it
  // cannot overflow.
  const int first =
      static_cast<int>(std::clamp<std::int64_t>(Layout.Cabecalho, -1, kSheetRows)) + 1;
  ImportProgress progress(controls_, first, sheet.UsedRows());
  // The grid shows the rows once read: refreshed for each, a long sheet would spend more time
  // on the screen than in the database.
  const forms::HeldNotifications held(*list_);
  // The clerk's clicks wait for the end: the list must not change under the import.
  const forms::UserInputBlock block(ui);
  for (int row = first;; ++row) {
    std::int64_t code = 0;
    SheetImport::Outcome outcome{};
    bool has_code = false;
    try {
      // The first row without a code ends the sheet; looked up, it would only report a code 0
      // not found.
      has_code = import.HasCode(row);
      if (has_code) outcome = import.ProcessRow(row, *list_, code);
    } catch (const std::exception& error) {
      std::throw_with_nested(std::runtime_error(std::string("Erro: ") + error.what()));
    }
    if (outcome == SheetImport::Outcome::NotFound) {
      ui.MessageBox("Código " + std::to_string(code) + " não encontrado", "", forms::Icon::Error);
    }
    progress.RowRead(row);
    ui.ProcessMessages();
    if (!has_code) break;
  }
}

void TFrmLote::SaveToSpreadsheet() {
  forms::Ui& ui = main_.UserInterface();
  const std::optional<std::string> chosen = ui.SaveFile(SaveDialog1());
  if (!chosen) {
    ui.MessageBox("Operação de salvar cancelada.", "");
    return;
  }
  const std::string path = WithSpreadsheetExtension(*chosen);
  try {
    // The cursor lives only inside the try block, so it is back to normal before either message
    // box appears.
    const forms::BusyCursor busy(ui);
    ExportListToSpreadsheet(path);
  } catch (const std::exception& error) {
    ui.MessageBox(std::string("Erro ao salvar o arquivo: ") + error.what(), "", forms::Icon::Error);
    return;
  }
  ui.MessageBox("Arquivo salvo com sucesso em: " + path, "");
}

void TFrmLote::ExportListToSpreadsheet(const std::string& path) { ExportList(*list_, path); }

}  // namespace batch
