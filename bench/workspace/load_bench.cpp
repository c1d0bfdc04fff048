// The interactive load of a product with the footer shown, on a store of a realistic size: the
// window's load of each of a fixed draw of codes beside the same statements replayed directly
// the new way (on a connection already open, all in one read-only transaction) and the old way
// (every switch of the connection a close and a new attachment, every statement in a
// transaction of its own). The window should stay within 1.3 times the new way, the old way
// should take at least 5 times the window, and the times at 10,000 and 100,000 products should
// stay close, as every statement of the load goes through an index.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main_window_driver.h"
#include "recording.h"
#include "three_ways.h"
#include "window/library_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::kUser;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kCodes = 1000;

void ProductLoad(benchmark::State& state) {
  const int products = static_cast<int>(state.range(0));
  const fs::path data = bench::DataFolder();
  const bench::BenchDatabases databases = bench::PrepareDatabases(data, products, kUser);
  bench::UseHostFolder(data / ("host-" + std::to_string(products)), databases);
  const std::vector<std::int64_t> codes = bench::DrawCodes(databases.store, kCodes);

  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, databases.store);
  if (!window) {
    state.SkipWithError("the main window did not start");
    return;
  }
  db::Connection& connection = window->AIBKOA;
  // Every store of the host folder is this database.
  bench::OpenDatabases databases_open({databases.store}, kUser);
  db::Connection old_way;
  old_way.SetCredentials(kUser, "");
  bench::Recording recorded;
  std::vector<double> load_ms;
  std::vector<double> new_way_ms;
  std::vector<double> old_way_ms;
  std::vector<double> connect_ms;
  std::vector<double> statements;
  std::vector<double> opens;
  std::vector<double> transactions;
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
    databases_open.StartCounting();
    state.ResumeTiming();

    const Clock::time_point load_start = Clock::now();
    bench::Load(*window, code);
    const Clock::duration load_time = Clock::now() - load_start;

    state.PauseTiming();
    transactions.push_back(static_cast<double>(databases_open.Counted()));
    if (const std::string fault = bench::LoadFault(*window, ui, boxes_before, code);
        !fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    // Each replay warmed as the window's load was by its recording.
    const bench::Recording::BothWays replays =
        recorded.TimeBothWays(databases_open, db::TransactionOptions::Reads(), old_way, start_path);
    const Clock::duration new_way_time = replays.new_way;
    const Clock::duration old_way_time = replays.old_way;
    const Clock::duration connect_time = replays.old_way_connect;

    load_ms.push_back(Milliseconds(load_time));
    new_way_ms.push_back(Milliseconds(new_way_time));
    old_way_ms.push_back(Milliseconds(old_way_time));
    connect_ms.push_back(Milliseconds(connect_time));
    statements.push_back(recorded.Count(db::ConnectionEvent::Kind::Statement));
    opens.push_back(recorded.Count(db::ConnectionEvent::Kind::Open));
    state.ResumeTiming();
  }
  window.reset();
  window::Shared() = {};
  if (failed) return;

  bench::ReportThreeWays(state, "load", load_ms, new_way_ms, old_way_ms);
  // The share of the old way's time spent closing and attaching at the switches.
  state.counters["old_way_connect_ms"] = Percentile(connect_ms, 0.5);
  state.counters["statements"] = Percentile(statements, 0.5);
  // The switches of the connection the window's load told: each an open after a close.
  state.counters["opens"] = Percentile(opens, 0.5);
  // The transactions the window's load started, as the database numbers them.
  state.counters["transactions"] = Percentile(transactions, 0.5);
}
BENCHMARK(ProductLoad)
    ->ArgName("products")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kCodes)
    ->Unit(benchmark::kMillisecond);

}  // namespace
