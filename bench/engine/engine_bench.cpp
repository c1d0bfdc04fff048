// The calculation is pure computation over the sheet's fields: a full recalculation, and the
// derivation of the term prices with the recalculation that follows it when the cash price is
// left, should each cost well under a millisecond.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/pipeline.h"
#include "engine/price_entry.h"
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

}  // namespace
