#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "batch/import_layout.h"
#include "batch/layout_controls.h"
#include "forms/forms.h"
#include "forms/ui.h"

namespace batch {

// "Configuração": the import layout for review before every import; "Ok" writes it to its file.
class TFormConfig : public forms::Form {
 public:
  // `ui` shows the errors of "Ok"; `file` is where "Ok" writes.
  TFormConfig(forms::Ui& ui, std::filesystem::path file);

  LayoutControls& Controls() { return controls_; }

  // Fills the fields from the layout, applying the rules as it goes.
  void Fill(const ImportLayout& layout);

 private:
  void Wire();
  void WireEnterChain(std::span<const std::string_view> chain);
  // Enables the column's prices, then empties and disables those its rule takes from
  // elsewhere.
  void ApplyRule(const PriceColumn& column);
  // The normal table's rule goes to every table whose rule can be chosen, then applies.
  void ApplyNormalRule();
  void Clear(const PriceColumn& column);
  // Writes the layout and closes with "Ok"; a field that is no whole number or a file that
  // cannot be written is shown and keeps the form open.
  void Confirm();
  std::optional<int> WholeNumber(forms::Edit& field);
  ImportLayout Typed(int cabecalho, int aba) const;

  forms::Ui& ui_;
  std::filesystem::path file_;
  LayoutControls controls_;
};

// Shows a new form filled from `layout`, modally; true when it was left with "Ok", which has
// written `file`.
bool ShowLayoutForm(forms::Ui& ui, const ImportLayout& layout, const std::filesystem::path& file);

// Writes every key of the layout to `file` in the file's order, keeping its other lines; a
// temporary file beside it is renamed over it. Throws std::runtime_error naming the file and
// the cause.
void SaveImportLayout(const ImportLayout& layout, const std::filesystem::path& file);

}  // namespace batch
