// The batch run ("Automático") over a list of 1.000 normal products with versions in at least
// three promotional tables, on a store of 100.000 products: the run as the clerk starts it beside
// the same statements replayed directly the new way (on a connection already open, each row's
// statements in one read-write transaction with one commit) and the old way (every statement in
// a transaction of its own that commits), in the mode that calculates and saves each product and
// in the mode that only writes the list's six prices, and the memory the run needs. In the mode
// that calculates, the old way should take at least 3 times the run, and the run should need
// less than 50 MiB. The same list previewed ("Simular", then "Fechar" on what it would come to)
// is timed beside its statements replayed directly in one transaction rolled back at the end,
// and the store is checked to be as it was after the preview. Every side starts from the same
// copy of the store, with a cold database cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/batch_window.h"
#include "batch/list_record.h"
#include "bench_databases.h"
#include "db/installation.h"
#include "forms/table.h"
#include "forms/user_input.h"
#include "main_window_driver.h"
#include "memory.h"
#include "recording.h"
#include "window/library_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::kUser;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kProducts = 100000;
constexpr int kRows = 1000;
// Multiples of the number of sides compared, so that each side goes first equally often.
constexpr int kCalculateRuns = 6;
constexpr int kPricesRuns = 6;
constexpr int kPreviewRuns = 6;

enum class Mode { Calculate, PricesOnly, Preview };

struct ListedProduct {
  std::int64_t code;
  std::array<double, 6> prices;
};

// The store every run starts from and the products of the list.
struct Store {
  bench::BenchDatabases generated;
  std::string base;
  std::vector<ListedProduct> products;
};

// A tenth above a stored price, in cents.
double Raised(double price) { return std::round(price * 110) / 100; }

// A copy of the generated store in which the purge of the 90.000 rows that every save runs has
// happened already and its garbage is collected, as after any earlier save; made once per
// process. The products drawn calculate automatically, as most products do, so that their saves
// also list the 70.000 version.
const Store& PreparedStore() {
  static const Store store = [] {
    const fs::path data = bench::DataFolder();
    Store prepared{.generated = bench::PrepareDatabases(data, kProducts, kUser),
                   .base = (data / ("batch-base-" + std::to_string(kProducts) + ".fdb")).string(),
                   .products = {}};
    fs::copy_file(prepared.generated.store, prepared.base, fs::copy_options::overwrite_existing);
    db::Connection connection = bench::Connect(prepared.base);
    connection.Execute("delete from Tabela where promocao in ('90000', 'NULO')");
    connection.Query("select count(*) from Tabela");
    for (const db::Row& row : connection.Query(
             "select p.Codigo, p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, p.Mirave6 "
             "from Produtos p join Produtos v on v.Codigo_Referencia = p.Codigo "
             "and v.Codigo between 5000000 and 9999999 "
             "where p.Codigo between 1000000 and 4999999 and p.Calc_Auto = 'SIM' "
             "group by p.Codigo, p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, "
             "p.Mirave6 having count(*) >= 3 order by p.Codigo")) {
      ListedProduct product{.code = row.Int64("Codigo"), .prices = {}};
      for (std::size_t i = 0; i < product.prices.size(); ++i) {
        product.prices[i] = row.Double("Mirave" + std::to_string(i + 1));
      }
      prepared.products.push_back(product);
    }
    std::mt19937_64 random(20261224);
    std::shuffle(prepared.products.begin(), prepared.products.end(), random);
    prepared.products.resize(std::min<std::size_t>(prepared.products.size(), kRows));
    connection.Close();
    bench::FlushToDisk(prepared.base);
    return prepared;
  }();
  return store;
}

