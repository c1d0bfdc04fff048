/*
 * Lets a user edit an import layout in a modal form and stores the result in an ini file.
 * ShowLayoutForm builds the form and has Fill put the layout into the fields; the handlers
 * attached by Wire then answer typing, Enter, rule choices and the clear buttons. "Ok" runs
 * Confirm, which parses the two numbers, gathers the rest through Typed and passes it to
 * SaveImportLayout. The layout passed in is not changed, so a caller who wants the edited values
 * has to read the file again.
 */
#include "batch/layout_form.h"

#include <charconv>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "db/ini_file.h"

namespace batch {
namespace {

// The positions of the rules in every selector.
constexpr int kCalculo = 0;
// Position 1 and the -1 of no choice need no name: ApplyRule leaves all six prices enabled for
// both.
constexpr int kPrecoAnterior = 2;

// Where Enter leads: each field to the next one of its chain that can take the focus.
constexpr std::string_view kEnterOrder[] = {
    "eCabecalho",       "eAba",      "eCodigo",       "eEmpresa",
    "eOrigem",          "eFlag1",    "eFlag2",        "eFlag3",
    "eFlag4",           "eFlag5",    "eFlag6",        "eFlagAbc",
    "eRegraNr",         "eNrPreco1", "eNrPreco2",     "eNrPreco3",
    "eNrPreco4",        "eNrPreco5", "eNrPreco6",     "eRegra70",
    "e70Preco1",        "e70Preco2", "e70Preco3",     "e70Preco4",
    "e70Preco5",        "e70Preco6", "eQuantidade70", "eEntraSaiTabela70",
    "eRegra50",         "e50Preco1", "e50Preco2",     "e50Preco3",
    "e50Preco4",        "e50Preco5", "e50Preco6",     "eQuantidade50",
    "eEntraSaiTabela50"};
// A chain of its own: Enter on the last field of kEnterOrder does not lead here, because the
// search stops at the end of its chain.
constexpr std::string_view kPurchaseOrder[] = {"eCompras1", "eCompras2", "eCompras3", "eObs"};
// The other 80.000 fields are left to the mouse and Tab.
constexpr std::string_view k80Order[] = {"e80Preco1", "e80Preco2"};

// The layout's letters are typed in upper case, as the sheet's columns are named.
char32_t UpperCase(char32_t character) {
  if (character >= U'a' && character <= U'z') return character - (U'a' - U'A');
  // Latin-1: à .. þ except the division sign; ÿ has its capital outside Latin-1.
  if (character >= U'\u00e0' && character <= U'\u00fe' && character != U'\u00f7') {
    // The capitals lie 0x20 lower, so é (U+00E9) becomes É (U+00C9).
    return character - 0x20;
  }
  if (character == U'\u00ff') return U'\u0178';
  // Digits, capitals and control characters such as backspace pass unchanged.
  return character;
}

// The header line and the sheet are numbers. The point gets through, so "Ok" refuses what is
// no whole number.
void NumberKey(char32_t& character) {
  const bool digit = character >= U'0' && character <= U'9';
  // Backspace, return and escape arrive as characters too and must pass; anything else, the minus
  // sign included, is replaced by 0.
  if (!digit && character != U'.' && character != U'\b' && character != U'\r' &&
      character != U'\x1b') {
    character = 0;
  }
}

// A rule outside the selector's entries (a file edited by hand) leaves it without a choice.
int RuleIndex(const forms::ComboBox& rule, int value) {
  // With three entries, 0 to 2 are kept, while 3 or -5 becomes -1.
  return value >= 0 && value < static_cast<int>(rule.Items().size()) ? value : -1;
}

// An empty text counts as blank too, since nothing is found in it.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The table's letters; its box shows whether every product of the sheet enters the table:
// prices given and no column saying which.
void ShowLetters(const PriceColumn& column, const TTabela& table) {
  for (std::size_t i = 0; i < column.prices.size(); ++i) column.prices[i]->SetText(table.Preco[i]);
  if (column.quantity != nullptr) column.quantity->SetText(table.Quantidade);
  // A column without an entry field has no check box either, so this return also guards the use of
  // column.enters below.
  if (column.entry == nullptr) return;
  column.entry->SetText(table.EntraSaiTabela);
  // With prices and a blank entry column the box is ticked; with an entry column of "F" it stays
  // clear. hasPrices is taken from the layout as given, not worked out from the letters just
  // shown.
  column.enters->SetChecked(table.hasPrices && Blank(table.EntraSaiTabela));
}

}  // namespace

// `ui` is kept by reference and must outlive the form. The controls are created on the base form,
// which is complete by then, and Wire comes last because it attaches handlers to them.
TFormConfig::TFormConfig(forms::Ui& ui, std::filesystem::path file)
    : forms::Form("TFormConfig"), ui_(ui), file_(std::move(file)), controls_(*this) {
  SetCaption("Configuração");
  Wire();
}

void TFormConfig::Wire() {
  // `c` names the member and not a local copy, so handlers that capture it stay valid after Wire
  // returns, for as long as the form stays where it is.
  LayoutControls& c = controls_;
  // The review starts at the first field, as the clerk types from there.
  OnShow = [this, &c] { SetFocus(c.eCabecalho); };
  SetKeyPreview(true);
  OnKeyDown = [this](forms::KeyEvent& event) {
    if (event.key != forms::Key::Escape) return;
    event.handled = true;
    Close();
  };
  // The call is qualified because TFormConfig::Controls() returns the typed LayoutControls and
  // hides the base form's list.
  for (forms::Control* control : forms::Form::Controls()) {
    auto* edit = dynamic_cast<forms::Edit*>(control);
    if (edit == nullptr) continue;
    if (edit == &c.eCabecalho || edit == &c.eAba) {
      edit->OnKeyPress = NumberKey;
    } else {
      edit->OnKeyPress = [](char32_t& character) { character = UpperCase(character); };
    }
  }
  // The three chains share no field. A field named in two of them would keep only the handler
  // assigned last.
  WireEnterChain(kEnterOrder);
  WireEnterChain(kPurchaseOrder);
  WireEnterChain(k80Order);

  PriceColumn& normal = c.columns.front();
  normal.rule->OnChange = [this] { ApplyNormalRule(); };
  // The span refers to the array inside controls_, so the captured `column` outlives the loop.
  for (PriceColumn& column : std::span(c.columns).subspan(1)) {
    column.rule->OnChange = [this, &column] { ApplyRule(column); };
  }
  for (PriceColumn& column : c.columns) {
    column.clear->OnClick = [this, &column] { Clear(column); };
  }
  c.btOk.OnClick = [this] { Confirm(); };
  // Cancel needs no handler: the modal result is not Ok, so ShowLayoutForm returns false, and
  // nothing has been written.
  c.Button2.SetModalResult(forms::ModalResult::Cancel);
}

// The handlers keep a span and not a copy of the names, so the array behind `chain` must outlive
// the form; the constants above do.
void TFormConfig::WireEnterChain(std::span<const std::string_view> chain) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    Get(chain[i]).OnKeyDown = [this, chain, i](forms::KeyEvent& event) {
      if (event.key != forms::Key::Enter) return;
      // Enter counts as handled even when no later field can take the focus, which then stays
      // where it is. The search does not wrap round to the start of the chain.
      event.handled = true;
      // Disabled fields (prices the rule takes from elsewhere, the tables never imported) are
      // passed over.
      for (const std::string_view name : chain.subspan(i + 1)) {
        forms::Control& next = Get(name);
        if (next.CanFocus()) {
          SetFocus(next);
          return;
        }
      }
    };
  }
}

