// The batch window's spreadsheet import and export on a store of 100.000 products. The import
// reads a sheet of 10.000 product families with versions in all five promotional tables, as the
// clerk makes it ("Importar Excel", "Ok" on the layout, the file chosen), beside the same work
// done directly: the workbook parsed and the same cells read, then the import's statements run
// back to back on a plain connection. The export writes 10.000 rows of a run's list to a
// workbook ("Salvar" without its dialogs) beside libxlsxwriter writing the same cells alone.
// Each should add at most a fifth to the work done directly (ratio <= 1.2), and the import
// should need less than 150 MiB beyond what the process held before it.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/batch_window.h"
#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "batch/list_record.h"
#include "batch/office.h"
#include "batch/spreadsheet.h"
#include "batch/workbook_writer.h"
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
constexpr int kRows = 10000;
// Even, so that each side goes first equally often.
constexpr int kImportRuns = 4;
constexpr int kExportRuns = 6;
// The store the main window starts on, whose rows the import keeps.
constexpr std::string_view kStoreKey = "MIRAVE";
// The families are every tenth normal product: 10.000 of the 100.000.
constexpr int kFamilyStep = kProducts / kRows;

// The store every import reads and the normal codes of its families, in the sheet's order.
struct Store {
  bench::BenchDatabases generated;
  std::string path;
  std::vector<std::int64_t> families;
};

// A copy of the generated store in which every tenth normal product has a version in each
// promotional table: the generated store gives all five to one product in a hundred only. The
// versions added are made as the generated ones are. Made once per process.
const Store& PreparedStore() {
  static const Store store = [] {
    const fs::path data = bench::DataFolder();
    Store prepared{.generated = bench::PrepareDatabases(data, kProducts, kUser),
                   .path = (data / ("sheets-store-" + std::to_string(kProducts) + ".fdb")).string(),
                   .families = {}};
    fs::copy_file(prepared.generated.store, prepared.path, fs::copy_options::overwrite_existing);
    db::Connection connection = bench::Connect(prepared.path);
    const std::string family =
        "p.Tabela = 'NR' and mod(p.Codigo, " + std::to_string(kFamilyStep) + ") = 0";
    for (int table = 5; table <= 9; ++table) {
      const std::string t = std::to_string(table);
      const std::string code = "p.Codigo + " + std::to_string((table - 1) * 1000000);
      std::string values;
      for (int n = 1; n <= 6; ++n) {
        values += "round(p.Mirave" + std::to_string(n) + " * (1 - " + t + " * 0.02), 2), ";
      }
      for (int n = 3; n >= 0; --n) values += std::to_string(table - n) + ", ";
      connection.Execute(
          "insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Filo, "
          "Estoque_Atual, Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6, Quant1, Quant2, "
          "Quant3, Quant4, Custo_Saida, Custo_Filial, Cat, Despesa) select " +
          code + ", p.Codigo, '" + t + "0', p.Nome, p.Fabricante, p.Filo, 0, " + values +
          "p.Custo_Saida, round(p.Custo_Saida * 0.95, 2), 100, 17 from Produtos p where " + family +
          " and not exists (select 1 from Produtos v where v.Codigo = " + code + ")");
    }
    for (const db::Row& row : connection.Query(
             "select p.Codigo from Produtos p join Produtos v on v.Codigo_Referencia = p.Codigo "
             "and v.Tabela in ('50', '60', '70', '80', '90') where " +
             family + " group by p.Codigo having count(distinct v.Tabela) = 5 order by p.Codigo")) {
      prepared.families.push_back(row.Int64("Codigo"));
    }
    // In no order, as the staff's lists come.
    std::mt19937_64 random(20261224);
    std::shuffle(prepared.families.begin(), prepared.families.end(), random);
    connection.Close();
    bench::FlushToDisk(prepared.path);
    return prepared;
  }();
  return store;
}

// What a column of the sheet holds; `table` in the order of batch::kTableSections.
struct SheetColumn {
  enum class Content { Code, Store, Price, Entry, Quantity } content;
  std::size_t table = 0;
  std::size_t price = 0;
};

