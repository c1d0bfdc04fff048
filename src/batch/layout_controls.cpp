/*
 * Describes the layout form's controls as data, creates them on a form and binds them to typed
 * members. The control table gives kind, order and limits; a second list adds captions to the
 * edits outside the price grid, and a third tells how each grid column's controls are named.
 * Creation has to come before any binding, because the binding finds controls by name. The names
 * built from prefixes and suffixes must therefore match the control table letter for letter. Users
 * of the grid then go through one PriceColumn per price table instead of the single names.
 */
#include "batch/layout_controls.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "batch/import_layout.h"

namespace batch {
namespace {

using enum forms::ControlKind;

// The entries of every rule selector; a rule is stored as its position here.
const std::initializer_list<std::string_view> kRules = {"Cálculo", "Individual", "Preço Anterior"};
// The clerk can only pick an entry, not type one, so a selection is always a position in the rule
// list. Reordering those entries would change the meaning of rules already stored.
constexpr forms::ComboStyle kList = forms::ComboStyle::DropDownList;

// In the order Tab moves through them: the sheet, the product's columns and the purchase
// notes, then the price grid column by column as the form shows it. The 60.000 and 90.000
// tables are not imported: their column stays disabled. Not constexpr: the rule entries live
// in an initializer list.
const forms::ControlEntry kTable[] = {
    {.name = "lblColunas", .kind = Label, .caption = "[  Informar as letras das colunas  ]"},
    {.name = "eCabecalho", .kind = Edit},
    {.name = "eAba", .kind = Edit},
    {.name = "eCodigo", .kind = Edit, .max_length = 4},
    {.name = "eEmpresa", .kind = Edit, .max_length = 4},
    {.name = "eOrigem", .kind = Edit, .max_length = 4},
    {.name = "eFlag1", .kind = Edit, .max_length = 4},
    {.name = "eFlag2", .kind = Edit, .max_length = 4},
    {.name = "eFlag3", .kind = Edit, .max_length = 4},
    {.name = "eFlag4", .kind = Edit, .max_length = 4},
    {.name = "eFlag5", .kind = Edit, .max_length = 4},
    {.name = "eFlag6", .kind = Edit, .max_length = 4},
    {.name = "eFlagAbc", .kind = Edit, .max_length = 4},
    {.name = "eCompras1", .kind = Edit, .max_length = 4},
    {.name = "eCompras2", .kind = Edit, .max_length = 4},
    {.name = "eCompras3", .kind = Edit, .max_length = 4},
    {.name = "eObs", .kind = Edit, .max_length = 4},
    {.name = "lblRegra", .kind = Label, .caption = "Regra de Preços"},
    {.name = "lblPreco1", .kind = Label, .caption = "Preço 1"},
    {.name = "lblPreco2", .kind = Label, .caption = "Preço 2"},
    {.name = "lblPreco3", .kind = Label, .caption = "Preço 3"},
    {.name = "lblPreco4", .kind = Label, .caption = "Preço 4"},
    {.name = "lblPreco5", .kind = Label, .caption = "Preço 5"},
    {.name = "lblPreco6", .kind = Label, .caption = "Preço 6"},
    {.name = "lblQuantidade", .kind = Label, .caption = "Quantidade"},
    {.name = "lblTabela", .kind = Label, .caption = "Tabela S/N"},
    {.name = "lblNormal", .kind = Label, .caption = "Normal"},
    {.name = "lbl70", .kind = Label, .caption = "70.000"},
    {.name = "lbl50", .kind = Label, .caption = "50.000"},
    {.name = "lbl60", .kind = Label, .caption = "60.000", .enabled = false},
    {.name = "lbl80", .kind = Label, .caption = "80.000"},
    {.name = "lbl90", .kind = Label, .caption = "90.000", .enabled = false},
    {.name = "eRegraNr", .kind = ComboBox, .items = kRules, .combo_style = kList},
    {.name = "eNrPreco1", .kind = Edit, .max_length = 4},
    {.name = "eNrPreco2", .kind = Edit, .max_length = 4},
    {.name = "eNrPreco3", .kind = Edit, .max_length = 4},
    {.name = "eNrPreco4", .kind = Edit, .max_length = 4},
    {.name = "eNrPreco5", .kind = Edit, .max_length = 4},
    {.name = "eNrPreco6", .kind = Edit, .max_length = 4},
    {.name = "btLimparNr", .kind = Button, .caption = "Limpar"},
    {.name = "eRegra70", .kind = ComboBox, .items = kRules, .combo_style = kList},
    {.name = "e70Preco1", .kind = Edit, .max_length = 4},
    {.name = "e70Preco2", .kind = Edit, .max_length = 4},
    {.name = "e70Preco3", .kind = Edit, .max_length = 4},
    {.name = "e70Preco4", .kind = Edit, .max_length = 4},
    {.name = "e70Preco5", .kind = Edit, .max_length = 4},
    {.name = "e70Preco6", .kind = Edit, .max_length = 4},
    {.name = "eQuantidade70", .kind = Edit, .max_length = 4},
    {.name = "eEntraSaiTabela70", .kind = Edit, .max_length = 4},
    {.name = "eEntraTabela70", .kind = CheckBox, .caption = "Entra na tabela"},
    {.name = "btLimpar70", .kind = Button, .caption = "Limpar"},
    {.name = "eRegra50", .kind = ComboBox, .items = kRules, .combo_style = kList},
    {.name = "e50Preco1", .kind = Edit, .max_length = 4},
    {.name = "e50Preco2", .kind = Edit, .max_length = 4},
    {.name = "e50Preco3", .kind = Edit, .max_length = 4},
    {.name = "e50Preco4", .kind = Edit, .max_length = 4},
    {.name = "e50Preco5", .kind = Edit, .max_length = 4},
    {.name = "e50Preco6", .kind = Edit, .max_length = 4},
    {.name = "eQuantidade50", .kind = Edit, .max_length = 4},
    {.name = "eEntraSaiTabela50", .kind = Edit, .max_length = 4},
    {.name = "eEntraTabela50", .kind = CheckBox, .caption = "Entra na tabela"},
    {.name = "btLimpar50", .kind = Button, .caption = "Limpar"},
    {.name = "eRegra60", .kind = ComboBox, .enabled = false, .items = kRules, .combo_style = kList},
    {.name = "e60Preco1", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e60Preco2", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e60Preco3", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e60Preco4", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e60Preco5", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e60Preco6", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "eQuantidade60", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "eEntraSaiTabela60", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "eEntraTabela60", .kind = CheckBox, .caption = "Entra na tabela", .enabled = false},
    {.name = "btLimpar60", .kind = Button, .caption = "Limpar", .enabled = false},
    {.name = "eRegra80", .kind = ComboBox, .items = kRules, .combo_style = kList},
    {.name = "e80Preco1", .kind = Edit, .max_length = 4},
    {.name = "e80Preco2", .kind = Edit, .max_length = 4},
    {.name = "e80Preco3", .kind = Edit, .max_length = 4},
    {.name = "e80Preco4", .kind = Edit, .max_length = 4},
    {.name = "e80Preco5", .kind = Edit, .max_length = 4},
    {.name = "e80Preco6", .kind = Edit, .max_length = 4},
    {.name = "eQuantidade80", .kind = Edit, .max_length = 4},
    {.name = "eEntraSaiTabela80", .kind = Edit, .max_length = 4},
    {.name = "eEntraTabela80", .kind = CheckBox, .caption = "Entra na tabela"},
    {.name = "btLimpar80", .kind = Button, .caption = "Limpar"},
    {.name = "eRegra90", .kind = ComboBox, .enabled = false, .items = kRules, .combo_style = kList},
    {.name = "e90Preco1", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e90Preco2", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e90Preco3", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e90Preco4", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e90Preco5", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "e90Preco6", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "eEntraSaiTabela90", .kind = Edit, .enabled = false, .max_length = 4},
    {.name = "eEntraTabela90", .kind = CheckBox, .caption = "Entra na tabela", .enabled = false},
    {.name = "btLimpar90", .kind = Button, .caption = "Limpar", .enabled = false},
    {.name = "btOk", .kind = Button, .caption = "Ok"},
    {.name = "Button2", .kind = Button, .caption = "Cancelar"},
};

// What an edit's entry cannot say: the label the view shows beside it.
constexpr struct {
  // Must be the name of an edit in the control table, as it is looked up by that name when the
  // form is built. The price grid's edits are left out, since their row and column labels describe
  // them.
  std::string_view name;
  std::string_view caption;
} kFieldCaptions[] = {
    {"eCabecalho", "Linha Cabeçalho"},
    {"eAba", "Número da Aba"},
    {"eCodigo", "Código"},
    {"eEmpresa", "Empresa"},
    {"eOrigem", "Origem"},
    {"eFlag1", "Flag 1"},
    {"eFlag2", "Flag 2"},
    {"eFlag3", "Flag 3"},
    {"eFlag4", "Flag 4"},
    {"eFlag5", "Flag 5"},
    {"eFlag6", "Flag 6"},
    {"eFlagAbc", "ABC"},
    {"eCompras1", "Ref. Qtd. Chd."},
    {"eCompras2", "Ref. Vlr. Chd."},
    {"eCompras3", "S/N"},
    {"eObs", "Obs.:"},
};

// A grid column's controls are named after its table: eRegra70, e70Preco1, eQuantidade70, ...
constexpr struct {
  // Must be one of kTableSections, since the column's index into the layout's tables is found
  // through it.
  std::string_view section;
  // The part that sets one column's controls apart: "Nr" leads to eRegraNr, eNrPreco1 and
  // btLimparNr.
  std::string_view suffix;
  // The label above the column, named in full because lblNormal does not follow the suffix.
  std::string_view heading;
  // False for NORMAL and 90000, which have no quantity edit in the control table; looking one up
  // would ask for a control that was not created.
  bool quantity;
  // False for NORMAL alone, which has neither an entry edit nor an entry check box.
  bool entry;
} kColumns[] = {
    {"NORMAL", "Nr", "lblNormal", false, false}, {"70000", "70", "lbl70", true, true},
    {"50000", "50", "lbl50", true, true},        {"60000", "60", "lbl60", true, true},
    {"80000", "80", "lbl80", true, true},        {"90000", "90", "lbl90", false, true},
};

// Creates the controls before the struct binds them.
forms::Form& Created(forms::Form& form) {
  // The captions below are set through lookups by name, so the controls have to exist first.
  forms::AddControls(form, kTable);
  for (const auto& field : kFieldCaptions) {
    form.Get<forms::Edit>(field.name).SetCaption(std::string(field.caption));
  }
  // Handing the form back lets the constructor create the controls inside its first member
  // initializer.
  return form;
}

// Collects controls whose names differ only in a final number counted from 1: the prefix
// "e70Preco" with N = 6 gives e70Preco1 to e70Preco6, stored at 0 to 5. The pointers refer to the
// form's own controls, so they are good only while those exist.
template <std::size_t N>
std::array<forms::Edit*, N> Numbered(const forms::Form& form, const std::string& prefix) {
  std::array<forms::Edit*, N> edits{};
  for (std::size_t i = 0; i < N; ++i) {
    edits[i] = &form.Get<forms::Edit>(prefix + std::to_string(i + 1));
  }
  return edits;
}

// Builds the grid columns in the order of kColumns, where 70000 stands before 50000 as on the
// form. That order differs from the layout's, so a position in this array must not be used as an
// index into the layout's tables.
std::array<PriceColumn, 6> Columns(const forms::Form& form) {
  std::array<PriceColumn, 6> columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The loop runs over the six result columns, so kColumns needs at least as many entries.
    const auto& c = kColumns[i];
    const std::string suffix(c.suffix);
    PriceColumn& column = columns[i];
    column.section = c.section;
    // Translates between the two orders: 70000 is the second column here but the fourth section,
    // so its table index is 3. A section absent from kTableSections would give 6, one past the
    // last table.
    column.table = static_cast<std::size_t>(std::ranges::find(kTableSections, c.section) -
                                            kTableSections.begin());
    column.heading = &form.Get<forms::Label>(c.heading);
    column.rule = &form.Get<forms::ComboBox>("eRegra" + suffix);
    column.prices = Numbered<6>(form, "e" + suffix + "Preco");
    // The pointer is set only for columns that have the control, so code going over all columns
    // has to check the flag's effect before using it.
    if (c.quantity) column.quantity = &form.Get<forms::Edit>("eQuantidade" + suffix);
    if (c.entry) {
      // The edit and the check box come as a pair: a column has both or neither.
      column.entry = &form.Get<forms::Edit>("eEntraSaiTabela" + suffix);
      column.enters = &form.Get<forms::CheckBox>("eEntraTabela" + suffix);
    }
    column.clear = &form.Get<forms::Button>("btLimpar" + suffix);
  }
  return columns;
}

}  // namespace

// The span points at static data, so it can be kept after the call and is available without any
// form.
std::span<const forms::ControlEntry> LayoutControls::Table() { return kTable; }

// The first initializer creates the controls, and the others only look them up. Members are
// initialized in the order of their declaration, not of this list, so lblColunas has to stay
// declared before the other members; otherwise a lookup would run on a form that has no controls
// yet.
LayoutControls::LayoutControls(forms::Form& form)
    : lblColunas(Created(form).Get<forms::Label>("lblColunas")),
      eCabecalho(form.Get<forms::Edit>("eCabecalho")),
      eAba(form.Get<forms::Edit>("eAba")),
      eCodigo(form.Get<forms::Edit>("eCodigo")),
      eEmpresa(form.Get<forms::Edit>("eEmpresa")),
      eOrigem(form.Get<forms::Edit>("eOrigem")),
      eFlag(Numbered<6>(form, "eFlag")),
      eFlagAbc(form.Get<forms::Edit>("eFlagAbc")),
      eCompras(Numbered<3>(form, "eCompras")),
      eObs(form.Get<forms::Edit>("eObs")),
      columns(Columns(form)),
      btOk(form.Get<forms::Button>("btOk")),
      Button2(form.Get<forms::Button>("Button2")) {}

// Finds the column by its section name, whatever its place in the grid: "50000" gives the third
// one. The reference points into this object's own array, and an unknown name throws instead of
// returning a column that does not exist.
PriceColumn& LayoutControls::Column(std::string_view section) {
  const auto found = std::ranges::find(columns, section, &PriceColumn::section);
  if (found == columns.end()) {
    throw std::invalid_argument("No price table '" + std::string(section) + "'");
  }
  return *found;
}

}  // namespace batch
