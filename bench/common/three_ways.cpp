/*
 * Reduces three lists of timings to percentiles and leaves them as counters on the benchmark's
 * state.
 */
#include "three_ways.h"

#include "main_window_driver.h"

namespace bench {

void ReportThreeWays(benchmark::State& state, const std::string& action,
                     const std::vector<double>& window_ms, const std::vector<double>& new_way_ms,
                     const std::vector<double>& old_way_ms) {
  const double window = Percentile(window_ms, 0.5);
  const double new_way = Percentile(new_way_ms, 0.5);
  const double old_way = Percentile(old_way_ms, 0.5);
  state.counters[action + "_ms"] = window;
  // This name does not carry the action, so a second call on the same state overwrites it.
  state.counters["new_way_ms"] = new_way;
  state.counters["old_way_ms"] = old_way;
  // Ratios of medians, not medians of per-run ratios: a window of 13 ms, new way 10 and old way 39
  // give 1.3 here and 3 below.
  state.counters[action + "_per_new_way"] = window / new_way;
  state.counters["old_way_per_" + action] = old_way / window;
  state.counters[action + "_p90_ms"] = Percentile(window_ms, 0.9);
  state.counters["new_way_p90_ms"] = Percentile(new_way_ms, 0.9);
  state.counters["old_way_p90_ms"] = Percentile(old_way_ms, 0.9);
}

}  // namespace bench
