// What the form leaves in the layout file: "Ok", "Cancelar", Esc and the refusals of "Ok".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "batch_layout_form/layout_fixture.h"
#include "db/ini_file.h"
#include "forms/user_input.h"
#include "support/files.h"

namespace layouttest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file written from scratch: every section in its order, every key of a section in its.
constexpr char kLinhaAba[] = "[LINHA]\nCabecalho=3\n\n[ABA]\nAba=2\n\n";
// Kept apart from its "[COLUNA]" line so that a test can put a foreign key between the two.
constexpr char kColunaKeys[] =
    "Codigo=A\nEmpresa=B\nOrigem=C\nFlag1=D\nFlag2=E\nFlag3=F\nFlag4=G\nFlag5=H\nFlag6=I\n"
    "ABC=J\n";
// The rules of [60000] and [90000] are -1 because the form has no item chosen for them, and
// [90000] has no Quantidade because the form has no such field.
constexpr char kComprasAndTables[] =
    "[COMPRAS]\nCOMPRAS1=K\nCOMPRAS2=L\nCOMPRAS3=M\nOBS=N\n\n"
    "[NORMAL]\nPreco1=NA\nPreco2=NB\nPreco3=NC\nPreco4=ND\nPreco5=NE\nPreco6=NF\n"
    "RegraPrecoCalculo=1\n\n"
    "[50000]\nPreco1=5A\nPreco2=5B\nPreco3=5C\nPreco4=5D\nPreco5=5E\nPreco6=5F\nQuantidade=5Q\n"
    "EntraSaiTabela=5S\nRegraPrecoCalculo=1\n\n"
    "[60000]\nPreco1=6A\nPreco2=6B\nPreco3=6C\nPreco4=6D\nPreco5=6E\nPreco6=6F\nQuantidade=6Q\n"
    "EntraSaiTabela=6S\nRegraPrecoCalculo=-1\n\n"
    "[70000]\nPreco1=7A\nPreco2=7B\nPreco3=7C\nPreco4=7D\nPreco5=7E\nPreco6=7F\nQuantidade=7Q\n"
    "EntraSaiTabela=7S\nRegraPrecoCalculo=1\n\n"
    "[80000]\nPreco1=8A\nPreco2=8B\nPreco3=8C\nPreco4=8D\nPreco5=8E\nPreco6=8F\nQuantidade=8Q\n"
    "EntraSaiTabela=8S\nRegraPrecoCalculo=1\n\n"
    "[90000]\nPreco1=9A\nPreco2=9B\nPreco3=9C\nPreco4=9D\nPreco5=9E\nPreco6=9F\n"
    "EntraSaiTabela=9S\nRegraPrecoCalculo=-1\n";

// kLinhaAba already ends with an empty line; kColunaKeys does not, so the one before [COMPRAS] is
// added here.
std::string Written() {
  return std::string(kLinhaAba) + "[COLUNA]\n" + kColunaKeys + "\n" + kComprasAndTables;
}

class LayoutSaveTest : public LayoutFormTest {
 protected:
  using Script = std::function<void(forms::Form&)>;

  // The layout of Written() as loaded from a file that gives the 60.000 and 90.000 tables the
  // rule "Individual", which the form cannot keep.
  batch::ImportLayout Source() const {
    std::string text = Written();
    // `at` stays on the replaced spot and the search goes on from there. The new text "=1\n"
    // cannot match "=-1\n" again, so the loop ends once both rules are changed.
    for (std::size_t at = 0; (at = text.find("=-1\n", at)) != std::string::npos;) {
      text.replace(at, 4, "=1\n");
    }
    // A name other than File(), so that the file under test can be missing or hold something else
    // while the form is filled from this one.
    const fs::path source = Folder() / "source.ini";
    std::ofstream(source) << text;
    batch::ImportLayout layout;
    batch::LoadImportLayout(layout, source);
    return layout;
  }

  // Shows the form filled from `layout` and lets `script` drive it; whether it ended with "Ok".
  bool Show(const batch::ImportLayout& layout, Script script, const fs::path& file) {
    // The script has to be queued before the form is shown, because the call below returns only
    // when the form has closed.
    ui.QueueModal(std::move(script));
    return batch::ShowLayoutForm(ui, layout, file);
  }
  bool Show(const batch::ImportLayout& layout, Script script) {
    return Show(layout, std::move(script), File());
  }

  static void Ok(forms::Form& form) { forms::UserClick(form.Get("btOk")); }
  static void Cancel(forms::Form& form) { forms::UserClick(form.Get("Button2")); }
};

