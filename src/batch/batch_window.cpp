/*
 * Lets the clerk build, filter and reprice a batch list, and tells the caller whether to run it.
 * Rows live in one shared table that the grid displays; code entry, an opened list file and the
 * spreadsheet import all write into that table, so a subscription on it is enough to keep the row
 * count current. Wire connects the controls to the methods. The answer leaves through the shared
 * BatchRunRequested and BatchHasPrices and the window's own PreviewRequested, which RunBatch reads
 * once the modal window has closed. Closing also stores the list file.
 */
#include "batch/batch_window.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "batch/list_file.h"
#include "batch/list_record.h"
#include "db/installation.h"
#include "forms/keys.h"
#include "forms/ui.h"
#include "window/error_log.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace batch {
namespace {

// Text for the clerk's message only. The rows are picked by the predicate in ShowNotCalculated, so
// a change to one has to be made in the other.
constexpr char kNotCalculatedFilter[] = "calculado = 'NÃO'";

// The list files first, then anything; in the list folder, where the window stores its list,
// or where the last spreadsheet came from.
forms::FileDialog OpenDialog1() {
  const std::string& imported = window::Shared().LastImportFile;
  return {.filter = "Lista de cálculo (*.xml)|*.xml|Todos os arquivos (*.*)|*.*",
          .initial_folder = imported.empty()
                                ? db::ListFolder().string()
                                : std::filesystem::path(imported).parent_path().string(),
          .default_extension = ".xml"};
}

// The code box's digits as a code; 0 for an empty box or a number beyond any code.
std::int64_t TypedCode(const std::string& text) {
  // Eighteen digits always fit std::int64_t, whose largest value has nineteen, so std::stoll
  // cannot go out of range. The limit counts characters, leading zeros included: nineteen
  // characters ending in 1 give 0 even if the rest are zeros.
  if (text.empty() || text.size() > 18) return 0;
  return std::stoll(text);
}

}  // namespace

TFrmLote::TFrmLote(window::TFormPrincipal& main)
    : forms::Form("TFrmLote"), main_(main), controls_(*this), list_(NewList()) {
  SetCaption("Calculo em Lote");
  // StoreList also calls this handler directly, to report a failure without stopping the close.
  // With no control focused, the report carries an empty name.
  OnError = [this](std::exception_ptr error) {
    const forms::Control* focused = Focused();
    window::ReportError({.ui = main_.UserInterface(),
                         .connection = main_.AIBKOA,
                         .log_folder = db::HostFolder(),
                         .window_caption = Caption(),
                         .focused_control = focused != nullptr ? focused->Name() : std::string()},
                        error);
  };
  std::vector<std::string> columns;
  for (const GridColumn& column : GridColumns()) columns.emplace_back(column.field);
  controls_.DBGrid1.SetColumns(std::move(columns));
  controls_.DBGrid1.SetTable(list_);
  subscription_ = list_->Subscribe([this](forms::TableChange change) {
    if (change == forms::TableChange::Rows) {
      controls_.eQtd.SetCaption("Qtd.: " + std::to_string(list_->RowCount()));
    }
  });
  // Loaded here and not just before an import, because OcultarColunas reads Layout and the preview
  // and result windows call it without importing anything.
  LoadImportLayout(Layout, ImportLayoutPath());
  Wire();
}

// The callback captures this window, while the table is held by shared pointer and could outlive
// it.
TFrmLote::~TFrmLote() { list_->Unsubscribe(subscription_); }