// From column A: the code, the store, then each table's six prices and, for the promotional
// tables, whether the product enters it and, but for the 90.000, its quantity.
std::vector<SheetColumn> SheetColumns() {
  using enum SheetColumn::Content;
  std::vector<SheetColumn> columns = {{.content = Code}, {.content = Store}};
  for (std::size_t t = 0; t < batch::kTableSections.size(); ++t) {
    for (std::size_t i = 0; i < 6; ++i) {
      columns.push_back({.content = Price, .table = t, .price = i});
    }
    if (t == 0) continue;
    columns.push_back({.content = Entry, .table = t});
    if (t + 1 < batch::kTableSections.size()) columns.push_back({.content = Quantity, .table = t});
  }
  return columns;
}

// The letters of the sheet's column `index`, from 0.
std::string Letters(std::size_t index) {
  std::string letters;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

std::vector<std::string> SheetLetters() {
  std::vector<std::string> letters;
  for (std::size_t k = 0; k < SheetColumns().size(); ++k) letters.push_back(Letters(k));
  return letters;
}

// The layout of the sheet, its titles on line 1; every table takes its six prices from it
// ("Individual").
batch::ImportLayout SheetLayout() {
  using enum SheetColumn::Content;
  batch::ImportLayout layout;
  layout.Cabecalho = 1;
  layout.Aba = 1;
  const std::vector<SheetColumn> columns = SheetColumns();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const SheetColumn& column = columns[k];
    batch::TTabela& table = layout.tables[column.table];
    switch (column.content) {
      case Code:
        layout.Codigo = Letters(k);
        break;
      case Store:
        layout.Empresa = Letters(k);
        break;
      case Price:
        table.Preco[column.price] = Letters(k);
        break;
      case Entry:
        table.EntraSaiTabela = Letters(k);
        break;
      case Quantity:
        table.Quantidade = Letters(k);
        break;
    }
  }
  for (batch::TTabela& table : layout.tables) table.RegraPrecoCalculo = 1;
  return layout;
}

// The sheet of the store's families, written once per process into a folder of its own that
// goes with the process.
const fs::path& SheetFile() {
  static const batch::TemporaryFolder folder;
  static const fs::path path = [] {
    using enum SheetColumn::Content;
    const std::vector<std::int64_t>& families = PreparedStore().families;
    const std::vector<SheetColumn> columns = SheetColumns();
    fs::path file = folder.Path() / "precos.xlsx";
    batch::WorkbookWriter writer(file);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const SheetColumn& c = columns[k];
      const std::string table(batch::kTableSections[c.table]);
      writer.Text(1, static_cast<int>(k) + 1,
                  c.content == Code    ? "Código"
                  : c.content == Store ? "Loja"
                  : c.content == Price ? table + " Preço " + std::to_string(c.price + 1)
                  : c.content == Entry ? table + " S/N"
                                       : table + " Qtd.");
    }
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<int> cents(500, 90000);
    for (int r = 0; r < kRows; ++r) {
      const int row = r + 2;
      for (std::size_t k = 0; k < columns.size(); ++k) {
        const SheetColumn& c = columns[k];
        const int column = static_cast<int>(k) + 1;
        const int turn = r + static_cast<int>(c.table);
        switch (c.content) {
          case Code:
            writer.Number(row, column, static_cast<double>(families[static_cast<std::size_t>(r)]),
                          batch::NumberFormat::Integer);
            break;
          case Store:
            writer.Text(row, column, kStoreKey);
            break;
          case Price:
            writer.Number(row, column, cents(random) / 100.0, batch::NumberFormat::Money);
            break;
          case Entry:
            writer.Text(row, column, turn % 2 == 0 ? "S" : "N");
            break;
          case Quantity:
            writer.Number(row, column, 1 + turn % 24, batch::NumberFormat::Integer);
            break;
        }
      }
    }
    writer.Save();
    return file;
  }();
  return path;
}

// The main window on the prepared store, with the sheet's layout in its host folder.
struct Bench {
  const Store& store;
  fs::path lists;
  forms::HeadlessUi ui;
  std::unique_ptr<window::TFormPrincipal> window;

