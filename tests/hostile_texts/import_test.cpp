// Workbooks whose cells are hostile texts, imported into the batch list.
#include <gtest/gtest.h>

#include "batch_import/import_fixture.h"
#include "hostile_texts.h"

namespace hostile {
namespace {

constexpr int kFirst = 1000001;

class ImportTextTest : public batchimport::ImportTest {};

TEST_F(ImportTextTest, EveryCellComesIntoTheListAsTheImportsRulesKeepIt) {
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\nFlag1=D\nABC=E\n"
      "[COMPRAS]\nOBS=F\nCOMPRAS1=G\nCOMPRAS2=H\nCOMPRAS3=I\n[NORMAL]\nPreco1=C\n"
      "RegraPrecoCalculo=1\n");
  const std::vector<HostileText>& texts = HostileTexts();
  batchimport::SheetRows sheet = {{std::string("Código")}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i].text;
    const int code = kFirst + static_cast<int>(i);
    SeedProduct("MIRAVE", {{"Codigo", code},
                           {"Codigo_Referencia", code},
                           {"Tabela", "NR"},
                           {"Nome", Cut(text, 100)},
                           {"Tipo", Cut(text, 60)},
                           {"Cor", Cut(text, 40)}});
    sheet.push_back({static_cast<double>(code), std::string("MIRAVE"), 150.0, text, text, text,
                     text, text, text});
  }
  // The .ods is the office suite's conversion of the .xlsx, whose cells hold no carriage
  // return.
  for (const std::string name : {"precos.xlsx", "precos.ods"}) {
    SCOPED_TRACE(name);
    Import(WriteSheet(name, sheet));
    const std::shared_ptr<forms::Table> list = StoredList();
    ASSERT_EQ(list->RowCount(), static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i].name);
      const int row = static_cast<int>(i);
      const std::string& text = texts[i].text;
      const std::string cell = name.ends_with(".ods") ? AsParagraphs(text) : text;
      EXPECT_EQ(list->Number(row, "Codigo"), kFirst + static_cast<double>(i));
      EXPECT_EQ(list->Text(row, "Produto"),
                Cut(Cut(text, 100) + " " + Cut(text, 60) + " " + Cut(text, 40), 60));
      EXPECT_EQ(list->Text(row, "Flag1"), Cut(cell, 3));
      EXPECT_EQ(list->Text(row, "ABC"), Cut(TrimmedUpper(cell), 1));
      EXPECT_EQ(list->Text(row, "Obs"), Cut(TrimmedUpper(cell), 150));
      for (const char* field : {"Compras1", "Compras2", "Compras3"}) {
        EXPECT_EQ(list->Text(row, field), Cut(TrimmedUpper(cell), 3)) << field;
      }
    }
  }
}

}  // namespace
}  // namespace hostile
