/*
 * Runs a batch calculation from the command line by taking the program's main window through the
 * steps a clerk would. BatchMain parses the arguments and finds the password, then a Command goes
 * through Prepare, OpenWindow, SelectStore and Import in that order, each leaving in the members
 * what the next ones need. After that it runs the list, writes the results and prints the summary,
 * even when the run stopped early. Progress goes to one stream and errors to the other, and the
 * exit status tells whether every line was done.
 */
#include "cli/batch_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

#include "batch/batch_run.h"
#include "batch/batch_window.h"
#include "batch/import_layout.h"
#include "batch/list_export.h"
#include "batch/list_file.h"
#include "batch/list_record.h"
#include "cli/batch_ui.h"
#include "db/installation.h"
#include "db/store_directory.h"
#include "forms/combo_box.h"
#include "forms/errors.h"
#include "forms/script_output.h"
#include "forms/table.h"
#include "forms/user_input.h"
#include "plugin/start_up.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = "calcprod-batch";
constexpr char kCaption[] = "Cálculos de Produtos";

// An error that ends the command before or after the run; the text names the file or store and
// the cause.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string SystemCause(int error) { return std::strerror(error); }

// The store box's key: the key itself, or the key of its path in dbconfig.ini.
const db::StoreEntry* StoreOf(std::string_view key) {
  // The box's key is tried first, so a text that is one store's key and another's ini key picks
  // the former.
  if (const db::StoreEntry* store = db::FindStore(key)) return store;
  for (const db::StoreEntry& store : db::StoreDirectory) {
    if (store.ini_key == key) return &store;
  }
  return nullptr;
}

std::string StoreKeys() {
  std::string keys;
  for (const db::StoreEntry& store : db::StoreDirectory) {
    if (!keys.empty()) keys += ", ";
    keys += store.key;
  }
  return keys;
}

// Empty text counts as blank too, since nothing is found in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool EndsWithXlsx(const std::string& path) {
  // The extension includes its dot, hence the length of 5. A file named just ".xlsx" has no
  // extension for std::filesystem and is refused.
  const std::string extension = fs::path(path).extension().string();
  if (extension.size() != 5) return false;
  std::string lower;
  // The cast matters for bytes above 127, as in accented names: std::tolower is undefined for
  // negative values.
  for (const char c : extension)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == ".xlsx";
}

std::string ModeName(batch::RunMode mode) {
  switch (mode) {
    case batch::RunMode::Calculate:
      return "calcular";
    case batch::RunMode::PricesOnly:
      return "só os preços (\"Não calcular\")";
    case batch::RunMode::NoPrices:
      return "sem preços (flags, compras, tabelas e quantidades)";
    case batch::RunMode::Preview:
      return "simulação, nada é gravado";
  }
  return "";
}

// Three and a half seconds give "3,50 s". A C locale that already prints a comma leads to the same
// text.
std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  std::string shown = text;
  for (char& c : shown) {
    if (c == '.') c = ',';
  }
  return shown + " s";
}

// Checks what can be checked before the window opens.
void CheckFileReadable(const std::string& what, const std::string& path) {
  // A folder can be opened for reading on POSIX systems, so the open below might not refuse it. If
  // the question itself fails, the path counts as no folder here and the open finds the cause.
  std::error_code error;
  if (fs::is_directory(path, error)) throw CommandError(what + " " + Quote(path) + ": é uma pasta");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw CommandError(what + " " + Quote(path) + ": " + SystemCause(errno));
}

batch::ImportLayout LoadLayout(const fs::path& path) {
  std::error_code error;
  // A file that does not exist leaves the error code clear, so ENOENT supplies the cause; the code
  // is set only when the path could not be examined.
  if (!fs::exists(path, error)) {
    throw CommandError("layout de importação " + Quote(path.string()) + ": " +
                       (error ? error.message() : SystemCause(ENOENT)));
  }
  CheckFileReadable("layout de importação", path.string());
  batch::ImportLayout layout;
  try {
    batch::LoadImportLayout(layout, path);
  } catch (const std::exception& failure) {
    throw CommandError("layout de importação " + Quote(path.string()) + ": " + failure.what());
  }
  // The code column is the one field insisted on here, and a value of only spaces or tabs counts
  // as missing.
  if (IsBlank(layout.Codigo)) {
    throw CommandError("layout de importação " + Quote(path.string()) +
                       ": não indica a coluna do código (Codigo na seção [COLUNA])");
  }
  return layout;
}