void TFormConfig::Fill(const ImportLayout& layout) {
  LayoutControls& c = controls_;
  c.eCabecalho.SetText(std::to_string(layout.Cabecalho));
  c.eAba.SetText(std::to_string(layout.Aba));
  c.eCodigo.SetText(layout.Codigo);
  c.eEmpresa.SetText(layout.Empresa);
  c.eOrigem.SetText(layout.Origem);
  for (std::size_t i = 0; i < c.eFlag.size(); ++i) c.eFlag[i]->SetText(layout.Flag[i]);
  c.eFlagAbc.SetText(layout.ABC);
  for (std::size_t i = 0; i < c.eCompras.size(); ++i) c.eCompras[i]->SetText(layout.COMPRAS[i]);
  c.eObs.SetText(layout.OBS);

  // The normal rule first: it sets every other table's rule, which the table's own then
  // replaces.
  const PriceColumn& normal = c.columns.front();
  const TTabela& normal_table = layout.Table(normal.section);
  ShowLetters(normal, normal_table);
  // Setting the index is followed by an explicit call that applies the rule, so filling does not
  // depend on whether OnChange fires for a change made by code.
  normal.rule->SetItemIndex(RuleIndex(*normal.rule, normal_table.RegraPrecoCalculo));
  ApplyNormalRule();
  // The layout's tables and the form's columns are ordered differently: index 1 is 50000 here but
  // 70.000 on the form. They are therefore matched by section name.
  for (const std::string_view section : std::span(kTableSections).subspan(1)) {
    const TTabela& table = layout.Table(section);
    const PriceColumn& column = c.Column(section);
    // Letters go in before the rule is applied, because applying it empties the fields it
    // disables. The other way round, unused letters would show in disabled fields.
    ShowLetters(column, table);
    if (!column.rule->Enabled()) continue;
    column.rule->SetItemIndex(RuleIndex(*column.rule, table.RegraPrecoCalculo));
    ApplyRule(column);
  }
}

