// A product whose texts are hostile, loaded by the window and saved with its versions.
#include <gtest/gtest.h>

#include "hostile_texts.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace hostile {
namespace {

// Code of a second product seeded beside 1000123; comparing its rows before and after shows
// whether a load or save reached past its own product.
constexpr int kNeighbour = 1000999;

class WindowTextTest : public testsupport::ChainTest,
                       public ::testing::WithParamInterface<HostileText> {
 protected:
  void SetUp() override { Grant("PERMISSAO_CALCULO", "CAIXA", 1); }

  // Every row of the tables a load or a save touches that belongs to the neighbour.
  testsupport::TableValues Neighbour() {
    db::Connection store = Connect(StorePath("RODAFINA"));
    // The filter ignores the table name and keeps rows by `codigo` alone, so one rule serves all
    // three tables.
    return testsupport::Snapshot(
        store, {"PRODUTOS", "CALCULO", "TABELA"},
        [](std::string_view, const db::Row& row) { return row.Int("codigo") == kNeighbour; });
  }
};

TEST_P(WindowTextTest, TheHeaderShowsTheTextsAndTheSaveStoresThemExactly) {
  const std::string& text = GetParam().text;
  // Each column takes what its width keeps, as the store's own programs would write it.
  const std::string name = Cut(text, 100);
  const std::string maker = Cut(text, 60);
  const std::string product_class = Cut(text, 60);
  const std::string filo = Cut(text, 5);
  const std::string packing = Cut(text, 30);
  SeedFamily("RODAFINA");
  // Seeded before the first snapshot; otherwise both snapshots would be empty and would compare
  // equal without proving anything.
  SeedProduct("RODAFINA", {{"Codigo", kNeighbour},
                           {"Codigo_Referencia", kNeighbour},
                           {"Nome", "VIZINHO"},
                           {"Mirave1", 50.0}});
  Seed("RODAFINA", "Tabela",
       {{"codigo", kNeighbour}, {"promocao", "INDICAR"}, {"nome", "VIZINHO"}});
  {
    // The block ends this connection before the window starts. The texts travel as bound
    // parameters, so a quote in one cannot alter the seeding statement itself.
    db::Connection store = Connect(StorePath("RODAFINA"));
    store.Execute(
        "update Produtos set Nome = :name, Fabricante = :maker, Classe = :class, Filo = :filo, "
        "Embalagem = :packing where Codigo_Referencia = 1000123",
        {{"name", name},
         {"maker", maker},
         {"class", product_class},
         {"filo", filo},
         {"packing", packing}});
  }
  const testsupport::TableValues neighbour = Neighbour();
  Start("RODAFINA");
  window::Shared().CurrentUser = text;
  // The option opens checked, so this click turns it off. It comes before the load because
  // unchecking goes back to the code field, and entering that field clears the sheet.
  Run("click chPrecoPadrao\n");
  EXPECT_EQ(Load("1000123"), "");

  const window::TFormPrincipal& main = session.Window();
  const window::HeaderSection& header = main.Sections().header;
  EXPECT_EQ(header.lblProduto.Caption(), name + " " + maker);
  // Searching with the separator included pins where the value ends, so a packing text cut too
  // short or followed by extra characters fails.
  EXPECT_NE(header.lblItens.Caption().find("EMBALAGEM: " + packing + "  -  "), std::string::npos)
      << header.lblItens.Caption();
  EXPECT_NE(header.lblItens.Caption().find("FILO: " + filo + "  -  "), std::string::npos)
      << header.lblItens.Caption();
  EXPECT_EQ(main.Context.Facts.Nome, name);
  EXPECT_EQ(main.Context.Facts.Classe, product_class);
  EXPECT_EQ(main.Context.Facts.Filo, filo);

  // Moving the focus to `eNF` leaves the price field, which makes the sheet take the typed 100
  // before F5 saves.
  Run("type VlCalculado1 100\nfocus eNF\n");
  EXPECT_EQ(Run("key F5\n"), "");
  db::Connection store = Connect(StorePath("RODAFINA"));
  // The window lists its calculated 70.000 version.
  const db::Row listed = testsupport::ReadRow(store, "Tabela", "codigo = 7000123");
  EXPECT_EQ(listed.Text("nome"), name);
  EXPECT_EQ(listed.Text("classe"), product_class);
  EXPECT_EQ(listed.Text("filo"), filo);
  const db::Rows records = testsupport::ReadRows(store, "Calculo");
  // Without this check the loop below would pass on an empty table.
  ASSERT_FALSE(records.empty());
  for (const db::Row& record : records) EXPECT_EQ(record.Text("Usuario"), Cut(text, 60));
  for (const db::Row& product :
       testsupport::ReadRows(store, "Produtos", "Codigo_Referencia = 1000123")) {
    EXPECT_EQ(product.Text("Nome"), name) << "the save writes the name back unchanged";
  }
  EXPECT_EQ(Neighbour(), neighbour);
}

// The text's own name becomes the test's suffix, so it has to be unique and hold only characters
// googletest accepts.
INSTANTIATE_TEST_SUITE_P(Texts, WindowTextTest, ::testing::ValuesIn(HostileTexts()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hostile