// The three numbers add up to the rows of the list, and the counts in the reasons add up to
// not_done.
struct Counts {
  int done = 0;
  int not_done = 0;
  int not_reached = 0;
  // The rows "NÃO" by their reason, in the order first met.
  std::vector<std::pair<std::string, int>> reasons;
};

// Any outcome other than "SIM" or "NÃO", an empty one included, is a row not reached. Rows "SIM",
// "NÃO" for reason A, "" and "NÃO" for reason A give 1 done, 2 not done, 1 not reached and the
// single reason A with 2.
Counts Count(const forms::Table& list) {
  Counts counts;
  for (int row = 0; row < list.RowCount(); ++row) {
    const std::string outcome = list.Text(row, "Calculado");
    if (outcome == "SIM") {
      ++counts.done;
    } else if (outcome == "NÃO") {
      ++counts.not_done;
      const std::string reason = list.Text(row, "Motivo");
      auto found = std::ranges::find(counts.reasons, reason, &std::pair<std::string, int>::first);
      if (found == counts.reasons.end()) {
        counts.reasons.emplace_back(reason, 1);
      } else {
        ++found->second;
      }
    } else {
      ++counts.not_reached;
    }
  }
  return counts;
}

// Good for one run. It keeps references to the arguments, password, streams and hooks, so all of
// them must outlive it.
class Command {
 public:
  Command(const BatchArguments& arguments, const std::string& password, std::ostream& out,
          std::ostream& err, const BatchHooks& hooks)
      : a_(arguments), password_(password), out_(out), err_(err), hooks_(hooks), ui_(out) {}

  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  // The window closes as the clerk's would: every database it had open is free again.
  ~Command() {
    // There is no window when Prepare failed or the start-up was refused.
    if (!window_) return;
    // An exception leaving a destructor would end the process, so whatever FormClose throws stops
    // here.
    try {
      window_->FormClose();
    } catch (...) {
      // Closing an attachment that is gone already leaves nothing to free.
    }
  }

  int Run();

 private:
  void Prepare();
  void OpenWindow();
  void SelectStore();
  void Import();
  // The run's exit status before the writes.
  int RunList();
  // False when a write failed.
  bool WriteResults();
  void PrintRow(int row);
  void PrintSummary();
  // Returns the error status so that a caller can report and return in one statement; the callers
  // that go on afterwards ignore it.
  int Fail(const std::string& message) {
    err_ << kProgram << ": " << message << '\n';
    return kBatchError;
  }

  const BatchArguments& a_;
  const std::string& password_;
  std::ostream& out_;
  std::ostream& err_;
  const BatchHooks& hooks_;
  // Declared before window_, and so destroyed after it: the window was started on this Ui.
  BatchUi ui_;
  // Taken at construction, so the time in the summary includes opening the window and importing.
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

  std::string store_;
  std::string sheet_;
  // The head store's database, where the window starts before SelectStore moves it to the store
  // asked for.
  std::string head_path_;
  batch::ImportLayout layout_;
  fs::path layout_path_;
  std::unique_ptr<window::TFormPrincipal> window_;
  // The command's own copy of the rows, as the batch window that imports them is gone when Import
  // returns.
  std::shared_ptr<forms::Table> list_ = batch::NewList();
  // Settled by RunList and read by WriteResults, which leaves the list file alone after a preview.
  batch::RunMode mode_ = batch::RunMode::Calculate;
  // Codes of the sheet that the import did not find in the store.
  int not_found_ = 0;
};

int Command::Run() {
  // Only these two kinds of error are reported here; others pass through to the caller once the
  // destructor has closed the window.
  try {
    Prepare();
    OpenWindow();
    SelectStore();
    Import();
  } catch (const CommandError& error) {
    return Fail(error.what());
  } catch (const forms::ScriptError& error) {
    return Fail(std::string("parou antes da execução: ") + error.what());
  }
  // A run that stopped half way is written and summarised as well, so the rows already done are
  // not lost from the list.
  const int status = RunList();
  const bool written = WriteResults();
  PrintSummary();
  // A failed write outweighs the run's own status, even when every row was done.
  return written ? status : kBatchError;
}