  // One benchmark at a time: each works in the same host and list folders.
  explicit Bench(const Store& prepared) : store(prepared) {
    const fs::path data = bench::DataFolder();
    const std::string products = std::to_string(kProducts);
    bench::UseHostFolder(data / ("sheets-host-" + products),
                         {.store = store.path, .support = store.generated.support});
    fs::remove(batch::ImportLayoutPath());
    batch::SaveImportLayout(SheetLayout(), batch::ImportLayoutPath());
    lists = data / ("sheets-lists-" + products);
    fs::create_directories(lists);
    db::SetListFolder(lists);
    window = bench::StartWindow(ui, store.path);
  }
  ~Bench() {
    window.reset();
    window::Shared() = {};
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;
};

// The window on the prepared store; nullptr when it cannot be, and the benchmark is told why.
std::unique_ptr<Bench> StartBench(benchmark::State& state) {
  const Store& store = PreparedStore();
  if (store.families.size() < static_cast<std::size_t>(kRows)) {
    state.SkipWithError("the store has too few families with versions in every table");
    return nullptr;
  }
  auto b = std::make_unique<Bench>(store);
  if (!b->window) {
    state.SkipWithError("the main window did not start");
    return nullptr;
  }
  return b;
}

struct ImportOutcome {
  // From the click on "Importar Excel" until the list is filled, the layout form included.
  Clock::duration time{};
  // The growth of the resident set's peak during the import; none where it cannot be reset.
  std::optional<double> extra_mib;
  std::string fault;
};

// One import as the clerk makes it: "Automático" opens the batch window, "Importar Excel", "Ok"
// on the layout, the sheet in the open dialog, and "Fechar" once the list is filled. With
// `recording`, what the window's connection is asked during the import is recorded.
ImportOutcome ImportSheet(Bench& b, bench::Recording* recording) {
  forms::HeadlessUi& ui = b.ui;
  db::Connection& connection = b.window->AIBKOA;
  ImportOutcome outcome;
  int listed = -1;
  int priced = 0;
  ui.QueueModal([&](forms::Form& form) {
    auto* lote = dynamic_cast<batch::TFrmLote*>(&form);
    if (lote == nullptr) return;
    batch::BatchControls& c = lote->Controls();
    if (lote->ListStoreKey != kStoreKey) {
      outcome.fault = "the list is of the store " + lote->ListStoreKey;
      forms::UserClick(c.btFechar);
      return;
    }
    ui.QueueModal([](forms::Form& layout) {
      if (auto* config = dynamic_cast<batch::TFormConfig*>(&layout)) {
        forms::UserClick(config->Controls().btOk);
      }
    });
    ui.QueueOpenFile(SheetFile().string());
    if (recording != nullptr) recording->Start(connection);
    const bool reset = bench::ResetPeak();
    const bench::Resident before = bench::ReadResident();
    const Clock::time_point start = Clock::now();
    forms::UserClick(c.Button1);
    outcome.time = Clock::now() - start;
    if (reset) outcome.extra_mib = (bench::ReadResident().peak - before.now) / 1024;
    if (recording != nullptr) recording->Stop(connection);
    // The sixth price is the sheet's only where the layout kept every price of the table.
    const forms::Table& list = lote->List();
    listed = list.RowCount();
    for (int row = 0; row < listed; ++row) priced += list.Number(row, "NovoPreco6") > 0 ? 1 : 0;
    forms::UserClick(c.btFechar);
  });
  const std::size_t boxes_before = ui.Messages().size();
  forms::UserClick(b.window->Sections().buttons.Button5);

  if (!outcome.fault.empty()) return outcome;
  // The normal product and its five versions, each a row.
  constexpr int kListRows = kRows * 6;
  if (ui.Failure() || ui.HasPendingScript()) {
    outcome.fault = "the import did not go as scripted";
  } else if (ui.Messages().size() > boxes_before) {
    outcome.fault = "the import showed: " + ui.Messages()[boxes_before].message.text;
  } else if (listed != kListRows) {
    outcome.fault = std::to_string(listed) + " rows listed instead of " + std::to_string(kListRows);
  } else if (priced != listed) {
    outcome.fault = std::to_string(listed - priced) + " rows without the sheet's prices";
  }
  return outcome;
}

struct DirectImport {
  Clock::duration sheet{};
  Clock::duration statements{};
};

// The import's work without the window: the workbook parsed and every cell of the layout read,
// then the recorded statements on `plain`.
DirectImport ImportDirectly(const std::vector<std::string>& letters,
                            const bench::Recording& recorded, db::Connection& plain) {
  DirectImport direct;
  const Clock::time_point start = Clock::now();
  const batch::Workbook workbook = batch::Workbook::Open(SheetFile());
  const batch::Worksheet& sheet = workbook.Sheet(1);
  std::size_t filled = 0;
  for (int row = 2; row <= kRows + 1; ++row) {
    for (const std::string& column : letters) {
      filled += batch::IsBlankCell(sheet.Cell(column, row)) ? 0 : 1;
    }
  }
  direct.sheet = Clock::now() - start;
  if (filled != letters.size() * kRows) throw std::runtime_error("the sheet has empty cells");
  const Clock::time_point statements = Clock::now();
  recorded.ReplayOldWay(plain);
  direct.statements = Clock::now() - statements;
  return direct;
}

void SheetImport(benchmark::State& state) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  db::Connection& connection = b.window->AIBKOA;
  db::Connection plain;
  plain.SetCredentials(kUser, "");
  plain.SetPath(b.store.path);
  const std::vector<std::string> letters = SheetLetters();