void TFrmLote::Wire() {
  BatchControls& c = controls_;
  c.Button8.OnClick = [this] { ShowCodeEntry(); };
  c.Button9.OnClick = [this] { HideCodeEntry(); };
  c.DBGrid1.OnEnter = [this] { HideCodeEntry(); };
  // Digits, backspace, Enter and Escape pass; any other character becomes 0. TypedCode counts on
  // digits, since std::stoll throws on text that does not start with a number.
  c.eCodigo.OnKeyPress = [](char32_t& character) {
    const bool digit = character >= U'0' && character <= U'9';
    if (!digit && character != U'\b' && character != U'\r' && character != U'\x1b') character = 0;
  };
  c.eCodigo.OnKeyDown = [this](forms::KeyEvent& event) { CodeKeyDown(event); };
  c.Button6.OnClick = [this] { DeleteItem(); };
  c.Button2.OnClick = [this] { ClearList(); };
  c.Button1111.OnClick = [this] { ApplyIncrease(); };
  c.Button4.OnClick = [this] { OpenList(); };
  c.Button3.OnClick = [this] { SaveToSpreadsheet(); };
  c.Button1.OnClick = [this] { ImportSpreadsheet(); };
  // Capturing c by reference binds to controls_ itself, not to the local name, so the handler
  // stays valid after Wire returns.
  c.btnPromo.OnClick = [this, &c] { Popup(c.PopupMenu1, c.btnPromo); };
  for (forms::MenuItem* item :
       {&c.ODAS1, &c.N500001, &c.N600001, &c.N700001, &c.N801, &c.N900001}) {
    // The item is captured by value because the loop variable changes; its caption is what tells
    // RemoveListFromTable which choice was made.
    item->OnClick = [this, item] { RemoveListFromTable(item->Caption()); };
  }
  c.btFiltro.OnClick = [this, &c] { Popup(c.pmFiltro, c.btFiltro); };
  c.Exibirtodos1.OnClick = [this] { ShowAll(); };
  c.Nocalculado1.OnClick = [this] { ShowNotCalculated(); };
  c.LucroNegativo1.OnClick = [this] { ShowNegativeProfit(); };
  // A prices-only run never looks at the profit, so the negative-profit option has no effect there
  // and is greyed out.
  c.eNaoCalcular.OnClick = [this, &c] {
    c.eLucroNegativo.SetEnabled(!c.eNaoCalcular.Checked());
    EnablePreview();
  };
  // Both buttons ask for a run and differ only in PreviewRequested. In the window that shows a
  // preview, btCalcular's request is the go-ahead for the real run.
  for (const auto& [button, preview] : {std::pair{&c.btCalcular, false}, {&c.btSimular, true}}) {
    button->OnClick = [this, preview] {
      window::Shared().BatchRunRequested = true;
      PreviewRequested = preview;
      SetModalResult(forms::ModalResult::Ok);
      Close();
    };
  }
  c.btFechar.OnClick = [this] {
    window::Shared().BatchRunRequested = false;
    SetModalResult(forms::ModalResult::Cancel);
    Close();
  };
  OnClose = [this] { StoreList(); };
}

void TFrmLote::Popup(forms::PopupMenu& menu, const forms::Control& below) {
  const forms::Bounds& b = below.GetBounds();
  menu.Popup(b.left, b.top + b.height);
}

void TFrmLote::ShowCodeEntry() {
  controls_.Panel2.SetVisible(true);
  SetFocus(controls_.eCodigo);
}

void TFrmLote::HideCodeEntry() { controls_.Panel2.SetVisible(false); }

void TFrmLote::CodeKeyDown(forms::KeyEvent& event) {
  if (event.key == forms::Key::Enter) {
    event.handled = true;
    // A refused code leaves the run buttons and BatchHasPrices as they were.
    if (!AddProductByCode()) return;
  } else if (event.key == forms::Key::Escape) {
    event.handled = true;
    HideCodeEntry();
  }
  EnableRunForRows();
  window::Shared().BatchHasPrices = true;
}

void TFrmLote::EnableRunForRows() {
  // Has to come before EnablePreview, which reads this button's state.
  controls_.btCalcular.SetEnabled(list_->RowCount() > 0);
  EnablePreview();
}

// A preview is a Calculate run that is rolled back, so it is offered just where ModeFor would
// choose Calculate: the list has prices and "Não calcular" is unchecked.
void TFrmLote::EnablePreview() {
  const BatchControls& c = controls_;
  controls_.btSimular.SetEnabled(OffersPreview && c.btCalcular.Enabled() &&
                                 window::Shared().BatchHasPrices && !c.eNaoCalcular.Checked());
}

// Appends without looking for the code in the list, so entering it twice gives two rows. On
// failure the text is left selected, ready to be typed over.
bool TFrmLote::AddProductByCode() {
  forms::Edit& code = controls_.eCodigo;
  const std::int64_t typed = TypedCode(code.Text());
  const db::Rows rows =
      typed > 0 ? main_.AIBKOA.Query(
                      "Select Codigo, Nome, Tipo, Cor, Fabricante, Mirave2 From Produtos "
                      "Where Codigo = :Codigo",
                      {{"Codigo", typed}})
                : db::Rows();
  if (rows.empty()) {
    main_.UserInterface().MessageBox("Código não encontrado", "", forms::Icon::Error);
    SetFocus(code);
    code.SelectAll();
    return false;
  }
  const db::Row& product = rows.front();
  forms::Table& list = *list_;
  const int row = list.AppendRow();
  list.Set(row, "Codigo", static_cast<double>(product.Int64("Codigo")));
  list.Set(row, "Produto",
           product.Text("Nome") + " " + product.Text("Tipo") + " " + product.Text("Cor"));
  list.Set(row, "Valor", product.Double("Mirave2"));
  list.Set(row, "Perc", controls_.eValor.GetValue());
  // RunBatch compares the first row's Empresa with this same key and refuses the list when they
  // differ.
  list.Set(row, "Empresa", ListStoreKey);
  // As an imported row: the run keeps the product's stored ABC letter and purchase note.
  list.Set(row, "ABC", std::string("-"));
  list.Set(row, "Obs", std::string("-"));
  SetFocus(code);
  code.SelectAll();
  return true;
}

void TFrmLote::DeleteItem() {
  list_->DeleteCurrentRow();
  EnableRunForRows();
}