void Command::Prepare() {
  std::error_code error;
  if (!fs::is_directory(a_.host_dir, error)) {
    throw CommandError("pasta do host " + Quote(a_.host_dir) + ": " +
                       (error ? error.message() : std::string("não é uma pasta")));
  }
  // Has to come before ImportLayoutPath below, because the default layout lies in the host folder.
  db::SetHostFolder(a_.host_dir);
  if (a_.list_dir) db::SetListFolder(*a_.list_dir);
  const fs::path settings = fs::path(a_.host_dir) / db::kSettingsFileName;
  if (!fs::exists(settings, error)) {
    throw CommandError("pasta do host " + Quote(a_.host_dir) + ": sem " +
                       std::string(db::kSettingsFileName));
  }
  db::DatabasePaths paths;
  try {
    db::ReadDatabasePaths(a_.host_dir, paths);
  } catch (const std::exception& failure) {
    throw CommandError(Quote(settings.string()) + ": " + failure.what());
  }
  head_path_ = paths.PathOf(db::kHeadStore);

  const db::StoreEntry* store = StoreOf(a_.store);
  if (store == nullptr) {
    throw CommandError("loja desconhecida " + Quote(a_.store) + " (lojas: " + StoreKeys() + ")");
  }
  // From here on the box's own key is used, even when the ini key was typed: SelectStore looks it
  // up in the box and compares the shared state with it.
  store_ = store->key;

  // The calculation records name the sheet by its whole path, as the window's file dialog gives.
  std::error_code absolute_error;
  // From the folder /dados/lote, "../lista.xlsx" becomes "/dados/lista.xlsx". The ".." is resolved
  // in the text alone, without following links. If the current folder cannot be told, the path
  // stays as it was typed.
  sheet_ = fs::absolute(a_.sheet, absolute_error).lexically_normal().string();
  if (absolute_error) sheet_ = a_.sheet;
  CheckFileReadable("planilha", sheet_);
  layout_path_ = a_.layout ? fs::path(*a_.layout) : batch::ImportLayoutPath();
  layout_ = LoadLayout(layout_path_);
}

void Command::OpenWindow() {
  window_ = plugin::StartMainWindow(ui_,
                                    {.caption = kCaption,
                                     .database_path = head_path_,
                                     .user_name = a_.user,
                                     .password = password_},
                                    {});
  // A start that was refused comes back as a null window, and its cause is the text of the last
  // box.
  if (!window_) {
    throw CommandError("a janela principal não abriu no banco " + Quote(head_path_) + ": " +
                       ui_.LastBoxText());
  }
  // The start-up reports a failure of its own (the support database, the rights) in a box.
  if (ui_.BoxesShown() > 0) {
    throw CommandError("a janela principal abriu com erro (banco " + Quote(head_path_) +
                       "): " + ui_.LastBoxText());
  }
  // The rights are known only once the window has started, so this cannot be checked in Prepare.
  if (!window::Shared().Rights.CanCalculate) {
    throw CommandError("o usuário " + Quote(a_.user) +
                       " não tem permissão de cálculo (\"Automático\")");
  }
}

void Command::SelectStore() {
  forms::ComboBox& stores = window_->Sections().header.eLojas;
  if (stores.IndexOf(store_) < 0) {
    throw CommandError("loja " + Quote(store_) + ": não está na caixa de lojas");
  }
  // A higher count after the selection means that it showed a box. The tests on the connection,
  // the shared key and the box's text also catch a selection that failed without one.
  const int boxes = ui_.BoxesShown();
  forms::UserSelect(stores, store_);
  // A store whose database does not open says so in a box and leaves the connection closed.
  if (ui_.BoxesShown() > boxes || !window_->AIBKOA.IsOpen() ||
      window::Shared().StoreKey != store_ || stores.Text() != store_) {
    throw CommandError("loja " + Quote(store_) + ": o banco de dados não abriu" +
                       (ui_.BoxesShown() > boxes ? ": " + ui_.LastBoxText() : std::string()));
  }
}

