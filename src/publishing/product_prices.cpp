#include "publishing/product_prices.h"

#include <cmath>
#include <string>

#include "engine/product_class.h"
#include "forms/numbers.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace publishing {
namespace {

// " Update Produtos Set ", one "column = :column" line per value, " Where " and the condition.
std::string UpdateStatement(const db::Params& columns, std::string_view condition) {
  std::string sql = " Update Produtos Set \n";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += columns[i].name + " = :" + columns[i].name + (i + 1 < columns.size() ? ",\n" : "\n");
  }
  return sql + " Where \n" + std::string(condition);
}

// The six prices of a row, each rounded to cents with halves to even; the rows changed.
std::uint64_t WritePrices(window::TFormPrincipal& window, std::int64_t code,
                          const std::array<double, 6>& prices) {
  db::Params columns;
  for (std::size_t i = 0; i < prices.size(); ++i) {
    columns.push_back({"Mirave" + std::to_string(i + 1), forms::RoundHalfEven(prices[i], 2)});
  }
  const std::string sql = UpdateStatement(columns, "Codigo = :Codigo");
  columns.push_back({"Codigo", code});
  return window.AIBKOA.Execute(sql, columns);
}

// The counter price's multiplier of the bicycle stores, by the 30-day price.
double BikeStoreMultiplier(double x) {
  static constexpr struct {
    double from;
    double m;
  } kTiers[] = {{90, 1.0},  {80, 1.01}, {70, 1.02}, {55, 1.03}, {35, 1.05}, {25, 1.1},
                {18, 1.13}, {10, 1.2},  {5, 1.3},   {1, 1.5},   {0, 2.0}};
  for (const auto& tier : kTiers) {
    if (x >= tier.from) return tier.m;
  }
  return 1.0;
}

}  // namespace

std::int64_t CatIntegerPart(const window::TFormPrincipal& window) {
  return static_cast<std::int64_t>(std::trunc(window.Sections().taxes.eCAT.GetValue()));
}

void WriteProductPrices(window::TFormPrincipal& window, std::int64_t code,
                        const Quantities& quantities, const VersionPrices& prices) {
  window::MainControls& c = window.Sections();
  const engine::ProductFacts& facts = window.Context.Facts;
  db::Params columns;
  for (std::size_t i = 0; i < prices.terms.size(); ++i) {
    columns.push_back({"Mirave" + std::to_string(i + 1), prices.terms[i]});
  }
  columns.push_back({"Mirave5", prices.counter1});
  columns.push_back({"Mirave6", prices.counter2});
  for (std::size_t i = 0; i < c.out_of_state.prices.size(); ++i) {
    columns.push_back({"Quintela" + std::to_string(i + 1), c.out_of_state.prices[i]->GetValue()});
  }
  for (std::size_t i = 0; i < 4; ++i) {
    columns.push_back({"MiraveAnt" + std::to_string(i + 1), c.prices.current[i]->GetValue()});
  }
  columns.push_back({"Cat", CatIntegerPart(window)});
  columns.push_back({"Custo_Filial", c.results.eFilial.GetValue()});
  columns.push_back({"Custo_Saida", prices.cost});
  columns.push_back({"Despesa", TableExpenseRate(window, TableKeyOfCode(code))});
  columns.push_back({"Preco_Fabrica", c.results.eValorFabrica.GetValue()});
  columns.push_back({"OBS", nullptr});
  columns.push_back({"Desconto", 0.0});
  for (std::size_t i = 0; i < quantities.size(); ++i) {
    columns.push_back({"Quant" + std::to_string(i + 1), quantities[i]});
  }
  columns.push_back(
      {"Comissao", engine::CommissionRate(static_cast<int>(code), facts.Nome, facts.Classe)});
  columns.push_back({"Dolar_Entrada", c.purchase.eDolarEntrada.GetValue()});
  columns.push_back({"Dolar_Entrada_Calculado", c.purchase.eDolarEntradaCalculado.GetValue()});
  columns.push_back({"Site", nullptr});
  const std::string sql = UpdateStatement(columns, "Codigo = :Codigo");
  columns.push_back({"Codigo", code});
  window.AIBKOA.Execute(sql, columns);
}

double TableExpenseRate(window::TFormPrincipal& window, std::string_view key) {
  window.Sections().taxes.eDespesas.Lock();
  double rate = 17;
  if (key == "50000") rate = 13;
  if (key == "60000") rate = 14;
  if (key == "70000") rate = 15;
  if (key == "80000") rate = 16;
  const engine::ProductClass& product_class = window.Context.Class;
  if (product_class.UsedBike) rate = 10;
  if (engine::IsSpecialPriceClass(product_class)) {
    static constexpr struct {
      std::string_view key;
      double rate;
    } kSpecial[] = {{"NORMAL", 15}, {"50000", 10}, {"60000", 12},
                    {"70000", 13},  {"80000", 13}, {"90000", 14}};
    for (const auto& special : kSpecial) {
      if (special.key == key) rate = special.rate;
    }
  }
  return rate;
}

