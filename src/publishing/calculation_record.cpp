/*
 * Writes one calculation as a single row of Calculo. WriteCalculationRecord gathers column names
 * and values in one list, which both shapes the upsert statement and supplies its parameters, so a
 * column added to the list reaches both. The time of saving, the profit and the two shortened
 * texts are worked out here; the other values are constants or come from the record.
 */
#include "publishing/calculation_record.h"

#include <chrono>
#include <ctime>
#include <string>

#include "forms/numbers.h"
#include "forms/utf8.h"
#include "publishing/upsert.h"

namespace publishing {
namespace {

using std::chrono::local_days;

// The widths in characters of the record's two texts that come from outside the store: the
// host's user name and the imported file's path. They are cut to fit, as the batch list cuts
// its texts, so that a long name cannot refuse every save.
constexpr std::size_t kUserWidth = 60;
constexpr std::size_t kFileWidth = 1000;

// The wall-clock time of the machine, as the records keep their time of saving.
db::Timestamp LocalNow() {
  // One reading of the clock feeds both the calendar fields and the fraction, so they cannot
  // belong to different seconds.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The tm fields count years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
  const std::chrono::year_month_day day{std::chrono::year(local.tm_year + 1900),
                                        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  const auto fraction = std::chrono::duration_cast<std::chrono::microseconds>(
      now - std::chrono::system_clock::from_time_t(seconds));
  return local_days(day) + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         std::chrono::seconds(local.tm_sec) + fraction;
}

// The margin as a percentage of the cash price: cost 80 and cash 120 give 100 - 66.67 = 33.33, and
// a cost above the price gives a negative figure. A cash price of 0 gives 0, which avoids the
// division.
double Profit(const VersionPrices& prices) {
  const double cash = prices.terms[0];
  if (cash == 0) return 0;
  return forms::RoundHalfEven(100 - prices.cost * 100 / cash, 2);
}

}  // namespace

void WriteCalculationRecord(db::Executor& executor, std::int64_t code, const CalculationRecord& r) {
  if (code == 0) return;
  const VersionPrices& prices = r.prices;
  // Taken once, so that Data, cut to the day, and Hora, with the full time, cannot fall on either
  // side of midnight.
  const db::Timestamp now = LocalNow();
  db::Params columns = {
      {"Loja", "PALMIRO"},
      {"Data", std::chrono::floor<std::chrono::days>(now)},
      {"Hora", now},
      {"Usuario", forms::Utf8Truncate(r.user, kUserWidth)},
      {"Dt_Entrada", local_days(r.entry_date)},
      {"Nota_Fiscal", r.invoice},
      {"IPI", r.ipi_rate},
      {"Frete", r.freight_rate},
      {"Pedido", r.order},
      {"Vlr_Frete", r.freight},
      {"ICM_Entrada", r.icms_rate},
      {"CAT", r.cat},
      {"ICM_Saida", r.exit_icms_rate},
      {"Despesa", r.expense_rate},
      {"Custo_Saida", prices.cost},
      {"Lucro", Profit(prices)},
      {"Vlr_AVista", prices.terms[0]},
      {"Vlr_30dd", prices.terms[1]},
      {"Vlr_3060dd", prices.terms[2]},
      {"Vlr_306090dd", prices.terms[3]},
      {"Vlr_BALCAO1", prices.counter1},
      {"Vlr_BALCAO2", prices.counter2},
      {"Lancado", "SIM"},
      {"Vlr_IPI", r.ipi},
      {"Vlr_ICME", r.icms},
      {"Substituicao", r.substitution_rate},
      {"Pis", r.pis_rate},
      {"Cofins", r.cofins_rate},
      {"Valor_Fabrica", r.factory_value},
      {"Vlr_Filial", r.branch_cost},
      {"Vlr_ICMS", r.exit_icms},
      {"Vlr_PIS", r.pis},
      {"Vlr_Cofins", r.cofins},
      {"Codigo", code},
      {"Pis_Saida", r.exit_pis},
      {"Vlr_Financeiro", r.substitution},
      {"Cofins_Saida", r.exit_cofins},
      {"IPI_Saida", r.exit_ipi_rate},
      {"Vlr_IPI_Saida", r.exit_ipi},
  };
  // Row i belongs to r.quotes[i], so the order here must stay that of the array.
  static constexpr struct {
    const char* rate;
    const char* date;
  } kQuoteColumns[] = {{"dola_negociado", "dola_dt_negociado"},
                       {"dola_calculado", "dola_dt_calculado"},
                       {"dola_pago", "dola_dt_pago"},
                       {"dola_recalculado", "dola_dt_recalculado"}};
  for (std::size_t i = 0; i < r.quotes.size(); ++i) {
    // A quote left at its default is still written, as rate 0 dated 1 January 1900.
    columns.push_back({kQuoteColumns[i].rate, r.quotes[i].rate});
    columns.push_back({kQuoteColumns[i].date, local_days(r.quotes[i].date)});
  }
  columns.push_back({"novo_calculo", "S"});
  // Outside a batch save this column and the next are written as empty texts, not left out of the
  // list.
  columns.push_back({"calculo_lote", r.batch ? "S" : ""});
  columns.push_back(
      {"arquivo", r.batch ? forms::Utf8Truncate(r.batch_file, kFileWidth) : std::string()});

  executor.Execute(UpsertStatement("Calculo", columns, "codigo"), columns);
}

}  // namespace publishing
