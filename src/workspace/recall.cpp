/*
 * Brings back what is stored about a product: who calculated it last, the head store's prices, and
 * the inputs of its last calculation. The three public functions work on the window's one
 * connection, and each writes its result straight into the sheet. ShowHeadStorePrices may point
 * that connection at another database, and when the head store is selected it stays there, so
 * queries made afterwards read from the head store. The log and the head store prices go by the
 * typed code, the recalled calculation by the normal code.
 */
#include "workspace/recall.h"

#include <optional>

#include "db/store_directory.h"
#include "db/temporary_switch.h"
#include "db/text_case.h"
#include "forms/dates.h"
#include "forms/numbers.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace workspace {
namespace {

// The calculation record's columns and the sheet's fields they return to, in writing order;
// eFilial falls back on the product's branch cost; CAT and the two marks have rules of their
// own.
struct RecalledColumn {
  const char* column;
  forms::NumericEdit& field;
};

// The names do not always match across a pair: Vlr_Financeiro returns to vSubstituicao, and
// Pis_Saida and Cofins_Saida fill the v fields of the sale taxes. The entries refer to live
// controls, so the list must not outlive them.
std::vector<RecalledColumn> RecalledColumns(window::MainControls& c) {
  engine::PurchaseSection& p = c.purchase;
  engine::SaleTaxSection& t = c.taxes;
  return {{"Nota_Fiscal", p.eNF},
          {"Pedido", p.ePedido},
          {"IPI", p.eIPI_Entrada},
          {"Substituicao", p.eSubstituicao},
          {"PIS", p.ePIS_Entrada},
          {"Cofins", p.eCofins_Entrada},
          {"Frete", p.eFrete},
          {"ICM_Entrada", p.eICMS_Entrada},
          {"Valor_Fabrica", c.results.eValorFabrica},
          {"Vlr_Filial", c.results.eFilial},
          {"ICM_Saida", t.eICMS_Saida},
          {"Vlr_Financeiro", p.vSubstituicao},
          {"Vlr_PIS", p.vPIS_Entrada},
          {"Pis_Saida", t.vPIS_Saida},
          {"Vlr_Cofins", p.vCofins_Entrada},
          {"Cofins_Saida", t.vCofins_Saida},
          {"Vlr_IPI", p.vIPI_Entrada},
          {"Vlr_Frete", p.vFrete},
          {"Vlr_ICME", p.vICMS_Entrada},
          {"Vlr_ICMS", t.vICMS_Saida},
          {"Vlr_IPI_Saida", t.vIPI_Saida}};
}

// Each mark counts only when it is exactly "S". Both give "NOVO CÁLCULO - CÁLCULO EM LOTE", one
// gives its own text without the dash, and none gives an empty caption.
std::string CalculationKind(const db::Row& row) {
  const bool fresh = row.Text("Novo_Calculo") == "S";
  const bool batch = row.Text("Calculo_Lote") == "S";
  std::string kind = fresh ? "NOVO CÁLCULO" : "";
  if (fresh && batch) kind += " - ";
  if (batch) kind += "CÁLCULO EM LOTE";
  return kind;
}

}  // namespace

void ShowLastCalculationLog(window::TFormPrincipal& window) {
  window.ShowStatus("Verificando último cálculo do produto");
  const db::Rows rows = window.AIBKOA.Query(
      "select first 1 usuario, data_hora from log_calculo where codigo = :Codigo "
      "order by data_hora desc",
      {{"Codigo", TypedCode(window)}});
  std::string user;
  std::string moment;
  // Without a log entry both parts stay empty and the caption keeps only its fixed words; an entry
  // without a time still shows its user.
  if (!rows.empty()) {
    user = rows.front().Text("usuario");
    if (!rows.front().IsNull("data_hora")) {
      moment = forms::FormatDateTime(rows.front().Timestamp("data_hora"));
    }
  }
  window.Sections().header.Label57.SetCaption("Último Cálculo: " + user + " em " + moment);
  // The sheet counts as unedited from here on, whether or not a log entry was found.
  window.SheetEdited = false;
}

