#include "publishing/table_rows.h"

#include <string>

#include "publishing/upsert.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace publishing {

void WriteTableRow(window::TFormPrincipal& window, std::int64_t code, std::string_view table_key,
                   const Quantities& quantities, const std::array<double, 4>& terms) {
  const std::int64_t reference_code = workspace::NormalCode(window);
  const engine::ProductFacts& facts = window.Context.Facts;
  db::Params columns = {{"promocao", table_key}, {"loja", "PALMIRO"}};
  for (std::size_t i = 0; i < terms.size(); ++i) {
    columns.push_back({"valor" + std::to_string(i + 1), terms[i]});
  }
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    columns.push_back({"quant" + std::to_string(i + 1), quantities[i]});
  }
  columns.push_back({"codigo", code});
  columns.push_back({"classe", facts.Classe});
  columns.push_back({"nome", facts.Nome});
  columns.push_back({"filo", facts.Filo});
  columns.push_back({"codref", reference_code});
  window.AIBKOA.Execute(UpsertStatement("tabela", columns, "codigo"), columns);
}

void WriteBatchTableRow(window::TFormPrincipal& window, std::int64_t code,
                        std::int64_t reference_code) {
  std::string_view promotion;
  if (code == reference_code) promotion = "INDICAR";
  if (code >= 5000000 && code <= 9999999) promotion = TableKeyOfCode(code);
  const db::Params columns = {{"promocao", promotion},
                              {"loja", "PALMIRO"},
                              {"codigo", code},
                              {"codref", reference_code},
                              {"titulo", "CALCULO EM LOTE"}};
  window.AIBKOA.Execute(UpsertStatement("tabela", columns, "codigo"), columns);
}

void DeleteTableRow(window::TFormPrincipal& window, std::int64_t code) {
  window.AIBKOA.Execute(" Delete from tabela where codigo = :codigo ", {{"codigo", code}});
}

}  // namespace publishing
