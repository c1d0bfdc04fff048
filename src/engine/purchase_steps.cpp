// What the last purchase cost: the purchase taxes, the freight and the landed factory value.
#include "engine/pipeline_steps.h"

namespace engine::steps {
namespace {

// A rate the user changed in its field wins over the rules just applied to it.
void ApplyOverride(const OverrideMemory& memory, forms::NumericEdit& field) {
  if (memory.Changed()) Write(field, memory.on_leave);
}

}  // namespace

void ComputeIpiEntry(CalculationSheet& sheet) {
  PurchaseSection& p = sheet.purchase;
  const ProductClass& product = sheet.context.Class;
  p.eIPI_Entrada.Unlock();
  Write(p.vIPI_Entrada, 0);
  const bool grease_exempt =
      product.IsGreaseOrOil &&
      (IsStore(sheet, "BELUÇIMA") || IsStore(sheet, "ZIVIZIDA") || IsStore(sheet, "DUNEL"));
  if (product.UsedBike || grease_exempt) {
    p.eIPI_Entrada.Lock();
    Write(p.eIPI_Entrada, 0);
  }
  ApplyOverride(sheet.memories.ipi_entry, p.eIPI_Entrada);
  if (Read(p.eIPI_Entrada) > 0) {
    Write(p.vIPI_Entrada, Read(p.eIPI_Entrada) / 100 * Read(p.eNF));
  }
}

void ComputeSubstitutionEntry(CalculationSheet& sheet) {
  PurchaseSection& p = sheet.purchase;
  const ProductClass& product = sheet.context.Class;
  if (product.UsedBike) Write(p.eSubstituicao, 0);
  // Only electric bicycles arrive at this store with the tax substituted.
  if (IsStore(sheet, "GB-LUMEN") && LabelContains(sheet, "BICICLETA") && !product.IsElectricBike) {
    Write(p.eSubstituicao, 0);
  }
  ApplyOverride(sheet.memories.substitution, p.eSubstituicao);
  if (Read(p.eSubstituicao) > 0) {
    Write(p.vSubstituicao, Read(p.eSubstituicao) / 100 * Read(p.eNF));
  } else {
    Write(p.vSubstituicao, 0);
  }
}

void ComputePisCofinsEntry(CalculationSheet& sheet) {
  PurchaseSection& p = sheet.purchase;
  Write(p.vPIS_Entrada, 0);
  Write(p.vCofins_Entrada, 0);
  if (sheet.context.Class.UsedBike) {
    Write(p.ePIS_Entrada, 0);
    Write(p.eCofins_Entrada, 0);
  }
  const Real base = ToDouble(Read(p.eNF) + Read(p.vIPI_Entrada) + Read(p.vSubstituicao));
  if (Read(p.ePIS_Entrada) > 0) Write(p.vPIS_Entrada, Read(p.ePIS_Entrada) / 100 * base);
  if (Read(p.eCofins_Entrada) > 0) Write(p.vCofins_Entrada, Read(p.eCofins_Entrada) / 100 * base);
}

void ComputeFreight(CalculationSheet& sheet) {
  PurchaseSection& p = sheet.purchase;
  if (sheet.context.Class.UsedBike) Write(p.eFrete, 0);
  // Freight on the order value; a freight that cannot be computed is no freight, and the
  // calculation goes on without it.
  try {
    const Real base = ToDouble(Read(p.ePedido) + Read(p.vSubstituicao) + Read(p.vIPI_Entrada));
    Write(p.vFrete, Read(p.eFrete) / 100 * base);
  } catch (const CalculationFault&) {
    Write(p.vFrete, 0);
  }
}

void ComputeIcmsEntry(CalculationSheet& sheet) {
  PurchaseSection& p = sheet.purchase;
  const ProductClass& product = sheet.context.Class;
  Write(p.vICMS_Entrada, 0);
  if (IsStore(sheet, "MIRAVE") && !FiloIs(sheet, "M") && !product.IsGreaseOrOil &&
      Read(p.eICMS_Entrada) > 0) {
    Write(p.eICMS_Entrada, 3.5);
  }
  if (IsStore(sheet, "ZIVIZIDA") && product.IsGreaseOrOil) Write(p.eICMS_Entrada, 0);
  if (product.UsedBike || Read(p.eSubstituicao) != 0) Write(p.eICMS_Entrada, 0);
  ApplyOverride(sheet.memories.icms_entry, p.eICMS_Entrada);
  const Real base = ToDouble(Read(p.eNF) + Read(p.vIPI_Entrada));
  if (Read(p.eICMS_Entrada) > 0) Write(p.vICMS_Entrada, Read(p.eICMS_Entrada) / 100 * base);
}

void ComputeFactoryValue(CalculationSheet& sheet, FactoryPisCofins rule) {
  PurchaseSection& p = sheet.purchase;
  const bool with_pis_cofins =
      rule == FactoryPisCofins::Always ||
      (rule == FactoryPisCofins::WhenImported && sheet.context.Facts.Origem == 1);
  const Real pis_cofins = with_pis_cofins ? Read(p.vPIS_Entrada) + Read(p.vCofins_Entrada) : 0;
  // The ICMS paid on entry is a cost here, not a credit.
  Write(sheet.results.eValorFabrica, Read(p.ePedido) + Read(p.vIPI_Entrada) +
                                         Read(p.vICMS_Entrada) + pis_cofins +
                                         Read(p.vSubstituicao) + Read(p.vFrete));
}

}  // namespace engine::steps
