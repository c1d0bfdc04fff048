#include "window/main_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/store_directory.h"
#include "forms/form.h"

namespace window {
namespace {

class MainControlsTest : public ::testing::Test {
 protected:
  forms::Form form{"TFormPrincipal"};
  MainControls controls{form};
};

TEST_F(MainControlsTest, EveryControlIsInOneTableAndBoundByExactlyOneSection) {
  std::map<std::string, int> declared;
  std::size_t rows = 0;
  for (std::span<const forms::ControlEntry> table : MainControlTables()) {
    for (const forms::ControlEntry& entry : table) {
      ++declared[std::string(entry.name)];
      ++rows;
    }
  }
  for (const auto& [name, count] : declared) EXPECT_EQ(count, 1) << name << " declared twice";
  EXPECT_EQ(form.Controls().size(), rows);

  std::map<std::string, int> bound;
  for (const std::string& name : controls.binder.Bound()) ++bound[name];
  for (const auto& [name, count] : bound) {
    EXPECT_EQ(count, 1) << name << " bound by more than one member";
    EXPECT_TRUE(declared.contains(name)) << name << " bound but in no table";
  }
  for (const auto& [name, count] : declared) {
    EXPECT_TRUE(bound.contains(name)) << name << " declared but bound by no section";
  }
}

TEST_F(MainControlsTest, InitialStatesAndTexts) {
  using enum forms::ControlKind;
  struct Case {
    std::string_view name;
    forms::ControlKind kind;
    std::string_view caption = {};
    std::string_view hint = {};
    bool visible = true;
    bool enabled = true;
    std::optional<bool> checked = {};
    std::optional<bool> read_only = {};
    std::optional<int> decimals = {};
    std::string_view parent = {};
  };
  const Case cases[] = {
      {.name = "btGravar",
       .kind = Button,
       .caption = "Gravar (F5)",
       .hint = "Grava cálculo corrente"},
      {.name = "btRepetir",
       .kind = Button,
       .caption = "Repetir (F6)",
       .hint = "Repetir cálculo",
       .enabled = false},
      {.name = "Button5", .kind = Button, .caption = "Automático", .hint = "Calcular em lote"},
      {.name = "btCalcular",
       .kind = Button,
       .caption = "Calcular",
       .visible = false,
       .enabled = false},
      {.name = "btFlags", .kind = Button, .caption = "Flags", .hint = "Flags", .enabled = false},
      {.name = "Button7", .kind = Button, .caption = "Rodapé Geral"},
      {.name = "Button1",
       .kind = Button,
       .caption = "Histórico de",
       .hint = "Calcular em lote",
       .visible = false},
      {.name = "Button2", .kind = Button, .caption = "Historico", .visible = false},
      {.name = "Panel2", .kind = Panel, .caption = "Histórico", .visible = false},
      {.name = "Button8", .kind = Button, .caption = "&Fechar", .parent = "Panel2"},
      {.name = "Panel1",
       .kind = Panel,
       .caption = "Valores para fora do Estado (UF)",
       .visible = false},
      {.name = "eProgressBar", .kind = ProgressBar, .visible = false},
      {.name = "panCompras", .kind = Panel, .visible = false},
      {.name = "chCalculado", .kind = CheckBox, .caption = "Exibir calculado", .checked = true},
      {.name = "chPrecoPadrao", .kind = CheckBox, .caption = "Preço Padrão", .checked = true},
      {.name = "ePrecoMinimo", .kind = CheckBox, .caption = "Preço Mínimo", .checked = true},
      {.name = "eRodape", .kind = CheckBox, .caption = "Exibir rodapé", .checked = true},
      {.name = "ePromocoes",
       .kind = CheckBox,
       .caption = "Calcular Promoções Automático",
       .checked = true},
      {.name = "chFora",
       .kind = CheckBox,
       .caption = "Exibir valores para fora do Estado",
       .checked = false},
      {.name = "eData", .kind = DatePicker, .caption = "Data Atual"},
      {.name = "lblCodigo", .kind = Label, .parent = "AdvPanel1"},
      {.name = "Label30", .kind = Label, .visible = false},
      {.name = "eDolar", .kind = GroupBox, .caption = " Cotações ($) ", .visible = false},
      {.name = "eDolarNegociado",
       .kind = NumericEdit,
       .caption = "Negociado",
       .decimals = 2,
       .parent = "eDolar"},
      {.name = "eDtDolarRecalculado", .kind = DatePicker, .parent = "eDolar"},
      {.name = "cb50000",
       .kind = CheckBox,
       .caption = "50.000",
       .enabled = false,
       .checked = false,
       .parent = "panPromocoes"},
      {.name = "cb90000",
       .kind = CheckBox,
       .caption = "90.000",
       .enabled = false,
       .checked = false,
       .parent = "panPromocoes"},
      {.name = "Label84", .kind = Label, .caption = "0000000", .enabled = false},
      {.name = "Label121", .kind = Label, .caption = "0000000", .enabled = false},
      {.name = "eVlr602",
       .kind = NumericEdit,
       .caption = "Valor 2",
       .enabled = false,
       .decimals = 2},
      {.name = "eQde704",
       .kind = NumericEdit,
       .caption = "Qde. 4",
       .enabled = false,
       .decimals = 0},
      {.name = "Label318", .kind = Label, .parent = "gbDunel"},
      {.name = "cTotal", .kind = RadioButton, .caption = "TOTAL GERAL", .checked = false},
      {.name = "Label53", .kind = Label, .caption = "0"},
      {.name = "eNF",
       .kind = NumericEdit,
       .caption = "&Nota Fiscal",
       .read_only = false,
       .decimals = 2},
      {.name = "eSubstituicao",
       .kind = NumericEdit,
       .caption = "Subst. Tributária",
       .read_only = false,
       .decimals = 2},
      {.name = "vICMS_Entrada", .kind = NumericEdit, .read_only = true, .decimals = 4},
      {.name = "eDolarEntrada",
       .kind = NumericEdit,
       .caption = "Dolar Entrada",
       .enabled = false,
       .decimals = 2},
      {.name = "eValorFabrica",
       .kind = NumericEdit,
       .caption = "Valor de Fábrica",
       .read_only = true,
       .decimals = 3},
      {.name = "eCAT", .kind = NumericEdit, .caption = "CAT", .read_only = false, .decimals = 2},
      {.name = "eIRPJ", .kind = NumericEdit, .caption = "IRPJ", .read_only = true},
      {.name = "eCSLL", .kind = NumericEdit, .caption = "Cont. Social (CSLL)", .read_only = true},
      {.name = "ePREVIDENCIA", .kind = NumericEdit, .caption = "Previdência", .read_only = false},
      {.name = "eCartaoCredito",
       .kind = NumericEdit,
       .caption = "Cartão Crédito",
       .read_only = true},
      {.name = "vPrevidencia", .kind = NumericEdit, .read_only = true, .decimals = 4},
      {.name = "eCusto",
       .kind = NumericEdit,
       .caption = "Custo de Saída",
       .read_only = true,
       .decimals = 2},
      {.name = "eFilial", .kind = NumericEdit, .caption = "Valor Filial", .read_only = false},
      {.name = "eLucro", .kind = NumericEdit, .caption = "Lucro", .read_only = true},
      {.name = "VlCalculado4",
       .kind = NumericEdit,
       .caption = "30 60 90 dias",
       .read_only = false,
       .decimals = 2},
      {.name = "VlBalcao6", .kind = NumericEdit, .caption = "Balcão I I", .read_only = false},
      {.name = "eDifBalcao1", .kind = NumericEdit, .caption = "%. Lucro B1", .read_only = true},
      {.name = "eDifBalcao2", .kind = NumericEdit, .caption = "% Lucro B2:", .read_only = true},
      {.name = "vlAtual1", .kind = NumericEdit, .read_only = true, .decimals = 2},
      {.name = "VlMirave6", .kind = NumericEdit, .read_only = true, .decimals = 2},
      {.name = "vlrFora2",
       .kind = NumericEdit,
       .caption = "30 dias",
       .read_only = true,
       .decimals = 2},
      {.name = "eQuantMaxima",
       .kind = NumericEdit,
       .caption = "Qde. Máxima de Venda",
       .decimals = 0},
      {.name = "ePromoComissao",
       .kind = NumericEdit,
       .caption = "Prom. Comiss.",
       .hint = "Flag1",
       .decimals = 0},
      {.name = "ePromoNumerica",
       .kind = NumericEdit,
       .caption = "Prom. Numér.",
       .hint = "Flag2",
       .decimals = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const forms::Control& control = form.Get(c.name);
    EXPECT_EQ(control.Kind(), c.kind);
    EXPECT_EQ(control.Caption(), c.caption);
    EXPECT_EQ(control.Hint(), c.hint);
    EXPECT_EQ(control.Visible(), c.visible);
    EXPECT_EQ(control.Enabled(), c.enabled);
    if (c.checked) {
      const auto* box = dynamic_cast<const forms::CheckBox*>(&control);
      const auto* radio = dynamic_cast<const forms::RadioButton*>(&control);
      EXPECT_EQ(box != nullptr ? box->Checked() : radio->Checked(), *c.checked);
    }
    if (c.read_only) {
      EXPECT_EQ(form.Get<forms::Edit>(c.name).ReadOnly(), *c.read_only);
    }
    if (c.decimals) {
      EXPECT_EQ(form.Get<forms::NumericEdit>(c.name).Decimals(), *c.decimals);
    }
    if (!c.parent.empty()) {
      ASSERT_NE(control.Parent(), nullptr);
      EXPECT_EQ(control.Parent()->Name(), c.parent);
    }
  }

  // A read-only field is out of the tab order, as a locked one.
  for (const forms::Control* control : form.Controls()) {
    if (const auto* edit = dynamic_cast<const forms::NumericEdit*>(control)) {
      EXPECT_EQ(edit->TabStop(), !edit->ReadOnly()) << edit->Name();
      EXPECT_EQ(edit->GetValue(), 0.0) << edit->Name();
    }
  }

  const HeaderSection& header = controls.header;
  EXPECT_EQ(header.eCodigo.TextAlignment(), forms::Alignment::Right);
  EXPECT_EQ(header.eLojas.Style(), forms::ComboStyle::DropDownList);
  EXPECT_EQ(header.eLojas.ItemIndex(), -1);
  ASSERT_EQ(header.eLojas.Items().size(), db::StoreDirectory.size());
  for (std::size_t i = 0; i < db::StoreDirectory.size(); ++i) {
    const db::StoreEntry& store = db::StoreDirectory[i];
    EXPECT_EQ(header.eLojas.Items()[i], store.key);
    const forms::RadioButton& radio = *controls.footer.store_radios[i];
    EXPECT_EQ(radio.Name(), store.radio);
    EXPECT_EQ(radio.Caption(), store.radio_caption);
    EXPECT_FALSE(radio.Checked());
  }
  const forms::ComboBox& automatic = controls.promo.eAutomatico;
  EXPECT_EQ(automatic.Items(), (std::vector<std::string>{"SIM", "NAO"}));
  EXPECT_EQ(automatic.Style(), forms::ComboStyle::DropDownList);
  EXPECT_EQ(automatic.ItemIndex(), -1);
}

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
  EXPECT_EQ(Names(promo.values),
            (Strings{"eVlr50", "eVlr60", "eVlr602", "eVlr70", "eVlr80", "eVlr90"}));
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
  for (std::size_t block = 0; block < kBlockCount; ++block) {
    const PromotionalMirror& mirror = promo.mirrors[block];
    const forms::GroupBox& box = controls.footer.blocks[block].box;
    EXPECT_EQ(box.Parent(), &controls.footer.panCompras);
    for (std::size_t table = 0; table < 5; ++table) {
      EXPECT_EQ(mirror.codes[table]->Name(), extra_labels[table][block]);
    }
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
  EXPECT_EQ(Names(footer.percent), (Strings{"Label55", "Label54", "Label52"}));
  EXPECT_EQ(footer.blocks[3].quantities[2][5]->Name(), "lblSertova366AVista");
  EXPECT_EQ(footer.blocks[3].box.Caption(), "SERTOVA GRANDE");

  const engine::PriceSection& prices = controls.prices;
  EXPECT_EQ(Names(prices.calculated), (Strings{"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                               "VlCalculado4", "VlBalcao5", "VlBalcao6"}));
  EXPECT_EQ(Names(prices.head_store), (Strings{"vlMirave1", "vlMirave2", "vlMirave3", "vlMirave4",
                                               "VlMirave5", "VlMirave6"}));
  EXPECT_EQ(Names(controls.purchase.quote_dates), (Strings{"eDtDolarNegociado", "eDtDolarCalculado",
                                                           "eDtDolarPago", "eDtDolarRecalculado"}));
}

}  // namespace
}  // namespace window
