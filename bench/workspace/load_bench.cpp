// The interactive load of a product with the footer shown, on a store of a realistic size: the
// window's load of each of a fixed draw of codes beside the same opens, closes and statements run
// back to back on a plain connection. The window's own work should add at most a fifth to the
// database's (ratio <= 1.2), and the times at 10,000 and 100,000 products should stay close, as
// every statement of the load goes through an index.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "main_window_driver.h"
#include "recording.h"
#include "window/library_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::kUser;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kCodes = 1000;

// A fixed draw of distinct codes, normal and promotional, from the store's products.
std::vector<std::int64_t> DrawCodes(const std::string& store) {
  db::Connection connection = bench::Connect(store);
  std::vector<std::int64_t> codes;
  for (const db::Row& row : connection.Query("select Codigo from Produtos order by Codigo")) {
    codes.push_back(row.Int64("Codigo"));
  }
  std::mt19937_64 random(20261222);
  std::shuffle(codes.begin(), codes.end(), random);
  codes.resize(std::min<std::size_t>(codes.size(), kCodes));
  return codes;
}

void ProductLoad(benchmark::State& state) {
  const int products = static_cast<int>(state.range(0));
  const fs::path data = bench::DataFolder();
  const bench::BenchDatabases databases = bench::PrepareDatabases(data, products, kUser);
  bench::UseHostFolder(data / ("host-" + std::to_string(products)), databases);
  const std::vector<std::int64_t> codes = DrawCodes(databases.store);

  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, databases.store);
  if (!window) {
    state.SkipWithError("the main window did not start");
    return;
  }
  db::Connection& connection = window->AIBKOA;
  db::Connection plain;
  plain.SetCredentials(kUser, "");
  bench::Recording recorded;
  std::vector<double> load_ms;
  std::vector<double> statements_ms;
  std::vector<double> connect_ms;
  std::vector<double> statements;
  std::vector<double> opens;
  std::size_t next = 0;
  bool failed = false;

  for (auto _ : state) {
    state.PauseTiming();
    const std::int64_t code = codes[next++ % codes.size()];
    const std::string start_path = connection.Path();
    // The recording's load also brings the pages the timed one reads into the cache.
    recorded.Start(connection);
    bench::Load(*window, code);
    recorded.Stop(connection);
    const std::size_t boxes_before = ui.Messages().size();
    state.ResumeTiming();

    const Clock::time_point load_start = Clock::now();
    bench::Load(*window, code);
    const Clock::duration load_time = Clock::now() - load_start;

    state.PauseTiming();
    if (const std::string fault = bench::LoadFault(*window, ui, boxes_before, code);
        !fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    // Each side alone on the database, as the window is in the store, and warmed as the
    // window's load was by its recording.
    connection.Close();
    plain.SetPath(start_path);
    plain.Open();
    recorded.Replay(plain);
    const Clock::time_point replay_start = Clock::now();
    const Clock::duration connect_time = recorded.Replay(plain);
    const Clock::duration replay_time = Clock::now() - replay_start;
    plain.Close();
    connection.Open();

    load_ms.push_back(Milliseconds(load_time));
    statements_ms.push_back(Milliseconds(replay_time));
    connect_ms.push_back(Milliseconds(connect_time));
    statements.push_back(recorded.Count(db::ConnectionEvent::Kind::Statement));
    opens.push_back(recorded.Count(db::ConnectionEvent::Kind::Open));
    state.ResumeTiming();
  }
  window.reset();
  window::Shared() = {};
  if (failed) return;

  const double load = Percentile(load_ms, 0.5);
  const double replay = Percentile(statements_ms, 0.5);
  state.counters["load_ms"] = load;
  state.counters["statements_ms"] = replay;
  state.counters["ratio"] = load / replay;
  state.counters["load_p90_ms"] = Percentile(load_ms, 0.9);
  state.counters["statements_p90_ms"] = Percentile(statements_ms, 0.9);
  // The share of the statements' time spent opening and closing the connection.
  state.counters["connect_ms"] = Percentile(connect_ms, 0.5);
  state.counters["statements"] = Percentile(statements, 0.5);
  state.counters["opens"] = Percentile(opens, 0.5);
}
BENCHMARK(ProductLoad)
    ->ArgName("products")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kCodes)
    ->Unit(benchmark::kMillisecond);

}  // namespace
