/*
 * Supplies the steps of a recalculation that differ by store: exit ICMS, exit PIS/Cofins, IRPJ,
 * CSLL and Previdência. Each StoreVariant constant bundles one function per step with the rule for
 * PIS/Cofins in the factory value, and several store keys may share a variant. RecalculateSheet
 * looks the variant up by store key, and RunSteps calls its functions after the purchase steps,
 * ComputeCat and ComputeIpiExit, and before ApplyCat and the output cost. That order matters,
 * because credits are taken from the purchase amounts already in their fields and DUNEL reads
 * eCAT. The functions return nothing: their results are the rates and amounts left in the sheet's
 * fields.
 */
#include "engine/store_variants.h"

#include <array>

#include "engine/pipeline_steps.h"

// Each step clears its amount, applies its rate rules in order (a rule that sets a rate locks
// its field unless the store leaves the field open), applies the rules that take the rate back
// to 0, and computes the amount only for a rate above 0. P is the cash price.
namespace engine {
namespace {

using steps::FiloIs;
using steps::LabelContains;
using steps::Read;
using steps::Real;
using steps::Write;

// Read from the field at each use. At a price of 0 the formulas without credit give 0, and those
// with credit give minus the purchase amount.
Real Price(const CalculationSheet& sheet) { return Read(sheet.prices.VlCalculado1); }

// Tests the rate after ComputeSubstitutionEntry has applied its rules and any typed override. It
// looks at the rate, not the amount, so a negative rate counts as present too.
bool SubstitutionPresent(const CalculationSheet& sheet) {
  return Read(sheet.purchase.eSubstituicao) != 0;
}

// The rate set by a rule, its field locked.
void LockedRate(forms::NumericEdit& rate, double value) {
  rate.Lock();
  Write(rate, value);
}

// The exit ICMS without credit: P / 100 × rate.
void IcmsOnPrice(CalculationSheet& sheet) {
  // Leaves the amount untouched at a rate of 0 or below, so the caller must have written 0 to
  // vICMS_Saida first or the previous run's amount would stay. P 200 at rate 4 gives 8.
  SaleTaxSection& t = sheet.taxes;
  if (Read(t.eICMS_Saida) > 0) Write(t.vICMS_Saida, Price(sheet) / 100 * Read(t.eICMS_Saida));
}

// Exit ICMS

void MiraveIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  const ProductClass& product = sheet.context.Class;
  const bool m = FiloIs(sheet, "M");
  Write(t.vICMS_Saida, 0);
  // The rules from here to the grease rule reach every combination of Filo and class, so no rate
  // from an earlier run survives. Where several match, the last one wins, so their order is part
  // of the result.
  if (!m && !product.IsGreaseOrOil) LockedRate(t.eICMS_Saida, 7.1);
  if (m && !product.IsTyreOrTube && !product.IsGreaseOrOil) LockedRate(t.eICMS_Saida, 10);
  if (m && product.IsTyreOrTube) LockedRate(t.eICMS_Saida, 0);
  // Takes back the 7.1 set by the first rule, for Filo O only: a tyre of Filo B keeps 7.1.
  if (FiloIs(sheet, "O") && product.IsTyreOrTube) LockedRate(t.eICMS_Saida, 0);
  if (product.IsGreaseOrOil) LockedRate(t.eICMS_Saida, 0);
  // Only paint changes here, losing the 10 it got above; tyres, tubes and grease of Filo M are at
  // 0 already.
  if (m && (product.IsPaint || product.IsGreaseOrOil || product.IsTyreOrTube)) {
    LockedRate(t.eICMS_Saida, 0);
  }
  if (sheet.context.Facts.CST_ICMS == "60") Write(t.eICMS_Saida, 0);
  if (product.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  if (Read(t.eICMS_Saida) > 0) {
    // The purchase ICMS is a credit and may exceed the tax: P 200 at rate 10 gives 20, so an entry
    // amount of 25 leaves -5, which lowers the output cost. At a rate of 0 this is skipped and no
    // credit is taken.
    Write(t.vICMS_Saida,
          Read(t.eICMS_Saida) * (Price(sheet) / 100) - Read(sheet.purchase.vICMS_Entrada));
  }
}

void ZivizidaIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  const ProductClass& product = sheet.context.Class;
  // Starts from 0 because the two rules below do not cover everything: grease, and Filo M products
  // that are not imported, stay at 0.
  LockedRate(t.eICMS_Saida, 0);
  Write(t.vICMS_Saida, 0);
  if (!FiloIs(sheet, "M") && !product.IsGreaseOrOil) LockedRate(t.eICMS_Saida, 4);
  // No class is excluded, so imported tyres and grease of Filo M pay it too: P 200 gives 37.82.
  // ComputeBranchValue leaves the ICMS of these same products out of the branch value at this
  // store.
  if (FiloIs(sheet, "M") && sheet.context.Facts.Origem == 1) LockedRate(t.eICMS_Saida, 18.91);
  if (product.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  IcmsOnPrice(sheet);
}

void GbSertovaIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  // One rate whatever the Filo or class, and no credit for the purchase ICMS: P 200 gives 21.40.
  LockedRate(t.eICMS_Saida, 10.7);
  Write(t.vICMS_Saida, 0);
  if (sheet.context.Class.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  IcmsOnPrice(sheet);
}

void VerendaIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  const ProductClass& product = sheet.context.Class;
  LockedRate(t.eICMS_Saida, 0);
  Write(t.vICMS_Saida, 0);
  // The only products taxed here are those of Filo B outside these classes; all others keep the 0
  // written above.
  if (FiloIs(sheet, "B") && !product.IsTyreOrTube && !product.IsGreaseOrOil && !product.IsPaint) {
    LockedRate(t.eICMS_Saida, 10);
  }
  if (product.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  IcmsOnPrice(sheet);
}

void DunelIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  LockedRate(t.eICMS_Saida, 19);
  Write(t.vICMS_Saida, 0);
  if (sheet.context.Facts.CST_ICMS == "60") Write(t.eICMS_Saida, 0);
  if (sheet.context.Class.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  // The CAT share of the price is the base here; the general CAT reduction leaves ICMS alone.
  if (Read(t.eICMS_Saida) > 0) {
    // Needs the eCAT that ComputeCat wrote earlier in the run, 50 at this store. With P 200 the
    // base is 100, the tax at 19 is 19, and an entry ICMS of 5 leaves 14.
    Write(t.vICMS_Saida, (Read(t.eICMS_Saida) / 100) * (Read(t.eCAT) / 100 * Price(sheet)) -
                             Read(sheet.purchase.vICMS_Entrada));
  }
}

void NoIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  LockedRate(t.eICMS_Saida, 0);
  Write(t.vICMS_Saida, 0);
}

// The rate is written at every run into an open field, so a typed rate lasts until the next
// run.
void RodafinaIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  const ProductClass& product = sheet.context.Class;
  Write(t.eICMS_Saida, 9);
  Write(t.vICMS_Saida, 0);
  if (product.UsedBike || SubstitutionPresent(sheet)) Write(t.eICMS_Saida, 0);
  // Limited to Filo M: a tyre of Filo B keeps the 9 and pays 18 at P 200.
  if (FiloIs(sheet, "M") && (product.IsPaint || product.IsGreaseOrOil || product.IsTyreOrTube)) {
    Write(t.eICMS_Saida, 0);
  }
  IcmsOnPrice(sheet);
}