void Command::Import() {
  window::LibraryState& shared = window::Shared();
  // As "Automático" does: the window is busy with the batch from the batch window on.
  shared.BatchRunning = true;
  window_->WriteTableRows = false;
  try {
    // Lives only inside this block, so its rows have to be copied into list_ before the block
    // ends.
    batch::TFrmLote lote(*window_);
    lote.ListStoreKey = batch::ListStoreKeyOf(store_);
    // RunList reads this after the import to choose the mode, so no earlier value may remain.
    shared.BatchHasPrices = false;
    // The layout and the minimum option are set before ImportWorkbook runs, as they govern how the
    // sheet is read.
    lote.Layout = layout_;
    lote.Controls().eValorMinimo.SetChecked(a_.minimum);
    lote.PrepareImport();
    // The import's only boxes name the codes the store lacks, which it leaves out.
    const int boxes = ui_.BoxesShown();
    lote.ImportWorkbook(sheet_);
    // Each box is taken as one code: three boxes give 3, and the command can then no longer end
    // with kBatchAllDone.
    not_found_ = ui_.BoxesShown() - boxes;
    batch::CopyRows(lote.List(), *list_);
  } catch (const forms::ScriptError&) {
    // Every failure in Import clears the flag, while success leaves it set for the run.
    // ScriptError is caught ahead of std::exception and passed on unchanged, so that Run reports
    // it in its own words.
    shared.BatchRunning = false;
    throw;
  } catch (const std::exception& error) {
    shared.BatchRunning = false;
    throw CommandError("importação da planilha " + Quote(sheet_) + ": " +
                       forms::JoinedLine(error.what()));
  }
  // With no rows, nothing would count as not done or not reached, and an empty list could pass for
  // a complete run.
  if (list_->RowCount() == 0) {
    shared.BatchRunning = false;
    throw CommandError("a planilha " + Quote(sheet_) + " não trouxe nenhuma linha da loja " +
                       store_ + " (layout " + Quote(layout_path_.string()) + ")");
  }
}

// A run can stop early in two ways: batch::RunList returns the error that stopped a row, or a
// ScriptError comes through it. Both end in kBatchError, but only after the first is the window
// still used.
int Command::RunList() {
  window::LibraryState& shared = window::Shared();
  // Preview wins over everything else; otherwise the mode depends on whether the import found
  // prices and on the prices-only option.
  mode_ = a_.mode == BatchMode::Preview
              ? batch::RunMode::Preview
              : batch::ModeFor(shared.BatchHasPrices, a_.mode == BatchMode::PricesOnly);
  // The calculation records name the sheet the list came from.
  shared.BatchFileName = shared.LastImportFile;
  const batch::RunOptions options{.save_previous = a_.keep_previous,
                                  .negative_profit = a_.allow_negative,
                                  .larger_value = a_.larger_p3p4};
  out_ << "loja " << store_ << ": " << list_->RowCount() << " linhas de " << sheet_ << ", modo "
       << ModeName(mode_) << std::endl;
  // Called with the list imported and the mode settled, before any row is run; an empty hook is
  // skipped.
  if (hooks_.before_run) hooks_.before_run(*window_);

  int printed = 0;
  std::exception_ptr failure;
  std::string stopped_by;
  try {
    failure = batch::RunList(*window_, *list_, mode_, options, [this, &printed](int row) {
      PrintRow(row);
      printed = row + 1;
    });
  } catch (const forms::ScriptError& error) {
    stopped_by = error.what();
  }
  if (!stopped_by.empty()) {
    // The Ui fails every later call with the same error: the window is left as it is.
    Fail("a execução parou na linha " + std::to_string(printed + 1) + " de " +
         std::to_string(list_->RowCount()) + ": " + stopped_by);
    return kBatchError;
  }
  // The footer back on, as after the window's run.
  window_->Sections().options.eRodape.SetChecked(true);
  if (failure) {
    // The row the error stopped is "NÃO" with the error as its reason.
    if (printed < list_->RowCount()) PrintRow(printed);
    // Logged and shown as the window does.
    window_->ReportError(failure);
    Fail("a execução parou na linha " + std::to_string(printed + 1) + " de " +
         std::to_string(list_->RowCount()) + " (loja " + store_ +
         "): " + forms::JoinedLine(window::ErrorMessage(failure)));
    return kBatchError;
  }
  const Counts counts = Count(*list_);
  // A code the store lacks is a line of the sheet that was not done either.
  return counts.not_done == 0 && counts.not_reached == 0 && not_found_ == 0 ? kBatchAllDone
                                                                            : kBatchSomeNotDone;
}

