/*
 * Checks the main window's controls as they stand right after construction, with no product or
 * store loaded. Each test gets a fresh form with `MainControls` built on it, so values written by
 * one test never reach another. Most tests hold a table of control names with the expected
 * properties and a loop that looks each one up on the form. The first test ties the control
 * tables, the form and the section members together; the others pin texts, opening state, number
 * formats, parents, choices and the order inside groups, which matters because code reaches those
 * controls by index.
 */
#include "window/main_controls.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/store_directory.h"
#include "forms/form.h"

namespace window {
namespace {

class MainControlsTest : public ::testing::Test {
 protected:
  // `form` has to stay declared before `controls`: members are built in declaration order, and
  // `controls` takes a reference to the form in its constructor.
  forms::Form form{"TFormPrincipal"};
  MainControls controls{form};
};

TEST_F(MainControlsTest, EveryControlIsInOneTableAndBoundByExactlyOneSection) {
  // Counts how often each name occurs, while `rows` counts entries with duplicates included. Both
  // are needed: the map exposes a repeated name, the total is compared with the form's size.
  std::map<std::string, int> declared;
  std::size_t rows = 0;
  for (std::span<const forms::ControlEntry> table : MainControlTables()) {
    for (const forms::ControlEntry& entry : table) {
      // A new key starts at 0, so a name declared once ends at 1, and a second entry makes it 2
      // and fails the check below.
      ++declared[std::string(entry.name)];
      ++rows;
    }
  }
  for (const auto& [name, count] : declared) EXPECT_EQ(count, 1) << name << " declared twice";
  // Catches a table entry that gave the form no control, and a control added to the form from
  // outside the tables.
  EXPECT_EQ(form.Controls().size(), rows);

  std::map<std::string, int> bound;
  // The binder reports a name for each member bound, so two members sharing a control give that
  // name a count of 2.
  for (const std::string& name : controls.binder.Bound()) ++bound[name];
  for (const auto& [name, count] : bound) {
    EXPECT_EQ(count, 1) << name << " bound by more than one member";
    EXPECT_TRUE(declared.contains(name)) << name << " bound but in no table";
  }
  // The opposite direction of the loop above. Together they require the declared and the bound
  // names to be the same set, so a new control needs both a table entry and a section member.
  for (const auto& [name, count] : declared) {
    EXPECT_TRUE(bound.contains(name)) << name << " declared but bound by no section";
  }
}

// What the clerk reads as the window opens: the commands and their hints, the options, the
// labels of the sheet's fields, the promotional panel and the footer.
TEST_F(MainControlsTest, TheClerkReadsTheseCaptions) {
  using enum forms::ControlKind;
  struct Case {
    std::string_view name;
    forms::ControlKind kind;
    std::string_view caption;
    // A row that leaves the hint out still asserts something: the control must have an empty hint.
    std::string_view hint = {};
  };
  // Captions are compared exactly as stored. The ampersand in "&Fechar" and the outer spaces in "
  // Cotações ($) " are part of the expected text.
  const Case cases[] = {
      {"btGravar", Button, "Gravar (F5)", "Grava cálculo corrente"},
      {"btRepetir", Button, "Repetir (F6)", "Repetir cálculo"},
      {"Button5", Button, "Automático", "Calcular em lote"},
      {"btCalcular", Button, "Calcular"},
      {"btFlags", Button, "Flags", "Flags"},
      {"Button7", Button, "Rodapé Geral"},
      {"Button1", Button, "Histórico de", "Calcular em lote"},
      {"Button2", Button, "Historico"},
      {"Panel2", Panel, "Histórico"},
      {"Button8", Button, "&Fechar"},
      {"Panel1", Panel, "Valores para fora do Estado (UF)"},
      {"chCalculado", CheckBox, "Exibir calculado"},
      {"chPrecoPadrao", CheckBox, "Preço Padrão"},
      {"ePrecoMinimo", CheckBox, "Preço Mínimo"},
      {"eRodape", CheckBox, "Exibir rodapé"},
      {"ePromocoes", CheckBox, "Calcular Promoções Automático"},
      {"chFora", CheckBox, "Exibir valores para fora do Estado"},
      {"eData", DatePicker, "Data Atual"},
      {"eNF", NumericEdit, "&Nota Fiscal"},
      {"ePedido", NumericEdit, "Pedido"},
      {"eIPI_Entrada", NumericEdit, "IPI"},
      {"eSubstituicao", NumericEdit, "Subst. Tributária"},
      {"ePIS_Entrada", NumericEdit, "PIS"},
      {"eCofins_Entrada", NumericEdit, "Cofins"},
      {"eFrete", NumericEdit, "Frete"},
      {"eICMS_Entrada", NumericEdit, "ICMS"},
      {"eDolarEntrada", NumericEdit, "Dolar Entrada"},
      {"eDolarEntradaCalculado", NumericEdit, "Dolar Entrada Calculado"},
      {"eValorFabrica", NumericEdit, "Valor de Fábrica"},
      {"eCAT", NumericEdit, "CAT"},
      {"eIPI_Saida", NumericEdit, "IPI"},
      {"eICMS_Saida", NumericEdit, "ICMS"},
      {"ePIS_Saida", NumericEdit, "PIS"},
      {"eCofins_Saida", NumericEdit, "Cofins"},
      {"eIRPJ", NumericEdit, "IRPJ"},
      {"eCSLL", NumericEdit, "Cont. Social (CSLL)"},
      {"ePREVIDENCIA", NumericEdit, "Previdência"},
      {"eDespesas", NumericEdit, "Despesas"},
      {"eCartaoCredito", NumericEdit, "Cartão Crédito"},
      {"eCusto", NumericEdit, "Custo de Saída"},
      {"eFilial", NumericEdit, "Valor Filial"},
      {"eLucro", NumericEdit, "Lucro"},
      {"eLucroDesejado", NumericEdit, "Lucro desejado"},
      {"VlCalculado1", NumericEdit, "A Vista"},
      {"VlCalculado2", NumericEdit, "30 dias"},
      {"VlCalculado3", NumericEdit, "30 60 dias"},
      {"VlCalculado4", NumericEdit, "30 60 90 dias"},
      {"VlBalcao5", NumericEdit, "Balcão I"},
      {"VlBalcao6", NumericEdit, "Balcão I I"},
      {"eDifBalcao1", NumericEdit, "%. Lucro B1"},
      {"eDifBalcao2", NumericEdit, "% Lucro B2:"},
      {"vlrFora2", NumericEdit, "30 dias"},
      {"eDolar", GroupBox, " Cotações ($) "},
      {"eDolarNegociado", NumericEdit, "Negociado"},
      {"eDolarCalculado", NumericEdit, "Calculado"},
      {"eDolarPago", NumericEdit, "Pago"},
      {"eDolarRecalculado", NumericEdit, "Recalculado"},
      {"eDtDolarRecalculado", DatePicker, ""},
      {"eQuantMaxima", NumericEdit, "Qde. Máxima de Venda"},
      {"ePromoComissao", NumericEdit, "Prom. Comiss.", "Flag1"},
      {"ePromoNumerica", NumericEdit, "Prom. Numér.", "Flag2"},
      // Amounts and the price columns have no label of their own.
      {"vICMS_Entrada", NumericEdit, ""},
      {"vPrevidencia", NumericEdit, ""},
      {"vlAtual1", NumericEdit, ""},
      {"VlMirave6", NumericEdit, ""},
      // A code label reads seven zeros until a product is loaded.
      {"cb50000", CheckBox, "50.000"},
      {"Label84", Label, "0000000"},
      {"cb60000", CheckBox, "60.000"},
      {"Label90", Label, "0000000"},
      {"cb70000", CheckBox, "70.000"},
      {"Label106", Label, "0000000"},
      {"cb80000", CheckBox, "80.000"},
      {"Label118", Label, "0000000"},
      {"cb90000", CheckBox, "90.000"},
      {"Label121", Label, "0000000"},
      {"eVlr602", NumericEdit, "Valor 2"},
      {"eQde704", NumericEdit, "Qde. 4"},
      // The footer starts cleared; the load fills the product's labels.
      {"Label53", Label, "0"},
      {"cTotal", RadioButton, "TOTAL GERAL"},
      {"lblCodigo", Label, ""},
      {"Label30", Label, ""},
      {"Label318", Label, ""},
      {"eProgressBar", ProgressBar, ""},
      {"panCompras", Panel, ""},
  };
  for (const Case& c : cases) {
    // Names the control in any failure, since the three checks below would otherwise report only
    // differing values.
    SCOPED_TRACE(std::string(c.name));
    const forms::Control& control = form.Get(c.name);
    EXPECT_EQ(control.Kind(), c.kind);
    EXPECT_EQ(control.Caption(), c.caption);
    EXPECT_EQ(control.Hint(), c.hint);
  }
}

// Check boxes and radio buttons are asked through their own types; a control of another kind
// counts as unchecked. This lets the opening-state test put the same question to every control on
// the form.
bool Checked(const forms::Control& control) {
  if (const auto* box = dynamic_cast<const forms::CheckBox*>(&control)) return box->Checked();
  if (const auto* radio = dynamic_cast<const forms::RadioButton*>(&control)) {
    return radio->Checked();
  }
  return false;
}

// The window opens waiting for a product: what needs one is disabled, what shows only while it
// is in use is hidden, and the options are on. Every other control is shown, enabled and
// unchecked.
TEST_F(MainControlsTest, TheWindowOpensWaitingForAProduct) {
  // The defaults describe an ordinary control, so a row states only how its controls differ. The
  // row for `eDolar` sets just `visible`, which means it is still expected to be enabled and
  // unchecked.
  struct Case {
    std::string_view why;
    std::vector<std::string_view> names;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
  };
  const Case cases[] = {
      {.why = "nothing to repeat, flag or see at the chain's stores before a product",
       .names = {"btRepetir", "btFlags", "btRede"},
       .enabled = false},
      {.why = "\"Calcular\" only while the calculated option is off",
       .names = {"btCalcular"},
       .visible = false,
       .enabled = false},
      {.why = "the history is never shown",
       .names = {"Button1", "Button2", "Panel2"},
       .visible = false},
      {.why = "shown while in use: the status line, the batch progress, the general footer, the "
              "packaging and the kind of the recalled calculation",
       .names = {"Panel1", "eProgressBar", "panCompras", "panEmbalagem", "Label30"},
       .visible = false},
      {.why = "the dollar quotes are for imported products", .names = {"eDolar"}, .visible = false},
      {.why = "the wanted profit waits for a product",
       .names = {"eLucroDesejado"},
       .enabled = false},
      {.why = "the entry dollar rates are for imported products",
       .names = {"eDolarEntrada", "eDolarEntradaCalculado"},
       .enabled = false},
      {.why = "the options are on",
       .names = {"chCalculado", "chPrecoPadrao", "ePrecoMinimo", "eRodape", "ePromocoes"},
       .checked = true},
      {.why = "the promotional panel waits for the product's versions",
       .names = {"cb50000", "Label84", "eVlr50",   "eQde501", "eQde502", "eQde503",  "cb60000",
                 "Label90", "eVlr60",  "eVlr602",  "eQde60",  "cb70000", "Label106", "eVlr70",
                 "eQde701", "eQde702", "eQde703",  "eQde704", "cb80000", "Label118", "eVlr80",
                 "eQde80",  "cb90000", "Label121", "eVlr90"},
       .enabled = false},
  };
  const Case otherwise{.why = "every other control", .names = {}};
  // Maps each name to its row by pointer. The pointers stay valid because `cases` lives until the
  // end of the test.
  std::map<std::string_view, const Case*> rule;
  for (const Case& c : cases) {
    // `emplace` keeps the first entry for a name, so a control listed in two rows would be checked
    // against the earlier one only. A control that differs in two ways needs a single row, as
    // `btCalcular` has.
    for (std::string_view name : c.names) rule.emplace(name, &c);
  }
  // Walks the whole form and not just the listed names, so a new control that opens hidden,
  // disabled or checked fails here until it gets a row.
  for (const forms::Control* control : form.Controls()) {
    const auto found = rule.find(control->Name());
    const Case& c = found == rule.end() ? otherwise : *found->second;
    SCOPED_TRACE(control->Name() + ": " + std::string(c.why));
    // The flag is the control's own and not the effect of its container: `Button8` sits in the
    // hidden `Panel2`, is in no row, and is therefore expected to be visible.
    EXPECT_EQ(control->Visible(), c.visible);
    EXPECT_EQ(control->Enabled(), c.enabled);
    EXPECT_EQ(Checked(*control), c.checked);
  }
  // The loop above never visits a name the form lacks, so a misspelt name in a row would go
  // unnoticed without this check.
  for (const auto& [name, c] : rule) EXPECT_NE(form.Find(name), nullptr) << name;
}

// A field's kind is how it shows a number; the clerk types only into the fields that are not
// read-only, and the keyboard passes the others by. Every field starts at 0.
TEST_F(MainControlsTest, FieldsShowNumbersByTheirKind) {
  for (const forms::Control* control : form.Controls()) {
    if (const auto* field = dynamic_cast<const forms::NumericEdit*>(control)) {
      EXPECT_EQ(field->TabStop(), !field->ReadOnly()) << field->Name();
      // This has to run before the table below, which writes 1234.5678 into the fields it lists.
      EXPECT_EQ(field->GetValue(), 0.0) << field->Name();
    }
  }
  struct Case {
    std::string_view name;
    std::string_view shown;  // 1234.5678 written into it
    bool typed;
  };
  // The sample number tells the kinds apart, as each precision gives another text: 4 decimals show
  // 1234,5678, 3 round to 1234,568, 2 to 1234,57 and none to 1235. Being above a thousand, it also
  // shows whether the thousands point appears.
  const Case cases[] = {
      // Money: thousands points and 2 decimals.
      {"eNF", "1.234,57", true},
      {"eDolarEntrada", "1.234,57", true},
      {"eDolarNegociado", "1.234,57", true},
      {"eCusto", "1.234,57", false},
      {"eFilial", "1.234,57", true},
      {"eLucro", "1.234,57", false},
      {"VlCalculado4", "1.234,57", true},
      {"VlBalcao6", "1.234,57", true},
      {"eDifBalcao1", "1.234,57", false},
      {"eDifBalcao2", "1.234,57", false},
      {"vlAtual1", "1.234,57", false},
      {"VlMirave6", "1.234,57", false},
      {"vlrFora2", "1.234,57", false},
      {"eVlr602", "1.234,57", true},
      // Rates: 2 decimals, no thousands points.
      {"eSubstituicao", "1234,57", true},
      {"eCAT", "1234,57", true},
      {"eIRPJ", "1234,57", false},
      {"eCSLL", "1234,57", false},
      {"ePREVIDENCIA", "1234,57", true},
      {"eCartaoCredito", "1234,57", false},
      // Amounts: 4 decimals.
      {"vICMS_Entrada", "1234,5678", false},
      {"vPrevidencia", "1234,5678", false},
      // The factory value: 3 decimals.
      {"eValorFabrica", "1234,568", false},
      // Integers.
      {"eQuantMaxima", "1235", true},
      {"ePromoComissao", "1235", true},
      {"ePromoNumerica", "1235", true},
      {"eQde704", "1235", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    auto& field = form.Get<forms::NumericEdit>(c.name);
    EXPECT_EQ(field.IsEditable(), c.typed);
    // Read-only stops the clerk, not the program: `eCusto` is expected not to be editable and
    // still shows the value set here.
    field.SetValue(1234.5678);
    EXPECT_EQ(field.Text(), c.shown);
  }
}

// A container shows, hides and disables what it holds.
TEST_F(MainControlsTest, ContainersHoldTheirControls) {
  // `held` names controls that must be inside the container. The test does not claim that the list
  // is complete.
  struct Case {
    std::string_view container;
    std::vector<std::string_view> held;
  };
  const Case cases[] = {
      {"eDolar",
       {"eDolarNegociado", "eDtDolarNegociado", "eDolarCalculado", "eDtDolarCalculado",
        "eDolarPago", "eDtDolarPago", "eDolarRecalculado", "eDtDolarRecalculado"}},
      {"Panel2", {"Button8"}},
      {"panPromocoes", {"cb50000", "cb90000", "eAutomatico"}},
      {"AdvPanel1", {"lblCodigo", "lblProduto", "lblItens", "eBikeUsada", "Label15"}},
      {"gbDunel", {"Label318"}},
  };
  for (const Case& c : cases) {
    for (std::string_view name : c.held) {
      // `Parent()` is compared as the immediate container, so a control moved into a panel nested
      // inside the expected one would fail.
      const forms::Control* parent = form.Get(name).Parent();
      // Stops the test here, because the next line dereferences the parent.
      ASSERT_NE(parent, nullptr) << name;
      EXPECT_EQ(parent->Name(), c.container) << name;
    }
  }
}

// The store box offers the chain's stores in the directory's order, none picked yet, and the
// footer has a radio button per store; the automatic flag offers its two answers.
TEST_F(MainControlsTest, TheChoicesStartUnpicked) {
  struct Store {
    std::string_view key, radio, caption;
  };
  // The position is what links the columns, as the names need not resemble each other: the key
  // RODAFINA goes with the radio `cOlvenia`, and ZIVIZIDA with `cSertova`, captioned "Sert. Gde.".
  const Store stores[] = {
      {"MIRAVE", "cMirave", "Mirave"},
      {"RODAFINA", "cOlvenia", "Rodafina"},
      {"BELUÇIMA", "cBelucima", "Beluçima"},
      {"TALVORDE", "cTalvorde", "Talvorde"},
      {"ZIVIZIDA", "cSertova", "Sert. Gde."},
      {"DUNEL", "cDunel", "Dunél"},
      {"GIROBELA", "cGirobela", "Giro Bela"},
      {"GB-SERTOVA", "cGbSertova", "GB-Sertova"},
      {"GB-LUMEN", "cGbLumen", "GB-Lumen"},
      {"GBP-1", "cGBP1", "GBP-1"},
      {"GBL-1", "cGbl1", "GBL-1"},
      {"RODAGIRO", "cRodagiro", "Rodagiro"},
      {"VERENDA", "cVerenda", "Verenda"},
  };
  const HeaderSection& header = controls.header;
  EXPECT_EQ(header.eCodigo.TextAlignment(), forms::Alignment::Right);
  EXPECT_EQ(header.eLojas.Style(), forms::ComboStyle::DropDownList);
  // An index of -1 means that no item is selected.
  EXPECT_EQ(header.eLojas.ItemIndex(), -1);
  // Both sizes are asserted before the loop, which indexes the box and the directory by the same
  // `i` and would read past the end of a shorter one.
  ASSERT_EQ(header.eLojas.Items().size(), std::size(stores));
  ASSERT_EQ(db::StoreDirectory.size(), std::size(stores));
  for (std::size_t i = 0; i < std::size(stores); ++i) {
    const Store& store = stores[i];
    SCOPED_TRACE(std::string(store.key));
    EXPECT_EQ(header.eLojas.Items()[i], store.key);
    EXPECT_EQ(db::StoreDirectory[i].key, store.key);
    EXPECT_EQ(db::StoreDirectory[i].radio, store.radio);
    EXPECT_EQ(db::StoreDirectory[i].radio_caption, store.caption);
    // The radios are reached by the store's index in the directory, so reordering one list without
    // the other would pair a store with another store's button.
    const forms::RadioButton& radio = *controls.footer.store_radios[i];
    EXPECT_EQ(radio.Name(), store.radio);
    EXPECT_EQ(radio.Caption(), store.caption);
  }
  const forms::ComboBox& automatic = controls.promo.eAutomatico;
  EXPECT_EQ(automatic.Items(), (std::vector<std::string>{"SIM", "NAO"}));
  EXPECT_EQ(automatic.Style(), forms::ComboStyle::DropDownList);
  EXPECT_EQ(automatic.ItemIndex(), -1);
}

// Takes any range of pointers to controls, whatever their concrete type, and keeps its order, so
// comparing the result checks the sequence as well as the names.
std::vector<std::string> Names(const auto& controls) {
  std::vector<std::string> names;
  for (const forms::Control* control : controls) names.push_back(control->Name());
  return names;
}

TEST_F(MainControlsTest, GroupsListTheirControlsInOrder) {
  using Strings = std::vector<std::string>;
  const PromotionalSection& promo = controls.promo;
  EXPECT_EQ(Names(promo.boxes), (Strings{"cb50000", "cb60000", "cb70000", "cb80000", "cb90000"}));
  EXPECT_EQ(Names(promo.code_labels),
            (Strings{"Label84", "Label90", "Label106", "Label118", "Label121"}));
  // Values do not line up with the boxes by index: there are six for five boxes, because 60.000
  // has both `eVlr60` and `eVlr602`. Index 3 is therefore `eVlr70`, while box 3 is `cb80000`.
  EXPECT_EQ(Names(promo.values),
            (Strings{"eVlr50", "eVlr60", "eVlr602", "eVlr70", "eVlr80", "eVlr90"}));
  // Nine quantities in a flat list: three for 50.000, one for 60.000, four for 70.000, one for
  // 80.000 and none for 90.000.
  EXPECT_EQ(Names(promo.quantities), (Strings{"eQde501", "eQde502", "eQde503", "eQde60", "eQde701",
                                              "eQde702", "eQde703", "eQde704", "eQde80"}));
  // Per table, the code labels that act as the panel's; one in each block.
  const Strings extra_labels[] = {
      {"Label211", "Label378", "Label386", "Label194", "Label318"},
      {"Label212", "Label377", "Label391", "Label195", "Label317"},
      {"Label224", "Label376", "Label407", "Label196", "Label316"},
      {"Label258", "Label375", "Label423", "Label197", "Label315"},
      {"Label257", "Label374", "Label432", "Label198", "Label314"},
  };
  // The same index picks a mirror and the footer block whose box holds it. Raising `kBlockCount`
  // calls for another name in each row of `extra_labels`.
  for (std::size_t block = 0; block < kBlockCount; ++block) {
    const PromotionalMirror& mirror = promo.mirrors[block];
    const forms::GroupBox& box = controls.footer.blocks[block].box;
    EXPECT_EQ(box.Parent(), &controls.footer.panCompras);
    for (std::size_t table = 0; table < 5; ++table) {
      // The lookup is transposed: the rows above are tables and their columns blocks, while a
      // mirror belongs to a block and is indexed by table. For block 3 and table 2 the expected
      // label is `extra_labels[2][3]`, "Label196".
      EXPECT_EQ(mirror.codes[table]->Name(), extra_labels[table][block]);
    }
    // Compares addresses, not names, so the labels must sit in this very block's box.
    for (const forms::Label* label : mirror.codes) EXPECT_EQ(label->Parent(), &box);
    for (const forms::NumericEdit* value : mirror.values) {
      EXPECT_EQ(value->Parent(), &box);
      EXPECT_EQ(value->Decimals(), 2);
    }
    for (const forms::NumericEdit* quantity : mirror.quantities) {
      EXPECT_EQ(quantity->Parent(), &box);
      EXPECT_EQ(quantity->Decimals(), 0);
    }
  }

  const FooterSection& footer = controls.footer;
  EXPECT_EQ(Names(footer.quantities[1]),
            (Strings{"Label73", "Label74", "Label75", "Label77", "Label78", "Label80", "Label83"}));
  EXPECT_EQ(Names(footer.quantities[3]),
            (Strings{"Label4", "Label5", "Label10", "Label16", "Label18", "Label20", "Label24"}));
  // The order follows the position in the group, not the number in the name, so sorting these
  // would break the index each one is reached by.
  EXPECT_EQ(Names(footer.percent), (Strings{"Label55", "Label54", "Label52"}));
  // Spot check of the nested indexing; with the caption below, it ties block 3 to the box titled
  // "SERTOVA GRANDE".
  EXPECT_EQ(footer.blocks[3].quantities[2][5]->Name(), "lblSertova366AVista");
  EXPECT_EQ(footer.blocks[3].box.Caption(), "SERTOVA GRANDE");

  const engine::PriceSection& prices = controls.prices;
  // Indices 0 to 3 are the cash and term prices, 4 and 5 the two counter prices.
  EXPECT_EQ(Names(prices.calculated), (Strings{"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                               "VlCalculado4", "VlBalcao5", "VlBalcao6"}));
  // The first four names begin with a lower-case "vl" and the last two with "Vl"; the comparison
  // is case-sensitive, so the difference has to stay.
  EXPECT_EQ(Names(prices.head_store), (Strings{"vlMirave1", "vlMirave2", "vlMirave3", "vlMirave4",
                                               "VlMirave5", "VlMirave6"}));
  EXPECT_EQ(Names(controls.purchase.quote_dates), (Strings{"eDtDolarNegociado", "eDtDolarCalculado",
                                                           "eDtDolarPago", "eDtDolarRecalculado"}));
}

}  // namespace
}  // namespace window
