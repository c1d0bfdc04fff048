// The form as the clerk works it: the rules, "Limpar", the fill, the keys and Enter.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "batch_layout_form/layout_fixture.h"
#include "forms/user_input.h"

namespace layouttest {
namespace {

// The grid columns whose rule the user can choose, as the form shows them.
constexpr std::string_view kChosen[] = {"Nr", "70", "50", "80"};
// Those that are never imported.
constexpr std::string_view kFixed[] = {"60", "90"};

// Builds the name of a price field from its column and a number counted from 1: Price("70", 3)
// gives "e70Preco3".
std::string Price(std::string_view column, int i) {
  return "e" + std::string(column) + "Preco" + std::to_string(i);
}

// The letters of Lettered(): "NA" .. "NF" for the normal prices, "7Q" for the 70.000 quantity,
// "5S" for the 50.000 entry, ...
std::string Mark(std::string_view column) {
  // Only the first character of a numbered column counts, so "70" and a longer name that starts
  // with 7 both give "7". "Nr" has no digit and gets "N".
  return column == "Nr" ? "N" : std::string(column.substr(0, 1));
}
std::string Letters(std::string_view column, int i) {
  // `i` counts from 1 as in the field names: 1 gives 'A' and 6 gives 'F', so Letters("70", 3) is
  // "7C". Every field gets its own text, and a price that lands in the wrong field shows up.
  return Mark(column) + static_cast<char>('A' + i - 1);
}

// Letters in every field of every table, every table with the rule "Individual".
batch::ImportLayout Lettered() {
  batch::ImportLayout layout;
  layout.Cabecalho = 1;
  layout.Aba = 1;
  for (std::size_t t = 0; t < layout.tables.size(); ++t) {
    batch::TTabela& table = layout.tables[t];
    // Table 0 holds the normal prices. It is marked by its column name "Nr", the others by the
    // first character of their section name.
    const std::string_view column = t == 0 ? "Nr" : batch::kTableSections[t];
    for (std::size_t i = 0; i < table.Preco.size(); ++i) {
      table.Preco[i] = Letters(column, static_cast<int>(i) + 1);
    }
    table.Quantidade = Mark(column) + "Q";
    table.EntraSaiTabela = Mark(column) + "S";
    table.hasPrices = true;
    // 1 is the list index of "Individual". The 60 and 90 tables get it too, although the form
    // shows no rule for them; ExpectFixedColumns() relies on that difference.
    table.RegraPrecoCalculo = 1;
  }
  return layout;
}

// The rule's effect on one column: which prices stay enabled, and those keep their letters.
struct RuleEffect {
  // `item` is the text the user picks, `index` the ItemIndex() expected after it. enabled[0]
  // belongs to Preco1 and enabled[5] to Preco6.
  const char* item;
  int index;
  std::array<bool, 6> enabled;
};

// The tests take kEffects[1] as "Individual", so the order must stay; each entry also stands at
// the position its own index names.
constexpr RuleEffect kEffects[] = {
    {"Cálculo", 0, {true, false, false, false, false, false}},
    {"Individual", 1, {true, true, true, true, true, true}},
    {"Preço Anterior", 2, {false, false, false, false, false, false}},
};

// Both checks compare texts with Letters(), so they hold only for a form that was filled from
// Lettered().
class LayoutRulesTest : public LayoutFormTest {
 protected:
  // The column as Lettered() filled it, with its prices as `effect` leaves them.
  void ExpectColumn(const forms::Form& form, std::string_view column, const RuleEffect& effect) {
    SCOPED_TRACE(std::string(column));
    EXPECT_EQ(Rule(form, column).ItemIndex(), effect.index);
    for (int i = 1; i <= 6; ++i) {
      const forms::Edit& price = Field(form, Price(column, i));
      EXPECT_EQ(price.Enabled(), effect.enabled[i - 1]) << price.Name();
      // One flag decides both checks: an enabled price keeps its letters, a disabled one must be
      // empty. With "Cálculo" on column 70, e70Preco1 still shows "7A" while e70Preco2 to
      // e70Preco6 show nothing.
      EXPECT_EQ(price.Text(), effect.enabled[i - 1] ? Letters(column, i) : "") << price.Name();
    }
    // A rule leaves the quantity and the entry alone.
    if (column != "Nr") {
      EXPECT_EQ(Field(form, "eQuantidade" + std::string(column)).Text(), Mark(column) + "Q");
      EXPECT_EQ(Field(form, "eEntraSaiTabela" + std::string(column)).Text(), Mark(column) + "S");
    }
  }