// The rows as an import leaves them, but for the store, which the batch window gives.
std::shared_ptr<forms::Table> ImportedRows(const std::vector<ListedProduct>& products, Mode mode) {
  std::shared_ptr<forms::Table> list = batch::NewList();
  for (const ListedProduct& product : products) {
    const int row = list->AppendRow();
    list->Set(row, "Codigo", static_cast<double>(product.code));
    list->Set(row, "CodRef", static_cast<double>(product.code));
    for (std::size_t i = 0; i < product.prices.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      list->Set(row, "Preco" + n, product.prices[i]);
      const bool given = mode == Mode::PricesOnly || i == 0;
      list->Set(row, "NovoPreco" + n, given ? Raised(product.prices[i]) : 0.0);
    }
    list->Set(row, "RegraPrecoCalculo", mode == Mode::PricesOnly ? 1.0 : 0.0);
    list->Set(row, "ABC", std::string("-"));
    list->Set(row, "Obs", std::string("-"));
  }
  return list;
}

// The main window on the working copy of the store, with its host and list folders.
struct Bench {
  const Store& store;
  std::string work;
  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window;

  // One benchmark at a time: each works on the same copy, host and list folders.
  explicit Bench(const Store& prepared) : store(prepared) {
    const fs::path data = bench::DataFolder();
    const std::string products = std::to_string(kProducts);
    work = (data / ("batch-store-" + products + ".fdb")).string();
    Restore();
    bench::UseHostFolder(data / ("batch-host-" + products),
                         {.store = work, .support = store.generated.support});
    const fs::path lists = data / ("batch-lists-" + products);
    fs::create_directories(lists);
    db::SetListFolder(lists);
    window = bench::StartWindow(ui, work);
  }
  ~Bench() {
    window.reset();
    window::Shared() = {};
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  // The working copy as the prepared store; nothing may have it open. The copy is on the disk
  // before a run begins: else the run's first forced write would also wait for the whole copy.
  void Restore() const {
    fs::copy_file(store.base, work, fs::copy_options::overwrite_existing);
    bench::FlushToDisk(work);
  }
  // Restores the working copy from under the window, whose connection leaves it; the attachments
  // the connection keeps aside would still have the file open.
  void RestoreAside() const {
    window->AIBKOA.Close();
    window->AIBKOA.ReleaseIdle();
    Restore();
  }
  // Restores the working copy under the window, which opens it again.
  void RestoreUnderWindow() const {
    RestoreAside();
    window->AIBKOA.Open();
  }
};

struct RunOutcome {
  // From the click on "Automático" until the results are shown, without the scripts' own work.
  Clock::duration time{};
  std::string fault;
};

// One run over `rows` as the clerk makes it: "Automático", the list in the batch window as an
// import fills it, "Executar", "Sim" to the confirmation, and "Fechar" on the results; for a
// preview "Simular" instead of "Executar", which asks nothing, and "Fechar" on what it would
// come to. With `recording`, what the window's connection is asked is recorded, each row an
// action of its own from the moment the progress bar moves to it, and the results another.
RunOutcome RunList(Bench& b, const forms::Table& rows, Mode mode,
                   bench::Recording* recording = nullptr) {
  window::TFormPrincipal& window = *b.window;
  forms::HeadlessUi& ui = b.ui;
  Clock::duration scripted{};
  int calculated = -1;
  const forms::ProgressBar& progress = window.Sections().status.eProgressBar;
  int row_shown = progress.Position();
  // The hook goes with the run, also when the run throws.
  struct HookRemoval {
    forms::HeadlessUi& ui;
    ~HookRemoval() { ui.OnProcessMessages = nullptr; }
  } hook_removal{ui};
  if (recording != nullptr) {
    ui.OnProcessMessages = [&] {
      if (progress.Position() == row_shown) return;
      row_shown = progress.Position();
      recording->BeginAction();
    };
  }
  const bool preview = mode == Mode::Preview;
  // What a run that goes well shows: the confirmation, and the beep at its end.
  const std::size_t boxes_shown = preview ? 0 : 1;
  const int beeps_heard = preview ? 0 : 1;
  // The question names the mode, so that a run in the other mode fails the session.
  if (!preview) {
    ui.QueueAnswer(forms::ModalResult::Yes,
                   mode == Mode::Calculate ? "Deseja calcular todos" : "atualizar os preços");
  }
  // A script that leaves an unexpected form open fails the session.
  ui.QueueModal([&](forms::Form& form) {
    const Clock::time_point start = Clock::now();
    auto* lote = dynamic_cast<batch::TFrmLote*>(&form);
    if (lote == nullptr) return;
    forms::Table& list = lote->List();
    batch::CopyRows(rows, list);
    for (int row = 0; row < list.RowCount(); ++row) list.Set(row, "Empresa", lote->ListStoreKey);
    window::Shared().BatchHasPrices = true;
    batch::BatchControls& c = lote->Controls();
    if (mode == Mode::PricesOnly) {
      c.eNaoCalcular.SetEnabled(true);
      forms::UserClick(c.eNaoCalcular);
    }
    // As an import leaves them for a list with prices; "Simular" is for one to be calculated.
    c.btCalcular.SetEnabled(true);
    c.btSimular.SetEnabled(mode != Mode::PricesOnly);
    scripted += Clock::now() - start;
    forms::UserClick(preview ? c.btSimular : c.btCalcular);
  });
  ui.QueueModal([&](forms::Form& form) {
    const Clock::time_point start = Clock::now();
    auto* results = dynamic_cast<batch::TFrmLote*>(&form);
    if (results == nullptr) return;
    if (recording != nullptr) recording->BeginAction();
    const forms::Table& list = results->List();
    calculated = 0;
    for (int row = 0; row < list.RowCount(); ++row) {
      calculated += list.Text(row, "Calculado") == "SIM" ? 1 : 0;
    }
    scripted += Clock::now() - start;
    forms::UserClick(results->Controls().btFechar);
  });
  const std::size_t boxes_before = ui.Messages().size();
  const int beeps_before = ui.Beeps();

  if (recording != nullptr) recording->Start(window.AIBKOA);
  const Clock::time_point start = Clock::now();
  forms::UserClick(window.Sections().buttons.Button5);
  RunOutcome outcome{.time = Clock::now() - start - scripted, .fault = {}};
  if (recording != nullptr) recording->Stop(window.AIBKOA);

  if (ui.Failure() || ui.HasPendingScript()) {
    outcome.fault = "the run did not go as scripted";
  } else if (ui.Messages().size() > boxes_before + boxes_shown) {
    outcome.fault = "the run showed: " + ui.Messages()[boxes_before + boxes_shown].message.text;
  } else if (ui.Beeps() != beeps_before + beeps_heard) {
    outcome.fault = "the run did not finish";
  } else if (calculated != rows.RowCount()) {
    outcome.fault =
        std::to_string(calculated) + " of " + std::to_string(rows.RowCount()) + " rows calculated";
  }
  return outcome;
}

// The window on a store with enough products for the list; nullptr when there is none, and the
// benchmark is told why.
std::unique_ptr<Bench> StartBench(benchmark::State& state) {
  const Store& store = PreparedStore();
  if (store.products.size() < static_cast<std::size_t>(kRows)) {
    state.SkipWithError("the store has too few products with versions");
    return nullptr;
  }
  auto b = std::make_unique<Bench>(store);
  if (!b->window) {
    state.SkipWithError("the main window did not start");
    return nullptr;
  }
  return b;
}

// A run of `rows` on a fresh copy of the store opened under the window before it is timed,
// beside the connections of the new way; `transactions` is given those the run started.
RunOutcome FreshRun(Bench& b, const forms::Table& rows, Mode mode, double& transactions) {
  b.RestoreUnderWindow();
  bench::OpenDatabases databases_open({b.work}, kUser);
  databases_open.StartCounting();
  RunOutcome outcome = RunList(b, rows, mode);
  transactions = static_cast<double>(databases_open.Counted());
  return outcome;
}

// The time of `replay` on connections opened on a fresh copy of the store before it is timed;
// `transactions` is given those the replay started.
Clock::duration FreshReplay(Bench& b, const std::function<void(bench::OpenDatabases&)>& replay,
                            double& transactions) {
  b.RestoreAside();
  bench::OpenDatabases databases_open({b.work}, kUser);
  databases_open.StartCounting();
  const Clock::time_point start = Clock::now();
  replay(databases_open);
  const Clock::duration time = Clock::now() - start;
  transactions = static_cast<double>(databases_open.Counted());
  return time;
}

void BatchRun(benchmark::State& state, Mode mode) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  const std::shared_ptr<forms::Table> rows = ImportedRows(b.store.products, mode);
  db::Connection& connection = b.window->AIBKOA;

