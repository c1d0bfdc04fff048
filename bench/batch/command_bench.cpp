// calcprod-batch over a sheet of 1.000 normal products on a store of 100.000 products, as cron
// starts it: its own process, which opens the main window, picks the store, imports the sheet,
// calculates and saves every row and writes the list and the export. Beside it, the same rows
// run in the process that holds the window already (batch::RunList on the list the same import
// made), which is the run alone. Each side starts from the same copy of the store, with its
// file on the disk; the command's time per row is the figure a nightly run is planned with.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/batch_window.h"
#include "batch/import_layout.h"
#include "batch/list_record.h"
#include "batch/workbook_writer.h"
#include "bench_databases.h"
#include "db/installation.h"
#include "forms/headless_ui.h"
#include "forms/table.h"
#include "forms/user_input.h"
#include "main_window_driver.h"
#include "window/library_state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::kUser;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kProducts = 100000;
constexpr int kRows = 1000;
// Even, so that each side goes first equally often.
constexpr int kRuns = 4;
constexpr char kStore[] = "MIRAVE";

// The folders and files of the benchmark, made once per process.
struct Setup {
  bench::BenchDatabases generated;
  fs::path base;
  fs::path work;
  fs::path host;
  fs::path lists;
  fs::path sheet;
  fs::path layout;
  fs::path output;
};

// Normal products with a price, drawn once; the sheet raises each cash price by a tenth, and
// every row is calculated from it.
std::vector<std::pair<std::int64_t, double>> DrawProducts(const std::string& store) {
  db::Connection connection = bench::Connect(store);
  std::vector<std::pair<std::int64_t, double>> products;
  for (const db::Row& row : connection.Query(
           "select Codigo, Mirave1 from Produtos where Codigo between 1000000 and 4999999 "
           "and Mirave1 > 0 order by Codigo")) {
    products.emplace_back(row.Int64("Codigo"), row.Double("Mirave1"));
  }
  std::mt19937_64 random(20270104);
  std::shuffle(products.begin(), products.end(), random);
  products.resize(std::min<std::size_t>(products.size(), kRows));
  return products;
}

const Setup& Prepared() {
  static const Setup setup = [] {
    const fs::path data = bench::DataFolder();
    const std::string products = std::to_string(kProducts);
    Setup s{.generated = bench::PrepareDatabases(data, kProducts, kUser),
            .base = data / ("command-base-" + products + ".fdb"),
            .work = data / ("command-store-" + products + ".fdb"),
            .host = data / ("command-host-" + products),
            .lists = data / ("command-lists-" + products),
            .sheet = data / ("command-sheet-" + products + ".xlsx"),
            .layout = data / ("command-layout-" + products + ".ini"),
            .output = data / ("command-result-" + products + ".xlsx")};
    fs::copy_file(s.generated.store, s.base, fs::copy_options::overwrite_existing);
    {
      batch::WorkbookWriter sheet(s.sheet);
      sheet.Text(1, 1, "Código");
      sheet.Text(1, 2, "Loja");
      sheet.Text(1, 3, "Preço");
      int row = 1;
      for (const auto& [code, price] : DrawProducts(s.base.string())) {
        ++row;
        sheet.Number(row, 1, static_cast<double>(code), batch::NumberFormat::Integer);
        sheet.Text(row, 2, kStore);
        sheet.Number(row, 3, std::round(price * 110) / 100, batch::NumberFormat::Money);
      }
      sheet.Save();
    }
    std::ofstream(s.layout) << "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\n"
                               "Empresa=B\n[NORMAL]\nPreco1=C\nRegraPrecoCalculo=0\n";
    fs::create_directories(s.lists);
    bench::UseHostFolder(s.host, {.store = s.work.string(), .support = s.generated.support});
    db::SetListFolder(s.lists);
    bench::FlushToDisk(s.base.string());
    return s;
  }();
  return setup;
}

// The working copy as the prepared store; nothing may have it open.
void Restore(const Setup& s) {
  fs::copy_file(s.base, s.work, fs::copy_options::overwrite_existing);
  bench::FlushToDisk(s.work.string());
}