bool Command::WriteResults() {
  // The two writes are independent: when the list file fails the workbook is still tried, and
  // either failure makes the result false.
  bool written = true;
  // A preview stores nothing of its own: the list of the last real run stays.
  if (mode_ != batch::RunMode::Preview) {
    const fs::path path = batch::ListFilePath();
    try {
      batch::WriteListFile(*list_, path);
      out_ << "lista gravada em " << path.string() << std::endl;
    } catch (const std::exception& error) {
      written = false;
      Fail("lista " + Quote(path.string()) + ": " + forms::JoinedLine(error.what()));
    }
  }
  if (a_.output) {
    try {
      batch::ExportList(*list_, *a_.output);
      out_ << "planilha gravada em " << *a_.output << std::endl;
    } catch (const std::exception& error) {
      written = false;
      Fail("planilha de saída " + Quote(*a_.output) + ": " + forms::JoinedLine(error.what()));
    }
  }
  return written;
}

void Command::PrintRow(int row) {
  const std::string outcome = list_->Text(row, "Calculado");
  const std::string reason = list_->Text(row, "Motivo");
  // The code is read as a double, and the stream would print 1234567 as 1.23457e+06; the cast to
  // an integer keeps its digits. Row 2 of 120 shows as "[3/120]", with "-" when it has no outcome.
  out_ << '[' << row + 1 << '/' << list_->RowCount() << "] "
       << static_cast<long long>(list_->Number(row, "Codigo")) << ' '
       << (outcome.empty() ? std::string("-") : outcome);
  if (!reason.empty()) out_ << ": " << forms::JoinedLine(reason);
  // std::endl flushes after each row, so a pipe or log shows the progress while the run goes on.
  out_ << std::endl;
}

void Command::PrintSummary() {
  // Counted from the list itself, so the totals also hold for a run that stopped early.
  const Counts counts = Count(*list_);
  out_ << "resumo: " << list_->RowCount() << " linhas, " << counts.done << " SIM, "
       << counts.not_done << " NÃO";
  if (counts.not_reached > 0) out_ << ", " << counts.not_reached << " não executadas";
  out_ << ", em " << Seconds(std::chrono::steady_clock::now() - started_) << std::endl;
  // These codes have no row in the list, so the totals above do not include them.
  if (not_found_ > 0) {
    out_ << "  " << not_found_ << (not_found_ == 1 ? " código" : " códigos")
         << " da planilha não encontrado" << (not_found_ == 1 ? "" : "s") << " na loja " << store_
         << std::endl;
  }
  for (const auto& [reason, count] : counts.reasons) {
    out_ << "  NÃO " << count << ": " << (reason.empty() ? std::string("(sem motivo)") : reason)
         << std::endl;
  }
}

// An option's name as it may be shown: without a value glued to it.
std::string OptionName(std::string_view argument) {
  // "--chave=abc" gives "--chave". Without an equals sign find returns npos, and substr keeps the
  // whole argument.
  return std::string(argument.substr(0, argument.find('=')));
}

}  // namespace