  // A first run tells the statements; it also brings the code and the files into the caches.
  bench::Recording recorded;
  RunOutcome outcome = RunList(b, *rows, mode, &recorded);
  if (!outcome.fault.empty()) {
    state.SkipWithError(outcome.fault.c_str());
    return;
  }

  // The three sides, each on a fresh copy of the store opened before it is timed, beside the
  // connections of the new way.
  const auto run = [&](double& transactions) {
    outcome = FreshRun(b, *rows, mode, transactions);
    return outcome.time;
  };
  const auto new_way = [&](double& transactions) {
    return FreshReplay(
        b,
        [&](bench::OpenDatabases& databases) {
          recorded.ReplayNewWay(databases, db::TransactionOptions::Writes());
        },
        transactions);
  };
  const auto old_way = [&] {
    b.RestoreAside();
    bench::OpenDatabases databases_open({b.work}, kUser);
    db::Connection plain = bench::Connect(b.work);
    const Clock::time_point start = Clock::now();
    recorded.ReplayOldWay(plain);
    return Clock::now() - start;
  };
  std::vector<double> run_ms;
  std::vector<double> new_way_ms;
  std::vector<double> old_way_ms;
  std::vector<double> run_per_new_way;
  std::vector<double> old_way_per_run;
  std::vector<double> commits;
  std::vector<double> new_way_commits;
  for (auto _ : state) {
    // Each run is compared with replays next to it, the three taking turns at going first, so
    // that a machine getting busier or quieter favours no side.
    Clock::duration run_time{};
    Clock::duration new_way_time{};
    Clock::duration old_way_time{};
    double run_transactions = 0;
    double new_way_transactions = 0;
    for (std::size_t turn = 0; turn < 3; ++turn) {
      switch ((run_ms.size() + turn) % 3) {
        case 0:
          run_time = run(run_transactions);
          if (!outcome.fault.empty()) {
            state.SkipWithError(outcome.fault.c_str());
            return;
          }
          break;
        case 1:
          new_way_time = new_way(new_way_transactions);
          break;
        default:
          old_way_time = old_way();
          break;
      }
    }
    connection.Open();
    run_ms.push_back(Milliseconds(run_time));
    new_way_ms.push_back(Milliseconds(new_way_time));
    old_way_ms.push_back(Milliseconds(old_way_time));
    run_per_new_way.push_back(run_ms.back() / new_way_ms.back());
    old_way_per_run.push_back(old_way_ms.back() / run_ms.back());
    commits.push_back(run_transactions);
    new_way_commits.push_back(new_way_transactions);
    state.SetIterationTime(std::chrono::duration<double>(run_time).count());
  }

