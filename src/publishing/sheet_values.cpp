/*
 * Turns what the main window's controls hold into the values a save stores: a product row, a
 * calculation record, a promotional output cost and the identity of the loaded product. Nothing
 * here writes to the store; the results are plain values for the caller. Row, record and cost all
 * take their expense rate from TableExpenseRate, so they agree as long as the caller passes the
 * table key that belongs to the code being saved. Looking the rate up also locks the expense
 * field, which is why these functions need a window they can change.
 */
#include "publishing/sheet_values.h"

#include <cmath>

#include "engine/product_class.h"
#include "forms/numbers.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace publishing {

// Cuts toward zero and never rounds up: a share of 99.9 gives 99.
std::int64_t CatIntegerPart(const window::TFormPrincipal& window) {
  return static_cast<std::int64_t>(std::trunc(window.Sections().taxes.eCAT.GetValue()));
}

double TableExpenseRate(window::TFormPrincipal& window, std::string_view key) {
  window.Sections().taxes.eDespesas.Lock();
  double rate = 17;
  // The assignments run from general to specific and the last match wins, so their order matters.
  // "NORMAL", "90000" and an unknown key keep 17.
  if (key == "50000") rate = 13;
  if (key == "60000") rate = 14;
  if (key == "70000") rate = 15;
  if (key == "80000") rate = 16;
  const engine::ProductClass& product_class = window.Context.Class;
  if (product_class.UsedBike) rate = 10;
  // Comes after the used bike test so that a special price class overrides it. For "60000" the
  // rate goes from 14 to 10 for a used bike, and to 12 for a special class, even when the product
  // is both.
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

// Adds the factory value, the expenses and the sale taxes on x, where f scales the taxes but not
// the expenses. Taxes with a rate of 0 or less add nothing.
double PromoOutputCost(window::TFormPrincipal& window, std::string_view key, double x) {
  const window::MainControls& c = window.Sections();
  const engine::PurchaseSection& p = c.purchase;
  const engine::SaleTaxSection& t = c.taxes;
  // Under the CAT reduction the taxes follow the invoice's share of the price; a price of 0
  // has no share, and dividing by it would store a cost that is not a number.
  double f = 1;
  // With an invoice of 500, an order of 600 and x = 1000, f is 500 * 1.4 / 1000 = 0.7. Equal
  // invoice and order amounts give 0.5 whatever x is, and at x = 0 f stays 1.
  if (t.eCAT.GetValue() < 100) {
    if (p.ePedido.GetValue() == p.eNF.GetValue()) {
      f = 0.5;
    } else if (x != 0) {
      f = p.eNF.GetValue() * 1.4 / x;
    }
  }
  double ipi = 0;
  // The field holds an amount and not a rate, so it is scaled by f alone and does not follow x.
  if (t.vIPI_Saida.GetValue() > 0) ipi = t.vIPI_Saida.GetValue() * f;
  double icms = 0;
  if (t.eICMS_Saida.GetValue() > 0) {
    icms = t.eICMS_Saida.GetValue() * x * 0.01;
    // The entry tax is taken off after the scaling and only when there is output tax. The result
    // may be negative, which then lowers the cost.
    if (icms > 0) icms = icms * f - p.vICMS_Entrada.GetValue();
  }
  // PIS and Cofins: the sale's share less what the purchase paid.
  const auto sale_less_entry = [&](const forms::NumericEdit& rate,
                                   const forms::NumericEdit& entry) {
    // With x = 1000, a rate of 2 and f = 0.7 the sale's share is 14; an entry amount of 5 leaves
    // 9. As with ICMS, a larger entry amount makes it negative.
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
  // Taken from the table's own rate, not from what the expense field shows, and charged on the
  // full x.
  double expenses = TableExpenseRate(window, key);
  if (expenses > 0) expenses = expenses * x * 0.01;
  const double prev = share(t.ePREVIDENCIA);
  long double sum = c.results.eValorFabrica.GetValue();
  for (const double amount : {expenses, prev, irpj, csll, ipi, icms, pis, cofins}) sum += amount;
  return static_cast<double>(sum);
}

ProductRow ProductRowOf(window::TFormPrincipal& window, std::int64_t code,
                        const Quantities& quantities, const VersionPrices& prices) {
  window::MainControls& c = window.Sections();
  const engine::ProductFacts& facts = window.Context.Facts;
  ProductRow row{.prices = prices, .quantities = quantities};
  // The row's array sets the bound, so the sheet must have at least as many price controls as the
  // row has places.
  for (std::size_t i = 0; i < row.out_of_state.size(); ++i) {
    row.out_of_state[i] = c.out_of_state.prices[i]->GetValue();
  }
  for (std::size_t i = 0; i < row.previous.size(); ++i) {
    row.previous[i] = c.prices.current[i]->GetValue();
  }
  row.cat = CatIntegerPart(window);
  row.branch_cost = c.results.eFilial.GetValue();
  // The key comes from the code itself, so 7000123 takes the rate of "70000".
  row.expense_rate = TableExpenseRate(window, TableKeyOfCode(code));
  row.factory_value = c.results.eValorFabrica.GetValue();
  row.commission = engine::CommissionRate(static_cast<int>(code), facts.Nome, facts.Classe);
  row.entry_dollar = c.purchase.eDolarEntrada.GetValue();
  row.calculated_entry_dollar = c.purchase.eDolarEntradaCalculado.GetValue();
  return row;
}

CalculationRecord CalculationRecordOf(window::TFormPrincipal& window, std::string_view table_key,
                                      const VersionPrices& prices) {
  window::MainControls& c = window.Sections();
  const engine::PurchaseSection& p = c.purchase;
  const engine::SaleTaxSection& t = c.taxes;
  const window::LibraryState& shared = window::Shared();
  // Values are stored as the fields hold them, except the output Cofins, which is rounded to 4
  // decimals, and CAT, cut to its integer part.
  CalculationRecord record{
      .user = shared.CurrentUser,
      .entry_date = c.header.eDataEntrada.Date(),
      .invoice = p.eNF.GetValue(),
      .order = p.ePedido.GetValue(),
      .ipi_rate = p.eIPI_Entrada.GetValue(),
      .ipi = p.vIPI_Entrada.GetValue(),
      .freight_rate = p.eFrete.GetValue(),
      .freight = p.vFrete.GetValue(),
      .icms_rate = p.eICMS_Entrada.GetValue(),
      .icms = p.vICMS_Entrada.GetValue(),
      .substitution_rate = p.eSubstituicao.GetValue(),
      .substitution = p.vSubstituicao.GetValue(),
      .pis_rate = p.ePIS_Entrada.GetValue(),
      .pis = p.vPIS_Entrada.GetValue(),
      .cofins_rate = p.eCofins_Entrada.GetValue(),
      .cofins = p.vCofins_Entrada.GetValue(),
      .cat = CatIntegerPart(window),
      .exit_icms_rate = t.eICMS_Saida.GetValue(),
      .exit_icms = t.vICMS_Saida.GetValue(),
      .exit_pis = t.vPIS_Saida.GetValue(),
      .exit_cofins = forms::RoundHalfUp(t.vCofins_Saida.GetValue(), 4),
      .exit_ipi_rate = t.eIPI_Saida.GetValue(),
      .exit_ipi = t.vIPI_Saida.GetValue(),
      .expense_rate = TableExpenseRate(window, table_key),
      .factory_value = c.results.eValorFabrica.GetValue(),
      .branch_cost = c.results.eFilial.GetValue(),
      .prices = prices,
      .batch = shared.BatchSave,
      .batch_file = shared.BatchFileName,
  };
  // While the dollar field is hidden, the quotes keep the record's defaults, so amounts left in
  // those controls are not stored.
  if (p.eDolar.Visible()) {
    for (std::size_t i = 0; i < record.quotes.size(); ++i) {
      record.quotes[i] = {p.quotes[i]->GetValue(), p.quote_dates[i]->Date()};
    }
  }
  return record;
}

// The texts are copied into the result's own strings, so it stays valid if another product is
// loaded later.
ListedProduct ListedProductOf(const window::TFormPrincipal& window) {
  const engine::ProductFacts& facts = window.Context.Facts;
  return {.reference_code = workspace::NormalCode(window),
          .product_class = facts.Classe,
          .name = facts.Nome,
          .filo = facts.Filo};
}

}  // namespace publishing