double PromoOutputCost(window::TFormPrincipal& window, std::string_view key, double x) {
  const window::MainControls& c = window.Sections();
  const engine::PurchaseSection& p = c.purchase;
  const engine::SaleTaxSection& t = c.taxes;
  // Under the CAT reduction the taxes follow the invoice's share of the price; a price of 0
  // has no share, and dividing by it would store a cost that is not a number.
  double f = 1;
  if (t.eCAT.GetValue() < 100) {
    if (p.ePedido.GetValue() == p.eNF.GetValue()) {
      f = 0.5;
    } else if (x != 0) {
      f = p.eNF.GetValue() * 1.4 / x;
    }
  }
  double ipi = 0;
  if (t.vIPI_Saida.GetValue() > 0) ipi = t.vIPI_Saida.GetValue() * f;
  double icms = 0;
  if (t.eICMS_Saida.GetValue() > 0) {
    icms = t.eICMS_Saida.GetValue() * x * 0.01;
    if (icms > 0) icms = icms * f - p.vICMS_Entrada.GetValue();
  }
  // PIS and Cofins: the sale's share less what the purchase paid.
  const auto sale_less_entry = [&](const forms::NumericEdit& rate,
                                   const forms::NumericEdit& entry) {
    double amount = 0;
    if (rate.GetValue() > 0) {
      amount = rate.GetValue() * x * 0.01 * f;
      if (entry.GetValue() > 0) amount = amount - entry.GetValue();
    }
    return amount;
  };
  const double pis = sale_less_entry(t.ePIS_Saida, p.vPIS_Entrada);
  const double cofins = sale_less_entry(t.eCofins_Saida, p.vCofins_Entrada);
  const auto share = [&](const forms::NumericEdit& rate) {
    return rate.GetValue() > 0 ? rate.GetValue() * x * 0.01 * f : 0.0;
  };
  const double irpj = share(t.eIRPJ);
  const double csll = share(t.eCSLL);
  double expenses = TableExpenseRate(window, key);
  if (expenses > 0) expenses = expenses * x * 0.01;
  const double prev = share(t.ePREVIDENCIA);
  long double sum = c.results.eValorFabrica.GetValue();
  for (const double amount : {expenses, prev, irpj, csll, ipi, icms, pis, cofins}) sum += amount;
  return static_cast<double>(sum);
}

void WriteCatRate(window::TFormPrincipal& window, std::int64_t reference_code, double cat) {
  if (!IsNormalCode(reference_code)) return;
  window.AIBKOA.Execute("Update produtos set cat = :cat where codigo_referencia = :codigo",
                        {{"cat", cat == 0 ? 100.0 : cat}, {"codigo", reference_code}});
}

void WriteOrigin(window::TFormPrincipal& window, std::int64_t reference_code, int origin) {
  if (!IsNormalCode(reference_code) || origin < 0 || origin > 2) return;
  window.AIBKOA.Execute(
      "Update produtos set origem_produto = :origem where codigo_referencia = :codigo",
      {{"origem", origin}, {"codigo", reference_code}});
}

void ClearSiteFlag(window::TFormPrincipal& window) {
  const std::int64_t reference_code = workspace::NormalCode(window);
  window.AIBKOA.Execute(
      " Update Produtos Set site = :site where codigo_referencia = :codigo_referencia ",
      {{"site", nullptr}, {"codigo_referencia", reference_code}});
}

bool DerivePricesFrom30Days(window::TFormPrincipal& window, std::int64_t code, double x) {
  double p1 = 0, p3 = 0, p4 = 0;
  if (IsNormalCode(code)) {
    p1 = x - x * 0.045;
    p3 = x + x * 0.025;
    p4 = x + x * 0.05;
  } else if (code >= 5000000 && code <= 5999999) {
    p1 = x * 0.97;
    p3 = x / 0.985;
    p4 = p3 / 0.985;
  } else if (code >= 7000000 && code <= 7999999) {
    p1 = x - x * 0.01;
    p3 = x * 1.01;
    p4 = p3 * 1.01;
  } else if (code >= 6000000 && code <= 6999999) {
    // The 60.000 table has one price for every term and counter.
    return WritePrices(window, code, {x, x, x, x, x, x}) > 0;
  } else {
    return false;
  }
  double b5 = p4;
  double b6 = p4 * 1.05;
  const std::string& store = window.Sections().header.eLojas.Text();
  if (store == "GIROBELA" || store == "GBP-1" || store == "GB-LUMEN") {
    b5 = x * BikeStoreMultiplier(x);
    b6 = b5 * 1.1;
  }
  return WritePrices(window, code, {p1, x, p3, p4, b5, b6}) > 0;
}

bool WriteSixPrices(window::TFormPrincipal& window, std::int64_t code,
                    const std::array<double, 6>& prices) {
  return WritePrices(window, code, prices) > 0;
}

}  // namespace publishing