// With a file already there, its sections keep their places and the missing ones follow in the
// usual order. "Largura=12" stays, "Codigo=Z" becomes "Codigo=A" and the other keys of [COLUNA]
// come after it.
TEST_F(LayoutSaveTest, OkWritesEveryKeyInItsOrderAndKeepsTheFilesOtherLines) {
  const struct {
    const char* name;
    const char* before;  // nullptr: no file
    std::string after;
  } cases[] = {
      {"a new file", nullptr, Written()},
      {"a file with keys of its own", "[OUTRA]\nChave=x\n[COLUNA]\nLargura=12\nCodigo=Z\n",
       std::string("[OUTRA]\nChave=x\n\n[COLUNA]\nLargura=12\n") + kColunaKeys + "\n" + kLinhaAba +
           kComprasAndTables},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away what the previous case wrote; removing a file that does not exist is no error.
    fs::remove(File());
    if (c.before != nullptr) WriteFile(c.before);
    // Source() gives 60.000 and 90.000 rule 1, while the expected text has -1: what is written
    // comes from the form and not from the layout passed in.
    EXPECT_TRUE(Show(Source(), Ok));
    EXPECT_EQ(testsupport::ReadFile(File()), c.after);
  }
}

TEST_F(LayoutSaveTest, OkWritesWhatTheRulesLeftOfThePriceColumns) {
  // The script needs no capture, as Rule() and Ok() are static.
  EXPECT_TRUE(Show(Source(), [](forms::Form& form) {
    forms::UserSelect(Rule(form, "50"), "Preço Anterior");
    forms::UserSelect(Rule(form, "80"), "Cálculo");
    Ok(form);
  }));
  const db::IniFile file = db::IniFile::Load(File());
  for (int i = 1; i <= 6; ++i) {
    const std::string key = "Preco" + std::to_string(i);
    EXPECT_EQ(file.Find("50000", key), "") << key;
    // "Cálculo" leaves only the first price, so Preco1 is "8A" and Preco2 to Preco6 are written as
    // empty keys. "Preço Anterior" above leaves none.
    EXPECT_EQ(file.Find("80000", key), i == 1 ? "8A" : "") << key;
  }
  EXPECT_EQ(file.Find("50000", "RegraPrecoCalculo"), "2");
  EXPECT_EQ(file.Find("80000", "RegraPrecoCalculo"), "0");
  // The rest of both tables as it was.
  EXPECT_EQ(file.Find("50000", "Quantidade"), "5Q");
  EXPECT_EQ(file.Find("80000", "EntraSaiTabela"), "8S");
  // The rule of a table that was not touched is still "Individual".
  EXPECT_EQ(file.Find("70000", "RegraPrecoCalculo"), "1");
}

TEST_F(LayoutSaveTest, AFileWithoutHeaderLineAndSheetShowsAndWritesOneAndOne) {
  WriteFile("[COLUNA]\nCodigo=A\n");
  EXPECT_TRUE(Show(Loaded(), [](forms::Form& form) {
    EXPECT_EQ(Field(form, "eCabecalho").Text(), "1");
    EXPECT_EQ(Field(form, "eAba").Text(), "1");
    Ok(form);
  }));
  const db::IniFile file = db::IniFile::Load(File());
  EXPECT_EQ(file.Find("LINHA", "Cabecalho"), "1");
  EXPECT_EQ(file.Find("ABA", "Aba"), "1");
  EXPECT_EQ(file.Find("COLUNA", "Codigo"), "A");
}

TEST_F(LayoutSaveTest, TheEntryBoxShowsWhetherEveryProductOfTheSheetEntersTheTable) {
  // Prices but no EntraSaiTabela key: the form takes this as every product entering, and checks
  // the box.
  WriteFile("[50000]\nPreco1=A\n");
  EXPECT_TRUE(Show(Loaded(), [](forms::Form& form) {
    EXPECT_TRUE(form.Get<forms::CheckBox>("eEntraTabela50").Checked());
    // The small "s" is stored as "S", which the second form below finds in the file.
    forms::UserTypeInto(Field(form, "eEntraSaiTabela50"), "s");
    Ok(form);
  }));
  // Loaded() reads the file again, so this form shows what the first one saved. It is left with
  // Cancel, hence false.
  EXPECT_FALSE(Show(Loaded(), [](forms::Form& form) {
    EXPECT_FALSE(form.Get<forms::CheckBox>("eEntraTabela50").Checked());
    EXPECT_EQ(Field(form, "eEntraSaiTabela50").Text(), "S");
    EXPECT_EQ(Field(form, "e50Preco1").Text(), "A");
    Cancel(form);
  }));
}