  // A first import tells the statements; it also brings the code and the files into the caches.
  bench::Recording recorded;
  ImportOutcome outcome = ImportSheet(b, &recorded);
  if (!outcome.fault.empty()) {
    state.SkipWithError(outcome.fault.c_str());
    return;
  }

  // Each side starts on a connection of its own just opened, with the database's cache cold:
  // the window's connection also lets go of the attachment it would keep aside, which would keep
  // the database open.
  const auto direct = [&] {
    connection.Close();
    connection.ReleaseIdle();
    plain.Open();
    const DirectImport time = ImportDirectly(letters, recorded, plain);
    plain.Close();
    connection.Open();
    return time;
  };
  std::vector<double> import_ms;
  std::vector<double> direct_ms;
  std::vector<double> sheet_ms;
  std::vector<double> statements_ms;
  std::vector<double> ratios;
  for (auto _ : state) {
    // Each import is compared with the direct work next to it, taking turns at going first, so
    // that a machine getting busier or quieter favours neither side.
    const bool direct_first = import_ms.size() % 2 == 1;
    DirectImport direct_time;
    if (direct_first) direct_time = direct();
    connection.Close();
    connection.ReleaseIdle();
    connection.Open();
    outcome = ImportSheet(b, nullptr);
    if (!outcome.fault.empty()) {
      state.SkipWithError(outcome.fault.c_str());
      return;
    }
    if (!direct_first) direct_time = direct();
    import_ms.push_back(Milliseconds(outcome.time));
    sheet_ms.push_back(Milliseconds(direct_time.sheet));
    statements_ms.push_back(Milliseconds(direct_time.statements));
    direct_ms.push_back(sheet_ms.back() + statements_ms.back());
    ratios.push_back(import_ms.back() / direct_ms.back());
    state.SetIterationTime(std::chrono::duration<double>(outcome.time).count());
  }

  state.counters["rows"] = kRows;
  state.counters["import_ms_per_row"] = Percentile(import_ms, 0.5) / kRows;
  state.counters["direct_ms_per_row"] = Percentile(direct_ms, 0.5) / kRows;
  state.counters["sheet_ms_per_row"] = Percentile(sheet_ms, 0.5) / kRows;
  state.counters["statements_ms_per_row"] = Percentile(statements_ms, 0.5) / kRows;
  state.counters["ratio"] = Percentile(ratios, 0.5);
  state.counters["statements_per_row"] =
      static_cast<double>(recorded.Count(db::ConnectionEvent::Kind::Statement)) / kRows;
}

// The memory the import needs beyond what the process held before it: the growth of the
// resident set's peak (VmHWM after a reset through /proc/self/clear_refs, less VmRSS then). First
// of the benchmarks, so that its import is the first of the process and finds no memory freed by
// an earlier one to reuse.
void SheetImportMemory(benchmark::State& state) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  double extra_mib = 0;
  for (auto _ : state) {
    const ImportOutcome outcome = ImportSheet(b, nullptr);
    if (!outcome.fault.empty()) {
      state.SkipWithError(outcome.fault.c_str());
      return;
    }
    if (!outcome.extra_mib) {
      state.SkipWithError("the peak of the resident memory cannot be reset");
      return;
    }
    extra_mib = std::max(extra_mib, *outcome.extra_mib);
    state.SetIterationTime(std::chrono::duration<double>(outcome.time).count());
  }
  state.counters["rows"] = kRows;
  state.counters["extra_mib"] = extra_mib;
}

