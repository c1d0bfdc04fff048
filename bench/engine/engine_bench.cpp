// The calculation is pure computation over the sheet's fields: a full recalculation, and the
// derivation of the term prices with the recalculation that follows it when the cash price is
// left, should each cost well under a millisecond, and so should the search for the cash price
// of a wanted profit, which is a few dozen recalculations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/price_entry.h"
#include "engine/target_profit.h"
#include "engine_support/test_sheet.h"

namespace {

// A product with every purchase tax at the head store, and a standard-price list of the
// chain's size.
void Prepare(testsupport::TestSheet& sheet) {
  sheet.SetProduct(1234567, "PEDAL ALUMINIO WELLGO");
  sheet.context.Facts.Filo = std::string(1, 'B');
  for (const auto& [name, value] : {std::pair{"eNF", 100.0},
                                    {"ePedido", 100.0},
                                    {"eIPI_Entrada", 10.0},
                                    {"ePIS_Entrada", 1.65},
                                    {"eCofins_Entrada", 7.6},
                                    {"eFrete", 2.0},
                                    {"eICMS_Entrada", 5.0},
                                    {"VlCalculado1", 250.0}}) {
    sheet.Set(name, value);
  }
  for (int cents = 100; cents <= 500000; cents += 250) {
    sheet.standard_prices.push_back(cents / 100.0);
  }
}

void RecalculateSheet(benchmark::State& state) {
  testsupport::TestSheet sheet;
  Prepare(sheet);
  for (auto _ : state) {
    engine::RecalculateSheet(sheet.sheet);
    benchmark::DoNotOptimize(sheet.Value("eLucro"));
  }
}
BENCHMARK(RecalculateSheet)->Unit(benchmark::kNanosecond);

void DeriveTermPricesAndRecalculate(benchmark::State& state) {
  testsupport::TestSheet sheet;
  Prepare(sheet);
  for (auto _ : state) {
    sheet.Set("VlCalculado1", 97.0);
    engine::DeriveTermPrices(sheet.sheet);
    engine::RecalculateSheet(sheet.sheet);
    benchmark::DoNotOptimize(sheet.Value("VlBalcao6"));
  }
}
BENCHMARK(DeriveTermPricesAndRecalculate)->Unit(benchmark::kNanosecond);

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// Each search is timed beside recalculations of the same sheet in the same iteration, so the
// ratio says how many recalculations one search costs on this machine.
void SearchTargetProfit(benchmark::State& state) {
  constexpr int kRecalculations = 50;
  constexpr std::array kTargets{10.0, 20.0, 25.0, 30.0, 40.0};
  testsupport::TestSheet sheet;
  Prepare(sheet);
  engine::RecalculateSheet(sheet.sheet);
  std::vector<double> search_us, recalculation_us, ratios;
  std::size_t next = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const engine::TargetPrice found =
        engine::FindCashPriceForProfit(sheet.sheet, kTargets[next++ % kTargets.size()]);
    const Clock::time_point searched = Clock::now();
    for (int i = 0; i < kRecalculations; ++i) engine::RecalculateSheet(sheet.sheet);
    const Clock::time_point recalculated = Clock::now();
    benchmark::DoNotOptimize(found.price);
    if (found.outcome != engine::TargetOutcome::Found) state.SkipWithError("target not found");
    const std::chrono::duration<double, std::micro> search = searched - start;
    const std::chrono::duration<double, std::micro> one =
        (recalculated - searched) / kRecalculations;
    state.SetIterationTime(search.count() / 1e6);
    search_us.push_back(search.count());
    recalculation_us.push_back(one.count());
    ratios.push_back(search / one);
  }
  state.counters["search_us"] = Median(search_us);
  state.counters["recalculation_us"] = Median(recalculation_us);
  state.counters["search_per_recalculation"] = Median(ratios);
}
BENCHMARK(SearchTargetProfit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