  const double statements = recorded.Count(db::ConnectionEvent::Kind::Statement);
  state.counters["rows"] = kRows;
  state.counters["run_ms_per_row"] = Percentile(run_ms, 0.5) / kRows;
  state.counters["new_way_ms_per_row"] = Percentile(new_way_ms, 0.5) / kRows;
  state.counters["old_way_ms_per_row"] = Percentile(old_way_ms, 0.5) / kRows;
  state.counters["run_per_new_way"] = Percentile(run_per_new_way, 0.5);
  state.counters["old_way_per_run"] = Percentile(old_way_per_run, 0.5);
  state.counters["statements_per_row"] = statements / kRows;
  // The switches of the connection the run told: each an open after a close.
  state.counters["opens"] = recorded.Count(db::ConnectionEvent::Kind::Open);
  // The transactions the run started, as the database numbers them; every row was calculated,
  // so no statement failed and each committed.
  state.counters["commits_per_row"] = Percentile(commits, 0.5) / kRows;
  // The same for the new way, which shows the rows told apart: one a row, and one before the
  // rows and one for the results where they read.
  state.counters["new_way_commits_per_row"] = Percentile(new_way_commits, 0.5) / kRows;
}

void BatchCalculate(benchmark::State& state) { BatchRun(state, Mode::Calculate); }
void BatchPricesOnly(benchmark::State& state) { BatchRun(state, Mode::PricesOnly); }