// A run's list: each family's normal product and its five versions, with the prices read, the
// new prices, the store, the flags and entries of the sheet, and what the run calculated.
std::shared_ptr<forms::Table> RunRows(const std::vector<std::int64_t>& families) {
  static constexpr std::array<const char*, 4> kNames = {
      "PNEU 90/90-18 TRASEIRO MOTO PRETO", "BICICLETA ARO 29 21V BICICLETA AZUL",
      "CORRENTE 428H MOTO BRANCO", "GRAXA ROLAMENTO BICICLETA VERMELHO"};
  std::shared_ptr<forms::Table> list = batch::NewList();
  std::mt19937_64 random(20261226);
  std::uniform_real_distribution<double> spread(0.45, 1.2);
  const auto cents = [](double value) { return std::round(value * 100) / 100; };
  for (int r = 0; r < kRows; ++r) {
    const std::int64_t family = families[static_cast<std::size_t>(r / 6)];
    const int table = r % 6;
    const bool version = table > 0;
    const int row = list->AppendRow();
    list->Set(row, "Codigo", static_cast<double>(family + (version ? (table + 3) * 1000000 : 0)));
    list->Set(row, "CodRef", static_cast<double>(family));
    list->Set(row, "Produto",
              kNames[static_cast<std::size_t>(family % 4)] + std::string(" ") +
                  std::to_string(family % 1000000));
    const double price = cents(5 + static_cast<double>(family % 900) * spread(random));
    for (int i = 1; i <= 6; ++i) {
      const std::string n = std::to_string(i);
      list->Set(row, "Preco" + n, cents(price * (1 + 0.03 * (i - 1))));
      list->Set(row, "NovoPreco" + n, cents(price * (1.1 + 0.03 * (i - 1))));
    }
    const double cost = cents(price * 0.6);
    list->Set(row, "CustoSaida", cost);
    list->Set(row, "Lucro", cents(100 - cost * 100 / (price * 1.1)));
    list->Set(row, "PrecoMinimo", cents(price * 0.9));
    list->Set(row, "PrecoMinimo2", cents(price * 0.93));
    list->Set(row, "Perc", 0.0);
    list->Set(row, "Empresa", std::string(kStoreKey));
    list->Set(row, "Calculado", std::string(r % 7 == 0 ? "NÃO" : "SIM"));
    for (int i = 1; i <= 5; ++i) {
      list->Set(row, "Flag" + std::to_string(i), std::to_string((r + i) % 3));
    }
    list->Set(row, "Flag6", static_cast<double>(r % 20));
    list->Set(row, "Origem", static_cast<double>(r % 10 == 0 ? 1 : 0));
    list->Set(row, "ABC", std::string(1, static_cast<char>('A' + r % 3)));
    list->Set(row, "Obs", std::string("-"));
    list->Set(row, "RegraPrecoCalculo", 1.0);
    if (version) {
      list->Set(row, "Tabela", std::string(r % 2 == 0 ? "S" : "N"));
      list->Set(row, "Quantidade", std::to_string(1 + r % 24));
    }
  }
  return list;
}

// A cell of the export as libxlsxwriter is given it, from 0.
struct DirectCell {
  enum class Kind { Text, Money, Integer } kind;
  lxw_row_t row;
  lxw_col_t column;
  double number = 0;
  std::string text;
};

// The cells the export writes for `list`: the fields' labels, then each row's filled fields.
std::vector<DirectCell> ExportCells(const forms::Table& list) {
  using enum DirectCell::Kind;
  const std::span<const batch::ListField> fields = batch::ListFields();
  std::vector<DirectCell> cells;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    cells.push_back({.kind = Text,
                     .row = 0,
                     .column = static_cast<lxw_col_t>(k),
                     .text = std::string(fields[k].label)});
  }
  for (int row = 0; row < list.RowCount(); ++row) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const forms::Value& value = list.Get(row, fields[k].name);
      DirectCell cell{.kind = Text,
                      .row = static_cast<lxw_row_t>(row + 1),
                      .column = static_cast<lxw_col_t>(k),
                      .text = {}};
      if (const auto* text = std::get_if<std::string>(&value)) {
        cell.text = *text;
      } else if (const auto* number = std::get_if<double>(&value)) {
        cell.kind = fields[k].type == forms::ColumnType::Integer ? Integer : Money;
        cell.number = *number;
      } else {
        continue;
      }
      cells.push_back(std::move(cell));
    }
  }
  return cells;
}

