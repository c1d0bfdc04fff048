#include "publishing/previous_prices.h"

#include "forms/simple_controls.h"
#include "publishing/version.h"
#include "window/main_window.h"

namespace publishing {

void ArchivePreviousPrices(window::TFormPrincipal& window, std::int64_t code) {
  window.ShowStatus("Salvando preço anterior");
  // A normal code brings its versions along; a version goes alone.
  const bool family = IsNormalCode(code);
  const db::Rows rows = window.AIBKOA.Query(
      std::string("select codigo_referencia, codigo, tabela, Mirave1, Mirave2, Mirave3, Mirave4, "
                  "Mirave5, Mirave6, estoque_atual, custo_saida, custo_filial, preco_fabrica "
                  "from produtos where ") +
          (family ? "codigo_referencia" : "codigo") + " = :codigo order by codigo",
      {{"codigo", code}});
  const db::Date today = forms::Today();
  for (const db::Row& row : rows) {
    window.AIBKOA.Execute(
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
