#include "window/main_window.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "db/installation.h"
#include "db/store_directory.h"
#include "db/transaction.h"
#include "window/change_log.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "window/rights.h"
#include "window/sheet_events.h"
#include "window/target_profit.h"

namespace window {
namespace {

// A store's database is the host's kind when it has the products; any other (an empty
// database, another program's) would fail every load later with a message naming no store.
void RequireStoreTables(db::Connection& connection) {
  constexpr char kProducts[] = "PRODUTOS";
  if (connection
          .Query("select 1 as found from rdb$relations where rdb$relation_name = :name",
                 {{"name", std::string(kProducts)}})
          .empty()) {
    throw std::runtime_error(std::string("o banco de dados não tem a tabela ") + kProducts);
  }
}

// A path left empty by settings that could not be read or are missing: Firebird would name no
// file.
void RequirePath(const std::string& path) {
  if (path.empty()) {
    throw std::runtime_error("nenhum caminho lido de " +
                             (db::HostFolder() / db::kSettingsFileName).string());
  }
}

}  // namespace

TFormPrincipal::TFormPrincipal(forms::Ui& ui, const std::function<void(TFormPrincipal&)>& attach)
    : forms::Form("TFormPrincipal"),
      ui_(ui),
      sections_(*this),
      sheet_{.purchase = sections_.purchase,
             .taxes = sections_.taxes,
             .results = sections_.results,
             .prices = sections_.prices,
             .eCodigo = sections_.header.eCodigo,
             .lblProduto = sections_.header.lblProduto,
             .chPrecoPadrao = sections_.options.chPrecoPadrao,
             .ePrecoMinimo = sections_.options.ePrecoMinimo,
             .store_key = Shared().StoreKey,
             .bike_store_group = Shared().BikeStoreGroup,
             .context = Context,
             .memories = Memories,
             .standard_prices = Shared().StandardPrices,
             .ui = ui} {
  AIBKOA.SetIdleTime(kIdleAttachmentTime);
  OnError = [this](std::exception_ptr error) { ReportError(error); };
  SetKeyPreview(true);
  OnKeyDown = [this](forms::KeyEvent& event) { OnKey(event); };
  // Activation errors end that activation's start-up and are reported like any event's.
  OnActivate = [this] { RunUserAction([this] { FormActivate(); }); };
  OnClose = [this] { FormClose(); };
  WireButtons();
  WireOptions();
  WireStoreBox();
  WireSheetEvents(*this);
  WireTargetProfit(*this);
  // Last, so that a subsystem's handlers stand beside the window's own.
  if (attach) attach(*this);

  HeaderSection& header = sections_.header;
  ClearProductHeader();
  header.eCodigo.SetAlignment(forms::Alignment::Right);
  if (hooks.ResetPromotionalTables) hooks.ResetPromotionalTables();
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::FormActivate() {
  LibraryState& shared = Shared();
  // A table or trigger the host changed since the last activation applies from this one on.
  AIBKOA.ForgetPrepared();
  const db::SharedReads reads(AIBKOA);
  db::ReadDatabasePaths(db::HostFolder(), shared.Paths);
  try {
    RequirePath(shared.Paths.support);
    shared.StandardPrices =
        db::LoadStandardPrices(AIBKOA, shared.Paths.support, shared.HomeDatabasePath);
    ReadUserRights(shared.Rights, AIBKOA, shared.Paths.support, shared.HomeDatabasePath,
                   shared.CurrentUser);
  } catch (const std::exception& error) {
    // Back on the host's database, the failure was the support database's; a failed return
    // names the host's own file.
    if (!AIBKOA.IsOpen()) throw;
    std::throw_with_nested(std::runtime_error("Banco de dados de suporte (" + shared.Paths.support +
                                              "): " + error.what()));
  }
  ButtonSection& buttons = sections_.buttons;
  for (forms::Control* button : {&buttons.btGravar, &buttons.btRepetir, &buttons.Button5}) {
    button->SetVisible(shared.Rights.CanCalculate);
  }
  sections_.options.ePrecoMinimo.SetChecked(true);
  WriteTableRows = false;
}

// Every database the window has left is free for other programs once the window is gone.
void TFormPrincipal::FormClose() {
  AIBKOA.Close();
  AIBKOA.ReleaseIdle();
}

void TFormPrincipal::ConnectStore() {
  const forms::ComboBox& stores = sections_.header.eLojas;
  if (stores.ItemIndex() < 0) return;
  const std::string& path = Shared().Paths.PathOf(stores.Text());
  AIBKOA.Close();
  AIBKOA.SetPath(path);
  try {
    RequirePath(path);
    AIBKOA.Open();
    RequireStoreTables(AIBKOA);
  } catch (const std::exception& error) {
    // Closed, so that the next statement fails plainly instead of running on that database.
    AIBKOA.Close();
    std::throw_with_nested(std::runtime_error("Banco de dados da loja " + stores.Text() + " (" +
                                              path + "): " + error.what()));
  }
  Shared().BikeStoreGroup = db::IsBikeStoreGroup(stores.Text());
}

void TFormPrincipal::ShowStatus(const std::string& text) {
  forms::Panel& status = sections_.status.Panel1;
  status.SetVisible(true);
  status.SetPosition(5, status.GetBounds().top);
  status.SetCaption(text);
  ui_.ProcessMessages();
}

void TFormPrincipal::ReportError(std::exception_ptr error) {
  const forms::Control* focused = Focused();
  // The qualifier is needed: inside the class, plain ReportError would name this method instead of
  // the free function.
  window::ReportError({.ui = ui_,
                       .connection = AIBKOA,
                       .log_folder = db::HostFolder(),
                       .window_caption = Caption(),
                       .focused_control = focused != nullptr ? focused->Name() : std::string()},
                      error);
}

void TFormPrincipal::ClearProductHeader() {
  HeaderSection& header = sections_.header;
  for (forms::Label* label : {&header.lblProduto, &header.lblItens, &header.lblCodigo}) {
    label->SetCaption("");
  }
}

void TFormPrincipal::ProductLoadStarted() {
  ProductLoaded = false;
  ClearProductHeader();
  sections_.target_profit.eLucroDesejado.SetEnabled(false);
  ButtonSection& buttons = sections_.buttons;
  for (forms::Control* button : {&buttons.Button7, &buttons.btCalcular, &buttons.btFlags}) {
    button->SetEnabled(true);
  }
}

void TFormPrincipal::ProductFound() {
  ProductLoaded = true;
  ButtonSection& buttons = sections_.buttons;
  const bool can_calculate = Shared().Rights.CanCalculate;
  const bool can_save = can_calculate && sections_.options.chCalculado.Checked();
  buttons.btGravar.SetEnabled(can_save);
  buttons.btRepetir.SetEnabled(can_save);
  buttons.Button5.SetEnabled(can_calculate);
  sections_.target_profit.eLucroDesejado.SetEnabled(can_calculate);
  buttons.btRede.SetEnabled(true);
}

void TFormPrincipal::OnKey(forms::KeyEvent& event) {
  switch (event.key) {
    case forms::Key::Backspace:
      // The key goes on to the control it was pressed in.
      if (forms::Control* previous = FindNext(Focused(), false)) SetFocus(*previous);
      break;
    case forms::Key::Escape:
      SetFocus(sections_.header.eCodigo);
      break;
    case forms::Key::F5: {
      Shared().BatchSave = false;
      const bool save_shown = sections_.buttons.btGravar.Visible();
      if (Shared().Rights.CanCalculate && SheetEdited && save_shown && hooks.SaveCalculation) {
        hooks.SaveCalculation();
      }
      break;
    }
    case forms::Key::F7:
      // As the button: only for a loaded product, not while the next code is being typed.
      if (sections_.buttons.btRede.AcceptsInput()) sections_.buttons.btRede.Click();
      break;
    default:
      // F6 would repeat a calculation; there is no such action.
      break;
  }
}

void TFormPrincipal::WireButtons() {
  StatusSection& status = sections_.status;
  status.Button2.OnClick = [this, &status] {
    status.Panel2.SetVisible(true);
    status.Panel2.SetPosition(32, status.Panel2.GetBounds().top);
    SetFocus(status.Button8);
  };
  status.Button8.OnClick = [&status] { status.Panel2.SetVisible(false); };
  status.Button1.OnClick = [this] {
    TFrmLog log;
    ui_.ShowModal(log);
  };
  sections_.buttons.btRede.OnClick = [this] {
    if (ProductLoaded && hooks.ShowChainView) hooks.ShowChainView();
  };
  HeaderSection& header = sections_.header;
  // Enter on "Rodapé Geral" goes on to the date, as through the header's fields.
  sections_.buttons.Button7.OnKeyDown = [this, &header](forms::KeyEvent& event) {
    if (event.key != forms::Key::Enter) return;
    event.handled = true;
    SetFocus(header.eData);
  };
  header.eCodigo.OnEnter = [this] {
    ButtonSection& buttons = sections_.buttons;
    for (forms::Control* button : {&buttons.btGravar, &buttons.btRepetir, &buttons.Button7,
                                   &buttons.btCalcular, &buttons.btFlags, &buttons.btRede}) {
      button->SetEnabled(false);
    }
    sections_.target_profit.eLucroDesejado.SetEnabled(false);
    if (hooks.EnterCodeField) hooks.EnterCodeField();
  };
}

void TFormPrincipal::WireOptions() {
  OptionsSection& options = sections_.options;
  options.chCalculado.OnClick = [this] { CalculatedOptionClick(); };
  options.chPrecoPadrao.OnClick = [this] { CalculatedOptionClick(); };
  options.eRodape.OnClick = [this] { SetFocus(sections_.header.eCodigo); };
  options.ePrecoMinimo.OnClick = [this] {
    if (hooks.MinimumPriceClick) hooks.MinimumPriceClick();
  };
}

// Serves both check boxes but reads only chCalculado, so clicking chPrecoPadrao sets the same
// button states again and moves the focus.
void TFormPrincipal::CalculatedOptionClick() {
  const bool calculated = sections_.options.chCalculado.Checked();
  ButtonSection& buttons = sections_.buttons;
  buttons.btCalcular.SetVisible(!calculated);
  for (forms::Control* button : {&buttons.Button5, &buttons.btRepetir, &buttons.btGravar}) {
    button->SetEnabled(calculated);
  }
  SetFocus(sections_.header.eCodigo);
}

void TFormPrincipal::WireStoreBox() {
  forms::ComboBox& stores = sections_.header.eLojas;
  stores.OnClick = [this, &stores] {
    // A pick that failed left the connection closed: picking the store again tries again.
    if (stores.Text() != Shared().StoreKey || !AIBKOA.IsOpen()) ConnectStore();
    Shared().StoreKey = stores.Text();
    SetFocus(sections_.header.eCodigo);
  };
}

}  // namespace window
