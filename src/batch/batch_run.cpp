#include "batch/batch_run.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_window.h"
#include "batch/list_file.h"
#include "batch/list_record.h"
#include "batch/row_reasons.h"
#include "db/transaction.h"
#include "forms/errors.h"
#include "forms/ui.h"
#include "publishing/flags.h"
#include "publishing/previous_prices.h"
#include "publishing/product_prices.h"
#include "publishing/quantities.h"
#include "publishing/save.h"
#include "publishing/table_rows.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace batch {
namespace {

// The run's mode and options, as the batch window left them.
struct Choice {
  RunMode mode = RunMode::Calculate;
  RunOptions options;
  bool not_calculate = false;
};

// A quantity text as a whole number; 0 when it is none.
int QuantityOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// One run over the list: the state every row shares.
class Run {
 public:
  Run(window::TFormPrincipal& window, forms::Table& list, RunMode mode, const RunOptions& options)
      : window_(window), c_(window.Sections()), list_(list), mode_(mode), options_(options) {}

  // Processes every row in order; an error ends the run at its row, which is then "NÃO".
  void ProcessAll(const std::function<void(int row)>& row_done);

 private:
  // What a row came to: done or not with the reason, or the import's mark kept; and whether it
  // was saved.
  struct Outcome {
    std::optional<bool> done;
    std::string reason;
    bool saved = false;
  };
  static Outcome Done() { return {.done = true, .reason = {}}; }
  static Outcome NotDone(std::string reason) {
    return {.done = false, .reason = std::move(reason)};
  }

  // A row's writes are all there or none: its marks, flags, quantity, archive, prices and
  // save commit together when the row is done.
  void ProcessRow(int row);
  // The preview's row, in the preview's one transaction.
  void PreviewRow(db::Transaction& writes, int row);
  Outcome WriteRow(db::Transaction& writes, int row);
  bool CommonWrites(db::Executor& writes, int row);
  Outcome Calculate(db::Transaction& writes, int row);
  Outcome PricesOnly(db::Executor& writes, int row);
  void ArchivePreviousPrices(db::Executor& writes, std::int64_t code);
  void TypePrices(int row, bool calculated);
  // Gives the field the focus, so that leaving the previous one runs its rules, then the value.
  void Enter(forms::NumericEdit& field, std::optional<double> value);
  void ShowProgress(const std::string& what, std::int64_t code, int row);
  void Mark(int row, const Outcome& outcome);
  // The six prices the save wrote for the row, in its new prices.
  void KeepSavedPrices(int row);

  std::string Text(int row, std::string_view field) const { return list_.Text(row, field); }
  double Number(int row, std::string_view field) const { return list_.Number(row, field); }
  std::int64_t Code(int row, std::string_view field) const {
    return static_cast<std::int64_t>(Number(row, field));
  }

  window::TFormPrincipal& window_;
  window::MainControls& c_;
  forms::Table& list_;
  RunMode mode_;
  RunOptions options_;
};

void Run::ProcessAll(const std::function<void(int row)>& row_done) {
  // The preview's rows see what the rows before them wrote, as in a real run, and nothing of
  // it is kept: the transaction is rolled back however the preview ends.
  std::optional<db::Transaction> preview;
  std::optional<db::Enlistment> enlisted;
  if (mode_ == RunMode::Preview) {
    preview.emplace(window_.AIBKOA, db::TransactionOptions::Writes());
    enlisted.emplace(window_.AIBKOA, *preview);
  }
  const int count = list_.RowCount();
  for (int row = 0; row < count; ++row) {
    try {
      if (preview) {
        PreviewRow(*preview, row);
      } else {
        ProcessRow(row);
      }
    } catch (const forms::ScriptError&) {
      throw;
    } catch (...) {
      Mark(row, NotDone(reasons::StoppedBy(std::current_exception())));
      throw;
    }
    if (row_done) row_done(row);
  }
}

void Run::Mark(int row, const Outcome& outcome) {
  if (!outcome.done) return;
  list_.Set(row, "Calculado", std::string(*outcome.done ? "SIM" : "NÃO"));
  list_.Set(row, "Motivo", *outcome.done ? forms::Value() : forms::Value(outcome.reason));
}

void Run::ShowProgress(const std::string& what, std::int64_t code, int row) {
  c_.status.Label8.SetCaption(what + std::to_string(code) + " registro " + std::to_string(row + 1) +
                              "/" + std::to_string(list_.RowCount()));
  window_.UserInterface().ProcessMessages();
}

void Run::ProcessRow(int row) {
  c_.status.eProgressBar.SetPosition(row + 1);
  window_.UserInterface().ProcessMessages();
  db::Transaction writes(window_.AIBKOA, db::TransactionOptions::Writes());
  Outcome outcome;
  {
    // The row's load runs on the connection and has to see what the row wrote before it (the
    // quantity, the origin that the calculation follows).
    const db::Enlistment row_statements(window_.AIBKOA, writes);
    outcome = WriteRow(writes, row);
  }
  writes.Commit();
  // Its follow-up reads the saved versions back.
  if (outcome.saved) publishing::FinishSave(window_);
  Mark(row, outcome);
}

void Run::PreviewRow(db::Transaction& writes, int row) {
  c_.status.eProgressBar.SetPosition(row + 1);
  window_.UserInterface().ProcessMessages();
  const Outcome outcome = WriteRow(writes, row);
  if (outcome.saved) {
    KeepSavedPrices(row);
    publishing::FinishSave(window_);
  }
  Mark(row, outcome);
}

void Run::KeepSavedPrices(int row) {
  const engine::PriceSection& p = c_.prices;
  const std::array<const forms::NumericEdit*, 6> prices = {&p.VlCalculado1, &p.VlCalculado2,
                                                           &p.VlCalculado3, &p.VlCalculado4,
                                                           &p.VlBalcao5,    &p.VlBalcao6};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    list_.Set(row, "NovoPreco" + std::to_string(i + 1), prices[i]->GetValue());
  }
}