// Written by hand apart from the maps in ParseBatchArguments, so a new option has to be added in
// both places.
std::string BatchUsage() {
  return "uso: calcprod-batch --host-dir PASTA --store LOJA --user USUARIO --sheet PLANILHA\n"
         "         [--layout ARQUIVO] [--mode calculate|prices|preview] [--keep-previous]\n"
         "         [--allow-negative] [--larger-p3p4] [--minimum] [--output ARQUIVO.xlsx]\n"
         "         [--password-file ARQUIVO] [--list-dir PASTA]\n"
         "\n"
         "Importa a planilha para a lista do cálculo em lote da loja e a executa, como\n"
         "\"Automático\", \"Importar Excel\" e \"Executar\" na janela.\n"
         "\n"
         "  --host-dir PASTA        pasta do host (dbconfig.ini, config_columns.ini, "
         "KOAError.log)\n"
         "  --store LOJA            loja da caixa de lojas (MIRAVE, RODAFINA, BELUÇIMA ou "
         "BELUCIMA, ...)\n"
         "  --user USUARIO          usuário do banco, com permissão de cálculo\n"
         "  --sheet PLANILHA        planilha a importar (.xlsx, .ods ou .xls)\n"
         "  --layout ARQUIVO        layout de importação (padrão: PASTA/config_columns.ini)\n"
         "  --mode calculate        calcular e gravar cada produto (padrão)\n"
         "  --mode prices           só gravar os preços (\"Não calcular\")\n"
         "  --mode preview          simular: nada é gravado na loja nem na lista\n"
         "  --keep-previous         \"Guardar Preço Anterior\"\n"
         "  --allow-negative        \"Permitir Lucro Negavito\"\n"
         "  --larger-p3p4           \"Considerar o maior valor (P3 / P4)\"\n"
         "  --minimum               \"Obedecer Valor Mínimo\" na importação\n"
         "  --output ARQUIVO.xlsx   grava também a lista com os resultados numa planilha\n"
         "  --password-file ARQUIVO senha na primeira linha (arquivo só do dono, chmod 600);\n"
         "                          sem ela, a variável CALCPROD_PASSWORD\n"
         "  --list-dir PASTA        pasta do CalcTemp.xml (padrão: CALCPROD_LIST_DIR ou\n"
         "                          ~/ListaCalculo)\n"
         "\n"
         "Saída: 0 todas as linhas SIM, 1 alguma linha NÃO, 2 erro.\n";
}

// Looks each argument up in maps that lead from an option's name to the field it fills. An option
// given twice keeps its last value, and checks on the values wait until all arguments are read.
BatchArguments ParseBatchArguments(const std::vector<std::string_view>& arguments) {
  BatchArguments parsed;
  const std::map<std::string_view, std::string*> texts = {{"--host-dir", &parsed.host_dir},
                                                          {"--store", &parsed.store},
                                                          {"--user", &parsed.user},
                                                          {"--sheet", &parsed.sheet}};
  const std::map<std::string_view, std::optional<std::string>*> optional_texts = {
      {"--layout", &parsed.layout},
      {"--output", &parsed.output},
      {"--password-file", &parsed.password_file},
      {"--list-dir", &parsed.list_dir}};
  const std::map<std::string_view, bool*> flags = {{"--keep-previous", &parsed.keep_previous},
                                                   {"--allow-negative", &parsed.allow_negative},
                                                   {"--larger-p3p4", &parsed.larger_p3p4},
                                                   {"--minimum", &parsed.minimum},
                                                   {"--help", &parsed.help},
                                                   {"-h", &parsed.help}};
  // Kept as text until the loop is over, so that --help still works beside a wrong mode.
  std::optional<std::string> mode;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Takes the next argument whatever it looks like and moves i past it: "--sheet --help" makes
    // "--help" the sheet's name. The option's own name was saved in argument before i moves.
    const auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) {
        throw BatchUsageError("a opção " + std::string(argument) + " pede um valor");
      }
      return std::string(arguments[++i]);
    };
    if (const auto flag = flags.find(argument); flag != flags.end()) {
      *flag->second = true;
    } else if (const auto text = texts.find(argument); text != texts.end()) {
      *text->second = value();
    } else if (const auto optional = optional_texts.find(argument);
               optional != optional_texts.end()) {
      *optional->second = value();
    } else if (argument == "--mode") {
      mode = value();
    } else if (argument.starts_with("-")) {
      // The value of an unknown option (a password, say) is never shown.
      throw BatchUsageError("opção desconhecida " + OptionName(argument));
    } else {
      // Tells the position, counted from 1, and not the text, which could be a password as well.
      throw BatchUsageError("argumento inesperado na posição " + std::to_string(i + 1));
    }
  }
  // Help skips the checks below, so it needs none of the required options. An unknown option
  // anywhere on the line has already thrown by now.
  if (parsed.help) return parsed;
  if (mode) {
    if (*mode == "calculate") {
      parsed.mode = BatchMode::Calculate;
    } else if (*mode == "prices") {
      parsed.mode = BatchMode::PricesOnly;
    } else if (*mode == "preview") {
      parsed.mode = BatchMode::Preview;
    } else {
      throw BatchUsageError("--mode " + *mode + ": use calculate, prices ou preview");
    }
  }
  // An empty value counts as missing. The map is sorted by name, so with several missing
  // --host-dir is named before --sheet, --store and --user.
  for (const auto& [name, text] : texts) {
    if (text->empty()) throw BatchUsageError("falta a opção " + std::string(name));
  }
  // An option left out is fine here; one given with an empty value is refused.
  for (const auto& [name, text] : optional_texts) {
    if (*text && (*text)->empty())
      throw BatchUsageError("a opção " + std::string(name) + " está vazia");
  }
  if (parsed.output && !EndsWithXlsx(*parsed.output)) {
    throw BatchUsageError("--output " + *parsed.output + ": a planilha de saída é .xlsx");
  }
  return parsed;
}

