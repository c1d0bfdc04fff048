// What the sale costs and earns: CAT, sale IPI, expenses, card fee, the CAT reduction, the
// output cost, the branch value and the profit margin of the cash price.
#include <array>
#include <string>

#include "engine/pipeline_steps.h"
#include "engine/profit_color.h"
#include "forms/control.h"
#include "forms/numbers.h"

namespace engine::steps {
namespace {

struct ExpenseBand {
  int first;
  int last;
  double reduced;
  double full;
  double tube;
};

// The normal products, then the versions of the tables 50.000 to 90.000.
constexpr std::array<ExpenseBand, 6> kExpenseBands{{
    {1000000, 4999999, 15, 17, 15},
    {5000000, 5999999, 10, 13, 10},
    {6000000, 6999999, 12, 14, 12},
    {7000000, 7999999, 13, 15, 13},
    {8000000, 8999999, 13, 15, 13},
    {9000000, 9999998, 15, 17, 14},
}};

const ExpenseBand* ExpenseBandOf(int code) {
  for (const ExpenseBand& band : kExpenseBands) {
    if (code >= band.first && code <= band.last) return &band;
  }
  return nullptr;
}

}  // namespace

void ComputeCat(CalculationSheet& sheet) {
  forms::NumericEdit& eCAT = sheet.taxes.eCAT;
  eCAT.Lock();
  Write(eCAT, 100);
  if (IsStore(sheet, "DUNEL")) Write(eCAT, 50);
  if (IsStore(sheet, "VERENDA")) {
    Write(eCAT, 50);
    const ProductClass& product = sheet.context.Class;
    if (LabelContains(sheet, "VIPAL") && FiloIs(sheet, "M") && (product.IsTube || product.IsTyre)) {
      Write(eCAT, 100);
    }
  }
}

void ComputeIpiExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  t.eIPI_Saida.Lock();
  Write(t.eIPI_Saida, 0);
  Write(t.vIPI_Saida, 0);
  if (!IsStore(sheet, "DUNEL") || sheet.context.Facts.Origem != 1) return;
  // Imports pay half their IPI rate on the sale, less the IPI paid on the purchase; the
  // amount uses the rate as computed, not as the field shows it.
  const double rate = sheet.context.Facts.Ipi_saida / 2;
  Write(t.eIPI_Saida, rate);
  if (rate > 0) {
    Write(t.vIPI_Saida, Read(sheet.prices.VlCalculado1) * (Real{rate} / 100));
    Write(t.vIPI_Saida, Read(t.vIPI_Saida) - Read(sheet.purchase.vIPI_Entrada));
  }
}

void ComputeExpenses(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  const ProductClass& product = sheet.context.Class;
  t.eDespesas.Lock();
  Write(t.vDespesas, 0);
  const std::string& label = sheet.ProductLabel();
  const bool reduced =
      product.IsTyre || label.starts_with("OLEO") || label.starts_with("BICICLETA");
  // Outside the bands the rate loaded with the product stands.
  if (const ExpenseBand* band = ExpenseBandOf(sheet.ProductCode())) {
    Write(t.eDespesas, reduced ? band->reduced : band->full);
    if (band == &kExpenseBands.front() && product.UsedBike) Write(t.eDespesas, 5);
    if (product.IsTube) Write(t.eDespesas, band->tube);
  }
  // A share of the cash price, not of the cost.
  if (Read(t.eDespesas) > 0) {
    Write(t.vDespesas, Read(t.eDespesas) / 100 * Read(sheet.prices.VlCalculado1));
  }
}

void ComputeCardFee(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  Write(t.eCartaoCredito, 0);
  Write(t.vCartaoCredito, 0);
  // Shown to the clerk only; no cost carries it.
  if (sheet.bike_store_group || IsStore(sheet, "DUNEL") || IsStore(sheet, "RODAFINA")) {
    Write(t.eCartaoCredito, 3);
  }
}

void ApplyCat(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  if (Read(t.eCAT) >= 100) return;
  const Real share = ToDouble(Read(t.eCAT) / 100);
  // The exit ICMS is not reduced here (DUNEL reduces its base itself), nor are the expenses;
  // a negative amount, left by a credit, stays as it is.
  for (forms::NumericEdit* amount :
       {&t.vIPI_Saida, &t.vPIS_Saida, &t.vCofins_Saida, &t.vCSLL, &t.vIRPJ, &t.vPrevidencia}) {
    if (Read(*amount) > 0) Write(*amount, Read(*amount) * share);
  }
}

void ComputeOutputCost(CalculationSheet& sheet) {
  const SaleTaxSection& t = sheet.taxes;
  forms::NumericEdit& eCusto = sheet.results.eCusto;
  eCusto.Lock();
  Write(eCusto, Read(sheet.results.eValorFabrica) + Read(t.vDespesas) + Read(t.vPrevidencia) +
                    Read(t.vIRPJ) + Read(t.vCSLL) + Read(t.vIPI_Saida) + Read(t.vICMS_Saida) +
                    Read(t.vPIS_Saida) + Read(t.vCofins_Saida));
}

void ComputeBranchValue(CalculationSheet& sheet) {
  const SaleTaxSection& t = sheet.taxes;
  forms::NumericEdit& eFilial = sheet.results.eFilial;
  eFilial.Lock();
  Real icms = Read(t.vICMS_Saida);
  if (IsStore(sheet, "ZIVIZIDA") && FiloIs(sheet, "M") && sheet.context.Facts.Origem == 1) {
    icms = 0;
  }
  // A branch pays half the sale taxes and none of the expenses.
  const Real taxes = ToDouble(Read(t.vIPI_Saida) + Read(t.vPIS_Saida) + Read(t.vCofins_Saida) +
                              icms + Read(t.vPrevidencia) + Read(t.vCSLL) + Read(t.vIRPJ));
  Write(eFilial, Read(sheet.results.eValorFabrica) + taxes / 2);
}

void ComputeProfit(CalculationSheet& sheet) {
  forms::NumericEdit& eLucro = sheet.results.eLucro;
  eLucro.Lock();
  const double margin =
      ToDouble(100 - Divide(Read(sheet.results.eCusto) * 100, Read(sheet.prices.VlCalculado1)));
  Write(eLucro, forms::RoundHalfEven(margin, 2));
  const double shown = eLucro.GetValue();
  eLucro.SetFontColor(ProfitColor(shown));
}

}  // namespace engine::steps