void GirobelaIcmsExit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  Write(t.vICMS_Saida, 0);
  // Four store keys share this variant, so the rate is chosen by the sheet's key, not by the
  // variant's name. P 200 gives 19 at GBP-1 and 21.40 at the other three.
  LockedRate(t.eICMS_Saida, steps::IsStore(sheet, "GBP-1") ? 9.5 : 10.7);
  if (sheet.context.Class.UsedBike) Write(t.eICMS_Saida, 0);
  // Only a positive substitution rate clears it at these stores.
  if (Read(sheet.purchase.eSubstituicao) > 0) Write(t.eICMS_Saida, 0);
  IcmsOnPrice(sheet);
}

// Exit PIS/Cofins

void WritePisCofinsRates(CalculationSheet& sheet, double pis, double cofins) {
  Write(sheet.taxes.ePIS_Saida, pis);
  Write(sheet.taxes.eCofins_Saida, cofins);
}

void LockPisCofins(CalculationSheet& sheet, double pis, double cofins) {
  sheet.taxes.ePIS_Saida.Lock();
  sheet.taxes.eCofins_Saida.Lock();
  WritePisCofinsRates(sheet, pis, cofins);
}

// Has to run before PisCofinsWithCredit, which skips a rate of 0 and would otherwise leave the
// last run's amount standing.
void ClearPisCofinsAmounts(CalculationSheet& sheet) {
  Write(sheet.taxes.vPIS_Saida, 0);
  Write(sheet.taxes.vCofins_Saida, 0);
}