// The checks are made on the open descriptor, so they concern the very file that is read, even if
// the path comes to name another one meanwhile.
std::string ReadPasswordFile(const std::string& path) {
  const std::string named = "arquivo de senha " + Quote(path);
  // O_CLOEXEC keeps the descriptor from programs started later, and O_NOCTTY keeps a terminal
  // named here from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw BatchUsageError(named + ": " + SystemCause(errno));
  // Closes the descriptor on each return and on each throw below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw BatchUsageError(named + ": " + SystemCause(errno));
  if (!S_ISREG(status.st_mode)) throw BatchUsageError(named + ": não é um arquivo comum");
  // The mask holds the group's and others' bits: 0640 leaves 040 and is refused with "0640" in the
  // message, while 0600 and 0400 leave 0 and pass.
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    throw BatchUsageError(named + ": permissões " + mode +
                          " deixam o grupo ou outros acessá-lo (use chmod 600)");
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before any byte came, so it is simply repeated.
      if (errno == EINTR) continue;
      throw BatchUsageError(named + ": " + SystemCause(errno));
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
    // Only the first line is needed, so reading stops at the first line end; the size test bounds
    // a file that has none.
    if (content.find('\n') != std::string::npos || content.size() > 65536) break;
  }
  // A file without a line end is kept whole. The "\r" of a Windows line end is dropped, other
  // spaces stay, and an empty file gives an empty password.
  content = content.substr(0, content.find('\n'));
  if (!content.empty() && content.back() == '\r') content.pop_back();
  return content;
}

int RunBatchCommand(const BatchArguments& arguments, const std::string& password, std::ostream& out,
                    std::ostream& err, const BatchHooks& hooks) {
  // The temporary Command is destroyed before this function returns, so the window is closed by
  // the time the caller has the status.
  return Command(arguments, password, out, err, hooks).Run();
}

int BatchMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  BatchArguments parsed;
  std::string password;
  try {
    parsed = ParseBatchArguments(arguments);
    if (parsed.help) {
      out << BatchUsage();
      return 0;
    }
  } catch (const BatchUsageError& error) {
    err << kProgram << ": " << error.what() << " (veja " << kProgram << " --help)\n";
    return kBatchError;
  }
  try {
    // A password file wins over the environment variable, which is read only when no file was
    // named. With neither, the password stays empty and the start-up is tried with it.
    if (parsed.password_file) {
      password = ReadPasswordFile(*parsed.password_file);
    } else if (const char* from_environment = std::getenv("CALCPROD_PASSWORD")) {
      password = from_environment;
    }
  } catch (const BatchUsageError& error) {
    err << kProgram << ": " << error.what() << '\n';
    return kBatchError;
  }
  try {
    return RunBatchCommand(parsed, password, out, err);
  } catch (const std::exception& error) {
    // Catches what Run lets through, so that an unforeseen error also ends in a message and
    // kBatchError.
    err << kProgram << ": " << forms::JoinedLine(error.what()) << '\n';
  } catch (...) {
    err << kProgram << ": erro desconhecido\n";
  }
  return kBatchError;
}

}  // namespace cli
