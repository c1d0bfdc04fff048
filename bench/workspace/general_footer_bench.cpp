// "Rodapé Geral" on a chain whose ten stores of the general footer have databases of their own
// (copies of the generated store of 100,000 products): the window's general footer for a loaded
// product beside the same statements replayed directly the new way (a connection already open
// on each database, the statements on each in one read-only transaction) and the old way (a
// close and a new attachment at every switch of the connection, every statement in a
// transaction of its own). The old way should take at least 3 times the window.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_databases.h"
#include "db/store_directory.h"
#include "forms/user_input.h"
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

constexpr int kProducts = 100000;
constexpr int kCodes = 200;
// The stores the general footer goes through; the first is the head store, where the window
// starts.
constexpr std::array<std::string_view, 10> kFooterStores = {
    "MIRAVE",  "BELUÇIMA", "TALVORDE",   "RODAGIRO", "ZIVIZIDA",
    "VERENDA", "DUNEL",    "GB-SERTOVA", "GB-LUMEN", "GBP-1"};

// Empty when the general footer ended as it does when every store's footer was read: its panel
// shown and no box; else what went wrong.
std::string FooterFault(const window::TFormPrincipal& window, const forms::HeadlessUi& ui,
                        std::size_t boxes_before, std::int64_t code) {
  if (ui.Messages().size() > boxes_before) {
    return "general footer of " + std::to_string(code) + ": " +
           ui.Messages()[boxes_before].message.text;
  }
  if (!window.Sections().footer.panCompras.Visible()) {
    return "general footer of " + std::to_string(code) + " not shown";
  }
  return {};
}

void GeneralFooter(benchmark::State& state) {
  const fs::path data = bench::DataFolder();
  const bench::BenchDatabases generated = bench::PrepareDatabases(data, kProducts, kUser);
  const std::map<std::string, std::string, std::less<>> copies = bench::StoreCopies(
      generated.store, bench::DataFolder() / ("general-footer-" + std::to_string(kProducts)),
      {kFooterStores.begin(), kFooterStores.end()});
  const std::string& home = copies.find(kFooterStores.front())->second;
  bench::UseHostFolder(data / ("general-footer-host-" + std::to_string(kProducts)), generated,
                       copies);
  const std::vector<std::int64_t> codes = bench::DrawCodes(home, kCodes);

  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, home);
  if (!window) {
    state.SkipWithError("the main window did not start");
    return;
  }
  window::MainControls& c = window->Sections();
  db::Connection& connection = window->AIBKOA;
  std::vector<std::string> paths;
  for (const auto& [key, copy] : copies) paths.push_back(copy);
  bench::OpenDatabases databases_open(paths, kUser);
  db::Connection old_way;
  old_way.SetCredentials(kUser, "");
  bench::Recording recorded;
  std::vector<double> footer_ms;
  std::vector<double> new_way_ms;
  std::vector<double> old_way_ms;
  std::vector<double> connect_ms;
  std::vector<double> statements;
  std::vector<double> opens;
  std::vector<double> databases;
  std::vector<double> transactions;
  std::size_t next = 0;
  bool failed = false;

  for (auto _ : state) {
    state.PauseTiming();
    const std::int64_t code = codes[next++ % codes.size()];
    std::size_t boxes_before = ui.Messages().size();
    bench::Load(*window, code);
    std::string fault = bench::LoadFault(*window, ui, boxes_before, code);
    // The click's focus on the button runs the date's exit first: the recorded click and the
    // timed one both start on the button.
    window->SetFocus(c.buttons.Button7);
    boxes_before = ui.Messages().size();
    // The recording's footer also brings the pages the timed one reads into the cache.
    if (fault.empty()) {
      recorded.Start(connection);
      forms::UserClick(c.buttons.Button7);
      recorded.Stop(connection);
      fault = FooterFault(*window, ui, boxes_before, code);
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    databases_open.StartCounting();
    state.ResumeTiming();

    const Clock::time_point footer_start = Clock::now();
    forms::UserClick(c.buttons.Button7);
    const Clock::duration footer_time = Clock::now() - footer_start;

    state.PauseTiming();
    transactions.push_back(static_cast<double>(databases_open.Counted()));
    if (fault = FooterFault(*window, ui, boxes_before, code); !fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    // Each replay warmed as the window's footer was by its recording.
    const bench::Recording::BothWays replays = recorded.TimeBothWays(
        databases_open, db::TransactionOptions::Reads(), old_way, recorded.Paths().front());
    const Clock::duration new_way_time = replays.new_way;
    const Clock::duration old_way_time = replays.old_way;
    const Clock::duration connect_time = replays.old_way_connect;

    footer_ms.push_back(Milliseconds(footer_time));
    new_way_ms.push_back(Milliseconds(new_way_time));
    old_way_ms.push_back(Milliseconds(old_way_time));
    connect_ms.push_back(Milliseconds(connect_time));
    statements.push_back(recorded.Count(db::ConnectionEvent::Kind::Statement));
    opens.push_back(recorded.Count(db::ConnectionEvent::Kind::Open));
    databases.push_back(static_cast<double>(recorded.Paths().size()));
    state.ResumeTiming();
  }
  window.reset();
  window::Shared() = {};
  if (failed) return;

  bench::ReportThreeWays(state, "footer", footer_ms, new_way_ms, old_way_ms);
  // The share of the old way's time spent closing and attaching at the switches.
  state.counters["old_way_connect_ms"] = Percentile(connect_ms, 0.5);
  state.counters["statements"] = Percentile(statements, 0.5);
  // The switches of the connection the window's footer told: each an open after a close.
  state.counters["opens"] = Percentile(opens, 0.5);
  // The databases it read, its home included.
  state.counters["databases"] = Percentile(databases, 0.5);
  // The transactions it started, as the databases number them.
  state.counters["transactions"] = Percentile(transactions, 0.5);
}
BENCHMARK(GeneralFooter)->Iterations(kCodes)->Unit(benchmark::kMillisecond);

}  // namespace
