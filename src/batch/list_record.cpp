/*
 * Defines the batch list's row through two constant tables, one of fields and one of grid columns,
 * and builds, checks and copies in-memory tables from them. NewList joins the two by field name,
 * so a field without a grid column still exists in the list but is hidden. HasListFields checks a
 * table against the field definitions alone, and CopyRows pairs columns by name, so the source may
 * hold them in another order.
 */
#include "batch/list_record.h"

#include <algorithm>

namespace batch {
namespace {

using enum forms::ColumnType;

// Each entry gives name, type, width, decimals and label. The names are keys: the grid table below
// and the sheet import look columns up by them, so a renamed field must change there too.
constexpr ListField kFields[] = {
    {"Codigo", Integer, 0, -1, "Código"},
    {"CodRef", Integer, 0, -1, "CodRef"},
    {"Produto", Text, 60, -1, "Produto"},
    {"Valor", Number, 0, 2, "Valor Base"},
    {"Perc", Integer, 0, -1, "Perc"},
    {"NovoPreco1", Number, 0, 2, "Novo Preço 1"},
    {"NovoPreco2", Number, 0, 2, "NovoPreco2"},
    {"NovoPreco3", Number, 0, 2, "NovoPreco3"},
    {"NovoPreco4", Number, 0, 2, "NovoPreco4"},
    {"NovoPreco5", Number, 0, 2, "NovoPreco5"},
    {"NovoPreco6", Number, 0, 2, "NovoPreco6"},
    {"Lucro", Number, 0, 2, "Lucro"},
    {"Empresa", Text, 60, -1, "Empresa"},
    {"CustoSaida", Number, 0, 2, "CustoSaida"},
    {"CustoFilial", Number, 0, 2, "CustoFilial"},
    {"ValorFabrica", Number, 0, 2, "ValorFabrica"},
    {"Preco1", Number, 0, 2, "Preco1"},
    {"Preco2", Number, 0, 2, "Preco2"},
    {"Preco3", Number, 0, 2, "Preco3"},
    {"Preco4", Number, 0, 2, "Preco4"},
    {"Preco5", Number, 0, 2, "Preco5"},
    {"Preco6", Number, 0, 2, "Preco6"},
    {"Custo50", Number, 0, 2, "Custo50"},
    {"Custo60", Number, 0, 2, "Custo60"},
    {"Custo70", Number, 0, 2, "Custo70"},
    {"Custo80", Number, 0, 2, "Custo80"},
    {"Custo90", Number, 0, 2, "Custo90"},
    {"Calculado", Text, 3, -1, "Calculado"},
    {"Flag1", Text, 3, -1, "Flag1"},
    {"Flag2", Text, 3, -1, "Flag2"},
    {"Flag3", Text, 3, -1, "Flag3"},
    {"Flag4", Text, 3, -1, "Flag4"},
    {"Flag5", Text, 3, -1, "Flag5"},
    {"Flag6", Integer, 0, -1, "Flag6"},
    {"ABC", Text, 1, -1, "ABC"},
    {"Tabela", Text, 1, -1, "Tabela"},
    {"Quantidade", Text, 6, -1, "Quantidade"},
    {"RegraPrecoCalculo", Integer, 0, -1, "RegraPrecoCalculo"},
    {"Origem", Integer, 0, -1, "Origem"},
    {"Compras1", Text, 3, -1, "Compras1"},
    {"Compras2", Text, 3, -1, "Compras2"},
    {"Compras3", Text, 3, -1, "Compras3"},
    {"Obs", Text, 150, -1, "Obs"},
    {"PrecoMinimo", Number, 0, -1, "PrecoMinimo"},
    {"PrecoMinimo2", Number, 0, -1, "PrecoMinimo2"},
    // Why the row is "NÃO"; lists stored before it read without it.
    {"Motivo", Text, 60, -1, "Motivo"},
};

// An entry without a title takes the field's label, so Codigo is headed "Código" while CodRef is
// headed "Cod Ref". Fields missing here, such as Valor or CustoFilial, are created invisible.
constexpr GridColumn kGrid[] = {
    {"Codigo", {}, true},
    {"CodRef", "Cod Ref"},
    {"Produto", {}, true},
    {"Empresa"},
    {"Perc", {}, true},
    {"CustoSaida", "Custo", true},
    {"Lucro", {}, true},
    {"Origem"},
    {"Flag1", "Flag 1"},
    {"Flag2", "Flag 2"},
    {"Flag3", "Flag 3"},
    {"Flag4", "Flag 4"},
    {"Flag5", "Flag 5"},
    {"Flag6", "Flag 6"},
    {"ABC"},
    {"Calculado", {}, true},
    {"Tabela"},
    {"Preco1"},
    {"Preco2"},
    {"Preco3"},
    {"Preco4"},
    {"Preco5"},
    {"Preco6"},
    {"NovoPreco1"},
    {"NovoPreco2"},
    {"NovoPreco3"},
    {"NovoPreco4"},
    {"NovoPreco5"},
    {"NovoPreco6"},
    {"Quantidade", "Qtd."},
    {"Compras1", "Compras 1"},
    {"Compras2", "Compras 2"},
    {"Compras3", "Compras 3"},
    {"Obs"},
    {"PrecoMinimo", "Preço Mínimo"},
    {"PrecoMinimo2", "Preço Mínimo2"},
    {"Motivo", {}, true},
};

// Gives null for a field the grid does not show, which NewList turns into a hidden column.
// Otherwise the pointer leads into the constant table and stays valid.
const GridColumn* FindGridColumn(std::string_view field) {
  const auto found = std::ranges::find(kGrid, field, &GridColumn::field);
  return found == std::end(kGrid) ? nullptr : found;
}

}  // namespace

std::span<const ListField> ListFields() { return kFields; }

std::span<const GridColumn> GridColumns() { return kGrid; }

std::shared_ptr<forms::Table> NewList() {
  auto table = std::make_shared<forms::Table>();
  for (const ListField& field : kFields) {
    const GridColumn* column = FindGridColumn(field.name);
    // Whole numbers get 0 decimals although their entries say -1; the other types keep what the
    // entry says, so PrecoMinimo stays at -1 and Valor at 2.
    table->AddColumn(
        {.name = std::string(field.name),
         .type = field.type,
         .size = field.width,
         .decimals = field.type == Integer ? 0 : field.decimals,
         .title =
             std::string(column != nullptr && !column->title.empty() ? column->title : field.label),
         .visible = column != nullptr,
         .read_only = column != nullptr && column->read_only});
  }
  return table;
}

bool HasListFields(const forms::Table& table) {
  // Equal counts plus every field found by name leave no room for an extra column. A table of 45
  // columns, lacking only Motivo, gives false. Widths, decimals and titles are not compared.
  if (table.Columns().size() != std::size(kFields)) return false;
  return std::ranges::all_of(kFields, [&table](const ListField& field) {
    const int index = table.FindColumn(field.name);
    return index >= 0 && table.Columns()[static_cast<std::size_t>(index)].type == field.type;
  });
}

// The two must be different tables, because the target is cleared before the source is read.
void CopyRows(const forms::Table& from, forms::Table& to) {
  to.Clear();
  std::vector<int> columns;
  // The source position of each target column is looked up once, in the target's order: if Codigo
  // is first in the target and third in the source, the first entry is 2. The row loop then needs
  // no names.
  for (const forms::Column& column : to.Columns()) columns.push_back(from.ColumnIndex(column.name));
  for (int row = 0; row < from.RowCount(); ++row) {
    std::vector<forms::Value> cells;
    cells.reserve(columns.size());
    for (const int column : columns) cells.push_back(from.Get(row, column));
    to.AppendRow(std::move(cells));
  }
}

}  // namespace batch