Run::Outcome Run::WriteRow(db::Transaction& writes, int row) {
  const bool done = CommonWrites(writes, row);
  switch (mode_) {
    case RunMode::Calculate:
    case RunMode::Preview:
      // A row the import marked as breaking a minimum price keeps its mark.
      if (Text(row, "Calculado") == "NÃO") return {};
      return Calculate(writes, row);
    case RunMode::PricesOnly:
      // Whatever else was written, a row counts as done here when its prices were.
      return PricesOnly(writes, row);
    case RunMode::NoPrices:
      break;
  }
  return done ? Done() : NotDone(std::string(reasons::kNothingToWrite));
}

void Run::ArchivePreviousPrices(db::Executor& writes, std::int64_t code) {
  window_.ShowStatus("Salvando preço anterior");
  publishing::ArchivePreviousPrices(writes, code);
}

bool Run::CommonWrites(db::Executor& writes, int row) {
  const std::int64_t code = Code(row, "Codigo");
  bool done = false;
  std::array<std::string, 6> flags;
  for (std::size_t i = 0; i < flags.size(); ++i)
    flags[i] = Text(row, "Flag" + std::to_string(i + 1));
  const std::string abc = Text(row, "ABC");
  if (!(std::ranges::all_of(flags, &std::string::empty) && abc == "-")) {
    publishing::WritePromotionFlags(writes, code, flags, abc);
    done = true;
  }
  std::array<std::string, 3> purchases;
  for (std::size_t i = 0; i < purchases.size(); ++i) {
    purchases[i] = Text(row, "Compras" + std::to_string(i + 1));
  }
  const std::string note = Text(row, "Obs");
  if (!(std::ranges::all_of(purchases, &std::string::empty) && note == "-")) {
    publishing::WritePurchaseNotes(writes, code, purchases, note);
    done = true;
  }
  if (!Text(row, "Origem").empty()) {
    publishing::WriteOrigin(writes, code, static_cast<int>(Number(row, "Origem")));
  }
  const std::string table = Text(row, "Tabela");
  if (table == "N") publishing::DeleteTableRow(writes, code);
  bool no_prices = true;
  for (int i = 1; i <= 6; ++i)
    no_prices = no_prices && Number(row, "NovoPreco" + std::to_string(i)) == 0;
  if (no_prices && table == "S") publishing::WriteBatchTableRow(writes, code, Code(row, "CodRef"));
  if (const int quantity = QuantityOf(Text(row, "Quantidade")); quantity > 0) {
    publishing::WriteUniformQuantity(writes, code, quantity);
  }
  return done;
}

