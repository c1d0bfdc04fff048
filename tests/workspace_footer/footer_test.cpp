/*
 * Seeds sales and arrivals in the stores' databases, clicks the footer's store buttons and
 * compares the captions that result. The sums depend on a product's code range, the age of the
 * sale and how it was paid, so the seeded figures are chosen to make a misplaced sale change a
 * visible number. After a fill the tests also check that the window's connection is back on the
 * head store's database, which the rest of the window relies on.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "footer_fixture.h"
#include "forms/dates.h"
#include "support/rows.h"

namespace {

using testsupport::DaysAgo;
using testsupport::FooterTest;
using testsupport::InsertRow;

using Grid = std::array<std::array<const char*, 7>, 4>;

// Rows are sales of 30, 90 and 366 days, then transfers; columns are the normal code, 50 000 to 80
// 000, cash and total. The label's name is printed on failure, because the indexes alone do not
// tell which control is wrong.
void ExpectGrid(window::FooterSection& footer, const Grid& expected) {
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t column = 0; column < expected[row].size(); ++column) {
      EXPECT_EQ(footer.quantities[row][column]->Caption(), expected[row][column])
          << footer.quantities[row][column]->Name();
    }
  }
}

// The values have three rows, one per age limit; unlike the quantities they have no row for
// transfers.
void ExpectValues(window::FooterSection& footer, const std::array<const char*, 3>& sales,
                  const std::array<const char*, 3>& profit,
                  const std::array<const char*, 3>& percent) {
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(footer.sales[row]->Caption(), sales[row]) << footer.sales[row]->Name();
    EXPECT_EQ(footer.profit[row]->Caption(), profit[row]) << footer.profit[row]->Name();
    EXPECT_EQ(footer.percent[row]->Caption(), percent[row]) << footer.percent[row]->Name();
  }
}

TEST_F(FooterTest, SalesFallIntoTheirTableColumnsAgeRowsAndCashSales) {
  // Normal: a cash sale of 10 days.
  Sale(dunel, 10, 1000123, 2, 10, 6, 1);
  // 50 000: 45 days old, in the 90- and 366-day rows only.
  Sale(dunel, 45, 5000123, 3, 20, 15);
  // 60 000: three sales of 0,4 on three days, each rounded away before the next.
  for (int day = 1; day <= 3; ++day) Sale(dunel, day, 6000123, 0.4, 100, 50);
  // 70 000: a transfer paid in cash counts in the transfers row only; a sale of 200 days.
  Sale(dunel, 5, 7000123, 6, 5, 5, 1, "TRANSFERENCIA");
  // Transfers and sales of the same code range meet in one column, so this one shows that they
  // land in different rows.
  Sale(dunel, 200, 7000123, 4, 25, 20);
  // 80 000: the oldest day that counts, and one day older.
  Sale(dunel, 366, 8000123, 1, 1000, 400);
  // Its 50 units would stand out in the 366-day row if the limit were off by one day.
  Sale(dunel, 367, 8000123, 50, 1, 0);
  // 90 000 has no quantity cell but counts in the values.
  Sale(dunel, 3, 9000123, 7, 3, 1);
  // Another product's sale.
  Sale(dunel, 2, 1000999, 9, 10, 1, 1, "VENDA", 1000999);

  Start();
  Load();
  Run("click cDunel\n");
  ExpectOnHeadStore();
  // Age rows are cumulative: the 366-day total is 2 + 3 + 0 + 4 + 1 = 10. The three sales of 0.4
  // leave the 60 000 cell at 0, and the 7 units of 90 000 are missing from the total because it
  // adds up cells and that range has none.
  ExpectGrid(Footer(), {{{"2", "0", "0", "0", "0", "2", "2"},
                         {"2", "3", "0", "0", "0", "2", "5"},
                         {"2", "3", "0", "4", "1", "2", "10"},
                         {"0", "0", "0", "6", "0", "0", "6"}}});
  // Values take in what the quantities leave out. The 30-day sales are 20 + 120 + 21 for the
  // normal, 60 000 and 90 000 codes, plus 30 for the transfer, which makes 191. Profit is 8 + 60 +
  // 14 + 0 = 82, as the transfer was made at cost, and 82 / 191 gives 42,9.
  ExpectValues(Footer(), {"191,00", "251,00", "1.351,00"}, {"82,00", "97,00", "717,00"},
               {"42,9", "38,6", "53,1"});
}

TEST_F(FooterTest, ProfitPercentagesShowZeroForRowsWithoutSalesOrProfit) {
  // Talvorde sold only 200 days ago; Beluçima sold at cost.
  Sale(talvorde, 200, 1000123, 1, 80, 60);
  // Sold at cost, so sales are not zero while profit is.
  Sale(belucima, 20, 1000123, 1, 50, 50);
  Start();
  Load();
  Run("click cTalvorde\n");
  // A row that received no sale keeps its bare "0", while one that did is written in the money
  // format; that is why the next store shows "0,00" as profit.
  ExpectValues(Footer(), {"0", "0", "80,00"}, {"0", "0", "20,00"}, {"0,0", "0,0", "25,0"});
  Run("click cBelucima\n");
  ExpectValues(Footer(), {"50,00", "50,00", "50,00"}, {"0,00", "0,00", "0,00"},
               {"0,0", "0,0", "0,0"});
  ExpectOnHeadStore();
}

TEST_F(FooterTest, TheGroupBoxClickRecomputesThePercentagesFromTheShownFigures) {
  struct Case {
    const char* sales;
    const char* profit;
    const char* percent;
  };
  // Zero sales give a bare "0" even when a profit is shown, which avoids dividing by zero. With
  // sales present the result has one decimal, as in 250 / 1000 = 25,0, and a loss stays negative.
  const Case cases[] = {
      {"0", "0", "0"},
      {"0", "15,00", "0"},
      {"100,00", "0,00", "0,0"},
      {"1.000,00", "250,00", "25,0"},
      {"200,00", "-50,00", "-25,0"},
      {"3,00", "1,00", "33,3"},
  };
  Start();
  window::FooterSection& footer = Footer();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sales) + " " + c.profit);
    for (std::size_t row = 0; row < 3; ++row) {
      footer.sales[row]->SetCaption(c.sales);
      footer.profit[row]->SetCaption(c.profit);
      // A marker that no calculation yields, so a label the click left alone would be noticed.
      footer.percent[row]->SetCaption("?");
    }
    EXPECT_EQ(Run("click Grupo\nprint Label55 Label54 Label52\n"),
              "Label55 = " + std::string(c.percent) + "\nLabel54 = " + c.percent +
                  "\nLabel52 = " + c.percent + "\n");
  }
}

TEST_F(FooterTest, ArrivalsShowTheLastOneAndTheTwoBefore) {
  struct Movement {
    int days_ago;
    double quantity;
    const char* obs;
    const char* supplier;
    std::optional<int> supplier_id;
  };
  struct Summary {
    int days_ago;
    double quantity;
    double stock_before;
  };
  struct Expected {
    std::string date, stock_before, quantity, supplier, second_date, second_quantity, third_date,
        third_quantity;
  };
  struct Case {
    const char* name;
    std::int64_t code;
    std::optional<Summary> last;
    // Oldest first: the newest movement has the highest id.
    std::vector<Movement> movements;
    Expected shown;
  };
  const std::string d30 = forms::FormatDate(DaysAgo(30));
  const std::string d20 = forms::FormatDate(DaysAgo(20));
  const std::string d5 = forms::FormatDate(DaysAgo(5));
  // In the first case the summary of 5 days ago matches the movement of the same day and quantity,
  // and the two arrivals before it are the assembly of 20 days ago and the purchase of 30 days
  // ago; the one of 40 days ago is a fourth and drops out. Movements with zero quantity, a
  // purchase without supplier code and an adjustment are passed over although they are newer. In
  // the third case the quantities differ, 4 against 3, so no arrival is shown at all.
  const Case cases[] = {
      {"a purchase, with two before it and movements that are no arrivals",
       1000201,
       Summary{5, 5, 12.4},
       {{40, 9, "LANÇAMENTO NF 10", "ANTIGO", 3},
        {30, 2.5, "LANÇAMENTO NF 11", "PEÇAS SUL", 4},
        {20, 3, "MONTAGEM - ENTRADA", "", std::nullopt},
        {5, 5, "LANÇAMENTO NF 12", "MOTO PEÇAS LTDA", 7},
        {4, 0, "LANÇAMENTO NF 13", "ZERADO", 7},
        {3, 8, "LANÇAMENTO NF 14", "SEM CÓDIGO", std::nullopt},
        {2, 6, "AJUSTE", "AJUSTADOR", 7}},
       {d5, "12", "5", "MOTO PEÇAS LTDA", d20, "3", d30, "2,5"}},
      {"an assembly without supplier shows its note",
       1000202,
       Summary{20, 1, 0},
       {{20, 1, "MONTAGEM - ENTRADA", "", std::nullopt}},
       {d20, "0", "1", "MONTAGEM - ENTRADA", "", "", "", ""}},
      {"a summary without its movement",
       1000203,
       Summary{5, 4, 9},
       {{5, 3, "LANÇAMENTO NF 20", "OUTRO", 7}},
       {"", "", "", "Não houve lançamentos desse código", "", "", "", ""}},
      {"nothing ever arrived",
       1000204,
       std::nullopt,
       {},
       {"", "", "", "Não houve lançamentos desse código", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    db::Connection seeding = Connect(dunel);
    if (c.last) {
      InsertRow(seeding, "entradaresumo",
                {{"id", c.code},
                 {"data", DaysAgo(c.last->days_ago)},
                 {"quantidade", c.last->quantity},
                 {"estoque_anterior", c.last->stock_before}});
    }
    for (const Movement& m : c.movements) {
      InsertRow(seeding, "entradas",
                {{"codpro", c.code},
                 {"data", DaysAgo(m.days_ago)},
                 {"quant", m.quantity},
                 {"obs", m.obs},
                 {"fornecedor", m.supplier},
                 {"cod_fornecedor", m.supplier_id ? db::Value(*m.supplier_id) : db::Value()}});
    }
  }
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading puts this case's code in the header; the click on the store button then looks up
    // that code's arrivals in the store.
    Load(c.code);
    // An entry date of its own, which only a last arrival replaces.
    Main().Sections().header.eDataEntrada.SetDate(DaysAgo(100));
    EXPECT_EQ(Run("click cDunel\nprint Label12 Label13 Label17 LblUltimaChegada Label44 Label48 "
                  "Label56 Label58 eDataEntrada\n"),
              "Label12 = " + c.shown.date + "\nLabel13 = " + c.shown.stock_before +
                  "\nLabel17 = " + c.shown.quantity + "\nLblUltimaChegada = " + c.shown.supplier +
                  "\nLabel44 = " + c.shown.second_date + "\nLabel48 = " + c.shown.second_quantity +
                  "\nLabel56 = " + c.shown.third_date + "\nLabel58 = " + c.shown.third_quantity +
                  "\neDataEntrada = " +
                  (c.shown.date.empty() ? forms::FormatDate(DaysAgo(100)) : c.shown.date) + "\n");
    ExpectOnHeadStore();
  }
}

// The three stores sold 9, 4 and 1 units, so Label32 tells which store's figures are on display.
TEST_F(FooterTest, ReleasingAStoreButtonRefillsAndTheKeyboardDoesNot) {
  Sale(dunel, 1, 1000123, 9, 10, 5);
  Sale(verenda, 1, 1000123, 4, 10, 5);
  Sale(host, 1, 1000123, 1, 10, 5);
  Start();
  Load();
  // The load filled the head store's footer.
  EXPECT_EQ(Run("print cMirave Label32\n"), "cMirave = checked\nLabel32 = 1\n");

  struct Step {
    const char* script;
    const char* checked;
    const char* sold;
  };
  // The space key moves the check mark but keeps the old figures, so the second step still shows 9
  // under cMirave. The click after it refills although the button is already checked, which shows
  // that the release of the mouse triggers the fill, not a change of state.
  const Step steps[] = {
      {"click cDunel\n", "cDunel", "9"},
      {"focus cMirave\nkey \" \"\n", "cMirave", "9"},
      {"click cMirave\n", "cMirave", "1"},
      {"focus cDunel\nkey \" \"\n", "cDunel", "1"},
      {"click cDunel\n", "cDunel", "9"},
      // "TOTAL GERAL" passes through every store and shows the last one's figures.
      {"click cTotal\n", "cTotal", "4"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.script);
    EXPECT_EQ(Run(step.script + std::string("print ") + step.checked + " Label32\n"),
              std::string(step.checked) + " = checked\nLabel32 = " + step.sold + "\n");
    ExpectOnHeadStore();
  }
}

TEST_F(FooterTest, AFailedFillIsReportedAndLeavesTheConnectionAndTheCursorAsBefore) {
  struct Case {
    const char* name;
    const char* radio;
    bool empty_code_label;
    const char* reported;
  };
  const Case cases[] = {
      {"no normal code in the header", "cDunel", true, "não é um código válido"},
      {"a store database without the tables", "cGirobela", false, "PEDIDOS_MESTRE"},
      {"a store database that is not there", "cGbl1", false, "nao-existe.fdb"},
  };
  // One store gets a database without tables and the other a path with no file, so the fill fails
  // at the query in one case and at the connection in the other.
  WriteStores(NewEmptyDatabase("bare"), (Folder() / "nao-existe.fdb").string());
  Start();
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied after the load, because Load itself asserts the caption.
    if (c.empty_code_label) Main().Sections().header.lblCodigo.SetCaption("");
    const std::string out = Run(std::string("click ") + c.radio + "\n");
    // Position 0 means that the message is the first thing the user saw, with nothing shown before
    // it.
    EXPECT_EQ(out.rfind("message [Cálculos] ", 0), 0u) << out;
    EXPECT_NE(out.find(c.reported), std::string::npos) << out;
    ExpectOnHeadStore();
    EXPECT_EQ(session.Ui().CurrentCursor(), forms::Cursor::Normal);
    // Puts the code back, so the next case fails for its own reason and not for a missing code.
    Main().Sections().header.lblCodigo.SetCaption(std::to_string(kCode) + " ");
  }
}

}  // namespace
