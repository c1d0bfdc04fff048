/*
 * Opens the general footer, a panel that sets the figures of five stores side by side, and
 * compares its blocks with sales seeded in the stores' databases. Filling it passes through the
 * stores one after another using the main footer, so that footer ends on the last store visited,
 * while the blocks keep their own copies. The second test covers the case in which there is no
 * code to look up.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "footer_fixture.h"
#include "forms/dates.h"
#include "support/rows.h"

namespace {

using testsupport::DaysAgo;
using testsupport::FooterTest;
using testsupport::InsertRow;

// The stores sell different quantities, from 1 to 8, so a block filled from the wrong database
// shows a wrong number.
TEST_F(FooterTest, TheGeneralFooterKeepsFiveStoresInItsBlocksAndEndsOnTheLastStore) {
  Sale(host, 10, 1000123, 1, 10, 5, 1);
  Sale(belucima, 40, 1000123, 2, 30, 20);
  // No sales in 90 days.
  Sale(talvorde, 200, 1000123, 3, 10, 9);
  // A promotional code, so the quantity belongs in the 50 000 column while the reference still
  // ties it to the loaded product.
  Sale(sertova, 5, 5000123, 4, 10, 8);
  Sale(dunel, 1, 1000123, 5, 15, 10);
  Sale(verenda, 1, 1000123, 6, 10, 5);
  Sale(gbp1, 1, 1000123, 8, 10, 5);
  {
    db::Connection seeding = Connect(belucima);
    InsertRow(
        seeding, "entradaresumo",
        {{"id", kCode}, {"data", DaysAgo(50)}, {"quantidade", 6.0}, {"estoque_anterior", 2.0}});
    InsertRow(seeding, "entradas",
              {{"codpro", kCode},
               {"data", DaysAgo(50)},
               {"quant", 6.0},
               {"obs", "LANÇAMENTO NF 1"},
               {"fornecedor", "DISTRIBUIDORA"},
               {"cod_fornecedor", 3}});
  }
  {
    // The normal row carries the stock, the promotional rows carry prices and quantities; the
    // panel shows both kinds for this store.
    db::Connection seeding = Connect(sertova);
    InsertRow(seeding, "Produtos",
              {{"Codigo", kCode}, {"Codigo_Referencia", kCode}, {"Estoque_Atual", 7.0}});
    InsertRow(seeding, "Produtos",
              {{"Codigo", 5000123},
               {"Codigo_Referencia", kCode},
               {"Mirave1", 12.5},
               {"Quant1", 1},
               {"Quant2", 2},
               {"Quant3", 3}});
    InsertRow(seeding, "Produtos",
              {{"Codigo", 9000123}, {"Codigo_Referencia", kCode}, {"Mirave1", 19.9}});
    InsertRow(seeding, "Tabela", {{"codigo", 5000123}, {"promocao", "50000"}});
  }
  Start();
  Load();
  // The panel's content is scrolled back to its start once it is filled.
  std::vector<std::string> after_scroll;
  // The listener records the state at the moment of the scroll. The last store's button being
  // checked by then shows that the fill had already finished; looking after the click could not
  // prove the order.
  const int subscription = Main().Subscribe([&](forms::Control* control, forms::Property property) {
    if (control == &Footer().panCompras && property == forms::Property::Scroll) {
      after_scroll.push_back(Footer().cGBP1.Checked() ? "filled" : "not filled");
    }
  });
  Run("click Button7\n");
  // The callback refers to local variables, so it is removed as soon as the click is done.
  Main().Unsubscribe(subscription);
  // Exactly one entry also means that the panel was scrolled a single time.
  EXPECT_EQ(after_scroll, std::vector<std::string>{"filled"});
  window::FooterSection& footer = Footer();
  EXPECT_TRUE(footer.panCompras.Visible());
  EXPECT_EQ(footer.panCompras.GetBounds().left, 1);
  EXPECT_EQ(footer.panCompras.GetBounds().top, 2);
  ExpectOnHeadStore();
  EXPECT_EQ(session.Ui().CurrentCursor(), forms::Cursor::Normal);
  // The main footer shows the last store.
  EXPECT_TRUE(footer.cGBP1.Checked());
  // 8 is the quantity sold in gbp1 alone.
  EXPECT_EQ(footer.Label32.Caption(), "8");

  struct Block {
    const char* store;
    // Rows 30, 90, 366: Normal, 50 000 .. 80 000, À VISTA, Total, sales, profit, percentage.
    std::array<std::array<const char*, 10>, 3> rows;
    std::array<const char*, 5> arrival;  // date, stock before, quantity, stock, supplier
  };
  const std::string arrival_date = forms::FormatDate(DaysAgo(50));
  const char* none = "Não houve lançamentos desse código";
  // Belucima's sale is 40 days old, so its 30-day row is empty and the others show 2 x 30 = 60,00
  // with a profit of 2 x 10 = 20,00, which is 33,3 percent. The block named ZIVIZIDA shows the
  // figures seeded in sertova: 4 units, 40,00 and 8,00. Stock reads "0" for the head store, whose
  // product row was inserted without one, and stays blank for stores that have no product row.
  const Block blocks[] = {
      {"MIRAVE",
       {{{"1", "0", "0", "0", "0", "1", "1", "10,00", "5,00", "50,0"},
         {"1", "0", "0", "0", "0", "1", "1", "10,00", "5,00", "50,0"},
         {"1", "0", "0", "0", "0", "1", "1", "10,00", "5,00", "50,0"}}},
       {"", "", "", "0", none}},
      {"BELUÇIMA",
       {{{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0,0"},
         {"2", "0", "0", "0", "0", "0", "2", "60,00", "20,00", "33,3"},
         {"2", "0", "0", "0", "0", "0", "2", "60,00", "20,00", "33,3"}}},
       {arrival_date.c_str(), "2", "6", "", "DISTRIBUIDORA"}},
      {"TALVORDE",
       {{{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0,0"},
         {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0,0"},
         {"3", "0", "0", "0", "0", "0", "3", "30,00", "3,00", "10,0"}}},
       {"", "", "", "", none}},
      {"ZIVIZIDA",
       {{{"0", "4", "0", "0", "0", "0", "4", "40,00", "8,00", "20,0"},
         {"0", "4", "0", "0", "0", "0", "4", "40,00", "8,00", "20,0"},
         {"0", "4", "0", "0", "0", "0", "4", "40,00", "8,00", "20,0"}}},
       {"", "", "", "7", none}},
      {"DUNEL",
       {{{"5", "0", "0", "0", "0", "0", "5", "75,00", "25,00", "33,3"},
         {"5", "0", "0", "0", "0", "0", "5", "75,00", "25,00", "33,3"},
         {"5", "0", "0", "0", "0", "0", "5", "75,00", "25,00", "33,3"}}},
       {"", "", "", "", none}},
  };
  for (std::size_t b = 0; b < std::size(blocks); ++b) {
    const Block& expected = blocks[b];
    SCOPED_TRACE(expected.store);
    // The expected blocks are matched by position, so the order of the stores is asserted first;
    // with another order the comparisons below would mean nothing.
    ASSERT_EQ(window::kBlockStores[b], expected.store);
    const window::PurchasesBlock& block = footer.blocks[b];
    for (std::size_t row = 0; row < 3; ++row) {
      for (std::size_t column = 0; column < 7; ++column) {
        EXPECT_EQ(block.quantities[row][column]->Caption(), expected.rows[row][column])
            << block.quantities[row][column]->Name();
      }
      EXPECT_EQ(block.sales[row]->Caption(), expected.rows[row][7]) << row;
      EXPECT_EQ(block.profit[row]->Caption(), expected.rows[row][8]) << row;
      EXPECT_EQ(block.percent[row]->Caption(), expected.rows[row][9]) << row;
    }
    // Lists the labels in the order of the expected arrival array, so that one index serves both.
    const std::array<const forms::Label*, 5> arrival = {&block.arrival_date, &block.stock_before,
                                                        &block.arrival_quantity, &block.stock,
                                                        &block.supplier};
    for (std::size_t i = 0; i < arrival.size(); ++i) {
      EXPECT_EQ(arrival[i]->Caption(), expected.arrival[i]) << arrival[i]->Name();
    }
  }

  // The versions of the store that has them, as the promotional panel showed them.
  EXPECT_EQ(Run("print Label194 Label195 Label198 eSertovaVlr50 eSertovaQde501 eSertovaQde502 "
                "eSertovaQde503 eSertovaVlr90 eDunelVlr50 Label318\n"),
            "Label194 = 5000123\nLabel195 = \nLabel198 = 9000123\neSertovaVlr50 = 12,50\n"
            "eSertovaQde501 = 1\neSertovaQde502 = 2\neSertovaQde503 = 3\neSertovaVlr90 = 19,90\n"
            "eDunelVlr50 = 0,00\nLabel318 = \n");

  // A store button released while the panel is shown refreshes that store's block.
  Sale(dunel, 2, 1000123, 1, 15, 10);
  Run("click cDunel\n");
  // The earlier sale of 5 and the new one of 1 make 6; block 4 is DUNEL in the order asserted
  // above.
  EXPECT_EQ(footer.blocks[4].quantities[0][0]->Caption(), "6");
  ExpectOnHeadStore();
}

// The click must leave the panel closed and the connection where it was.
TEST_F(FooterTest, TheGeneralFooterNeedsACode) {
  Start();
  Run("type eCodigo 0\n");
  // Enabled by hand, so the click reaches its handler although no product has been loaded.
  Main().Sections().buttons.Button7.SetEnabled(true);
  Run("click Button7\n");
  EXPECT_FALSE(Footer().panCompras.Visible());
  ExpectOnHeadStore();
}

}  // namespace
