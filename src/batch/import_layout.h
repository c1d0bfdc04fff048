#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The spreadsheet import's layout: which sheet and header line to read, and the column letters
// of every value, per price table. Kept in config_columns.ini in the host folder.
namespace batch {

// One price table's columns and rule.
struct TTabela {
  std::array<std::string, 6> Preco;
  std::string EntraSaiTabela;
  bool entersTable = false;
  bool hasPrices = false;
  // 0 "Cálculo", 1 "Individual", 2 "Preço Anterior"; -1 when none was chosen.
  int RegraPrecoCalculo = 0;
  std::string Quantidade;
};

// The sections of the six tables, in the layout's order.
inline constexpr std::array<std::string_view, 6> kTableSections = {"NORMAL", "50000", "60000",
                                                                   "70000",  "80000", "90000"};

struct ImportLayout {
  int Cabecalho = 0;
  int Aba = 0;
  std::string Codigo;
  std::string Empresa;
  std::string Origem;
  std::array<std::string, 6> Flag;
  std::string ABC;
  std::array<std::string, 3> COMPRAS;
  std::string OBS;
  // In the order of kTableSections.
  std::array<TTabela, 6> tables;

  const TTabela& Table(std::string_view section) const;
};

// At least one price column, surrounding blanks ignored.
bool HasPriceColumns(const TTabela& table);

// config_columns.ini in the host folder.
std::filesystem::path ImportLayoutPath();

// Reads the file into `layout` with each key's default; a missing file leaves `layout` as it
// is. Then derives hasPrices and entersTable, and clears the normal table's entry column.
// Throws std::runtime_error when the file exists but cannot be read.
void LoadImportLayout(ImportLayout& layout, const std::filesystem::path& path);

}  // namespace batch