// Rule 0 leaves only the first price enabled, rule 2 none, and rule 1 or no choice all six.
void TFormConfig::ApplyRule(const PriceColumn& column) {
  const int rule = column.rule->ItemIndex();
  for (std::size_t i = 0; i < column.prices.size(); ++i) {
    const bool elsewhere = rule == kPrecoAnterior || (rule == kCalculo && i > 0);
    // The emptied letters are not kept anywhere: going from rule 1 to rule 2 and back gives six
    // enabled but empty fields.
    if (elsewhere) column.prices[i]->SetText(std::string());
    column.prices[i]->SetEnabled(!elsewhere);
  }
}

void TFormConfig::ApplyNormalRule() {
  const PriceColumn& normal = controls_.columns.front();
  for (const PriceColumn& column : std::span(controls_.columns).subspan(1)) {
    // The 60.000 and 90.000 rules cannot be chosen, so they are not set either.
    if (!column.rule->Enabled()) continue;
    // Copying the index relies on every selector listing the rules in the same positions. A
    // missing choice, -1, is copied as well.
    column.rule->SetItemIndex(normal.rule->ItemIndex());
    ApplyRule(column);
  }
  ApplyRule(normal);
}

// Only the letters and the box are reset; the rule and the enabled state of the prices stay as
// they are.
void TFormConfig::Clear(const PriceColumn& column) {
  for (forms::Edit* price : column.prices) price->SetText(std::string());
  if (column.quantity != nullptr) column.quantity->SetText(std::string());
  if (column.entry != nullptr) {
    column.entry->SetText(std::string());
    // A table without prices shows a clear box in ShowLetters too.
    column.enters->SetChecked(false);
  }
}

// The whole text must be consumed: "12" gives 12, while an empty text, " 12", "1.5" (parsing stops
// at the point) and a number too large for int are refused.
std::optional<int> TFormConfig::WholeNumber(forms::Edit& field) {
  const std::string& text = field.Text();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  ui_.MessageBox(field.Caption() + ": '" + text + "' não é um número inteiro válido", Caption(),
                 forms::Icon::Error);
  SetFocus(field);
  return std::nullopt;
}

