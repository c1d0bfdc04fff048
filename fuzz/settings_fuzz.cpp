#include <string>

#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "batch/spreadsheet.h"
#include "db/atomic_file.h"
#include "db/ini_file.h"
#include "db/store_directory.h"
#include "targets.h"

namespace fuzz {
namespace {

bool SameTable(const batch::TTabela& a, const batch::TTabela& b) {
  return a.Preco == b.Preco && a.EntraSaiTabela == b.EntraSaiTabela &&
         a.entersTable == b.entersTable && a.hasPrices == b.hasPrices &&
         a.RegraPrecoCalculo == b.RegraPrecoCalculo && a.Quantidade == b.Quantidade;
}

bool SameLayout(const batch::ImportLayout& a, const batch::ImportLayout& b) {
  for (std::size_t i = 0; i < a.tables.size(); ++i) {
    if (!SameTable(a.tables[i], b.tables[i])) return false;
  }
  return a.Cabecalho == b.Cabecalho && a.Aba == b.Aba && a.Codigo == b.Codigo &&
         a.Empresa == b.Empresa && a.Origem == b.Origem && a.Flag == b.Flag && a.ABC == b.ABC &&
         a.COMPRAS == b.COMPRAS && a.OBS == b.OBS;
}

// The letters of a layout go to the sheet's cells as the import reads them.
void ReadColumn(const std::string& letters) {
  const batch::Worksheet empty;
  try {
    empty.Cell(letters, 1);
  } catch (const batch::SpreadsheetError&) {
  }
}

}  // namespace

// The same bytes as dbconfig.ini and as config_columns.ini, read as the plug-in reads them.
int Settings(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = Scratch();

  db::ReplaceFile(folder / db::kSettingsFileName, text);
  db::DatabasePaths paths;
  try {
    db::ReadDatabasePaths(folder, paths);
  } catch (const std::runtime_error&) {
    return 0;
  }

  // The file's own text, written back, reads the same.
  const db::IniFile ini = db::IniFile::Parse(text);
  Require(db::IniFile::Parse(ini.ToText()).ToText() == ini.ToText(),
          "a settings file written back reads the same");

  const std::filesystem::path file = folder / "config_columns.ini";
  db::ReplaceFile(file, text);
  batch::ImportLayout layout;
  batch::LoadImportLayout(layout, file);
  ReadColumn(layout.Codigo);
  ReadColumn(layout.Empresa);
  for (const batch::TTabela& table : layout.tables) {
    for (const std::string& price : table.Preco) ReadColumn(price);
  }
  // "Ok" of the layout form stores the layout among the file's other lines.
  batch::SaveImportLayout(layout, file);
  batch::ImportLayout again;
  batch::LoadImportLayout(again, file);
  Require(SameLayout(again, layout), "the import layout stored reads back as it was");
  return 0;
}

}  // namespace fuzz