Run::Outcome Run::Calculate(db::Transaction& writes, int row) {
  const std::int64_t code = Code(row, "Codigo");
  ShowProgress(mode_ == RunMode::Preview ? "Simulando o código " : "Calculando o código ", code,
               row);
  if (!(Number(row, "NovoPreco1") > 0)) return NotDone(std::string(reasons::kNoPrice1));

  window::HeaderSection& header = c_.header;
  header.eCodigo.SetText(std::to_string(code));
  window_.ProductLoaded = false;
  for (forms::Control* field :
       std::initializer_list<forms::Control*>{&header.eCodigo, &header.eData, &header.eDataEntrada,
                                              &c_.purchase.eNF, &c_.purchase.ePedido}) {
    window_.SetFocus(*field);
  }
  // A code the store no longer has would be saved under the previous product's header.
  if (!window_.ProductLoaded) return NotDone(std::string(reasons::kNotFound));

  if (const std::string quantity = Text(row, "Quantidade"); !quantity.empty()) {
    window::PromotionalSection& p = c_.promo;
    std::vector<forms::NumericEdit*> fields;
    if (code >= 5000000 && code <= 5999999) fields = {&p.eQde501, &p.eQde502, &p.eQde503};
    if (code >= 6000000 && code <= 6999999) fields = {&p.eQde60};
    if (code >= 7000000 && code <= 7999999)
      fields = {&p.eQde701, &p.eQde702, &p.eQde703, &p.eQde704};
    if (code >= 8000000 && code <= 8999999) fields = {&p.eQde80};
    for (forms::NumericEdit* field : fields) field->SetText(quantity);
  }
  TypePrices(row, static_cast<int>(Number(row, "RegraPrecoCalculo")) == 0);

  const double profit = c_.results.eLucro.GetValue();
  list_.Set(row, "Lucro", profit);
  list_.Set(row, "CustoSaida", c_.results.eCusto.GetValue());
  if (Text(row, "Tabela") == "S") publishing::WriteBatchTableRow(writes, code, Code(row, "CodRef"));
  if (!options_.negative_profit && !(profit > 0)) return NotDone(reasons::ProfitNotAllowed(profit));
  if (options_.save_previous && code == Code(row, "CodRef")) ArchivePreviousPrices(writes, code);
  c_.buttons.btGravar.SetEnabled(true);
  // A save that stops on one of its checks writes nothing: the row is not done.
  const publishing::RowSave save = publishing::SaveCalculation(window_, writes);
  if (!save.written) return NotDone(reasons::SaveRefused(save.refusal));
  return {.done = true, .reason = {}, .saved = true};
}

void Run::Enter(forms::NumericEdit& field, std::optional<double> value) {
  window_.SetFocus(field);
  if (value && *value >= 0) field.SetValue(*value);
}

void Run::TypePrices(int row, bool calculated) {
  engine::PriceSection& p = c_.prices;
  const auto price = [this, row](int i) { return Number(row, "Preco" + std::to_string(i)); };
  const auto new_price = [this, row](int i) {
    return Number(row, "NovoPreco" + std::to_string(i));
  };
  // The new price, or the current one where none is given; nothing for a negative one.
  const auto given = [&](int i) -> std::optional<double> {
    if (calculated) return std::nullopt;
    if (new_price(i) > 0) return new_price(i);
    if (new_price(i) == 0) return price(i);
    return std::nullopt;
  };
  const auto larger = [&](int i) -> std::optional<double> {
    std::optional<double> value = given(i);
    if (value && options_.larger_value && new_price(i) > 0 && new_price(i) < price(i)) {
      value = price(i);
    }
    return value;
  };
  Enter(p.VlCalculado1, new_price(1));
  Enter(p.VlCalculado2, given(2));
  Enter(p.VlCalculado3, larger(3));
  Enter(p.VlCalculado4, larger(4));
  std::optional<double> counter5;
  if (!calculated) {
    if (new_price(5) > 0) counter5 = new_price(5);
    if (new_price(5) == 0) counter5 = p.VlCalculado4.GetValue();
  }
  Enter(p.VlBalcao5, counter5);
  std::optional<double> counter6;
  if (!calculated) {
    if (new_price(6) > 0) counter6 = new_price(6);
    if (new_price(6) == 0) {
      counter6 = p.VlBalcao5.GetValue() * (window::Shared().BikeStoreGroup ? 1.1 : 1.05);
    }
  }
  Enter(p.VlBalcao6, counter6);
}