// P / 100 × rate less what the purchase paid, which may leave a negative amount.
void PisCofinsWithCredit(CalculationSheet& sheet) {
  SaleTaxSection& t = sheet.taxes;
  // With a rate of 0 the purchase PIS is not credited either; the amount stays at the 0 written by
  // the caller. The same holds for Cofins below.
  if (Read(t.ePIS_Saida) > 0) {
    // P 200 at 1.65 gives 3.30, less an entry PIS of 2 leaves 1.30. A negative result is kept
    // whole by ApplyCat, which scales only amounts above 0.
    Write(t.vPIS_Saida,
          Price(sheet) / 100 * Read(t.ePIS_Saida) - Read(sheet.purchase.vPIS_Entrada));
  }
  if (Read(t.eCofins_Saida) > 0) {
    Write(t.vCofins_Saida,
          Price(sheet) / 100 * Read(t.eCofins_Saida) - Read(sheet.purchase.vCofins_Entrada));
  }
}

void MiravePisCofinsExit(CalculationSheet& sheet) {
  const ProductClass& product = sheet.context.Class;
  ClearPisCofinsAmounts(sheet);
  // Grease and oil keep these rates, unlike at ZIVIZIDA; only tyres, tubes and used bicycles drop
  // to 0 below.
  LockPisCofins(sheet, 0.65, 3);
  if (product.IsTyreOrTube) WritePisCofinsRates(sheet, 0, 0);
  if (product.UsedBike) WritePisCofinsRates(sheet, 0, 0);
  PisCofinsWithCredit(sheet);
}

void ZivizidaPisCofinsExit(CalculationSheet& sheet) {
  const ProductClass& product = sheet.context.Class;
  const bool m = FiloIs(sheet, "M");
  ClearPisCofinsAmounts(sheet);
  // Together the rules below set the rates for every product, and a later match overwrites an
  // earlier one.
  if (!m && !product.IsTyreOrTube && !product.IsGreaseOrOil) LockPisCofins(sheet, 1.65, 7.6);
  if (!m && product.IsTyreOrTube) LockPisCofins(sheet, 0, 0);
  // After the tyre rule on purpose: a bicycle tyre of another Filo pays.
  if (!m && LabelContains(sheet, "BICICLETA")) LockPisCofins(sheet, 1.65, 7.6);
  if (m && !product.IsTyreOrTube && !product.IsGreaseOrOil) LockPisCofins(sheet, 1.65, 7.6);
  if (m && product.IsTyreOrTube) LockPisCofins(sheet, 0, 0);
  // Follows the bicycle rule, so grease or oil whose label contains "BICICLETA" still ends at 0.
  if (product.IsGreaseOrOil) LockPisCofins(sheet, 0, 0);
  // Must stay last: a used bicycle with "BICICLETA" in its label would otherwise keep 1.65 and
  // 7.6.
  if (product.UsedBike) LockPisCofins(sheet, 0, 0);
  PisCofinsWithCredit(sheet);
}

void NoPisCofinsExit(CalculationSheet& sheet) {
  ClearPisCofinsAmounts(sheet);
  LockPisCofins(sheet, 0, 0);
}

// No PIS/Cofins, and the fields keep whatever lock state they had.
void OpenNoPisCofinsExit(CalculationSheet& sheet) {
  ClearPisCofinsAmounts(sheet);
  WritePisCofinsRates(sheet, 0, 0);
}

void DunelPisCofinsExit(CalculationSheet& sheet) {
  // Both branches write the same zeros; they differ only in that tyres and tubes also lock the two
  // rate fields.
  if (sheet.context.Class.IsTyreOrTube) {
    NoPisCofinsExit(sheet);
  } else {
    OpenNoPisCofinsExit(sheet);
  }
}

// IRPJ, CSLL and Previdência: rate / 100 × P, without credit.

struct ChargeFields {
  // References into the sheet's own fields, so writing through a const ChargeFields still changes
  // the sheet.
  forms::NumericEdit& rate;
  forms::NumericEdit& amount;
};

// Irpj, Csll and Previdencia hold no data. As template arguments they pick the field pair, so one
// template yields a separate plain function for each charge.
struct Irpj {
  static ChargeFields Of(SaleTaxSection& t) { return {t.eIRPJ, t.vIRPJ}; }
};
struct Csll {
  static ChargeFields Of(SaleTaxSection& t) { return {t.eCSLL, t.vCSLL}; }
};
struct Previdencia {
  static ChargeFields Of(SaleTaxSection& t) { return {t.ePREVIDENCIA, t.vPrevidencia}; }
};

