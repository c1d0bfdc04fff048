#pragma once

#include <filesystem>

#include "batch/import_layout.h"
#include "forms/forms.h"
#include "forms/ui.h"

namespace batch {

// "Configuração": the import layout for review before every import; "Ok" writes it to its file.
class TFormConfig : public forms::Form {
 public:
  // `ui` shows the errors of "Ok"; `file` is where "Ok" writes.
  TFormConfig(forms::Ui& ui, std::filesystem::path file);

  // Fills the fields from the layout, applying the rules as it goes.
  void Fill(const ImportLayout& layout);
};

// Shows a new form filled from `layout`, modally; true when it was left with "Ok", which has
// written `file`.
bool ShowLayoutForm(forms::Ui& ui, const ImportLayout& layout, const std::filesystem::path& file);

// Writes every key of the layout to `file` in the file's order, keeping its other lines; a
// temporary file beside it is renamed over it. Throws std::runtime_error naming the file and
// the cause.
void SaveImportLayout(const ImportLayout& layout, const std::filesystem::path& file);

}  // namespace batch