  // Never imported: the letters are shown, nothing can be chosen or typed.
  void ExpectFixedColumns(const forms::Form& form) {
    for (const std::string_view column : kFixed) {
      const std::string c(column);
      // -1 means that no item is chosen, even though Lettered() gives these tables rule 1.
      EXPECT_EQ(Rule(form, column).ItemIndex(), -1) << c;
      for (const std::string& name :
           {"lbl" + c, "eRegra" + c, "eEntraSaiTabela" + c, "eEntraTabela" + c, "btLimpar" + c}) {
        // The names cover a label, a list, an edit, a check box and a button, so the untyped Get()
        // is used here.
        EXPECT_FALSE(form.Get(name).Enabled()) << name;
      }
      for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(Field(form, Price(column, i)).Enabled()) << Price(column, i);
        EXPECT_EQ(Field(form, Price(column, i)).Text(), Letters(column, i));
      }
    }
    // Column 90 has no quantity field, so 60 is the only fixed column to check.
    EXPECT_FALSE(form.Get("eQuantidade60").Enabled());
  }
};

// Choosing a rule in the "Nr" list must set the same rule in 70, 50 and 80 and change their prices
// with it, while 60 and 90 stay as they were filled.
TEST_F(LayoutRulesTest, TheNormalRuleIsChosenForEveryTableThatCanChooseOne) {
  const RuleEffect& individual = kEffects[1];
  for (const RuleEffect& effect : kEffects) {
    SCOPED_TRACE(effect.item);
    // Each rule needs a newly filled form, because prices emptied by one rule do not come back
    // with the next.
    batch::TFormConfig form(ui, File());
    form.Fill(Lettered());
    forms::UserSelect(Rule(form, "Nr"), effect.item);
    for (const std::string_view column : kChosen) ExpectColumn(form, column, effect);
    ExpectFixedColumns(form);

    // Back to "Individual": every price can be typed again, the emptied ones stay empty.
    forms::UserSelect(Rule(form, "Nr"), individual.item);
    for (const std::string_view column : kChosen) {
      EXPECT_EQ(Rule(form, column).ItemIndex(), individual.index);
      for (int i = 1; i <= 6; ++i) {
        const forms::Edit& price = Field(form, Price(column, i));
        EXPECT_TRUE(price.Enabled()) << price.Name();
        // `effect` is still the rule chosen first. After "Cálculo" and then "Individual",
        // e70Preco1 shows "7A" and e70Preco2 is enabled but empty. After "Preço Anterior" all six
        // are empty.
        EXPECT_EQ(price.Text(), effect.enabled[i - 1] ? Letters(column, i) : "") << price.Name();
      }
    }
    ExpectFixedColumns(form);
  }
}

// The counterpart of the test above: a rule chosen in 70, 50 or 80 must not spread to the other
// columns, nor to "Nr".
TEST_F(LayoutRulesTest, ATablesRuleChangesItsOwnPricesOnly) {
  for (const std::string_view chosen : {"70", "50", "80"}) {
    for (const RuleEffect& effect : kEffects) {
      SCOPED_TRACE(std::string(chosen) + " " + effect.item);
      batch::TFormConfig form(ui, File());
      form.Fill(Lettered());
      forms::UserSelect(Rule(form, chosen), effect.item);
      for (const std::string_view column : kChosen) {
        // The columns that were not touched still have rule 1 from Lettered(), so they are held
        // against "Individual".
        ExpectColumn(form, column, column == chosen ? effect : kEffects[1]);
      }
      ExpectFixedColumns(form);
    }
  }
}

TEST_F(LayoutRulesTest, LimparEmptiesItsColumnAndKeepsTheRule) {
  batch::ImportLayout layout = Lettered();
  // Prices without an entry column: every box shows that all products enter.
  for (batch::TTabela& table : layout.tables) table.EntraSaiTabela.clear();
  // "Nr" is paired with "Individual" because its rule spreads: "Preço Anterior" there would empty
  // the prices that the last loop expects to find in the other columns.
  const struct {
    std::string_view column;
    const char* rule;  // chosen before
    std::array<bool, 6> enabled;
  } cases[] = {
      {"Nr", "Individual", {true, true, true, true, true, true}},
      {"70", "Cálculo", {true, false, false, false, false, false}},
      {"50", "Preço Anterior", {false, false, false, false, false, false}},
      {"80", "Individual", {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    const std::string column(c.column);
    SCOPED_TRACE(column);
    batch::TFormConfig form(ui, File());
    form.Fill(layout);
    forms::ComboBox& rule = Rule(form, column);
    forms::UserSelect(rule, c.rule);
    // Read after the choice and before the click, so the check compares the rule with itself and
    // not with a fixed index.
    const int chosen = rule.ItemIndex();
    forms::UserClick(form.Get("btLimpar" + column));
    EXPECT_EQ(rule.ItemIndex(), chosen);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(Field(form, Price(column, i)).Text(), "") << i;
      // The button clears texts but must not enable anything: after "Cálculo" in column 70 only
      // e70Preco1 can still be typed.
      EXPECT_EQ(Field(form, Price(column, i)).Enabled(), c.enabled[i - 1]) << i;
    }
    if (column != "Nr") {
      EXPECT_EQ(Field(form, "eQuantidade" + column).Text(), "");
      EXPECT_EQ(Field(form, "eEntraSaiTabela" + column).Text(), "");
      // The entry text was empty before the click and the box was checked all the same, so this is
      // the check that shows the button clears the box too.
      EXPECT_FALSE(form.Get<forms::CheckBox>("eEntraTabela" + column).Checked());
    }
    // Preco1 stands for all prices of the other columns; no rule used in this test empties it
    // outside the column being cleared.
    for (const std::string_view other : kChosen) {
      if (other == c.column) continue;
      EXPECT_EQ(Field(form, Price(other, 1)).Text(), Letters(other, 1)) << other;
      if (other != "Nr") {
        EXPECT_EQ(Field(form, "eQuantidade" + std::string(other)).Text(), Mark(other) + "Q");
        EXPECT_TRUE(form.Get<forms::CheckBox>("eEntraTabela" + std::string(other)).Checked());
      }
    }
  }
}

// Rule 0 of [NORMAL] goes to the columns first, then each table's own rule. Column 50 ends with
// rule 1 and still shows "52" and "56", which "Cálculo" would have emptied had it touched the
// loaded letters last. Column 70 ends with rule 2 and loses "71" and "72".
TEST_F(LayoutFormTest, TheFillShowsTheFileAndAppliesTheNormalRuleBeforeEachTablesOwn) {
  WriteFile(
      "[LINHA]\nCabecalho=4\n[ABA]\nAba=2\n"
      "[COLUNA]\nCodigo=A\nEmpresa=B\nOrigem=C\nFlag1=D\nFlag2=E\nFlag3=F\nFlag4=G\nFlag5=H\n"
      "Flag6=I\nABC=J\n"
      "[COMPRAS]\nCOMPRAS1=K\nCOMPRAS2=L\nCOMPRAS3=M\nOBS=O\n"
      "[NORMAL]\nPreco1=N1\nPreco2=N2\nPreco6=N6\nRegraPrecoCalculo=0\n"
      // "Individual" after the normal "Cálculo": its own letters stay.
      "[50000]\nPreco1=51\nPreco2=52\nPreco6=56\nQuantidade=5Q\nRegraPrecoCalculo=1\n"
      "[60000]\nPreco3=63\nEntraSaiTabela=6S\nRegraPrecoCalculo=1\n"
      "[70000]\nPreco1=71\nPreco2=72\nQuantidade=7Q\nEntraSaiTabela=7S\nRegraPrecoCalculo=2\n"
      // A rule that is no entry of the list, as a hand may write it.
      "[80000]\nPreco2=82\nEntraSaiTabela=8S\nRegraPrecoCalculo=7\n"
      "[90000]\nPreco1=91\nEntraSaiTabela=\nRegraPrecoCalculo=1\n");
  batch::TFormConfig form(ui, File());
  form.Fill(Loaded());

  const std::pair<const char*, const char*> texts[] = {
      {"eCabecalho", "4"}, {"eAba", "2"},      {"eCodigo", "A"},   {"eEmpresa", "B"},
      {"eOrigem", "C"},    {"eFlag1", "D"},    {"eFlag2", "E"},    {"eFlag3", "F"},
      {"eFlag4", "G"},     {"eFlag5", "H"},    {"eFlag6", "I"},    {"eFlagAbc", "J"},
      {"eCompras1", "K"},  {"eCompras2", "L"}, {"eCompras3", "M"}, {"eObs", "O"},
  };
  for (const auto& [name, text] : texts) EXPECT_EQ(Field(form, name).Text(), text) << name;

  // Rule 7 in [80000] matches no item, so the list shows -1, yet all six prices stay enabled and
  // "82" is kept. Columns 60 and 90 show -1 as well, but with their prices disabled.
  const struct {
    std::string_view column;
    int rule;
    std::array<const char*, 6> prices;
    std::array<bool, 6> enabled;
    const char* quantity;  // nullptr: none
    const char* entry;     // nullptr: none
    // Whether the entry box is checked. 50 has no entry key and 90 an empty one, so both are
    // checked; "6S", "7S" and "8S" uncheck theirs. The value for "Nr" is not looked at, as its
    // entry is null.
    bool enters;
  } columns[] = {
      {"Nr", 0, {"N1", "", "", "", "", ""}, {1, 0, 0, 0, 0, 0}, nullptr, nullptr, false},
      {"70", 2, {"", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}, "7Q", "7S", false},
      {"50", 1, {"51", "52", "", "", "", "56"}, {1, 1, 1, 1, 1, 1}, "5Q", "", true},
      {"60", -1, {"", "", "63", "", "", ""}, {0, 0, 0, 0, 0, 0}, "", "6S", false},
      {"80", -1, {"", "82", "", "", "", ""}, {1, 1, 1, 1, 1, 1}, "", "8S", false},
      {"90", -1, {"91", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}, nullptr, "", true},
  };
  for (const auto& c : columns) {
    const std::string column(c.column);
    SCOPED_TRACE(column);
    EXPECT_EQ(Rule(form, column).ItemIndex(), c.rule);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(Field(form, Price(column, i)).Text(), c.prices[i - 1]) << i;
      EXPECT_EQ(Field(form, Price(column, i)).Enabled(), c.enabled[i - 1]) << i;
    }
    // Find() may come back null, which is what "Nr" and 90 must give. Column 60 has the field but
    // no text, hence "" and not nullptr in its row.
    EXPECT_EQ(form.Find("eQuantidade" + column) != nullptr, c.quantity != nullptr);
    if (c.quantity != nullptr) {
      EXPECT_EQ(Field(form, "eQuantidade" + column).Text(), c.quantity);
    }
    if (c.entry != nullptr) {
      EXPECT_EQ(Field(form, "eEntraSaiTabela" + column).Text(), c.entry);
      EXPECT_EQ(form.Get<forms::CheckBox>("eEntraTabela" + column).Checked(), c.enters);
    }
  }
}

TEST_F(LayoutFormTest, TextFieldsTakeCapitalsAndFourCharacters) {
  batch::TFormConfig form(ui, File());
  form.Fill(Lettered());
  int typed = 0;
  for (const forms::Control* control : static_cast<forms::Form&>(form).Controls()) {
    const auto* edit = dynamic_cast<const forms::Edit*>(control);
    // CanFocus() leaves out the disabled fields of 60 and 90. The header line and sheet fields
    // follow other typing rules and have their own test.
    if (edit == nullptr || !edit->CanFocus() || edit->Name() == "eCabecalho" ||
        edit->Name() == "eAba") {
      continue;
    }
    // Typing replaces the letters from the fill. Of the five characters the "e" is dropped; "ç"
    // takes two bytes in UTF-8 but counts as one character, so "ABÇD" fits.
    forms::UserTypeInto(Field(form, edit->Name()), "abçde");
    EXPECT_EQ(edit->Text(), "ABÇD") << edit->Name();
    ++typed;
  }
  // The product's and purchase columns, the normal prices and eight fields of 70.000, 50.000
  // and 80.000 each.
  EXPECT_EQ(typed, 14 + 6 + 3 * 8);

  // "÷" lies among the small letters of Latin-1 but has no capital, and the capital of "ÿ" lies
  // outside Latin-1, so shifting codes by a fixed amount would fail here. "ß" and "µ" stay as
  // typed. In the last row the backspace takes away the "B".
  const std::pair<const char*, const char*> cases[] = {
      {"zàþ÷", "ZÀÞ÷"},
      {"ÿßµ", "Ÿßµ"},
      {"a1-?", "A1-?"},
      {"ab\bc", "AC"},
  };
  for (const auto& [keys, shown] : cases) {
    forms::UserTypeInto(Field(form, "eObs"), keys);
    EXPECT_EQ(Field(form, "eObs").Text(), shown) << keys;
  }
}

TEST_F(LayoutFormTest, TheSheetAndHeaderLineTakeDigitsAndPointsOnly) {
  // Refused keys are dropped one by one: "1a.5-b2" loses "a", "-" and "b". Six digits go in whole,
  // so the limit of four characters does not hold here.
  const std::pair<const char*, const char*> cases[] = {
      {"1a.5-b2", "1.52"},
      {"123456", "123456"},
      {"9\b7", "7"},
      {"ABC ,", "1"},  // nothing typed: the text stays
  };
  for (const char* name : {"eCabecalho", "eAba"}) {
    for (const auto& [keys, shown] : cases) {
      // The last case expects the "1" that Lettered() put in both fields, so no earlier typing may
      // be left over.
      batch::TFormConfig form(ui, File());
      form.Fill(Lettered());
      forms::UserTypeInto(Field(form, name), keys);
      EXPECT_EQ(Field(form, name).Text(), shown) << name << " " << keys;
    }
  }
}

TEST_F(LayoutFormTest, EnterMovesOnToTheNextFieldThatCanBeTyped) {
  // The fields form separate chains. The first runs from eCabecalho to eEntraSaiTabela50 and stops
  // there, the purchase columns run to eObs, and column 80 is not reached from 50.
  const struct {
    const char* normal_rule;
    const char* from;
    const char* to;  // the same: Enter does nothing
  } cases[] = {
      {"Individual", "eCabecalho", "eAba"},
      {"Individual", "eAba", "eCodigo"},
      {"Individual", "eCodigo", "eEmpresa"},
      {"Individual", "eOrigem", "eFlag1"},
      {"Individual", "eFlag6", "eFlagAbc"},
      {"Individual", "eFlagAbc", "eRegraNr"},
      {"Individual", "eRegraNr", "eNrPreco1"},
      {"Individual", "eNrPreco1", "eNrPreco2"},
      {"Individual", "eNrPreco6", "eRegra70"},
      {"Individual", "eRegra70", "e70Preco1"},
      {"Individual", "e70Preco6", "eQuantidade70"},
      {"Individual", "eEntraSaiTabela70", "eRegra50"},
      {"Individual", "eQuantidade50", "eEntraSaiTabela50"},
      {"Individual", "eEntraSaiTabela50", "eEntraSaiTabela50"},
      {"Individual", "eCompras1", "eCompras2"},
      {"Individual", "eCompras3", "eObs"},
      {"Individual", "eObs", "eObs"},
      {"Individual", "e80Preco1", "e80Preco2"},
      {"Individual", "e80Preco2", "e80Preco2"},
      // The prices the rule takes from elsewhere are passed over.
      {"Cálculo", "eNrPreco1", "eRegra70"},
      {"Cálculo", "e70Preco1", "eQuantidade70"},
      {"Cálculo", "e50Preco1", "eQuantidade50"},
      {"Cálculo", "e80Preco1", "e80Preco1"},
      {"Preço Anterior", "eRegraNr", "eRegra70"},
      {"Preço Anterior", "eRegra70", "eQuantidade70"},
      {"Preço Anterior", "eRegra50", "eQuantidade50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.normal_rule) + ": " + c.from);
    batch::TFormConfig form(ui, File());
    form.Fill(Lettered());
    // Choosing in "Nr" sets all four columns at once. With "Preço Anterior" eNrPreco1 to eNrPreco6
    // are disabled, so Enter in eRegraNr lands on eRegra70.
    forms::UserSelect(Rule(form, "Nr"), c.normal_rule);
    forms::UserFocus(form.Get(c.from));
    forms::UserKey(form, forms::Key::Enter);
    // ASSERT ends the test here if nothing has the focus, since the next line uses the pointer.
    ASSERT_NE(form.Focused(), nullptr);
    EXPECT_EQ(form.Focused()->Name(), c.to);
  }
}

}  // namespace
}  // namespace layouttest
