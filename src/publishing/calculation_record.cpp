#include "publishing/calculation_record.h"

#include <chrono>
#include <ctime>
#include <string>

#include "forms/numbers.h"
#include "publishing/product_prices.h"
#include "publishing/upsert.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace publishing {
namespace {

using std::chrono::local_days;

// The wall-clock time of the machine, as the records keep their time of saving.
db::Timestamp LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  const auto fraction = std::chrono::duration_cast<std::chrono::microseconds>(
      now - std::chrono::system_clock::from_time_t(seconds));
  return local_days(day) + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec) + fraction;
}

// What the record stores for quotes the product does not show.
constexpr std::chrono::year_month_day kNoQuoteDate{std::chrono::year(1900), std::chrono::January,
                                                   std::chrono::day(1)};

double Profit(const VersionPrices& prices) {
  const double cash = prices.terms[0];
  if (cash == 0) return 0;
  return forms::RoundHalfEven(100 - prices.cost * 100 / cash, 2);
}

}  // namespace

void WriteCalculationRecord(window::TFormPrincipal& window, std::int64_t code,
                            std::string_view table_key, const VersionPrices& prices) {
  if (code == 0) return;
  window::MainControls& c = window.Sections();
  const engine::PurchaseSection& p = c.purchase;
  const engine::SaleTaxSection& t = c.taxes;
  const engine::ResultSection& r = c.results;
  const window::LibraryState& shared = window::Shared();
  const db::Timestamp now = LocalNow();
  db::Params columns = {
      {"Loja", "PALMIRO"},
      {"Data", std::chrono::floor<std::chrono::days>(now)},
      {"Hora", now},
      {"Usuario", shared.CurrentUser},
      {"Dt_Entrada", local_days(c.header.eDataEntrada.Date())},
      {"Nota_Fiscal", p.eNF.GetValue()},
      {"IPI", p.eIPI_Entrada.GetValue()},
      {"Frete", p.eFrete.GetValue()},
      {"Pedido", p.ePedido.GetValue()},
      {"Vlr_Frete", p.vFrete.GetValue()},
      {"ICM_Entrada", p.eICMS_Entrada.GetValue()},
      {"CAT", CatIntegerPart(window)},
      {"ICM_Saida", t.eICMS_Saida.GetValue()},
      {"Despesa", TableExpenseRate(window, table_key)},
      {"Custo_Saida", prices.cost},
      {"Lucro", Profit(prices)},
      {"Vlr_AVista", prices.terms[0]},
      {"Vlr_30dd", prices.terms[1]},
      {"Vlr_3060dd", prices.terms[2]},
      {"Vlr_306090dd", prices.terms[3]},
      {"Vlr_BALCAO1", prices.counter1},
      {"Vlr_BALCAO2", prices.counter2},
      {"Lancado", "SIM"},
      {"Vlr_IPI", p.vIPI_Entrada.GetValue()},
      {"Vlr_ICME", p.vICMS_Entrada.GetValue()},
      {"Substituicao", p.eSubstituicao.GetValue()},
      {"Pis", p.ePIS_Entrada.GetValue()},
      {"Cofins", p.eCofins_Entrada.GetValue()},
      {"Valor_Fabrica", r.eValorFabrica.GetValue()},
      {"Vlr_Filial", r.eFilial.GetValue()},
      {"Vlr_ICMS", t.vICMS_Saida.GetValue()},
      {"Vlr_PIS", p.vPIS_Entrada.GetValue()},
      {"Vlr_Cofins", p.vCofins_Entrada.GetValue()},
      {"Codigo", code},
      {"Pis_Saida", t.vPIS_Saida.GetValue()},
      {"Vlr_Financeiro", p.vSubstituicao.GetValue()},
      {"Cofins_Saida", forms::RoundHalfUp(t.vCofins_Saida.GetValue(), 4)},
      {"IPI_Saida", t.eIPI_Saida.GetValue()},
      {"Vlr_IPI_Saida", t.vIPI_Saida.GetValue()},
  };
  const bool quotes_shown = p.eDolar.Visible();
  static constexpr struct {
    const char* rate;
    const char* date;
  } kQuoteColumns[] = {{"dola_negociado", "dola_dt_negociado"},
                       {"dola_calculado", "dola_dt_calculado"},
                       {"dola_pago", "dola_dt_pago"},
                       {"dola_recalculado", "dola_dt_recalculado"}};
  for (std::size_t i = 0; i < p.quotes.size(); ++i) {
    columns.push_back({kQuoteColumns[i].rate, quotes_shown ? p.quotes[i]->GetValue() : 0.0});
    columns.push_back({kQuoteColumns[i].date,
                       local_days(quotes_shown ? p.quote_dates[i]->Date() : kNoQuoteDate)});
  }
  columns.push_back({"novo_calculo", "S"});
  columns.push_back({"calculo_lote", shared.BatchSave ? "S" : ""});
  columns.push_back({"arquivo", shared.BatchSave ? shared.BatchFileName : std::string()});

  window.AIBKOA.Execute(UpsertStatement("Calculo", columns, "codigo"), columns);
}

}  // namespace publishing