TEST_F(LayoutSaveTest, CancelarAndEscAnywhereWriteNothing) {
  // Makes a script for one control. Only the pointer is captured, which is enough because the
  // names are string literals.
  const auto esc_in = [](const char* name) -> Script {
    return [name](forms::Form& form) {
      forms::UserFocus(form.Get(name));
      forms::UserKey(form, forms::Key::Escape);
    };
  };
  const struct {
    const char* name;
    Script leave;
  } ways[] = {
      {"Cancelar", Cancel},
      {"Esc in eCabecalho", esc_in("eCabecalho")},
      {"Esc in eRegra70", esc_in("eRegra70")},
      {"Esc in e70Preco1", esc_in("e70Preco1")},
      {"Esc in eEntraTabela80", esc_in("eEntraTabela80")},
      {"Esc on btOk", esc_in("btOk")},
  };
  for (const bool existing : {false, true}) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.name) + (existing ? ", file there" : ", no file"));
      fs::remove(File());
      if (existing) WriteFile(Written());
      EXPECT_FALSE(Show(Source(), [&way](forms::Form& form) {
        // Changes something first, so that a file written by mistake would differ from Written().
        forms::UserTypeInto(Field(form, "eCodigo"), "x");
        forms::UserSelect(Rule(form, "Nr"), "Cálculo");
        way.leave(form);
      }));
      // Without a file none may appear, and one that was there must remain, byte for byte as the
      // next check says.
      EXPECT_EQ(fs::exists(File()), existing);
      if (existing) {
        EXPECT_EQ(testsupport::ReadFile(File()), Written());
      }
    }
  }
  // Checked once for all twelve runs, since `ui` collects the messages of the whole test: the
  // changes are dropped without a question.
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LayoutSaveTest, OkRefusesAHeaderLineOrSheetThatIsNoWholeNumberAndWritesNothing) {
  const struct {
    const char* cabecalho;  // typed; "\b" empties the field
    const char* aba;
    const char* refused;
    const char* message;
  } cases[] = {
      {"1.5", "2", "eCabecalho", "Linha Cabeçalho: '1.5' não é um número inteiro válido"},
      {"\b", "2", "eCabecalho", "Linha Cabeçalho: '' não é um número inteiro válido"},
      {"3", "1..2", "eAba", "Número da Aba: '1..2' não é um número inteiro válido"},
      {"3", ".", "eAba", "Número da Aba: '.' não é um número inteiro válido"},
      {"3", "99999999999", "eAba", "Número da Aba: '99999999999' não é um número inteiro válido"},
      // Both wrong: the first is shown.
      {"2.", "\b", "eCabecalho", "Linha Cabeçalho: '2.' não é um número inteiro válido"},
  };
  WriteFile(Written());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Messages add up over the cases, so each case counts from where the last one ended.
    const std::size_t shown = ui.Messages().size();
    // True although "Ok" is refused at first, because the same script mends the fields and presses
    // it again.
    EXPECT_TRUE(Show(Loaded(), [this, &c, shown](forms::Form& form) {
      forms::UserTypeInto(Field(form, "eCabecalho"), c.cabecalho);
      forms::UserTypeInto(Field(form, "eAba"), c.aba);
      forms::UserTypeInto(Field(form, "eCodigo"), "x");
      Ok(form);
      // Guards back() on the next line; a failure here leaves the script only, not the test
      // function.
      ASSERT_EQ(ui.Messages().size(), shown + 1);
      EXPECT_EQ(ui.Messages().back().message.text, c.message);
      EXPECT_EQ(ui.Messages().back().message.icon, forms::Icon::Error);
      // No result means that the form is still open, with the focus on the refused field for the
      // user to mend.
      EXPECT_EQ(form.GetModalResult(), forms::ModalResult::None);
      ASSERT_NE(form.Focused(), nullptr);
      EXPECT_EQ(form.Focused()->Name(), c.refused);
      EXPECT_EQ(testsupport::ReadFile(File()), Written());

      // Mended, "Ok" goes through.
      forms::UserTypeInto(Field(form, "eCabecalho"), "3");
      forms::UserTypeInto(Field(form, "eAba"), "2");
      // Puts the "x" typed above back to "A", so the file saved in the end equals Written() again.
      forms::UserTypeInto(Field(form, "eCodigo"), "a");
      Ok(form);
    }));
    EXPECT_EQ(ui.Messages().size(), shown + 1);
    EXPECT_EQ(testsupport::ReadFile(File()), Written());
  }
}

TEST_F(LayoutSaveTest, AFileThatCannotBeWrittenIsShownWithItsCauseAndTheFormStaysOpen) {
  // An ordinary file used as if it were a folder makes opening the path fail with ENOTDIR; a
  // folder that does not exist gives ENOENT.
  std::ofstream(Folder() / "plain") << "a file, not a folder";
  const struct {
    fs::path file;
    int cause;
  } cases[] = {
      {Folder() / "missing" / "config_columns.ini", ENOENT},
      {Folder() / "plain" / "config_columns.ini", ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    const std::size_t shown = ui.Messages().size();
    EXPECT_FALSE(Show(
        Source(),
        [this, &c, shown](forms::Form& form) {
          Ok(form);
          ASSERT_EQ(ui.Messages().size(), shown + 1);
          const forms::Message& message = ui.Messages().back().message;
          EXPECT_THAT(message.text, HasSubstr("Não foi possível gravar " + c.file.string()));
          EXPECT_THAT(message.text, HasSubstr(std::strerror(c.cause)));
          EXPECT_EQ(message.icon, forms::Icon::Error);
          EXPECT_EQ(form.GetModalResult(), forms::ModalResult::None);
          // The failed "Ok" left the form open, so the script has to close it, and Show() returns
          // false.
          Cancel(form);
        },
        c.file));
    // exists() reports false for both paths without throwing, also for the one that runs through a
    // plain file. The missing folder was not created either.
    EXPECT_FALSE(fs::exists(c.file));
  }
}

}  // namespace
}  // namespace layouttest