// Takes the two numbers already parsed, as it has no means of reporting bad text. hasPrices and
// entersTable keep their defaults, and SaveImportLayout does not write them.
ImportLayout TFormConfig::Typed(int cabecalho, int aba) const {
  const LayoutControls& c = controls_;
  ImportLayout layout;
  layout.Cabecalho = cabecalho;
  layout.Aba = aba;
  layout.Codigo = c.eCodigo.Text();
  layout.Empresa = c.eEmpresa.Text();
  layout.Origem = c.eOrigem.Text();
  for (std::size_t i = 0; i < c.eFlag.size(); ++i) layout.Flag[i] = c.eFlag[i]->Text();
  layout.ABC = c.eFlagAbc.Text();
  for (std::size_t i = 0; i < c.eCompras.size(); ++i) layout.COMPRAS[i] = c.eCompras[i]->Text();
  layout.OBS = c.eObs.Text();
  for (const PriceColumn& column : c.columns) {
    TTabela& table = layout.tables[column.table];
    for (std::size_t i = 0; i < column.prices.size(); ++i) {
      table.Preco[i] = column.prices[i]->Text();
    }
    // Where the form has no such field, the string stays empty; SaveImportLayout leaves out the
    // same keys.
    if (column.quantity != nullptr) table.Quantidade = column.quantity->Text();
    if (column.entry != nullptr) table.EntraSaiTabela = column.entry->Text();
    table.RegraPrecoCalculo = column.rule->ItemIndex();
  }
  return layout;
}

void TFormConfig::Confirm() {
  // Both numbers are read before anything is written.
  const std::optional<int> cabecalho = WholeNumber(controls_.eCabecalho);
  if (!cabecalho) return;
  // Reached only when the first number was valid, so one message is shown at a time even if both
  // are wrong.
  const std::optional<int> aba = WholeNumber(controls_.eAba);
  if (!aba) return;
  try {
    SaveImportLayout(Typed(*cabecalho, *aba), file_);
  } catch (const std::runtime_error& error) {
    ui_.MessageBox(error.what(), Caption(), forms::Icon::Error);
    return;
  }
  SetModalResult(forms::ModalResult::Ok);
}

bool ShowLayoutForm(forms::Ui& ui, const ImportLayout& layout, const std::filesystem::path& file) {
  TFormConfig form(ui, file);
  form.Fill(layout);
  return ui.ShowModal(form) == forms::ModalResult::Ok;
}

void SaveImportLayout(const ImportLayout& layout, const std::filesystem::path& file) {
  db::IniFile ini = db::IniFile::Load(file);
  ini.Write("LINHA", "Cabecalho", std::to_string(layout.Cabecalho));
  ini.Write("ABA", "Aba", std::to_string(layout.Aba));
  ini.Write("COLUNA", "Codigo", layout.Codigo);
  ini.Write("COLUNA", "Empresa", layout.Empresa);
  ini.Write("COLUNA", "Origem", layout.Origem);
  for (std::size_t i = 0; i < layout.Flag.size(); ++i) {
    // Keys count from 1, so Flag[0] is written as Flag1.
    ini.Write("COLUNA", "Flag" + std::to_string(i + 1), layout.Flag[i]);
  }
  ini.Write("COLUNA", "ABC", layout.ABC);
  for (std::size_t i = 0; i < layout.COMPRAS.size(); ++i) {
    ini.Write("COMPRAS", "COMPRAS" + std::to_string(i + 1), layout.COMPRAS[i]);
  }
  ini.Write("COMPRAS", "OBS", layout.OBS);
  for (std::size_t t = 0; t < kTableSections.size(); ++t) {
    const std::string_view section = kTableSections[t];
    // tables and kTableSections share one order, so `t` serves both: 2 writes tables[2] under
    // 60000.
    const TTabela& table = layout.tables[t];
    for (std::size_t i = 0; i < table.Preco.size(); ++i) {
      ini.Write(section, "Preco" + std::to_string(i + 1), table.Preco[i]);
    }
    const bool normal = section == kTableSections.front();
    if (!normal && section != kTableSections.back())
      ini.Write(section, "Quantidade", table.Quantidade);
    if (!normal) ini.Write(section, "EntraSaiTabela", table.EntraSaiTabela);
    ini.Write(section, "RegraPrecoCalculo", std::to_string(table.RegraPrecoCalculo));
  }
  // The calls above only collect values in `ini`; this one stores them together.
  ini.Save(file);
}

}  // namespace batch
