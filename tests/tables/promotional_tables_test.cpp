/*
 * Drives the promotional boxes of the main window by script and checks them against the store's
 * database. A test seeds rows with List(), opens the window with Start(), loads code 1000123, then
 * sends commands through Run() and compares both the printed state and the stored rows. Rows that
 * the boxes are to show are seeded before the load. The version codes here differ from the loaded
 * code only in their first digit: 5000123 goes with cb50000, 7000123 with cb70000.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

class PromotionalTablesTest : public testsupport::ChainTest {
 protected:
  void SetUp() override { SeedFamily("RODAFINA"); }

  void List(int code, const std::string& promotion, const std::string& title = "") {
    db::Params row = {{"codigo", code}, {"promocao", promotion}};
    // Without a title the column is left out of the row altogether, rather than passed as an empty
    // string.
    if (!title.empty()) row.push_back({"titulo", title});
    Seed("RODAFINA", "Tabela", row);
  }
  // codigo -> promocao of every Tabela row.
  std::map<int, std::string> Listed() {
    // Each call opens a connection of its own, so it sees only what the window has committed by
    // then.
    db::Connection store = Connect(StorePath("RODAFINA"));
    std::map<int, std::string> listed;
    for (const db::Row& row : testsupport::ReadRows(store, "Tabela")) {
      listed.emplace(row.Int("codigo"), row.Text("promocao"));
    }
    return listed;
  }
  window::PromotionalSection& Panel() { return session.Window().Sections().promo; }
};

using Listing = std::map<int, std::string>;

TEST_F(PromotionalTablesTest, LoadsAndFooterFillsChangeTheBoxesWithoutWriting) {
  List(5000123, "50000");
  List(7000123, "70000");
  Start("RODAFINA");
  Load("1000123");
  // The boxes follow the seeded rows: 50000 and 70000 are listed, 60000 is not.
  EXPECT_EQ(Run("print cb50000 cb60000 cb70000\n"),
            "cb50000 = checked\ncb60000 = unchecked\ncb70000 = checked\n");
  // A footer fill clears and refills the panel with the clicks still armed by the load.
  Run("click cOlvenia\ntype eCodigo 1000123\nkey Enter\n");
  // Both rows are still there, so clearing and refilling the boxes was not taken for a user's
  // click.
  EXPECT_EQ(Listed(), (Listing{{5000123, "50000"}, {7000123, "70000"}}));
  // A press on a box arms it again after the fill.
  Run("click cOlvenia\nclick cb70000\n");
  // The box was checked, so this click unchecks it: 7000123 leaves the list and, below, its price
  // field is locked.
  EXPECT_EQ(Listed(), (Listing{{5000123, "50000"}}));
  EXPECT_EQ(Run("state eVlr70\n"), "eVlr70: disabled visible editable color=FFFFFF\n");
}

TEST_F(PromotionalTablesTest, CheckingABoxListsTheVersionOnceKeepingItsTitle) {
  // The version already has a row, under another promotion. Checking the box must turn that row
  // into a 50000 one and leave the title alone.
  List(5000123, "INDICAR", "CALCULO EM LOTE");
  Start("RODAFINA");
  Load("1000123");
  EXPECT_EQ(Run("click cb50000\nprint cb50000 Panel1\nstate eQde503\nstate Label84\n"),
            "cb50000 = checked\nPanel1 = Gravando dados na loja RODAFINA da tabela 50.000\n"
            "eQde503: enabled visible editable color=FFFFFF\n"
            "Label84: enabled visible editable color=F0F0F0\n");
  db::Connection store = Connect(StorePath("RODAFINA"));
  // ReadRow() throws unless exactly one row matches, so this also proves that no second row was
  // added for the code.
  const db::Row row = testsupport::ReadRow(store, "Tabela", "codigo = 5000123");
  EXPECT_EQ(row.Text("promocao"), "50000");
  EXPECT_EQ(row.Text("titulo"), "CALCULO EM LOTE");
  EXPECT_EQ(row.Text("loja"), "PALMIRO");
  EXPECT_EQ(row.Int("codref"), 1000123);
  EXPECT_EQ(row.Double("valor1"), 90);
  // The seeded version starts with the quantities 3, 6, 9 and 12; this is the third.
  EXPECT_EQ(row.Int("quant3"), 9);
}

TEST_F(PromotionalTablesTest, ABoxWithoutAVersionWithdrawsNothingAndLocksItsFields) {
  // This row has the box's promotion but not a code of the loaded family. A change that went by
  // promotion alone would touch it.
  List(1, "50000");
  Start("RODAFINA");
  Load("1000123");
  // The version's code is taken from this caption, and 0 means there is none: the click still
  // checks the box, but lists nothing and leaves the price field disabled.
  Panel().Label84.SetCaption("0");
  EXPECT_EQ(Run("click cb50000\nprint cb50000\nstate eVlr50\n"),
            "cb50000 = checked\neVlr50: disabled visible editable color=FFFFFF\n");
  EXPECT_EQ(Listed(), (Listing{{1, "50000"}}));
}

TEST_F(PromotionalTablesTest, TheEightyVersionMayNotCostLessThanTheFiftyOne) {
  Start("RODAFINA");
  Load("1000123");
  // 9.99 against 10 is refused: the message appears, the box falls back to unchecked and nothing
  // is stored.
  Panel().eVlr50.SetValue(10);
  Panel().eVlr80.SetValue(9.99);
  EXPECT_EQ(Run("click cb80000\nprint cb80000\n"),
            "message [] Error OK: O valor da 80.000 não pode ser inferior ao valor da 50.000 -> "
            "OK\ncb80000 = unchecked\n");
  EXPECT_TRUE(Listed().empty());
  // The limit itself is allowed: 10 against 10 passes and the version is listed.
  Panel().eVlr80.SetValue(10);
  EXPECT_EQ(Run("click cb80000\nprint cb80000\nstate eQde80\n"),
            "cb80000 = checked\neQde80: enabled visible editable color=FFFFFF\n");
  EXPECT_EQ(Listed(), (Listing{{8000123, "80000"}}));
}

TEST_F(PromotionalTablesTest, WithdrawingTheSixtyVersionWithdrawsTheEightyOne) {
  List(6000123, "60000");
  List(8000123, "80000");
  List(5000123, "50000");
  Start("RODAFINA");
  Load("1000123");
  // One click on the 60000 box takes away both rows and locks the fields of both versions.
  EXPECT_EQ(Run("click cb60000\nprint cb60000 cb80000\nstate eQde80\nstate eVlr602\n"),
            "cb60000 = unchecked\ncb80000 = unchecked\n"
            "eQde80: disabled visible editable color=FFFFFF\n"
            "eVlr602: disabled visible editable color=FFFFFF\n");
  // The 50000 row shows that the withdrawal stops at those two.
  EXPECT_EQ(Listed(), (Listing{{5000123, "50000"}}));
}

TEST_F(PromotionalTablesTest, EnterGoesToTheNextQuantityThatCanBeTyped) {
  List(5000123, "50000");
  List(8000123, "80000");
  Start("RODAFINA");
  Load("1000123");
  // Only 50000 and 80000 are listed, so from the last quantity of the first, Enter goes straight
  // to the quantity of the second.
  EXPECT_EQ(Run("focus eQde501\nkey Enter\nstate eQde502\nfocus eQde503\nkey Enter\n"
                "state eQde80\n"),
            "eQde502: enabled visible editable color=FFFFFF focused\n"
            "eQde80: enabled visible editable color=FFFFFF focused\n");
}

TEST_F(PromotionalTablesTest, LeavingATablesLastQuantityStoresItsQuantities) {
  List(5000123, "50000");
  List(7000123, "70000");
  Start("RODAFINA");
  Load("1000123");
  db::Connection store = Connect(StorePath("RODAFINA"));
  // Puts the four stored quantities into one text, read afresh at each call, so that one
  // comparison covers them all.
  const auto quantities = [&store](int code) {
    const db::Row row = testsupport::ReadRow(store, "Produtos", "Codigo = :c", {{"c", code}});
    return std::to_string(row.Int("Quant1")) + " " + std::to_string(row.Int("Quant2")) + " " +
           std::to_string(row.Int("Quant3")) + " " + std::to_string(row.Int("Quant4"));
  };
  // Only the last field of a table writes.
  Run("type eQde501 7\ntype eQde502 8\n");
  // Two fields were typed and left, yet the row still holds its seeded quantities.
  EXPECT_EQ(quantities(5000123), "3 6 9 12");
  Run("type eQde503 9\nfocus eNF\n");
  // Moving the focus to eNF leaves the last field and stores all three. The fourth quantity, which
  // is not typed here, changes from 12 to 9 as well.
  EXPECT_EQ(quantities(5000123), "7 8 9 9");
  Run("type eQde701 1\ntype eQde702 2\ntype eQde703 3\ntype eQde704 4\nfocus eNF\n");
  // This table has four fields, so each stored quantity is the one typed.
  EXPECT_EQ(quantities(7000123), "1 2 3 4");
  // A code label that shows no code: the error is reported and nothing is written.
  Panel().Label84.SetCaption("");
  const std::string shown = Run("type eQde503 5\nfocus eNF\n");
  EXPECT_NE(shown.find("não é um código válido"), std::string::npos) << shown;
  // The 5 typed last did not reach the row, which keeps the values of the earlier write.
  EXPECT_EQ(quantities(5000123), "7 8 9 9");
}

TEST_F(PromotionalTablesTest, ACodeLabelOrItsCopyOpensTheVersion) {
  Start("RODAFINA");
  Load("1000123");
  // No row is listed in this test: a version opens from its label whether or not it is on
  // promotion.
  EXPECT_EQ(Run("focus eNF\nclick Label106\nprint eCodigo\nstate eCodigo\n"),
            "eCodigo = 7000123\neCodigo: enabled visible editable color=FFFFFF focused\n");
  // The copy sits in the Mirave block of the general footer; entering the code field hides the
  // footer and moves on to the entry date.
  Load("1000123");
  session.Window().Sections().footer.panCompras.SetVisible(true);
  // The second load put 1000123 back, so 7000123 here comes from this click and not from the one
  // before.
  EXPECT_EQ(Run("focus eNF\nclick Label224\nprint eCodigo\nstate eDataEntrada\nstate panCompras\n"),
            "eCodigo = 7000123\neDataEntrada: enabled visible editable color=FFFFFF focused\n"
            "panCompras: enabled hidden editable color=F0F0F0\n");
}

}  // namespace