void TFrmLote::ClearList() {
  if (main_.UserInterface().MessageBox("Confirma limpar lista ativa?", "Confirmação",
                                       forms::Icon::Question,
                                       forms::Buttons::YesNo) != forms::ModalResult::Yes) {
    return;
  }
  list_->Clear();
  controls_.btCalcular.SetEnabled(false);
  EnablePreview();
}

// Reprices the rows the current filter shows and leaves hidden ones alone. The run buttons go off
// until EnableRunForRows is called again, as after a deletion or an import.
void TFrmLote::ApplyIncrease() {
  controls_.btCalcular.SetEnabled(false);
  EnablePreview();
  const double percent = controls_.eValor.GetValue();
  list_->SetColumnVisible("Perc", percent != 0);
  forms::Table& list = *list_;
  for (const int row : list.ShownRows()) {
    const long double price = list.Number(row, "Preco2");
    list.Set(row, "Perc", percent);
    // With Preco2 at 200 and 10 percent: 10 * 200 * 0.01 + 200 = 220. A negative percentage lowers
    // the price.
    list.Set(row, "NovoPreco2",
             static_cast<double>(static_cast<long double>(percent) * price * 0.01L + price));
    // Cost and profit came from the earlier price and no longer belong to the new one.
    list.Set(row, "CustoSaida", forms::Value());
    list.Set(row, "Lucro", forms::Value());
  }
  // Asked anew instead of reusing the loop's rows: a row whose Lucro was just cleared no longer
  // meets the negative-profit filter's condition.
  const std::vector<int> shown = list.ShownRows();
  if (!shown.empty()) list.SetCurrentRow(shown.front());
}

void TFrmLote::OpenList() {
  const std::optional<std::string> path = main_.UserInterface().OpenFile(OpenDialog1());
  if (!path) return;
  // Read whole before the rows are replaced: a file that is no list leaves them as they are.
  const std::shared_ptr<forms::Table> read = ReadListFile(*path);
  ReplaceRows(*read);
}

// Copies into the existing table instead of swapping the pointer, because the grid and the
// row-count subscription are tied to that table.
void TFrmLote::ReplaceRows(const forms::Table& list) { CopyRows(list, *list_); }

void TFrmLote::ShowAll() { list_->ClearFilter(); }

void TFrmLote::ShowNotCalculated() {
  list_->ClearFilter();
  // Matches the exact mark, so a row that has none yet is left out.
  list_->SetFilter(
      [](const forms::Table& table, int row) { return table.Text(row, "Calculado") == "NÃO"; });
  main_.UserInterface().MessageBox(kNotCalculatedFilter, "");
}

void TFrmLote::ShowNegativeProfit() {
  list_->ClearFilter();
  list_->SetFilter([](const forms::Table& table, int row) {
    const forms::Value& profit = table.Get(row, "Lucro");
    // A row without a profit is not treated as zero or negative. A profit of exactly 0 stays out
    // too, although a run without the negative-profit option refuses it.
    return std::holds_alternative<double>(profit) && std::get<double>(profit) < 0;
  });
}

// Sets each column both ways, so one hidden under an earlier layout comes back when the new layout
// maps it.
void TFrmLote::OcultarColunas(bool show_prices) {
  forms::Table& list = *list_;
  const ImportLayout& l = Layout;
  const auto column = [&list](std::string_view name, bool visible) {
    list.SetColumnVisible(name, visible);
  };
  column("Origem", !l.Origem.empty());
  for (std::size_t i = 0; i < l.Flag.size(); ++i) {
    column("Flag" + std::to_string(i + 1), !l.Flag[i].empty());
  }
  column("ABC", !l.ABC.empty());
  // PrepareImport sets Perc again from the percentage afterwards, so its call has to follow this
  // one.
  for (std::string_view name : {"Perc", "CustoSaida", "Lucro", "PrecoMinimo"}) {
    column(name, show_prices);
  }
  for (int i = 1; i <= 6; ++i) {
    column("Preco" + std::to_string(i), show_prices);
    column("NovoPreco" + std::to_string(i), show_prices);
  }
  const TTabela& t50 = l.Table("50000");
  const TTabela& t70 = l.Table("70000");
  // Price columns alone are enough to show Tabela, even when neither table maps EntraSaiTabela.
  column("Tabela", !t50.EntraSaiTabela.empty() || !t70.EntraSaiTabela.empty() ||
                       HasPriceColumns(t50) || HasPriceColumns(t70));
  column("Quantidade", !t50.Quantidade.empty() || !t70.Quantidade.empty());
  for (std::size_t i = 0; i < l.COMPRAS.size(); ++i) {
    column("Compras" + std::to_string(i + 1), !l.COMPRAS[i].empty());
  }
  column("Obs", !l.OBS.empty());
}

// Runs at close, before RunBatch copies the rows; after a run, ShowResults writes the same file
// again with the outcomes.
void TFrmLote::StoreList() {
  try {
    WriteListFile(*list_, ListFilePath());
  } catch (const ListFileError&) {
    // The window closes all the same; the run goes on with the rows it holds in memory.
    OnError(std::current_exception());
  }
}

}  // namespace batch
