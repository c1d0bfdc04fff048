#pragma once

#include <string_view>

#include "engine/calculation_sheet.h"

// The stores' own rules of the calculation: which purchase taxes the factory value carries and
// how each store charges ICMS, PIS/Cofins, IRPJ, CSLL and Previdência on the sale.
namespace engine {

// Whether the factory value includes the PIS and Cofins paid on the purchase.
enum class FactoryPisCofins { Always, WhenImported, Never };

using VariantStep = void (*)(CalculationSheet& sheet);

struct StoreVariant {
  std::string_view name;
  FactoryPisCofins factory_pis_cofins;
  VariantStep ComputeIcmsExit;
  VariantStep ComputePisCofinsExit;
  VariantStep ComputeIrpj;
  VariantStep ComputeCsll;
  VariantStep ComputePrevidencia;
};

// The variant of a store key compared as exact text; nullptr for a key without one.
const StoreVariant* FindStoreVariant(std::string_view store_key);

}  // namespace engine