Run::Outcome Run::PricesOnly(db::Executor& writes, int row) {
  const std::int64_t code = Code(row, "Codigo");
  window_.WriteTableRows = false;
  if (options_.save_previous && code == Code(row, "CodRef")) ArchivePreviousPrices(writes, code);
  ShowProgress("Definindo preços para o código ", code, row);
  const bool calculated = static_cast<int>(Number(row, "RegraPrecoCalculo")) == 0;
  std::string reason;
  if (calculated && Number(row, "NovoPreco1") > 0) {
    window_.WriteTableRows = publishing::DerivePricesFrom30Days(
        writes, code, Number(row, "NovoPreco1"), c_.header.eLojas.Text());
    if (!window_.WriteTableRows) {
      // A code of a table with a rule that wrote nothing has no row in the store.
      reason = publishing::DerivesFrom30Days(code) ? std::string(reasons::kNotFound)
                                                   : std::string(reasons::kNoPriceRule);
    }
  } else if (calculated) {
    reason = reasons::kNoPrice1;
  } else {
    std::array<double, 6> prices{};
    int missing = 0;
    for (std::size_t i = 0; i < prices.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      prices[i] = Number(row, "NovoPreco" + n) > 0 ? Number(row, "NovoPreco" + n)
                                                   : Number(row, "Preco" + n);
      if (missing == 0 && !(prices[i] > 0)) missing = static_cast<int>(i) + 1;
    }
    if (missing == 0) {
      window_.WriteTableRows = publishing::WriteSixPrices(writes, code, prices);
      if (!window_.WriteTableRows) reason = reasons::kNotFound;
    } else {
      reason = reasons::IncompletePrices(missing);
    }
  }
  if (window_.WriteTableRows && Text(row, "Tabela") == "S") {
    publishing::WriteBatchTableRow(writes, code, Code(row, "CodRef"));
  }
  return window_.WriteTableRows ? Done() : NotDone(reason);
}

// The run's end, also after an error: the window idle again, but for the footer.
void Finish(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window::LibraryState& shared = window::Shared();
  c.status.eProgressBar.SetVisible(false);
  c.status.Label8.SetCaption("");
  shared.BatchRunning = false;
  c.buttons.btGravar.SetEnabled(false);
  c.buttons.btCalcular.SetEnabled(false);
  window.WriteTableRows = false;
  shared.BatchSave = false;
  shared.BatchFileName.clear();
}

// Stores the run's list and shows it, with each row's outcome, in a window that cannot run.
void ShowResults(window::TFormPrincipal& window, const forms::Table& list, bool had_prices) {
  try {
    WriteListFile(list, ListFilePath());
  } catch (const ListFileError&) {
    window.ReportError(std::current_exception());
  }
  TFrmLote results(window);
  results.OffersPreview = false;
  results.OcultarColunas(had_prices);
  window::Shared().BatchHasPrices = true;
  results.ReplaceRows(list);
  results.Controls().btCalcular.SetEnabled(false);
  window.UserInterface().ShowModal(results);
}

// The end of a batch that runs nothing: no batch state is left for a later save.
void EndInCodeField(window::TFormPrincipal& window) {
  window::LibraryState& shared = window::Shared();
  shared.BatchRunning = false;
  shared.BatchFileName.clear();
  shared.BatchSave = false;
  window.SetFocus(window.Sections().header.eCodigo);
}

// Only the first row is asked: a list is for the store it was built for.
bool ForTheStore(window::TFormPrincipal& window, const forms::Table& list,
                 const std::string& list_store) {
  if (list.Text(0, "Empresa") == list_store) return true;
  window.UserInterface().MessageBox("Cálculo não realizado.", "");
  EndInCodeField(window);
  return false;
}

// Runs a copy of the list as a preview and shows what it came to in a batch window whose
// options are those of the run; true when the clerk pressed "Executar" there.
bool Preview(window::TFormPrincipal& window, const forms::Table& list, const Choice& choice) {
  window::LibraryState& shared = window::Shared();
  const std::shared_ptr<forms::Table> preview = NewList();
  CopyRows(list, *preview);
  if (const std::exception_ptr failure =
          RunList(window, *preview, RunMode::Preview, choice.options)) {
    window.ReportError(failure);
  }
  TFrmLote view(window);
  view.SetCaption("Calculo em Lote - Simulação (nada foi gravado)");
  // What the preview made of the rows is not the clerk's list, whose marks and new prices a
  // later run would follow: the list file keeps the list as the batch window left it.
  view.OnClose = nullptr;
  view.OffersPreview = false;
  view.OcultarColunas(true);
  shared.BatchHasPrices = true;
  view.ReplaceRows(*preview);
  BatchControls& b = view.Controls();
  for (const auto& [box, checked] : {std::pair{&b.eNaoCalcular, choice.not_calculate},
                                     std::pair{&b.eSalvarPrecos, choice.options.save_previous},
                                     std::pair{&b.eLucroNegativo, choice.options.negative_profit},
                                     std::pair{&b.eMaiorValor, choice.options.larger_value}}) {
    box->SetChecked(checked);
    box->SetEnabled(false);
  }
  b.btCalcular.SetEnabled(true);
  b.btSimular.SetEnabled(false);
  shared.BatchRunRequested = false;
  window.UserInterface().ShowModal(view);
  return shared.BatchRunRequested;
}

}  // namespace