// libxlsxwriter alone writes `cells` to `path` as the export does: rows streamed out through
// temporary files in `work`, one sheet, the same two number formats.
Clock::duration ExportDirectly(const std::vector<DirectCell>& cells, const fs::path& path,
                               const batch::TemporaryFolder& work) {
  using enum DirectCell::Kind;
  std::string tmpdir = work.Path().string();
  const Clock::time_point start = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpdir.data();
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) throw std::runtime_error("cannot start " + path.string());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Planilha1");
  lxw_format* money = workbook_add_format(workbook);
  lxw_format* integer = workbook_add_format(workbook);
  format_set_num_format(money, "0.00");
  format_set_num_format(integer, "0");
  lxw_error error = LXW_NO_ERROR;
  for (const DirectCell& cell : cells) {
    const lxw_error written =
        cell.kind == Text
            ? worksheet_write_string(sheet, cell.row, cell.column, cell.text.c_str(), nullptr)
            : worksheet_write_number(sheet, cell.row, cell.column, cell.number,
                                     cell.kind == Money ? money : integer);
    if (written != LXW_NO_ERROR) error = written;
  }
  const lxw_error closed = workbook_close(workbook);
  const Clock::duration time = Clock::now() - start;
  if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
    throw std::runtime_error("cannot write " + path.string() + ": " +
                             lxw_strerror(error != LXW_NO_ERROR ? error : closed));
  }
  return time;
}

// Empty when the workbook at `path` holds the labels and every row; else what is wrong.
std::string ExportFault(const fs::path& path) {
  const int rows = batch::Workbook::Open(path).Sheet(1).UsedRows();
  if (rows == kRows + 1) return {};
  return path.string() + " has " + std::to_string(rows) + " rows";
}

void ListExport(benchmark::State& state) {
  const std::unique_ptr<Bench> started = StartBench(state);
  if (!started) return;
  Bench& b = *started;
  batch::TFrmLote lote(*b.window);
  lote.ReplaceRows(*RunRows(b.store.families));
  const std::vector<DirectCell> cells = ExportCells(lote.List());
  const batch::TemporaryFolder work;
  // Both write the same file, as "Salvar" over an earlier list.
  const fs::path path = b.lists / "lista.xlsx";
  const auto exported = [&] {
    const Clock::time_point start = Clock::now();
    lote.ExportListToSpreadsheet(path.string());
    return Clock::now() - start;
  };

  // A first export of each kind brings the code and the files into the caches, and shows that
  // both write every row.
  exported();
  std::string fault = ExportFault(path);
  if (fault.empty()) {
    ExportDirectly(cells, path, work);
    fault = ExportFault(path);
  }
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  std::vector<double> export_ms;
  std::vector<double> direct_ms;
  std::vector<double> ratios;
  for (auto _ : state) {
    const bool direct_first = export_ms.size() % 2 == 1;
    Clock::duration direct_time{};
    if (direct_first) direct_time = ExportDirectly(cells, path, work);
    const Clock::duration export_time = exported();
    if (!direct_first) direct_time = ExportDirectly(cells, path, work);
    export_ms.push_back(Milliseconds(export_time));
    direct_ms.push_back(Milliseconds(direct_time));
    ratios.push_back(export_ms.back() / direct_ms.back());
    state.SetIterationTime(std::chrono::duration<double>(export_time).count());
  }
  state.counters["rows"] = kRows;
  state.counters["export_ms"] = Percentile(export_ms, 0.5);
  state.counters["direct_ms"] = Percentile(direct_ms, 0.5);
  state.counters["ratio"] = Percentile(ratios, 0.5);
}

BENCHMARK(SheetImportMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SheetImport)->Iterations(kImportRuns)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(ListExport)->Iterations(kExportRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
