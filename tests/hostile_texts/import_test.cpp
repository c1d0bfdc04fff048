// Workbooks whose cells are hostile texts, imported into the batch list.
#include <gtest/gtest.h>

#include "batch_import/import_fixture.h"
#include "hostile_texts.h"

namespace hostile {
namespace {

constexpr int kFirst = 1000001;

class ImportTextTest : public batchimport::ImportTest {};

TEST_F(ImportTextTest, EveryCellComesIntoTheListAsTheImportsRulesKeepIt) {
  // The layout ties each field to a column, and the rows pushed below must keep that order: code
  // in A, company in B, price in C, then the flag, the letter, the note and the three purchase
  // fields in D to I.
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\nFlag1=D\nABC=E\n"
      "[COMPRAS]\nOBS=F\nCOMPRAS1=G\nCOMPRAS2=H\nCOMPRAS3=I\n[NORMAL]\nPreco1=C\n"
      "RegraPrecoCalculo=1\n");
  const std::vector<HostileText>& texts = HostileTexts();
  batchimport::SheetRows sheet = {{std::string("Código")}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i].text;
    const int code = kFirst + static_cast<int>(i);
    // The list's Produto is expected from these columns and not from a cell, so each product
    // carries the same text as its sheet row, cut to what the columns hold.
    SeedProduct("MIRAVE", {{"Codigo", code},
                           {"Codigo_Referencia", code},
                           {"Tabela", "NR"},
                           {"Nome", Cut(text, 100)},
                           {"Tipo", Cut(text, 60)},
                           {"Cor", Cut(text, 40)}});
    sheet.push_back({static_cast<double>(code), std::string("MIRAVE"), 150.0, text, text, text,
                     text, text, text});
  }
  // The .xls and the .ods are the office suite's conversions of the .xlsx.
  for (const std::string name : {"precos.xlsx", "precos.xls", "precos.ods"}) {
    SCOPED_TRACE(name);
    Import(WriteSheet(name, sheet));
    const std::shared_ptr<forms::Table> list = StoredList();
    // The three imports run in one session and each must leave exactly one row per text, so an
    // import replaces the list and does not add to it.
    ASSERT_EQ(list->RowCount(), static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i].name);
      const int row = static_cast<int>(i);
      const std::string& text = texts[i].text;
      // Only the text with carriage returns differs between the formats.
      const std::string cell = name.ends_with(".xlsx") ? text : AsParagraphs(text);
      EXPECT_EQ(list->Number(row, "Codigo"), kFirst + static_cast<double>(i));
      EXPECT_EQ(list->Text(row, "Produto"),
                Cut(Cut(text, 100) + " " + Cut(text, 60) + " " + Cut(text, 40), 60));
      // The flag is cut as it stands, while the letter, note and purchase fields are trimmed and
      // put in upper case first. "  around  " gives "  a" here, but "A", "AROUND" and "ARO" below.
      // Cutting before trimming would leave the letter blank.
      EXPECT_EQ(list->Text(row, "Flag1"), Cut(cell, 3));
      EXPECT_EQ(list->Text(row, "ABC"), Cut(TrimmedUpper(cell), 1));
      EXPECT_EQ(list->Text(row, "Obs"), Cut(TrimmedUpper(cell), 150));
      for (const char* field : {"Compras1", "Compras2", "Compras3"}) {
        EXPECT_EQ(list->Text(row, field), Cut(TrimmedUpper(cell), 3)) << field;
      }
    }
  }
}

// One test per text, so a failure names its text.
class ImportNumberTextTest : public batchimport::ImportTest,
                             public ::testing::WithParamInterface<HostileText> {};

TEST_P(ImportNumberTextTest, ATextWhereANumberBelongsStopsTheImportAndShowsTheText) {
  const std::string& text = GetParam().text;
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n[NORMAL]\nPreco1=C\n"
      "RegraPrecoCalculo=1\n");
  SeedProduct("MIRAVE", {{"Codigo", kFirst}, {"Codigo_Referencia", kFirst}, {"Tabela", "NR"}});
  // The text stands once in the code's column and once in the price's, with a good number in the
  // other, so only one cell can stop the import. The code is shown as written, '  around  ', the
  // price as 'around'.
  const struct {
    batch::CellValue code;
    batch::CellValue price;
    std::string shown;
  } cases[] = {
      {text, 150.0, "Erro: '" + text + "' não é um número inteiro válido"},
      // The price's blanks around it go before it is read.
      {static_cast<double>(kFirst), text, "Erro: '" + Trimmed(text) + "' não é um número válido"},
  };
  for (const auto& c : cases) {
    // Messages pile up over the session, so the second case must count from where the first ended.
    const std::size_t before = session.Ui().Messages().size();
    Import(WriteSheet("numeros.xlsx",
                      {{std::string("Código")}, {c.code, std::string("MIRAVE"), c.price}}));
    const auto& messages = session.Ui().Messages();
    ASSERT_EQ(messages.size(), before + 1);
    // Only the start is compared; what the message says after it is left open.
    EXPECT_EQ(messages.back().message.text.substr(0, c.shown.size()), c.shown);
    // The stopped import leaves no row behind.
    EXPECT_EQ(StoredList()->RowCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ImportNumberTextTest, ::testing::ValuesIn(HostileTexts()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hostile