// What a preview has to leave as it found it: the rows of the tables a calculated row writes,
// and a checksum of the prices of the products and of their table rows.
struct StoreState {
  std::vector<std::int64_t> rows;
  std::uint64_t prices = 0;
  bool operator==(const StoreState&) const = default;
};

StoreState StateOf(const std::string& path) {
  db::Connection connection = bench::Connect(path);
  StoreState state;
  const db::Row counts = connection
                             .Query(
                                 "select (select count(*) from Produtos) as Produtos, "
                                 "(select count(*) from Calculo) as Calculo, "
                                 "(select count(*) from log_calculo) as Log_Calculo, "
                                 "(select count(*) from Tabela) as Tabela, "
                                 "(select count(*) from preco_anterior) as Preco_Anterior, "
                                 "(select count(*) from n_promocao) as N_Promocao, "
                                 "(select count(*) from n_compras) as N_Compras from rdb$database")
                             .front();
  for (const char* table : {"Produtos", "Calculo", "Log_Calculo", "Tabela", "Preco_Anterior",
                            "N_Promocao", "N_Compras"}) {
    state.rows.push_back(counts.Int64(table));
  }
  // FNV-1a over the codes and the bits of their prices, in the order of the codes.
  std::uint64_t hash = 14695981039346656037U;
  const auto add = [&hash](std::uint64_t bits) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (bits >> (8 * byte)) & 0xFFU;
      hash *= 1099511628211U;
    }
  };
  const auto add_prices = [&](const char* sql, std::initializer_list<const char*> columns) {
    for (const db::Row& row : connection.Query(sql)) {
      add(static_cast<std::uint64_t>(row.Int64("Codigo")));
      for (const char* column : columns) add(std::bit_cast<std::uint64_t>(row.Double(column)));
    }
  };
  add_prices(
      "select Codigo, Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6 from Produtos "
      "order by Codigo",
      {"Mirave1", "Mirave2", "Mirave3", "Mirave4", "Mirave5", "Mirave6"});
  add_prices("select Codigo, valor1, valor2, valor3, valor4 from Tabela order by Codigo",
             {"valor1", "valor2", "valor3", "valor4"});
  state.prices = hash;
  return state;
}

