/*
 * Keeps the price table listing in Tabela through the caller's executor, so the caller decides
 * which transaction the changes belong to. Both writers match on codigo, so writing a code again
 * updates its row instead of adding a second.
 */
#include "publishing/table_rows.h"

#include <string>

#include "publishing/upsert.h"

namespace publishing {

void WriteTableRow(db::Executor& executor, std::int64_t code, std::string_view table_key,
                   const Quantities& quantities, const std::array<double, 4>& terms,
                   const ListedProduct& product) {
  // The title is left out of the columns on purpose: an update touches only the columns named, so
  // a title already stored survives.
  db::Params columns = {{"promocao", table_key}, {"loja", "PALMIRO"}};
  for (std::size_t i = 0; i < terms.size(); ++i) {
    columns.push_back({"valor" + std::to_string(i + 1), terms[i]});
  }
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    columns.push_back({"quant" + std::to_string(i + 1), quantities[i]});
  }
  columns.push_back({"codigo", code});
  columns.push_back({"classe", product.product_class});
  columns.push_back({"nome", product.name});
  columns.push_back({"filo", product.filo});
  columns.push_back({"codref", product.reference_code});
  executor.Execute(UpsertStatement("tabela", columns, "codigo"), columns);
}

void WriteBatchTableRow(db::Executor& executor, std::int64_t code, std::int64_t reference_code) {
  std::string_view promotion;
  if (code == reference_code) promotion = "INDICAR";
  // The range test is needed because TableKeyOfCode answers "NORMAL" outside it, while such a code
  // must keep the empty text here. It runs last, so 6000123 gets "60000" even when it is also the
  // reference code.
  if (code >= 5000000 && code <= 9999999) promotion = TableKeyOfCode(code);
  const db::Params columns = {{"promocao", promotion},
                              {"loja", "PALMIRO"},
                              {"codigo", code},
                              {"codref", reference_code},
                              {"titulo", "CALCULO EM LOTE"}};
  executor.Execute(UpsertStatement("tabela", columns, "codigo"), columns);
}

void DeleteTableRow(db::Executor& executor, std::int64_t code) {
  executor.Execute(" Delete from tabela where codigo = :codigo ", {{"codigo", code}});
}

void PurgeRetiredTableRows(db::Executor& executor, bool keeps_ninety_rows) {
  executor.Execute(keeps_ninety_rows ? "Delete From Tabela Where promocao in ('NULO') "
                                     : "Delete From Tabela Where promocao in ('90000', 'NULO') ");
}

}  // namespace publishing
