// The interactive save of a normal product with a version in each of the five promotional tables
// (50.000 to 90.000), on a copy of a generated store: the window's save (F5) beside the same
// statements replayed directly the new way (on a connection already open, all in one read-write
// transaction with one commit) and the old way (every statement in a transaction of its own
// that commits). The window should stay within 1.3 times the new way, and the old way should
// take at least 3 times the window: a commit waits for the disk, so the commits are most of
// what a save costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

constexpr int kSaves = 500;
constexpr std::size_t kFamilies = 100;

// A normal product with five versions and the cash price the clerk types for it.
struct Family {
  std::int64_t code;
  std::string price;
};

// A tenth above the stored cash price, in the form the clerk types it.
std::string TypedPrice(double stored) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::round(stored * 110) / 100);
  std::string typed = text;
  std::replace(typed.begin(), typed.end(), '.', ',');
  return typed;
}

// The saves change the store, so they work on a fresh copy of the generated one in which the
// purge of the 90.000 rows that every save runs has happened already and its garbage is
// collected, as after any earlier save. The families drawn calculate automatically, as most
// products do, so that their saves also list the 70.000 version, and have no minimum prices:
// the prices the save derives for the 50.000 and 70.000 versions from the typed one can fall
// below a minimum near the stored price, and the save then stops at its box.
std::vector<Family> PrepareCopy(const std::string& generated, const std::string& copy) {
  fs::copy_file(generated, copy, fs::copy_options::overwrite_existing);
  db::Connection connection = bench::Connect(copy);
  connection.Execute("delete from Tabela where promocao in ('90000', 'NULO')");
  connection.Query("select count(*) from Tabela");
  std::vector<Family> families;
  for (const db::Row& row : connection.Query(
           "select p.Codigo, p.Mirave1 from Produtos p "
           "where p.Codigo between 1000000 and 4999999 "
           "and (select count(distinct v.Codigo / 1000000) from Produtos v "
           "where v.Codigo_Referencia = p.Codigo and v.Codigo between 5000000 and 9999999) = 5 "
           "and not exists (select 1 from produtos_preco_minimo pm where pm.produto = p.Codigo) "
           "order by p.Codigo")) {
    families.push_back({row.Int64("Codigo"), TypedPrice(row.Double("Mirave1"))});
  }
  std::mt19937_64 random(20261223);
  std::shuffle(families.begin(), families.end(), random);
  families.resize(std::min(families.size(), kFamilies));
  for (const Family& family : families) {
    connection.Execute("update Produtos set Calc_Auto = 'SIM' where Codigo_Referencia = :Codigo",
                       {{"Codigo", family.code}});
  }
  return families;
}

// As the clerk prepares a save: loads the product, types its cash price and goes on to the next
// field, which derives the term prices. Empty, or what went wrong.
std::string PrepareSave(window::TFormPrincipal& window, const forms::HeadlessUi& ui,
                        const Family& family) {
  const std::size_t boxes_before = ui.Messages().size();
  bench::Load(window, family.code);
  if (std::string fault = bench::LoadFault(window, ui, boxes_before, family.code); !fault.empty()) {
    return fault;
  }
  const engine::ProductFacts& facts = window.Context.Facts;
  for (const std::string* version :
       {&facts.cod50, &facts.cod60, &facts.cod70, &facts.cod80, &facts.cod90}) {
    if (version->size() != 7) return "code " + std::to_string(family.code) + " lacks a version";
  }
  forms::NumericEdit& cash = window.Sections().prices.VlCalculado1;
  forms::UserTypeInto(cash, family.price + "\n");
  if (window.Focused() == &cash || !window.SheetEdited) {
    return "code " + std::to_string(family.code) + ": the cash price was not entered";
  }
  return {};
}

// The save ended as it does when everything was written: with its beep and no box.
std::string SaveFault(const forms::HeadlessUi& ui, std::size_t boxes_before, int beeps_before,
                      std::int64_t code) {
  if (ui.Messages().size() > boxes_before) {
    return "save of " + std::to_string(code) + ": " + ui.Messages()[boxes_before].message.text;
  }
  if (ui.Beeps() != beeps_before + 1) return "save of " + std::to_string(code) + " did not finish";
  return {};
}

// The save, as the clerk presses F5; empty, or what went wrong.
std::string Save(window::TFormPrincipal& window, const forms::HeadlessUi& ui, std::int64_t code) {
  const std::size_t boxes_before = ui.Messages().size();
  const int beeps_before = ui.Beeps();
  forms::UserKey(window, forms::Key::F5);
  return SaveFault(ui, boxes_before, beeps_before, code);
}