void ChargeOnPrice(CalculationSheet& sheet, const ChargeFields& fields) {
  // Comes after the caller's rate rule, so a used bicycle ends at 0 whatever that rule set. The
  // caller must also have cleared the amount, since a rate of 0 writes none.
  if (sheet.context.Class.UsedBike) Write(fields.rate, 0);
  if (Read(fields.rate) > 0) Write(fields.amount, Read(fields.rate) / 100 * Price(sheet));
}

// The rates of the charges are given in hundredths, since clang before 18 takes no
// floating-point template argument; the division gives the double of the decimal rate.
template <int kHundredths>
constexpr double kRate = kHundredths / 100.0;

// The same rate for every product.
template <typename Charge, int kHundredths>
void FixedCharge(CalculationSheet& sheet) {
  const ChargeFields fields = Charge::Of(sheet.taxes);
  Write(fields.amount, 0);
  // The template argument 102 becomes the rate 1.02, which at P 200 charges 2.04.
  LockedRate(fields.rate, kRate<kHundredths>);
  ChargeOnPrice(sheet, fields);
}

// Charged on most products; where none of the conditions holds the rate is not written, so
// the field keeps what it showed (0 for a freshly loaded product).
template <typename Charge, int kHundredths>
void ChargeByClass(CalculationSheet& sheet) {
  const ChargeFields fields = Charge::Of(sheet.taxes);
  const ProductClass& product = sheet.context.Class;
  const bool m = FiloIs(sheet, "M");
  Write(fields.amount, 0);
  // Left out are grease of another Filo, and products of Filo M that are either tyre or tube, or
  // grease, but not both. For those ChargeOnPrice still charges whatever rate the field shows: a
  // 1.8 left there costs 3.60 at P 200.
  if ((!m && !product.IsGreaseOrOil) || (m && !product.IsTyreOrTube && !product.IsGreaseOrOil) ||
      (m && product.IsTyreOrTube && product.IsGreaseOrOil)) {
    LockedRate(fields.rate, kRate<kHundredths>);
  }
  ChargeOnPrice(sheet, fields);
}

template <typename Charge>
void NoCharge(CalculationSheet& sheet) {
  const ChargeFields fields = Charge::Of(sheet.taxes);
  Write(fields.amount, 0);
  LockedRate(fields.rate, 0);
}

using enum FactoryPisCofins;

// RunSteps calls all five functions without testing them, so a variant has to fill each one.
// WhenImported makes ComputeFactoryValue add the purchase PIS/Cofins only when Origem is 1.
constexpr StoreVariant kMirave{.name = "MIRAVE",
                               .factory_pis_cofins = WhenImported,
                               .ComputeIcmsExit = MiraveIcmsExit,
                               .ComputePisCofinsExit = MiravePisCofinsExit,
                               .ComputeIrpj = ChargeByClass<Irpj, 180>,
                               .ComputeCsll = ChargeByClass<Csll, 120>,
                               .ComputePrevidencia = FixedCharge<Previdencia, 102>};
constexpr StoreVariant kRodafina{.name = "RODAFINA",
                                 .factory_pis_cofins = Never,
                                 .ComputeIcmsExit = RodafinaIcmsExit,
                                 .ComputePisCofinsExit = NoPisCofinsExit,
                                 .ComputeIrpj = NoCharge<Irpj>,
                                 .ComputeCsll = NoCharge<Csll>,
                                 .ComputePrevidencia = NoCharge<Previdencia>};
constexpr StoreVariant kZivizida{.name = "ZIVIZIDA",
                                 .factory_pis_cofins = WhenImported,
                                 .ComputeIcmsExit = ZivizidaIcmsExit,
                                 .ComputePisCofinsExit = ZivizidaPisCofinsExit,
                                 .ComputeIrpj = ChargeByClass<Irpj, 130>,
                                 .ComputeCsll = ChargeByClass<Csll, 103>,
                                 .ComputePrevidencia = FixedCharge<Previdencia, 102>};
