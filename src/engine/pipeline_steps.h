#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/calculation_sheet.h"
#include "engine/store_variants.h"
#include "forms/numeric_edit.h"

// The shared steps of a recalculation and the arithmetic they and the store variants share.
// Every value is read back from its field, so a later step computes with what the field shows.
namespace engine::steps {

// A value that is not a finite number: the run stops where it met it.
class CalculationFault : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

// Sums and products inside one formula are carried in extended precision.
using Real = long double;

inline Real Read(const forms::NumericEdit& field) { return field.GetValue(); }
// The intermediate rounded to double; a fault when it does not fit one.
double ToDouble(Real value);
// Writes the value rounded to double, then to the field's decimals; a fault when it is not a
// finite double.
void Write(forms::NumericEdit& field, Real value);
// A fault for a divisor of 0.
Real Divide(Real dividend, Real divisor);

inline bool IsStore(const CalculationSheet& sheet, std::string_view key) {
  return sheet.store_key == key;
}
inline bool FiloIs(const CalculationSheet& sheet, std::string_view filo) {
  return sheet.context.Facts.Filo == filo;
}
inline bool LabelContains(const CalculationSheet& sheet, std::string_view word) {
  return sheet.ProductLabel().find(word) != std::string::npos;
}

void ComputeIpiEntry(CalculationSheet& sheet);
void ComputeSubstitutionEntry(CalculationSheet& sheet);
void ComputePisCofinsEntry(CalculationSheet& sheet);
void ComputeFreight(CalculationSheet& sheet);
void ComputeIcmsEntry(CalculationSheet& sheet);
void ComputeFactoryValue(CalculationSheet& sheet, FactoryPisCofins rule);

void ComputeCat(CalculationSheet& sheet);
void ComputeIpiExit(CalculationSheet& sheet);
void ComputeExpenses(CalculationSheet& sheet);
void ComputeCardFee(CalculationSheet& sheet);
void ApplyCat(CalculationSheet& sheet);
void ComputeOutputCost(CalculationSheet& sheet);
void ComputeBranchValue(CalculationSheet& sheet);
void ComputeProfit(CalculationSheet& sheet);

}  // namespace engine::steps