// The command's run, from its start to its exit; the exit status in `status`.
Clock::duration RunCommand(const Setup& s, int& status) {
  const fs::path log = s.lists / "command.log";
  std::vector<std::string> arguments = {CALCPROD_BATCH,
                                        "--host-dir",
                                        s.host.string(),
                                        "--store",
                                        kStore,
                                        "--user",
                                        kUser,
                                        "--sheet",
                                        s.sheet.string(),
                                        "--layout",
                                        s.layout.string(),
                                        "--allow-negative",
                                        "--list-dir",
                                        s.lists.string(),
                                        "--output",
                                        s.output.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The demo and bench databases open embedded, where the password is not checked.
  setenv("CALCPROD_PASSWORD", "", 1);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int wait_status = 0;
  if (spawned != 0 || waitpid(pid, &wait_status, 0) != pid) {
    status = -1;
    return {};
  }
  const Clock::duration time = Clock::now() - start;
  status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return time;
}

// The same rows run alone: the window started on the store and the sheet imported before the
// clock starts. Empty when every row was done, else what went wrong.
std::string RunInProcess(const Setup& s, Clock::duration& time) {
  forms::HeadlessUi ui;
  window::Shared() = {};
  db::SetHostFolder(s.host);
  std::unique_ptr<window::TFormPrincipal> window = bench::StartWindow(ui, s.work.string());
  if (!window) return "the main window did not start";
  forms::UserSelect(window->Sections().header.eLojas, kStore);
  const std::shared_ptr<forms::Table> list = batch::NewList();
  {
    batch::TFrmLote lote(*window);
    lote.ListStoreKey = batch::ListStoreKeyOf(kStore);
    batch::LoadImportLayout(lote.Layout, s.layout);
    lote.PrepareImport();
    lote.ImportWorkbook(s.sheet.string());
    batch::CopyRows(lote.List(), *list);
  }
  window::Shared().BatchFileName = window::Shared().LastImportFile;
  const Clock::time_point start = Clock::now();
  const std::exception_ptr failure =
      batch::RunList(*window, *list, batch::RunMode::Calculate, {.negative_profit = true});
  time = Clock::now() - start;
  if (failure) return "the run stopped";
  for (int row = 0; row < list->RowCount(); ++row) {
    if (list->Text(row, "Calculado") != "SIM") {
      return "row " + std::to_string(row + 1) + ": " + list->Text(row, "Motivo");
    }
  }
  return list->RowCount() == kRows ? "" : "the import brought " + std::to_string(list->RowCount());
}

void BatchCommand(benchmark::State& state) {
  const Setup& s = Prepared();
  std::vector<double> command_ms;
  std::vector<double> run_ms;
  std::vector<double> command_per_run;
  for (auto _ : state) {
    Clock::duration command_time{};
    Clock::duration run_time{};
    for (int turn = 0; turn < 2; ++turn) {
      Restore(s);
      if ((command_ms.size() + static_cast<std::size_t>(turn)) % 2 == 0) {
        int status = 0;
        command_time = RunCommand(s, status);
        if (status != 0) {
          state.SkipWithError(("calcprod-batch exited with " + std::to_string(status) + "; see " +
                               (s.lists / "command.log").string())
                                  .c_str());
          return;
        }
      } else if (const std::string fault = RunInProcess(s, run_time); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
      }
    }
    command_ms.push_back(Milliseconds(command_time));
    run_ms.push_back(Milliseconds(run_time));
    command_per_run.push_back(command_ms.back() / run_ms.back());
    state.SetIterationTime(std::chrono::duration<double>(command_time).count());
  }
  state.counters["rows"] = kRows;
  state.counters["command_ms_per_row"] = Percentile(command_ms, 0.5) / kRows;
  state.counters["run_ms_per_row"] = Percentile(run_ms, 0.5) / kRows;
  state.counters["command_per_run"] = Percentile(command_per_run, 0.5);
}

BENCHMARK(BatchCommand)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