constexpr StoreVariant kGbSertova{.name = "GB-SERTOVA",
                                  .factory_pis_cofins = WhenImported,
                                  .ComputeIcmsExit = GbSertovaIcmsExit,
                                  .ComputePisCofinsExit = NoPisCofinsExit,
                                  .ComputeIrpj = NoCharge<Irpj>,
                                  .ComputeCsll = NoCharge<Csll>,
                                  .ComputePrevidencia = NoCharge<Previdencia>};
// ApplyCat later scales these charges by eCAT. Previdência at 3 on P 200 is first 6, and becomes 3
// where ComputeCat left eCAT at 50.
constexpr StoreVariant kVerenda{.name = "VERENDA",
                                .factory_pis_cofins = WhenImported,
                                .ComputeIcmsExit = VerendaIcmsExit,
                                .ComputePisCofinsExit = OpenNoPisCofinsExit,
                                .ComputeIrpj = FixedCharge<Irpj, 120>,
                                .ComputeCsll = FixedCharge<Csll, 108>,
                                .ComputePrevidencia = FixedCharge<Previdencia, 300>};
constexpr StoreVariant kDunel{.name = "DUNEL",
                              .factory_pis_cofins = Never,
                              .ComputeIcmsExit = DunelIcmsExit,
                              .ComputePisCofinsExit = DunelPisCofinsExit,
                              .ComputeIrpj = NoCharge<Irpj>,
                              .ComputeCsll = NoCharge<Csll>,
                              .ComputePrevidencia = NoCharge<Previdencia>};
// Always puts the purchase PIS/Cofins into the factory value, while MiravePisCofinsExit deducts
// them again as credit. They cancel out in eCusto where the exit rates are above 0, and remain a
// cost for tyres, tubes and used bicycles.
constexpr StoreVariant kBelucima{.name = "BELUÇIMA",
                                 .factory_pis_cofins = Always,
                                 .ComputeIcmsExit = NoIcmsExit,
                                 .ComputePisCofinsExit = MiravePisCofinsExit,
                                 .ComputeIrpj = FixedCharge<Irpj, 180>,
                                 .ComputeCsll = FixedCharge<Csll, 120>,
                                 .ComputePrevidencia = FixedCharge<Previdencia, 102>};
// BELUÇIMA's taxes; only the factory value differs.
constexpr StoreVariant kTalvorde{.name = "TALVORDE",
                                 .factory_pis_cofins = WhenImported,
                                 .ComputeIcmsExit = NoIcmsExit,
                                 .ComputePisCofinsExit = MiravePisCofinsExit,
                                 .ComputeIrpj = FixedCharge<Irpj, 180>,
                                 .ComputeCsll = FixedCharge<Csll, 120>,
                                 .ComputePrevidencia = FixedCharge<Previdencia, 102>};
constexpr StoreVariant kGirobela{.name = "GIROBELA",
                                 .factory_pis_cofins = Never,
                                 .ComputeIcmsExit = GirobelaIcmsExit,
                                 .ComputePisCofinsExit = NoPisCofinsExit,
                                 .ComputeIrpj = NoCharge<Irpj>,
                                 .ComputeCsll = NoCharge<Csll>,
                                 .ComputePrevidencia = NoCharge<Previdencia>};

struct StoreKey {
  std::string_view key;
  // Refers to a constant of static storage, so the pointer FindStoreVariant returns stays valid
  // for the whole run and needs no owner.
  const StoreVariant& variant;
};

// Keys are unique and matched whole, so their order has no effect. "BELUÇIMA" matches only if the
// sheet's key has the same bytes, that is, the same text encoding.
constexpr std::array<StoreKey, 13> kStoreKeys{{
    {"MIRAVE", kMirave},
    {"RODAFINA", kRodafina},
    {"ZIVIZIDA", kZivizida},
    {"GB-SERTOVA", kGbSertova},
    {"BELUÇIMA", kBelucima},
    {"DUNEL", kDunel},
    {"TALVORDE", kTalvorde},
    {"RODAGIRO", kTalvorde},
    {"GBP-1", kGirobela},
    {"GBL-1", kGirobela},
    {"GB-LUMEN", kGirobela},
    {"GIROBELA", kGirobela},
    {"VERENDA", kVerenda},
}};

}  // namespace

// The comparison is exact and case-sensitive. An unlisted key gives null, on which
// RecalculateSheet shows its message and computes nothing.
const StoreVariant* FindStoreVariant(std::string_view store_key) {
  for (const StoreKey& entry : kStoreKeys) {
    if (entry.key == store_key) return &entry.variant;
  }
  return nullptr;
}

}  // namespace engine