void ShowHeadStorePrices(window::TFormPrincipal& window) {
  window::LibraryState& shared = window::Shared();
  db::Connection& connection = window.AIBKOA;
  // Recorded before any switch, because afterwards Path() would already name the head store and
  // the way home would be lost.
  shared.HomeDatabasePath = connection.Path();
  window.ShowStatus("Colhendo informações da Mirave");
  const std::string& head_path = shared.Paths.PathOf(db::kHeadStore);
  const bool head_store_selected = shared.StoreKey == db::kHeadStore;
  // At the head store the connection stays on its database; elsewhere it comes back home.
  std::optional<db::TemporarySwitch> back_home;
  // Paths that differ only in letter case count as the same database, so no reconnection takes
  // place.
  if (!db::EqualsIgnoringCase(connection.Path(), head_path)) {
    if (head_store_selected) {
      connection.Close();
      connection.SetPath(head_path);
      connection.Open();
    } else {
      back_home.emplace(connection, head_path, shared.HomeDatabasePath);
    }
  }
  // The inner join yields no row when the product exists but has no calculation, so that case is
  // shown like an unknown product: six zeros and the "não calculado" caption.
  const db::Rows rows = connection.Query(
      "select p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, p.Mirave6, c.Lucro "
      "from Produtos p join Calculo c on c.Codigo = p.Codigo where p.Codigo = :Codigo",
      {{"Codigo", TypedCode(window)}});
  engine::PriceSection& prices = window.Sections().prices;
  forms::Label& profit = window.Sections().header.LabelLucroMirave;
  static constexpr const char* kPrices[] = {"Mirave1", "Mirave2", "Mirave3",
                                            "Mirave4", "Mirave5", "Mirave6"};
  // The six names in kPrices are the upper bound for head_store; a seventh field would read past
  // the array.
  for (std::size_t i = 0; i < prices.head_store.size(); ++i) {
    prices.head_store[i]->SetValue(rows.empty() ? 0 : rows.front().Double(kPrices[i]));
  }
  profit.SetCaption(rows.empty() ? "Produtos não calculado na Mirave"
                                 : "Lucro Mirave: " +
                                       forms::FormatMask(rows.front().Double("Lucro"), "#,##0.00"));
  // Empty when no temporary switch was made, either because the connection was already on the head
  // store or because it was moved there to stay.
  if (back_home) back_home->Return();
}

void RecallLastCalculation(window::TFormPrincipal& window) {
  window.ShowStatus("Verificando último cálculo do produto");
  window::MainControls& c = window.Sections();
  const db::Rows rows = window.AIBKOA.Query("select * from Calculo where Codigo = :Codigo",
                                            {{"Codigo", NormalCode(window)}});
  forms::NumericEdit& cat = c.taxes.eCAT;
  // A CAT already on the sheet wins over the stored one. The cast drops decimals, so 0.9 counts as
  // 0 and is replaced, while 1.5 is kept.
  if (static_cast<int>(cat.GetValue()) < 1)
    cat.SetValue(rows.empty() ? 0 : rows.front().Int("CAT"));
  forms::Label& kind = c.header.Label30;
  // Hidden first, so that a product without a stored calculation does not show the kind of the
  // previous one.
  kind.SetVisible(false);
  // Without a record only the entry ICMS and the entry date get defaults, besides the CAT above;
  // the other recalled fields keep their contents.
  if (rows.empty()) {
    c.purchase.eICMS_Entrada.SetValue(window.DefaultEntryIcms);
    c.header.eDataEntrada.SetDate(forms::Today());
    return;
  }
  const db::Row& row = rows.front();
  kind.SetCaption(CalculationKind(row));
  kind.SetVisible(true);
  for (const RecalledColumn& recalled : RecalledColumns(c)) {
    recalled.field.SetValue(row.Double(recalled.column));
  }
  engine::ProductFacts& facts = window.Context.Facts;
  // Has to follow the loop, which has already written Vlr_Filial into eFilial. A stored 14.20 also
  // becomes the product's branch cost; a stored 0 is overwritten on the sheet by the cost known
  // from the product.
  if (const double branch = row.Double("Vlr_Filial"); branch != 0) {
    facts.Custo_Filial = branch;
  } else {
    c.results.eFilial.SetValue(facts.Custo_Filial);
  }
  engine::SaleTaxSection& t = c.taxes;
  // Cleared first so that a percentage of zero or less leaves no old amount. With a calculated
  // price of 200 and 5 percent the amount becomes 10.
  t.vDespesas.SetValue(0);
  if (t.eDespesas.GetValue() > 0) {
    t.vDespesas.SetValue(c.prices.VlCalculado1.GetValue() * (t.eDespesas.GetValue() / 100));
  }
}

}  // namespace workspace
