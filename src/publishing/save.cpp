/*
 * Runs a save of the main window's calculation from checks to closing steps. A Save object reads
 * the typed code and the promotional quantities once, Refused must then pass before Write is
 * called, and Write sends the versions through one executor. The 60.000 cash price is shared state
 * inside that object, because the 70.000 prices are derived from it. One SaveCalculation opens and
 * commits its own transaction and calls FinishSave; the other writes into the caller's, which
 * leaves the commit and FinishSave to the caller.
 */
#include "publishing/save.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "db/transaction.h"
#include "engine/price_entry.h"
#include "forms/ui.h"
#include "publishing/calculation_record.h"
#include "publishing/product_prices.h"
#include "publishing/promo_prices.h"
#include "publishing/sheet_values.h"
#include "publishing/table_rows.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"
#include "workspace/product_load.h"

namespace publishing {
namespace {

// Decides whether a version also gets a row in Tabela, depending on the window's WriteTableRows
// flag and, for the last value, on eAutomatico reading "SIM".
enum class TableRows { Never, WhenTableRows, WhenTableRowsOrAutomatic };

// One promotional table as the save writes it.
struct PromotionalTable {
  // Start of the table's range of a million codes; Derived also switches on it to choose the price
  // rule.
  std::int64_t first_code;
  std::string_view display_name;
  std::string_view key;
  // The code and its label are references into the window, so they show its present state, while
  // the quantities below are copies taken when the list was built.
  const std::string& version_code;
  forms::Label& code_label;
  Quantities quantities;
  TableRows rows;
};

bool InRange(std::int64_t code, std::int64_t first) {
  // Both ends belong to the range: 5000000 and 5999999 are 50.000 codes, 6000000 is not.
  return code >= first && code <= first + 999999;
}

// A version exists when its code has seven characters.
bool Exists(const std::string& version_code) { return version_code.size() == 7; }

// The cast drops a fraction instead of rounding it.
int Quantity(const forms::NumericEdit& field) { return static_cast<int>(field.GetValue()); }

// A code text read as an integer; 0 when it is none.
std::int64_t CodeOrZero(std::string_view text) {
  try {
    return workspace::CodeOf(text);
  } catch (const std::invalid_argument&) {
    // No table range contains 0, and WriteCatRate ignores it. Exceptions of other types still
    // reach the caller.
    return 0;
  }
}

std::vector<PromotionalTable> PromotionalTables(window::TFormPrincipal& window) {
  const engine::ProductFacts& f = window.Context.Facts;
  window::PromotionalSection& p = window.Sections().promo;
  // The order matters: the 60.000 entry must come before the 70.000 one, because deriving the
  // first leaves the price that the second starts from. The 50.000 table has three quantity
  // fields, so the third fills two places; the 90.000 table has none and stores 1 four times.
  return {
      {5000000,
       "50.000",
       "50000",
       f.cod50,
       p.Label84,
       {Quantity(p.eQde501), Quantity(p.eQde502), Quantity(p.eQde503), Quantity(p.eQde503)},
       TableRows::WhenTableRows},
      {6000000,
       "60.000",
       "60000",
       f.cod60,
       p.Label90,
       {Quantity(p.eQde60), Quantity(p.eQde60), Quantity(p.eQde60), Quantity(p.eQde60)},
       TableRows::Never},
      {7000000,
       "70.000",
       "70000",
       f.cod70,
       p.Label106,
       {Quantity(p.eQde701), Quantity(p.eQde702), Quantity(p.eQde703), Quantity(p.eQde704)},
       TableRows::WhenTableRowsOrAutomatic},
      {8000000,
       "80.000",
       "80000",
       f.cod80,
       p.Label118,
       {Quantity(p.eQde80), Quantity(p.eQde80), Quantity(p.eQde80), Quantity(p.eQde80)},
       TableRows::WhenTableRows},
      {9000000, "90.000", "90000", f.cod90, p.Label121, {1, 1, 1, 1}, TableRows::Never},
  };
}

std::string_view DisplayNameOf(std::int64_t code, const std::vector<PromotionalTable>& tables) {
  if (IsNormalCode(code)) return "NORMAL";
  for (const PromotionalTable& table : tables) {
    if (InRange(code, table.first_code)) return table.display_name;
  }
  return "";
}

VersionPrices SheetPrices(const engine::CalculationSheet& sheet) {
  const engine::PriceSection& p = sheet.prices;
  return {.terms = {p.VlCalculado1.GetValue(), p.VlCalculado2.GetValue(), p.VlCalculado3.GetValue(),
                    p.VlCalculado4.GetValue()},
          .counter1 = p.VlBalcao5.GetValue(),
          .counter2 = p.VlBalcao6.GetValue(),
          .cost = sheet.results.eCusto.GetValue()};
}

bool PassesMinimum(engine::CalculationSheet& sheet, std::string_view name, const VersionPrices& v) {
  // The four term prices are compared; the counter prices and the cost play no part.
  return engine::CheckMinimumPrices(sheet, name, v.terms[0], v.terms[1], v.terms[2], v.terms[3]);
}

// One save's state: the 60.000 price that the 70.000 version starts from.
class Save {
 public:
  // The code is read once here and kept constant, so the checks and the writes of one save agree
  // on which version is being saved.
  explicit Save(window::TFormPrincipal& window)
      : window_(window),
        sheet_(window.Sheet()),
        code_(workspace::TypedCode(window)),
        tables_(PromotionalTables(window)) {}

