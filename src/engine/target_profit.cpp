#include "engine/target_profit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/store_variants.h"
#include "forms/control_table.h"
#include "forms/form.h"

namespace engine {
namespace {

using Cents = std::int64_t;

constexpr Cents kHighestCents = static_cast<Cents>(kHighestTrialPrice * 100);
// Profits are shown in cents of a percent: a difference below half of one is none.
constexpr double kSameProfit = 0.005;

std::vector<std::span<const forms::ControlEntry>> SheetTables() {
  return {PurchaseSection::Table(), SaleTaxSection::Table(), ResultSection::Table(),
          PriceSection::Table()};
}

forms::Form& CreateFields(forms::Form& form) {
  for (const std::span<const forms::ControlEntry> table : SheetTables()) {
    forms::AddControls(form, table);
  }
  return form;
}

// The sheet's fields on a form of their own, without the window's handlers, so that trial
// prices neither show on the window nor run its events.
class TrialSheet {
 public:
  explicit TrialSheet(const CalculationSheet& source)
      : store_key_(source.store_key),
        bike_store_group_(source.bike_store_group),
        context_(source.context),
        memories_(source.memories),
        sheet_{.purchase = purchase_,
               .taxes = taxes_,
               .results = results_,
               .prices = prices_,
               .eCodigo = source.eCodigo,
               .lblProduto = source.lblProduto,
               .chPrecoPadrao = source.chPrecoPadrao,
               .ePrecoMinimo = source.ePrecoMinimo,
               .store_key = store_key_,
               .bike_store_group = bike_store_group_,
               .context = context_,
               .memories = memories_,
               .standard_prices = source.standard_prices,
               .ui = source.ui} {
    const forms::Form& origin = source.results.eLucro.OwnerForm();
    for (const std::span<const forms::ControlEntry> table : SheetTables()) {
      for (const forms::ControlEntry& entry : table) {
        if (entry.kind != forms::ControlKind::NumericEdit) continue;
        form_.Get<forms::NumericEdit>(entry.name)
            .SetText(origin.Get<forms::NumericEdit>(entry.name).Text());
      }
    }
  }

  // The profit the recalculation shows for the price; none when the run stopped before it.
  std::optional<double> ProfitAt(Cents cents) {
    prices_.VlCalculado1.SetValue(static_cast<double>(cents) / 100);
    results_.eLucro.SetText("");
    RecalculateSheet(sheet_);
    if (results_.eLucro.Text().empty()) return std::nullopt;
    return results_.eLucro.GetValue();
  }

  double FactoryValue() const { return results_.eValorFabrica.GetValue(); }

 private:
  forms::Form form_{"TTrialSheet"};
  forms::SectionBinder binder_{CreateFields(form_)};
  PurchaseSection purchase_{binder_};
  SaleTaxSection taxes_{binder_};
  ResultSection results_{binder_};
  PriceSection prices_{binder_};
  std::string store_key_;
  bool bike_store_group_;
  CalculationContext context_;
  OverrideMemories memories_;
  CalculationSheet sheet_;
};

struct Trial {
  Cents cents;
  double miss;  // profit less target
};

int SideOf(double miss) { return miss < 0 ? -1 : 1; }

TargetPrice FoundAt(const Trial& trial, double target) {
  return {.outcome = TargetOutcome::Found,
          .price = static_cast<double>(trial.cents) / 100,
          .profit = trial.miss + target};
}

// Halves [low, high], over which the profit passes the target, down to adjacent cents.
TargetPrice Bisect(TrialSheet& trials, Trial low, Trial high, double target) {
  while (high.cents - low.cents > 1) {
    const Cents middle = low.cents + (high.cents - low.cents) / 2;
    const std::optional<double> profit = trials.ProfitAt(middle);
    if (!profit) break;
    const Trial trial{middle, *profit - target};
    if (std::abs(trial.miss) < kSameProfit) return FoundAt(trial, target);
    (SideOf(trial.miss) == SideOf(low.miss) ? low : high) = trial;
  }
  return FoundAt(std::abs(low.miss) < std::abs(high.miss) ? low : high, target);
}

}  // namespace

TargetPrice FindCashPriceForProfit(const CalculationSheet& sheet, double target) {
  if (sheet.ProductCode() <= 0) return {.outcome = TargetOutcome::NoProduct};
  if (FindStoreVariant(sheet.store_key) == nullptr) return {.outcome = TargetOutcome::NoRules};
  TrialSheet trials(sheet);

  std::optional<Trial> previous;
  bool any_above = false;
  for (Cents cents = 1;; cents = std::min(cents * 2, kHighestCents)) {
    if (const std::optional<double> profit = trials.ProfitAt(cents)) {
      if (trials.FactoryValue() == 0) return {.outcome = TargetOutcome::NoCost};
      const Trial trial{cents, *profit - target};
      if (std::abs(trial.miss) < kSameProfit) return FoundAt(trial, target);
      if (previous && SideOf(previous->miss) != SideOf(trial.miss)) {
        return Bisect(trials, *previous, trial, target);
      }
      any_above = trial.miss > 0;
      previous = trial;
    }
    if (cents == kHighestCents) break;
  }
  return {.outcome = any_above ? TargetOutcome::TooLow : TargetOutcome::TooHigh};
}

}  // namespace engine
