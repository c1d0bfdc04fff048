#include "publishing/previous_prices.h"

#include <string>

#include "forms/simple_controls.h"
#include "publishing/version.h"

namespace publishing {

void ArchivePreviousPrices(db::Executor& executor, std::int64_t code) {
  // A normal code brings its versions along; a version goes alone.
  const bool family = IsNormalCode(code);
  // Ordered by an expression of the code: by the column itself, the database walks the whole
  // primary key in its order instead of taking the family's few rows by their reference.
  const db::Rows rows = executor.Query(
      std::string("select codigo_referencia, codigo, tabela, Mirave1, Mirave2, Mirave3, Mirave4, "
                  "Mirave5, Mirave6, estoque_atual, custo_saida, custo_filial, preco_fabrica "
                  "from produtos where ") +
          (family ? "codigo_referencia" : "codigo") + " = :codigo order by codigo + 0",
      {{"codigo", code}});
  const db::Date today = forms::Today();
  for (const db::Row& row : rows) {
    executor.Execute(
        "Update or Insert into preco_anterior (Data, produto, codigo_promocional, tabela, "
        "promocao_n, preco1, preco2, preco3, preco4, preco5, preco6, custo_saida, custo_filial, "
        "preco_fabrica, estoque) Values (:Data, :produto, :codigo_promocional, :tabela, 0, "
        ":preco1, :preco2, :preco3, :preco4, :preco5, :preco6, :custo_saida, :custo_filial, "
        ":preco_fabrica, :estoque) Matching (codigo_promocional)",
        {{"Data", today},
         {"produto", row.Get("codigo_referencia")},
         {"codigo_promocional", row.Get("codigo")},
         {"tabela", row.Get("tabela")},
         {"preco1", row.Get("Mirave1")},
         {"preco2", row.Get("Mirave2")},
         {"preco3", row.Get("Mirave3")},
         {"preco4", row.Get("Mirave4")},
         {"preco5", row.Get("Mirave5")},
         {"preco6", row.Get("Mirave6")},
         {"custo_saida", row.Get("custo_saida")},
         {"custo_filial", row.Get("custo_filial")},
         {"preco_fabrica", row.Get("preco_fabrica")},
         {"estoque", row.Get("estoque_atual")}});
  }
}

}  // namespace publishing
