// The chain view ("Rede") on a chain whose thirteen stores have databases of their own (copies
// of the generated store of 100,000 products): the window's view of a loaded product beside the
// same statements replayed directly the new way (a connection already open on each database, the
// statements on each in one read-only transaction) and the old way (a close and a new attachment
// at every switch of the connection, every statement in a transaction of its own).
#include <benchmark/benchmark.h>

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
#include "forms/forms.h"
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
constexpr int kCodes = 100;

// A copy of the generated store for every store of the chain; the view only reads.
std::map<std::string, std::string, std::less<>> StoreCopiesOfTheChain(
    const std::string& generated) {
  std::vector<std::string_view> keys;
  for (const db::StoreEntry& store : db::StoreDirectory) keys.push_back(store.key);
  return bench::StoreCopies(generated, bench::DataFolder() / ("chain-" + std::to_string(kProducts)),
                            keys);
}

// Empty when every store's row shows its figures; else the first store's error.
std::string ViewFault(forms::Form& view, std::int64_t code) {
  const forms::Table& rows = *view.Get<forms::Grid>("gridRede").GetTable();
  for (int row = 0; row < rows.RowCount(); ++row) {
    const std::string error = rows.Text(row, "Erro");
    if (!error.empty()) {
      return "chain view of " + std::to_string(code) + ": " + rows.Text(row, "Loja") + ": " + error;
    }
  }
  return {};
}

void ChainView(benchmark::State& state) {
  const fs::path data = bench::DataFolder();
  const bench::BenchDatabases generated = bench::PrepareDatabases(data, kProducts, kUser);
  const std::map<std::string, std::string, std::less<>> copies =
      StoreCopiesOfTheChain(generated.store);
  const std::string& home = copies.find(db::kHeadStore)->second;
  bench::UseHostFolder(data / ("chain-host-" + std::to_string(kProducts)), generated, copies);
  const std::vector<std::int64_t> codes = bench::DrawCodes(home, kCodes);

  forms::HeadlessUi ui;
  std::string fault;
  std::int64_t code = 0;
  // The view has read every store once it shows; it is closed at once.
  ui.SetModalDriver([&fault, &code](forms::Form& view) {
    if (fault.empty()) fault = ViewFault(view, code);
    view.SetModalResult(forms::ModalResult::Cancel);
  });
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, home);
  if (!window) {
    state.SkipWithError("the main window did not start");
    return;
  }
  forms::Button& button = window->Sections().buttons.btRede;
  db::Connection& connection = window->AIBKOA;
  std::vector<std::string> paths;
  for (const auto& [key, copy] : copies) paths.push_back(copy);
  bench::OpenDatabases databases_open(paths, kUser);
  db::Connection old_way;
  old_way.SetCredentials(kUser, "");
  bench::Recording recorded;
  std::vector<double> view_ms;
  std::vector<double> new_way_ms;
  std::vector<double> old_way_ms;
  std::vector<double> statements;
  std::vector<double> transactions;
  std::size_t next = 0;

  for (auto _ : state) {
    state.PauseTiming();
    code = codes[next++ % codes.size()];
    // A promotional code loads its normal product, whose code the view reads.
    const std::size_t boxes_before = ui.Messages().size();
    bench::Load(*window, code);
    fault = bench::LoadFault(*window, ui, boxes_before, code);
    window->SetFocus(button);
    // The recording's view also brings the pages the timed one reads into the cache.
    if (fault.empty()) {
      recorded.Start(connection);
      forms::UserClick(button);
      recorded.Stop(connection);
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
    databases_open.StartCounting();
    state.ResumeTiming();

    const Clock::time_point view_start = Clock::now();
    forms::UserClick(button);
    const Clock::duration view_time = Clock::now() - view_start;

    state.PauseTiming();
    transactions.push_back(static_cast<double>(databases_open.Counted()));
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
    const bench::Recording::BothWays replays = recorded.TimeBothWays(
        databases_open, db::TransactionOptions::Reads(), old_way, recorded.Paths().front());
    const Clock::duration new_way_time = replays.new_way;
    const Clock::duration old_way_time = replays.old_way;

    view_ms.push_back(Milliseconds(view_time));
    new_way_ms.push_back(Milliseconds(new_way_time));
    old_way_ms.push_back(Milliseconds(old_way_time));
    statements.push_back(recorded.Count(db::ConnectionEvent::Kind::Statement));
    state.ResumeTiming();
  }
  window.reset();
  window::Shared() = {};
  if (!fault.empty()) return;

  bench::ReportThreeWays(state, "chain", view_ms, new_way_ms, old_way_ms);
  state.counters["statements"] = Percentile(statements, 0.5);
  // The transactions it started, as the databases number them.
  state.counters["transactions"] = Percentile(transactions, 0.5);
}
BENCHMARK(ChainView)->Iterations(kCodes)->Unit(benchmark::kMillisecond);

}  // namespace