  // Every refusal, each with its message; nothing is written when one applies.
  bool Refused();
  // The message of the refusal that applied.
  const std::string& Refusal() const { return refusal_; }
  // Everything the save stores in the store's database.
  void Write(db::Executor& writes);

 private:
  bool RefusedForTheSheet();
  bool RefusedForThePrices();
  bool BelowMinimum();
  // Shows the refusal's message and keeps it; true.
  bool Refuse(std::string text, std::string caption, forms::Icon icon = forms::Icon::None);
  void WriteVersion(db::Executor& writes, std::int64_t code, std::string_view key,
                    const Quantities& quantities, const VersionPrices& prices, bool table_row);
  void WritePromotionalVersions(db::Executor& writes);
  VersionPrices Derived(const PromotionalTable& table);
  void Purge(db::Executor& writes);
  void FocusCode() { window_.SetFocus(window_.Sections().header.eCodigo); }

  window::TFormPrincipal& window_;
  engine::CalculationSheet& sheet_;
  const std::int64_t code_;
  std::vector<PromotionalTable> tables_;
  // Stays 0 until a 60.000 price is derived, by the minimum check or by the write.
  double price60_ = 0;
  std::string refusal_;
};

// The price checks run when the sheet checks have passed, so a save stops at its first refusal.
bool Save::Refused() { return RefusedForTheSheet() || RefusedForThePrices(); }

bool Save::Refuse(std::string text, std::string caption, forms::Icon icon) {
  // Copied before the text is moved into the message box.
  refusal_ = text;
  window_.UserInterface().MessageBox(std::move(text), std::move(caption), icon);
  return true;
}

bool Save::RefusedForTheSheet() {
  if (!window::Shared().Rights.CanCalculate50000 && InRange(code_, 5000000)) {
    Refuse("Usuário não tem permissão para calcular essa tabela", "", forms::Icon::Information);
    FocusCode();
    return true;
  }
  // A disabled save button refuses without a message, so Refusal() stays empty.
  if (!window_.Sections().buttons.btGravar.Enabled()) return true;
  for (PromotionalTable& table : tables_) {
    // The caption "0" fails the seven-character test that the promotional panel applies to these
    // labels, so a click there does not take a missing version for a real one.
    if (!Exists(table.version_code)) table.code_label.SetCaption("0");
  }
  // This concerns the two bare table codes alone; 7000001 passes on to the next check.
  if (code_ == 7000000 || code_ == 9000000) {
    Refuse(
        "Código de tabela inexistentes....\rTabelas promocionais 70000 e 90000 não "
        "existem mais",
        "Erro...... ");
    FocusCode();
    return true;
  }
  return BelowMinimum();
}

bool Save::BelowMinimum() {
  const engine::ProductFacts& facts = window_.Context.Facts;
  // Either minimum above 0 is enough to start the check. A batch run skips it.
  if (window::Shared().BatchRunning || (facts.Preco_Minimo <= 0 && facts.Preco_Minimo2 <= 0)) {
    return false;
  }
  // The typed prices are checked first, under the name of the table the code belongs to. Failing
  // here returns without Refuse, so no refusal text is kept.
  if (!PassesMinimum(sheet_, DisplayNameOf(code_, tables_), SheetPrices(sheet_))) return true;
  // A promotional code is saved alone with its typed prices, so there are no derived versions left
  // to check.
  if (!IsNormalCode(code_)) return false;
  if (Exists(facts.cod50) && !PassesMinimum(sheet_, "50.000", Derive50000(sheet_))) return true;
  if (Exists(facts.cod70)) {
    // Derived ahead of the write because the 70.000 prices need it as input.
    price60_ = Derive60000(sheet_).terms[0];
    if (!PassesMinimum(sheet_, "70.000", Derive70000(sheet_, price60_))) return true;
  }
  return false;
}

void Save::WriteVersion(db::Executor& writes, std::int64_t code, std::string_view key,
                        const Quantities& quantities, const VersionPrices& prices, bool table_row) {
  // The product row, the calculation record and the optional listing go through the same executor,
  // so they are committed or undone together.
  WriteProductPrices(writes, code, ProductRowOf(window_, code, quantities, prices));
  WriteCalculationRecord(writes, code, CalculationRecordOf(window_, key, prices));
  if (table_row) {
    // ListedProductOf throws std::invalid_argument when the code label holds no code; the
    // exception leaves the save before its commit.
    WriteTableRow(writes, code, key, quantities, prices.terms, ListedProductOf(window_));
  }
}

VersionPrices Save::Derived(const PromotionalTable& table) {
  VersionPrices prices;
  // The price at which the output cost is worked out: the cash price, except for the 80.000 table.
  double cost_at = 0;
  switch (table.first_code) {
    case 5000000:
      prices = Derive50000(sheet_);
      cost_at = prices.terms[0];
      break;
    case 6000000:
      prices = Derive60000(sheet_);
      cost_at = prices.terms[0];
      // Kept for the 70.000 entry, which comes next in tables_.
      price60_ = prices.terms[0];
      break;
    case 7000000:
      prices = Derive70000(sheet_, price60_);
      cost_at = prices.terms[0];
      break;
    case 8000000:
      prices = Derive80000(sheet_);
      // The 80.000 cost is taken at the 30-day price.
      cost_at = prices.terms[1];
      break;
    default:
      prices = Derive90000(sheet_);
      cost_at = prices.terms[0];
      break;
  }
  // The derivations leave the cost at 0, so it is filled in here once the price it depends on is
  // known.
  prices.cost = PromoOutputCost(window_, table.key, cost_at);
  return prices;
}

void Save::WritePromotionalVersions(db::Executor& writes) {
  const bool normal = IsNormalCode(code_);
  const bool table_rows = window_.WriteTableRows;
  const bool automatic = window_.Sections().promo.eAutomatico.Text() == "SIM";
  for (const PromotionalTable& table : tables_) {
    const bool own = InRange(code_, table.first_code);
    // With a normal code, the existing versions are all written. With 5000123, the 50.000 entry
    // matches as its own and the other four are skipped.
    if (!own && !(normal && Exists(table.version_code))) continue;
    const VersionPrices prices = own ? SheetPrices(sheet_) : Derived(table);
    // With "SIM" in eAutomatico and WriteTableRows off, the 70.000 version is listed while the
    // 50.000 and 80.000 ones are not. The 60.000 and 90.000 versions are never listed from here.
    const bool row = table.rows == TableRows::WhenTableRowsOrAutomatic
                         ? table_rows || automatic
                         : table.rows == TableRows::WhenTableRows && table_rows;
    // A promotional code is written under itself, also when its family has another version in
    // the same table.
    WriteVersion(writes, own ? code_ : CodeOrZero(table.version_code), table.key, table.quantities,
                 prices, row);
  }
}

void Save::Purge(db::Executor& writes) {
  window_.ShowStatus("Retirando as tabelas 90000 das Promoções");
  // Runs at the end of each written save, whichever code was saved; at "GBP-1" the 90.000 rows are
  // kept.
  PurgeRetiredTableRows(writes, window_.Sections().header.eLojas.Text() == "GBP-1");
}

bool Save::RefusedForThePrices() {
  window::MainControls& c = window_.Sections();
  const double cash = c.prices.VlCalculado1.GetValue();
  // A negative cash price is refused whatever the user's rights, so it is tested before the profit
  // rule.
  if (cash < 0) {
    Refuse("O preço à vista não pode ser negativo.", "", forms::Icon::Error);
    window_.SetFocus(c.prices.VlCalculado1);
    return true;
  }
  // A cash price of 0 shows a large profit over no sale at all: it needs the same right.
  if ((c.results.eLucro.GetValue() <= 0 || cash == 0) &&
      !window::Shared().Rights.CanSaveNegativeProfit) {
    Refuse("Usuário não tem permissão para gravar cálculo com lucro negativo.", "");
    window_.SetFocus(c.prices.VlCalculado2);
    return true;
  }
  return false;
}

void Save::Write(db::Executor& writes) {
  window::MainControls& c = window_.Sections();
  window_.ShowStatus("Aguarde.... Gravando Produtos na loja " + window::Shared().StoreKey);
  const double cat = c.taxes.eCAT.GetValue();
  // Must come before the versions are written: this stores the full value in the whole family,
  // then the version rows replace theirs with its integer part, such as 33 for 33.5. An unchanged
  // share skips the update.
  if (cat != window_.Context.Facts.LoadedCat) {
    WriteCatRate(writes, CodeOrZero(c.header.lblCodigo.Caption()), cat);
  }
  if (IsNormalCode(code_)) {
    // The normal version has one quantity field, repeated for its four terms, and its write asks
    // for no Tabela row.
    const int quantity = Quantity(c.prices.eQuantMaxima);
    WriteVersion(writes, code_, "NORMAL", {quantity, quantity, quantity, quantity},
                 SheetPrices(sheet_), false);
  }
  WritePromotionalVersions(writes);
  Purge(writes);
}

// At "ZIVIZIDA" the first save after entering the entry date opens the 50.000 version with
// its out-of-state prices for a save by hand; true when it did.
bool OutOfStateFollowUp(window::TFormPrincipal& window) {
  if (window::Shared().StoreKey != "ZIVIZIDA" || window.OutOfStatePassDone) return false;
  // Set before the tax codes are tested, so a product that does not qualify uses up the pass too.
  window.OutOfStatePassDone = true;
  const engine::ProductFacts& facts = window.Context.Facts;
  if (facts.CST_ICMS != "60" || (facts.CST_PIS != "04" && facts.CST_PIS != "01")) return false;
  window.ShowStatus("Valores para fora do Estado (UF)");
  window::MainControls& c = window.Sections();
  const std::int64_t version = CodeOrZero(facts.cod50);
  window.SetFocus(c.header.eCodigo);
  // The code must be in the field before it is confirmed, and the prices are copied after that, so
  // whatever confirming puts in the sheet cannot replace them.
  c.header.eCodigo.SetText(std::to_string(version));
  workspace::ConfirmCode(window);
  // The exit ICMS is cleared both in the remembered value and in the field, so the two agree.
  window.Memories.typed_exit_icms = 0;
  c.taxes.eICMS_Saida.SetValue(0);
  // Pairs the fields by position, so calculated must have at least as many entries as
  // out_of_state.
  for (std::size_t i = 0; i < c.out_of_state.prices.size(); ++i) {
    c.prices.calculated[i]->SetValue(c.out_of_state.prices[i]->GetValue());
  }
  window.SetFocus(c.prices.VlCalculado1);
  // Nothing is stored by this pass: the cash price is left selected for the user to adjust and
  // save.
  c.prices.VlCalculado1.SelectAll();
  return true;
}

}  // namespace

void SaveCalculation(window::TFormPrincipal& window) {
  Save save(window);
  // Checked before the transaction opens, so no locks are held while a refusal's message waits for
  // an answer.
  if (save.Refused()) return;
  forms::Ui& ui = window.UserInterface();
  forms::BusyCursor busy(ui);
  {
    // The status line lets pending events run: a click in the middle would write beside the
    // open transaction and wait for its locks.
    const forms::UserInputBlock block(ui);
    // Declared after the input block and therefore destroyed before it: if a write throws, the
    // transaction ends before user input is allowed again.
    db::Transaction writes(window.AIBKOA, db::TransactionOptions::Writes());
    save.Write(writes);
    writes.Commit();
  }
  // Called outside the scope above, with the data committed and input released, because it may
  // load another version.
  FinishSave(window);
}

RowSave SaveCalculation(window::TFormPrincipal& window, db::Transaction& writes) {
  Save save(window);
  // Hands the message back for the batch row; it is empty when the refusal kept none.
  if (save.Refused()) return {.refusal = save.Refusal()};
  const forms::BusyCursor busy(window.UserInterface());
  // No commit here: the row becomes permanent when the caller commits.
  save.Write(writes);
  return {.written = true, .refusal = {}};
}

void FinishSave(window::TFormPrincipal& window) {
  // The follow-up leaves the focus on the cash price, so the usual ending, which moves it back to
  // the code, must be skipped.
  if (OutOfStateFollowUp(window)) return;
  if (!window::Shared().BatchRunning) window.UserInterface().Beep();
  window.ShowStatus("Final de Gravação");
  window.Sections().status.Panel1.SetVisible(false);
  window.SetFocus(window.Sections().header.eCodigo);
}

}  // namespace publishing
