// A batch run over a list whose cells are hostile texts.
#include <gtest/gtest.h>

#include "batch_run/batch_run_fixture.h"
#include "hostile_texts.h"
#include "support/rows.h"

namespace hostile {
namespace {

using batchrun::ListRow;
using batchrun::Options;

// Lies far above the codes given to the texts: 15 texts from 1000201 end at 1000215, so the
// neighbour is never a row the list touches.
constexpr int kNeighbour = 1000999;
constexpr int kFirst = 1000201;

// The neighbour's rows are read before a run and again after it. A text that escaped its own value
// and reached other rows would make the two snapshots differ.
class BatchTextTest : public batchrun::BatchRunTest {
 protected:
  // The neighbour also gets rows in n_compras and n_promocao, so damage to the notes and letters
  // would show there too. The tested products get only what SeedNormal writes.
  void SeedRows() {
    SeedNormal("RODAFINA", kNeighbour);
    Seed("RODAFINA", "n_compras",
         {{"produto", kNeighbour}, {"flag1", "SIM"}, {"observacao", "VIZINHO"}});
    Seed("RODAFINA", "n_promocao", {{"produto", kNeighbour}, {"flag_abc", "Z"}});
    for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
      SeedNormal("RODAFINA", kFirst + static_cast<int>(i));
    }
  }
  // Keeps the neighbour's rows of every table the snapshot visits. Tables whose name starts with
  // N_ hold the product code in produto, the others in codigo, so a table with another key column
  // needs its own case here.
  testsupport::TableValues Neighbour() {
    return Snapshot("RODAFINA", [](std::string_view table, const db::Row& row) {
      return row.Int(table.starts_with("N_") ? "produto" : "codigo") == kNeighbour;
    });
  }
};

// Each row's text fields hold its text.
std::vector<ListRow> TextRows() {
  std::vector<ListRow> rows;
  for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
    const std::string& text = HostileTexts()[i].text;
    const double code = kFirst + static_cast<double>(i);
    rows.push_back({{"Codigo", code},
                    {"CodRef", code},
                    {"Produto", text},
                    {"ABC", text},
                    {"Compras1", text},
                    {"Compras2", text},
                    {"Compras3", text},
                    {"Obs", text},
                    {"Quantidade", text}});
  }
  return rows;
}

// The list passes each text whole and the expected values are its cuts: 150 characters for the
// note, 3 for a flag, 1 for the letter. For "O'Brien" the flags hold "O'B" and flag_abc holds "O".
TEST_F(BatchTextTest, TheNotesAndLettersOfEveryRowAreStoredAsTheListHoldsThem) {
  SeedRows();
  const testsupport::TableValues neighbour = Neighbour();
  Start("RODAFINA");
  Options options;
  // The rows of TextRows carry no price field, only codes and texts.
  options.has_prices = false;
  RunList(TextRows(), options, "click btFechar\n");

  db::Connection store = Connect(StorePath("RODAFINA"));
  for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
    const std::string& text = HostileTexts()[i].text;
    SCOPED_TRACE(HostileTexts()[i].name);
    const db::Params code = {{"code", kFirst + static_cast<int>(i)}};
    const db::Row notes = testsupport::ReadRow(store, "n_compras", "produto = :code", code);
    EXPECT_EQ(notes.Text("observacao"), Cut(text, 150));
    for (const char* flag : {"flag1", "flag2", "flag3"}) {
      EXPECT_EQ(notes.Text(flag), Cut(text, 3)) << flag;
    }
    EXPECT_EQ(testsupport::ReadRow(store, "n_promocao", "produto = :code", code).Text("flag_abc"),
              Cut(text, 1));
  }
  // One SIM per row: a text that failed to save would show here even if the rows around it were
  // stored.
  EXPECT_EQ(Outcomes(), std::vector<std::string>(HostileTexts().size(), "SIM"));
  EXPECT_EQ(Neighbour(), neighbour);
}

// Here the text travels inside the import file's path. Each text gets a run of its own with a
// one-row list, which is why the question always speaks of 1 item.
TEST_F(BatchTextTest, ACalculatedRowIsSavedWithTheImportedFilesName) {
  SeedRows();
  const testsupport::TableValues neighbour = Neighbour();
  Start("RODAFINA");
  for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
    const std::string& text = HostileTexts()[i].text;
    SCOPED_TRACE(HostileTexts()[i].name);
    Options options;
    options.import_file = "/planilhas/" + text + ".xlsx";
    const double code = kFirst + static_cast<double>(i);
    EXPECT_EQ(RunList({{{"Codigo", code}, {"CodRef", code}, {"Obs", text}, {"NovoPreco1", 150.0}}},
                      options),
              "message [Confirmação] Question YesNo: Deseja calcular todos os 1 itens? -> Yes\n");
    db::Connection store = Connect(StorePath("RODAFINA"));
    const db::Row record = testsupport::ReadRow(store, "Calculo", "codigo = :code",
                                                {{"code", kFirst + static_cast<int>(i)}});
    // Only the long text reaches the limit: 11 characters of folder, 1500 of text and 5 of
    // extension make 1516, so the stored path loses its end and the extension with it.
    EXPECT_EQ(record.Text("arquivo"), Cut(options.import_file, 1000));
  }
  EXPECT_EQ(Neighbour(), neighbour);
}

TEST_F(BatchTextTest, ATypedCodeBringsTheProductsTextsIntoTheList) {
  // All codes are typed in one session, one Enter after each, so a text brought in by one product
  // is already in the list when the next is typed.
  std::string script = "click Button5\nclick Button8\n";
  for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
    const std::string& text = HostileTexts()[i].text;
    const int code = kFirst + static_cast<int>(i);
    // The texts are cut to the widths of their columns before they are bound, because the database
    // refuses a longer one.
    SeedProduct("RODAFINA", {{"Codigo", code},
                             {"Codigo_Referencia", code},
                             {"Nome", Cut(text, 100)},
                             {"Tipo", Cut(text, 60)},
                             {"Cor", Cut(text, 40)}});
    script += "type eCodigo " + std::to_string(code) + "\nkey Enter\n";
  }
  Start("RODAFINA");
  EXPECT_EQ(Run(script + "key Escape\nclick btFechar\n"), "");
  const std::shared_ptr<forms::Table> list = StoredList();
  // Fatal on purpose, since the loop below reads the list by row index.
  ASSERT_EQ(list->RowCount(), static_cast<int>(HostileTexts().size()));
  for (std::size_t i = 0; i < HostileTexts().size(); ++i) {
    const std::string& text = HostileTexts()[i].text;
    SCOPED_TRACE(HostileTexts()[i].name);
    // Name, type and colour are joined by single blanks and the whole is cut again to 60. The long
    // text's name alone fills the field, while the 11 characters of "ação çé ÃÇÉ" give 35 and stay
    // whole.
    EXPECT_EQ(list->Text(static_cast<int>(i), "Produto"),
              Cut(Cut(text, 100) + " " + Cut(text, 60) + " " + Cut(text, 40), 60));
  }
}

}  // namespace
}  // namespace hostile
