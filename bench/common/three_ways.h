#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// An action of the window timed beside the same statements replayed the new way and the old
// way: the medians and 90th percentiles of the three, in milliseconds, and the two ratios, as
// counters named after the action ("load_ms", "new_way_ms", "load_per_new_way",
// "old_way_per_load", ...).
void ReportThreeWays(benchmark::State& state, const std::string& action,
                     const std::vector<double>& window_ms, const std::vector<double>& new_way_ms,
                     const std::vector<double>& old_way_ms);

}  // namespace bench