void ProductSave(benchmark::State& state) {
  const int products = static_cast<int>(state.range(0));
  const fs::path data = bench::DataFolder();
  const bench::BenchDatabases generated = bench::PrepareDatabases(data, products, kUser);
  const bench::BenchDatabases databases = {
      .store = (data / ("save-store-" + std::to_string(products) + ".fdb")).string(),
      .support = generated.support};
  const std::vector<Family> families = PrepareCopy(generated.store, databases.store);
  if (families.empty()) {
    state.SkipWithError("the store has no product with five versions");
    return;
  }
  bench::UseHostFolder(data / ("save-host-" + std::to_string(products)), databases);

  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, databases.store);
  if (!window) {
    state.SkipWithError("the main window did not start");
    return;
  }
  db::Connection& connection = window->AIBKOA;
  bench::OpenDatabases databases_open({databases.store}, kUser);
  db::Connection old_way;
  old_way.SetCredentials(kUser, "");
  bench::Recording recorded;
  std::vector<double> save_ms;
  std::vector<double> new_way_ms;
  std::vector<double> old_way_ms;
  std::vector<double> after_load_ms;
  std::vector<double> statements;
  std::vector<double> commits;
  std::size_t next = 0;
  bool failed = false;

  for (auto _ : state) {
    state.PauseTiming();
    const Family& family = families[next++ % families.size()];
    // The recording's save also brings the pages the timed one writes into the cache.
    std::string fault = PrepareSave(*window, ui, family);
    if (fault.empty()) {
      recorded.Start(connection);
      fault = Save(*window, ui, family.code);
      recorded.Stop(connection);
    }
    // The save leaves the focus in the code field, which clears the sheet: every save has a
    // load of its own, which switches the connection. The same statements are also timed the
    // old way on the window's connection as the load leaves it, which tells what that state
    // costs apart from the window's own work.
    if (fault.empty()) fault = PrepareSave(*window, ui, family);
    Clock::duration after_load_time{};
    if (fault.empty()) {
      const Clock::time_point after_load_start = Clock::now();
      recorded.ReplayOldWay(connection);
      after_load_time = Clock::now() - after_load_start;
      fault = PrepareSave(*window, ui, family);
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    const std::size_t boxes_before = ui.Messages().size();
    const int beeps_before = ui.Beeps();
    databases_open.StartCounting();
    state.ResumeTiming();

    const Clock::time_point save_start = Clock::now();
    forms::UserKey(*window, forms::Key::F5);
    const Clock::duration save_time = Clock::now() - save_start;

    state.PauseTiming();
    // The save ended with its beep and no box, so no statement failed and each transaction
    // committed.
    commits.push_back(static_cast<double>(databases_open.Counted()));
    if (fault = SaveFault(ui, boxes_before, beeps_before, family.code); !fault.empty()) {
      state.SkipWithError(fault.c_str());
      failed = true;
      break;
    }
    // Each replay warmed as the window's save was by its recording.
    const bench::Recording::BothWays replays = recorded.TimeBothWays(
        databases_open, db::TransactionOptions::Writes(), old_way, recorded.Paths().front());
    const Clock::duration new_way_time = replays.new_way;
    const Clock::duration old_way_time = replays.old_way;

    save_ms.push_back(Milliseconds(save_time));
    new_way_ms.push_back(Milliseconds(new_way_time));
    old_way_ms.push_back(Milliseconds(old_way_time));
    after_load_ms.push_back(Milliseconds(after_load_time));
    statements.push_back(recorded.Count(db::ConnectionEvent::Kind::Statement));
    state.ResumeTiming();
  }
  window.reset();
  window::Shared() = {};
  if (failed) return;

  bench::ReportThreeWays(state, "save", save_ms, new_way_ms, old_way_ms);
  // The statements the old way on the window's connection just after a load, as the save
  // meets it.
  const double after_load = Percentile(after_load_ms, 0.5);
  state.counters["after_load_ms"] = after_load;
  state.counters["save_per_after_load"] = Percentile(save_ms, 0.5) / after_load;
  state.counters["statements"] = Percentile(statements, 0.5);
  // The transactions the window's save started, as the database numbers them.
  state.counters["commits"] = Percentile(commits, 0.5);
}
BENCHMARK(ProductSave)
    ->ArgName("products")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kSaves)
    ->Unit(benchmark::kMillisecond);

}  // namespace
