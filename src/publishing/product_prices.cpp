/*
 * Writes prices, costs, rates and flags into Produtos rows through parameterized Update
 * statements. The writers of a version's prices list column names with values and let
 * UpdateStatement build the text, so names and bound parameters cannot drift apart.
 * DerivePricesFrom30Days works out six prices from one and, like WriteSixPrices, hands them to
 * WritePrices for rounding. The remaining writers address a whole product family by
 * codigo_referencia.
 */
#include "publishing/product_prices.h"

#include <string>

#include "forms/numbers.h"

namespace publishing {
namespace {

// " Update Produtos Set ", one "column = :column" line per value, " Where " and the condition.
std::string UpdateStatement(const db::Params& columns, std::string_view condition) {
  std::string sql = " Update Produtos Set \n";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The last column gets no comma, since Where follows it: columns a and b give "a = :a," and "b
    // = :b".
    sql += columns[i].name + " = :" + columns[i].name + (i + 1 < columns.size() ? ",\n" : "\n");
  }
  return sql + " Where \n" + std::string(condition);
}

// The six prices of a row, each rounded to cents with halves to even; the rows changed.
std::uint64_t WritePrices(db::Executor& executor, std::int64_t code,
                          const std::array<double, 6>& prices) {
  db::Params columns;
  for (std::size_t i = 0; i < prices.size(); ++i) {
    columns.push_back({"Mirave" + std::to_string(i + 1), forms::RoundHalfEven(prices[i], 2)});
  }
  // The statement is built before Codigo joins the parameters, so the key is bound for the
  // condition without being set as a column.
  const std::string sql = UpdateStatement(columns, "Codigo = :Codigo");
  columns.push_back({"Codigo", code});
  return executor.Execute(sql, columns);
}

// The counter price's multiplier of the bicycle stores, by the 30-day price.
double BikeStoreMultiplier(double x) {
  // Tiers run from the highest threshold down and the first one reached wins, so a new tier must
  // keep that order. A price of 60 passes 90, 80 and 70 and stops at 55, giving 1.03.
  static constexpr struct {
    double from;
    double m;
  } kTiers[] = {{90, 1.0},  {80, 1.01}, {70, 1.02}, {55, 1.03}, {35, 1.05}, {25, 1.1},
                {18, 1.13}, {10, 1.2},  {5, 1.3},   {1, 1.5},   {0, 2.0}};
  for (const auto& tier : kTiers) {
    if (x >= tier.from) return tier.m;
  }
  // Reached when no threshold is met, as with a negative price.
  return 1.0;
}

}  // namespace

void WriteProductPrices(db::Executor& executor, std::int64_t code, const ProductRow& row) {
  db::Params columns;
  for (std::size_t i = 0; i < row.prices.terms.size(); ++i) {
    columns.push_back({"Mirave" + std::to_string(i + 1), row.prices.terms[i]});
  }
  // The four terms fill Mirave1 to Mirave4, so the counter prices continue at 5 and 6. Unlike
  // WritePrices, nothing is rounded here.
  columns.push_back({"Mirave5", row.prices.counter1});
  columns.push_back({"Mirave6", row.prices.counter2});
  for (std::size_t i = 0; i < row.out_of_state.size(); ++i) {
    columns.push_back({"Quintela" + std::to_string(i + 1), row.out_of_state[i]});
  }
  for (std::size_t i = 0; i < row.previous.size(); ++i) {
    columns.push_back({"MiraveAnt" + std::to_string(i + 1), row.previous[i]});
  }
  columns.push_back({"Cat", row.cat});
  columns.push_back({"Custo_Filial", row.branch_cost});
  columns.push_back({"Custo_Saida", row.prices.cost});
  columns.push_back({"Despesa", row.expense_rate});
  columns.push_back({"Preco_Fabrica", row.factory_value});
  columns.push_back({"OBS", nullptr});
  columns.push_back({"Desconto", 0.0});
  for (std::size_t i = 0; i < row.quantities.size(); ++i) {
    columns.push_back({"Quant" + std::to_string(i + 1), row.quantities[i]});
  }
  columns.push_back({"Comissao", row.commission});
  columns.push_back({"Dolar_Entrada", row.entry_dollar});
  columns.push_back({"Dolar_Entrada_Calculado", row.calculated_entry_dollar});
  columns.push_back({"Site", nullptr});
  const std::string sql = UpdateStatement(columns, "Codigo = :Codigo");
  columns.push_back({"Codigo", code});
  executor.Execute(sql, columns);
}

void WriteCatRate(db::Executor& executor, std::int64_t reference_code, double cat) {
  // Also turns away the 0 that a caller passes when its text held no code.
  if (!IsNormalCode(reference_code)) return;
  executor.Execute("Update produtos set cat = :cat where codigo_referencia = :codigo",
                   {{"cat", cat == 0 ? 100.0 : cat}, {"codigo", reference_code}});
}

void WriteOrigin(db::Executor& executor, std::int64_t reference_code, int origin) {
  if (!IsNormalCode(reference_code) || origin < 0 || origin > 2) return;
  executor.Execute("Update produtos set origem_produto = :origem where codigo_referencia = :codigo",
                   {{"origem", origin}, {"codigo", reference_code}});
}

void ClearSiteFlag(db::Executor& executor, std::int64_t reference_code) {
  executor.Execute(
      " Update Produtos Set site = :site where codigo_referencia = :codigo_referencia ",
      {{"site", nullptr}, {"codigo_referencia", reference_code}});
}

bool DerivesFrom30Days(std::int64_t code) {
  return IsNormalCode(code) || (code >= 5000000 && code <= 7999999);
}

bool DerivePricesFrom30Days(db::Executor& executor, std::int64_t code, double x,
                            std::string_view store) {
  if (!DerivesFrom30Days(code)) return false;
  double p1 = 0, p3 = 0, p4 = 0;
  if (IsNormalCode(code)) {
    // For x = 100 the normal rule gives 95.50, 102.50 and 105.00 around the 30-day price.
    p1 = x - x * 0.045;
    p3 = x + x * 0.025;
    p4 = x + x * 0.05;
  } else if (code >= 5000000 && code <= 5999999) {
    // Here the later terms are chained divisions: 100 gives 97.00, then 101.52, then 103.07.
    p1 = x * 0.97;
    p3 = x / 0.985;
    p4 = p3 / 0.985;
  } else if (code >= 7000000 && code <= 7999999) {
    p1 = x - x * 0.01;
    p3 = x * 1.01;
    p4 = p3 * 1.01;
  } else {
    // The 60.000 table has one price for every term and counter.
    return WritePrices(executor, code, {x, x, x, x, x, x}) > 0;
  }
  // Default counter prices follow the longest term: a normal x of 100 gives 105.00 and 110.25.
  double b5 = p4;
  double b6 = p4 * 1.05;
  if (store == "GIROBELA" || store == "GBP-1" || store == "GB-LUMEN") {
    // These stores start from x instead of p4: 60 gives 61.80 and then 67.98. The term prices stay
    // as derived.
    b5 = x * BikeStoreMultiplier(x);
    b6 = b5 * 1.1;
  }
  // Rounding waits until this call, so the chained steps above work on unrounded values.
  return WritePrices(executor, code, {p1, x, p3, p4, b5, b6}) > 0;
}

bool WriteSixPrices(db::Executor& executor, std::int64_t code,
                    const std::array<double, 6>& prices) {
  return WritePrices(executor, code, prices) > 0;
}

}  // namespace publishing
