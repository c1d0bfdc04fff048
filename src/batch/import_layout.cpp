/*
 * Turns the layout's ini file into the structure the import works from, and derives from the price
 * letters which tables have prices and are entered. Loading reads the sheet and product keys
 * first, then each table's section, and derives the flags last, since they depend on the letters
 * just read. The tables are matched to their sections by position in kTableSections, which Table
 * uses to look one up by name.
 */
#include "batch/import_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "db/ini_file.h"
#include "db/installation.h"

namespace batch {
namespace {

void ReadTable(const db::IniFile& file, std::string_view section, TTabela& table) {
  for (std::size_t i = 0; i < table.Preco.size(); ++i) {
    // A missing key reads as empty, so a letter from an earlier load does not survive in the
    // reused layout.
    table.Preco[i] = file.Read(section, "Preco" + std::to_string(i + 1), "");
  }
  const bool normal = section == kTableSections.front();
  // The first and last sections, NORMAL and 90000, have no quantity column, so their field is left
  // untouched.
  if (!normal && section != kTableSections.back()) {
    table.Quantidade = file.Read(section, "Quantidade", "");
  }
  if (!normal) table.EntraSaiTabela = file.Read(section, "EntraSaiTabela", "");
  table.RegraPrecoCalculo = file.ReadInteger(section, "RegraPrecoCalculo", 0);
}

}  // namespace

// The position of the name is the index of the table: "70000" stands fourth in kTableSections and
// gives tables[3]. An unknown name throws, as its position would lie past the end.
const TTabela& ImportLayout::Table(std::string_view section) const {
  const auto found = std::ranges::find(kTableSections, section);
  if (found == kTableSections.end()) {
    throw std::invalid_argument("No price table '" + std::string(section) + "'");
  }
  return tables[static_cast<std::size_t>(found - kTableSections.begin())];
}

bool HasPriceColumns(const TTabela& table) {
  return std::ranges::any_of(table.Preco, [](const std::string& column) {
    // A letter field holding only blanks or tabs counts as empty, while " F" counts as a column.
    return column.find_first_not_of(" \t") != std::string::npos;
  });
}

std::filesystem::path ImportLayoutPath() { return db::HostFolder() / "config_columns.ini"; }

void LoadImportLayout(ImportLayout& layout, const std::filesystem::path& path) {
  std::error_code error;
  // A path that cannot be looked at is left to Load, which reports it.
  if (!std::filesystem::exists(path, error) && !error) return;
  const db::IniFile file = db::IniFile::Load(path);

  // Without these keys the header is taken as row 1 and the sheet as number 1.
  layout.Cabecalho = file.ReadInteger("LINHA", "Cabecalho", 1);
  layout.Aba = file.ReadInteger("ABA", "Aba", 1);
  layout.Codigo = file.Read("COLUNA", "Codigo", "");
  layout.Empresa = file.Read("COLUNA", "Empresa", "");
  layout.Origem = file.Read("COLUNA", "Origem", "");
  for (std::size_t i = 0; i < layout.Flag.size(); ++i) {
    layout.Flag[i] = file.Read("COLUNA", "Flag" + std::to_string(i + 1), "");
  }
  layout.ABC = file.Read("COLUNA", "ABC", "");
  for (std::size_t i = 0; i < layout.COMPRAS.size(); ++i) {
    layout.COMPRAS[i] = file.Read("COMPRAS", "COMPRAS" + std::to_string(i + 1), "");
  }
  layout.OBS = file.Read("COMPRAS", "OBS", "");

  for (std::size_t i = 0; i < kTableSections.size(); ++i) {
    TTabela& table = layout.tables[i];
    ReadTable(file, kTableSections[i], table);
    // Has to follow ReadTable, which fills the letters it tests.
    table.hasPrices = HasPriceColumns(table);
    // The normal prices are no table a product enters or leaves.
    if (i == 0) {
      table.EntraSaiTabela.clear();
      table.entersTable = false;
    } else {
      // Entering a table follows from having prices: a section with one price letter is entered,
      // one with none is not.
      table.entersTable = table.hasPrices;
    }
  }
}

}  // namespace batch