// The list previewed ("Simular", then "Fechar") beside its statements replayed directly in one
// transaction that is rolled back, and the store checked to be as it was after a preview.
void BatchPreview(benchmark::State& state) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  const std::shared_ptr<forms::Table> rows = ImportedRows(b.store.products, Mode::Preview);
  db::Connection& connection = b.window->AIBKOA;

  // A first preview tells the statements and brings the code and the files into the caches.
  const StoreState before = StateOf(b.work);
  bench::Recording recorded;
  RunOutcome outcome = RunList(b, *rows, Mode::Preview, &recorded);
  if (!outcome.fault.empty()) {
    state.SkipWithError(outcome.fault.c_str());
    return;
  }
  // Timing a preview that keeps what it wrote would time another run.
  if (const StoreState after = StateOf(b.work); after != before) {
    state.SkipWithError(after.rows != before.rows ? "the preview changed the store's rows"
                                                  : "the preview changed the store's prices");
    return;
  }

  const auto preview = [&](double& transactions) {
    outcome = FreshRun(b, *rows, Mode::Preview, transactions);
    return outcome.time;
  };
  const auto rolled_back = [&](double& transactions) {
    return FreshReplay(
        b,
        [&](bench::OpenDatabases& databases) {
          recorded.ReplayRolledBack(databases, db::TransactionOptions::Writes());
        },
        transactions);
  };
  std::vector<double> preview_ms;
  std::vector<double> rolled_back_ms;
  std::vector<double> preview_per_rolled_back;
  std::vector<double> transactions;
  std::vector<double> rolled_back_transactions;
  for (auto _ : state) {
    // The two sides take turns at going first.
    Clock::duration preview_time{};
    Clock::duration rolled_back_time{};
    double preview_transactions = 0;
    double replay_transactions = 0;
    for (std::size_t turn = 0; turn < 2; ++turn) {
      if ((preview_ms.size() + turn) % 2 == 0) {
        preview_time = preview(preview_transactions);
        if (!outcome.fault.empty()) {
          state.SkipWithError(outcome.fault.c_str());
          return;
        }
      } else {
        rolled_back_time = rolled_back(replay_transactions);
      }
    }
    connection.Open();
    preview_ms.push_back(Milliseconds(preview_time));
    rolled_back_ms.push_back(Milliseconds(rolled_back_time));
    preview_per_rolled_back.push_back(preview_ms.back() / rolled_back_ms.back());
    transactions.push_back(preview_transactions);
    rolled_back_transactions.push_back(replay_transactions);
    state.SetIterationTime(std::chrono::duration<double>(preview_time).count());
  }

  state.counters["rows"] = kRows;
  state.counters["preview_ms_per_row"] = Percentile(preview_ms, 0.5) / kRows;
  state.counters["rolled_back_ms_per_row"] = Percentile(rolled_back_ms, 0.5) / kRows;
  state.counters["preview_per_rolled_back"] = Percentile(preview_per_rolled_back, 0.5);
  state.counters["statements_per_row"] =
      recorded.Count(db::ConnectionEvent::Kind::Statement) / static_cast<double>(kRows);
  state.counters["opens"] = recorded.Count(db::ConnectionEvent::Kind::Open);
  // The transactions of the whole preview and of its replay, as the database numbers them.
  state.counters["transactions"] = Percentile(transactions, 0.5);
  state.counters["rolled_back_transactions"] = Percentile(rolled_back_transactions, 0.5);
}

// The memory the run of the list needs beyond what the process held before it: the growth of
// the resident set's peak. First of the benchmarks, so that its run is the first of the process
// and finds no memory freed by an earlier one to reuse.
void BatchMemory(benchmark::State& state) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  const std::shared_ptr<forms::Table> rows = ImportedRows(b.store.products, Mode::Calculate);
  double extra_mib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.RestoreUnderWindow();
    if (!bench::ResetPeak()) {
      state.SkipWithError("the peak of the resident memory cannot be reset");
      return;
    }
    const bench::Resident before = bench::ReadResident();
    state.ResumeTiming();
    const RunOutcome outcome = RunList(b, *rows, Mode::Calculate);
    state.PauseTiming();
    if (!outcome.fault.empty()) {
      state.SkipWithError(outcome.fault.c_str());
      return;
    }
    extra_mib = std::max(extra_mib, (bench::ReadResident().peak - before.now) / 1024);
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["extra_mib"] = extra_mib;
}

BENCHMARK(BatchMemory)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BatchCalculate)->Iterations(kCalculateRuns)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BatchPricesOnly)->Iterations(kPricesRuns)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BatchPreview)->Iterations(kPreviewRuns)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
