#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "batch/batch_controls.h"
#include "batch/import_layout.h"
#include "forms/form.h"
#include "forms/table.h"

namespace window {
class TFormPrincipal;
}

namespace batch {

class Worksheet;

// "Calculo em Lote": the list the run prices and saves, its file and the run's options. It
// reads products through the main window's connection and reports its errors as the main
// window does.
class TFrmLote : public forms::Form {
 public:
  explicit TFrmLote(window::TFormPrincipal& main);
  ~TFrmLote() override;

  BatchControls& Controls() { return controls_; }
  // Every row, also those a filter hides.
  forms::Table& List() { return *list_; }
  const std::shared_ptr<forms::Table>& SharedList() const { return list_; }

  // The store the list is built for: typed codes take it as their store.
  std::string ListStoreKey;
  ImportLayout Layout;
  // The window was left with "Simular": the run is to be previewed first.
  bool PreviewRequested = false;
  // False in a view of a run's or a preview's outcomes, whose rows are not what would run:
  // "Simular" stays off there.
  bool OffersPreview = true;

  // Shows the layout's columns; the prices, costs and profit only with `show_prices`.
  void OcultarColunas(bool show_prices);
  // Replaces the rows with those of `list` (the record's fields).
  void ReplaceRows(const forms::Table& list);

  // The operations behind the window's buttons and keys.
  void ShowCodeEntry();
  void HideCodeEntry();
  // Appends the product of the code typed; false when the store has no such product.
  bool AddProductByCode();
  void DeleteItem();
  void ClearList();
  void ApplyIncrease();
  void OpenList();
  void ShowAll();
  void ShowNotCalculated();
  void ShowNegativeProfit();
  void RemoveListFromTable(const std::string& table_name);
  // "Importar Excel": the layout reviewed and stored, a workbook chosen and its sheet's rows
  // read into the list, which is emptied only once the sheet is open.
  void ImportSpreadsheet();
  // What the import sets before the workbook is chosen: the options and columns that follow
  // from Layout.
  void PrepareImport();
  // Reads the Layout's sheet of the workbook at `path` into the list.
  void ImportWorkbook(const std::string& path);
  // "Salvar": asks where, exports and says how it went.
  void SaveToSpreadsheet();
  void ExportListToSpreadsheet(const std::string& path);
  // Writes every row to the list file; a failure is shown with the file and its cause.
  void StoreList();

 private:
  void Wire();
  void CodeKeyDown(forms::KeyEvent& event);
  // The run may start exactly when the list has rows.
  void EnableRunForRows();
  // "Simular" follows "Executar" for a list with prices that is to be calculated.
  void EnablePreview();
  void Popup(forms::PopupMenu& menu, const forms::Control& below);
  void ReadSheet(const Worksheet& sheet);

  window::TFormPrincipal& main_;
  BatchControls controls_;
  std::shared_ptr<forms::Table> list_;
  int subscription_ = 0;
};

}  // namespace batch