RunMode ModeFor(bool has_prices, bool not_calculate) {
  if (!has_prices) return RunMode::NoPrices;
  return not_calculate ? RunMode::PricesOnly : RunMode::Calculate;
}

std::string ListStoreKeyOf(const std::string& store) {
  if (store == "BELUÇIMA") return "BELUCIMA";
  if (store == "ZIVIZIDA") return "SERTOVA";
  return store;
}

std::exception_ptr RunList(window::TFormPrincipal& window, forms::Table& list, RunMode mode,
                           const RunOptions& options,
                           const std::function<void(int row)>& row_done) {
  window::LibraryState& shared = window::Shared();
  window::MainControls& c = window.Sections();
  forms::Ui& ui = window.UserInterface();
  shared.BatchRunning = true;
  window.WriteTableRows = false;
  c.options.eRodape.SetChecked(false);
  shared.BatchSave = true;
  c.status.eProgressBar.SetRange(0, list.RowCount());
  c.status.eProgressBar.SetVisible(true);
  std::exception_ptr failure;
  try {
    // The clerk's clicks and keys wait for the end: a store picked or a key pressed in the
    // middle would change what the rows are written to.
    const forms::UserInputBlock block(ui);
    Run(window, list, mode, options).ProcessAll(row_done);
  } catch (const forms::ScriptError&) {
    Finish(window);
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  Finish(window);
  return failure;
}

void RunBatch(window::TFormPrincipal& window) {
  window::LibraryState& shared = window::Shared();
  window::MainControls& c = window.Sections();
  forms::Ui& ui = window.UserInterface();
  shared.BatchRunning = true;
  window.WriteTableRows = false;

  std::shared_ptr<forms::Table> list = NewList();
  std::string list_store;
  Choice choice;
  bool preview = false;
  {
    TFrmLote lote(window);
    lote.ListStoreKey = list_store = ListStoreKeyOf(c.header.eLojas.Text());
    lote.Controls().btCalcular.SetEnabled(false);
    shared.BatchHasPrices = false;
    try {
      ui.ShowModal(lote);
    } catch (...) {
      shared.BatchRunning = false;
      throw;
    }
    CopyRows(lote.List(), *list);
    BatchControls& b = lote.Controls();
    choice = {.mode = ModeFor(shared.BatchHasPrices, b.eNaoCalcular.Checked()),
              .options = {.save_previous = b.eSalvarPrecos.Checked(),
                          .negative_profit = b.eLucroNegativo.Checked(),
                          .larger_value = b.eMaiorValor.Checked()},
              .not_calculate = b.eNaoCalcular.Checked()};
    preview = lote.PreviewRequested;
  }
  const std::string import_file = shared.LastImportFile;
  shared.BatchFileName = import_file;
  const int count = list->RowCount();
  if (count == 0 || !shared.BatchRunRequested) return EndInCodeField(window);

  if (preview) {
    if (!ForTheStore(window, *list, list_store)) return;
    if (!Preview(window, *list, choice)) {
      c.options.eRodape.SetChecked(true);
      return EndInCodeField(window);
    }
    shared.BatchRunning = true;
    shared.BatchFileName = import_file;
  }
  const std::string question =
      choice.not_calculate
          ? "Deseja apena atualizar os preços de todos os " + std::to_string(count) + " itens?"
          : "Deseja calcular todos os " + std::to_string(count) + " itens?";
  if (ui.MessageBox(question, "Confirmação", forms::Icon::Question, forms::Buttons::YesNo,
                    forms::ModalResult::No) != forms::ModalResult::Yes) {
    if (preview) c.options.eRodape.SetChecked(true);
    return EndInCodeField(window);
  }
  if (!preview && !ForTheStore(window, *list, list_store)) return;

  if (const std::exception_ptr failure = RunList(window, *list, choice.mode, choice.options)) {
    // The rows written so far stay written: the clerk is told why the run stopped, then sees
    // which rows were.
    window.ReportError(failure);
  } else {
    ui.Beep();
  }
  ShowResults(window, *list, choice.mode != RunMode::NoPrices);
  c.options.eRodape.SetChecked(true);
  window.SetFocus(c.header.eCodigo);
}

void AttachBatch(window::TFormPrincipal& window) {
  window.Sections().buttons.Button5.OnClick = [&window] { RunBatch(window); };
}

}  // namespace batch
