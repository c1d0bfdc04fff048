#include "engine/pipeline.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/pipeline_steps.h"
#include "engine/store_variants.h"
#include "forms/ui.h"

namespace engine {
namespace steps {

double ToDouble(Real value) {
  const auto rounded = static_cast<double>(value);
  if (!std::isfinite(rounded)) throw CalculationFault("not a finite number");
  return rounded;
}

void Write(forms::NumericEdit& field, Real value) { field.SetValue(ToDouble(value)); }

Real Divide(Real dividend, Real divisor) {
  if (divisor == 0) throw CalculationFault("division by zero");
  return dividend / divisor;
}

}  // namespace steps

namespace {

void RunSteps(CalculationSheet& sheet, const StoreVariant& variant) {
  using namespace steps;
  ComputeIpiEntry(sheet);
  ComputeSubstitutionEntry(sheet);
  ComputePisCofinsEntry(sheet);
  ComputeFreight(sheet);
  ComputeIcmsEntry(sheet);
  ComputeFactoryValue(sheet, variant.factory_pis_cofins);
  ComputeCat(sheet);
  ComputeIpiExit(sheet);
  variant.ComputeIcmsExit(sheet);
  variant.ComputePisCofinsExit(sheet);
  variant.ComputeIrpj(sheet);
  variant.ComputeCsll(sheet);
  ComputeExpenses(sheet);
  variant.ComputePrevidencia(sheet);
  ComputeCardFee(sheet);
  ApplyCat(sheet);
  ComputeOutputCost(sheet);
  ComputeBranchValue(sheet);
  ComputeProfit(sheet);
}

}  // namespace

void RecalculateSheet(CalculationSheet& sheet) {
  if (sheet.ProductCode() <= 0) return;
  const StoreVariant* variant = FindStoreVariant(sheet.store_key);
  if (variant == nullptr) {
    sheet.ui.MessageBox(std::string("Não foi definido cálculos para essa loja.... ") + "\r" +
                            "Favor entrar em contato com TI",
                        "", forms::Icon::None);
    return;
  }
  // A value that is no number (a cash price of 0 in the profit, a rate read from the product
  // that is not one, an overflow) stops the run where it arose, without a word: the fields
  // keep what the steps before wrote, as the clerk goes on typing. Writing a field also runs
  // its change handlers, whose arithmetic faults stop the run the same way.
  try {
    RunSteps(sheet, *variant);
  } catch (const std::domain_error&) {
  }
}

}  // namespace engine
