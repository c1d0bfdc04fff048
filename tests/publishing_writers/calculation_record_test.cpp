/*
 * Builds the Calculo record of one version and reads it back column by column. The sheet supplies
 * taxes, freight, dates and quotes, the table key sets the expense rate, and the prices and cost
 * come in as an argument; shared state adds the user and the batch file. Writing goes to the
 * connected store, while the checks read through connections of their own. The tests set controls
 * directly, so no calculation has to run first.
 */
#include "publishing/calculation_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "forms/simple_controls.h"
#include "publishing/sheet_values.h"
#include "support/printers.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "writers_fixture.h"

namespace {

using std::chrono::local_days;
using std::chrono::year;

class CalculationRecordTest : public testsupport::WritersTest {
 protected:
  CalculationRecordTest() { other_stores = {"RODAFINA"}; }

  db::Row Record(std::int64_t code, const std::string& store = "MIRAVE") {
    return RowOf("Calculo", "Codigo", code, store);
  }
  // The record of a version as the save writes it, with what the sheet holds.
  void Write(std::int64_t code, std::string_view key, const publishing::VersionPrices& prices) {
    // Two steps: the record is first gathered from the window, then stored under the code. Prices
    // and cost are the caller's, so they need not match what the sheet shows.
    publishing::WriteCalculationRecord(Store(), code,
                                       publishing::CalculationRecordOf(Main(), key, prices));
  }
  // Returns all rows, so tests can see a duplicate or the absence of any record.
  db::Rows Records(const std::string& store = "MIRAVE") {
    db::Connection connection = Connect(StorePath(store));
    return testsupport::ReadRows(connection, "Calculo");
  }
  // Fills the four rates and dates but leaves the visibility of eDolar alone, because that decides
  // whether they are stored.
  void SetQuotes() {
    engine::PurchaseSection& p = Main().Sections().purchase;
    Set({{"eDolarNegociado", 5.1},
         {"eDolarCalculado", 5.2},
         {"eDolarPago", 5.3},
         {"eDolarRecalculado", 5.4}});
    // The dates run from 5 to 8 January, one per quote, so a swapped column would be noticed.
    for (unsigned i = 0; i < p.quote_dates.size(); ++i) {
      p.quote_dates[i]->SetDate(year(2026) / 1 / (5 + i));
    }
  }
};

// The seconds since midnight of the machine's clock.
int SecondOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Subtracting the start of its day leaves the time alone, whatever date the timestamp carries;
// fractions of a second are dropped.
int SecondOfDay(const db::Timestamp& time) {
  const auto since_midnight = time - std::chrono::floor<std::chrono::days>(time);
  return static_cast<int>(std::chrono::floor<std::chrono::seconds>(since_midnight).count());
}

TEST_F(CalculationRecordTest, EveryColumnOfTheRecord) {
  Run("select eLojas RODAFINA\n");
  // No two values in this list are equal, so a column filled from the wrong control cannot pass by
  // chance.
  Set({{"eNF", 1001.5},
       {"eIPI_Entrada", 3.25},
       {"eFrete", 2.5},
       {"ePedido", 1002.75},
       {"vFrete", 25.0375},
       {"eICMS_Entrada", 12},
       {"eCAT", 87.6},
       {"eICMS_Saida", 17},
       {"vIPI_Entrada", 32.5488},
       {"vICMS_Entrada", 120.18},
       {"eSubstituicao", 4.5},
       {"ePIS_Entrada", 1.65},
       {"eCofins_Entrada", 7.6},
       {"eValorFabrica", 88.125},
       {"eFilial", 70.5},
       {"vICMS_Saida", 42.5},
       {"vPIS_Entrada", 16.5247},
       {"vCofins_Entrada", 76.114},
       {"vPIS_Saida", 4.125},
       {"vSubstituicao", 45.0675},
       {"vCofins_Saida", 19.0001},
       {"eIPI_Saida", 5},
       {"vIPI_Saida", 12.5}});
  Main().Sections().header.eDataEntrada.SetDate(year(2026) / 3 / 2);
  // Needed for the quotes to be stored; while it is hidden they are written as none.
  Main().Sections().purchase.eDolar.SetVisible(true);
  SetQuotes();
  // The time of the write is not fixed, so it is bracketed by readings before and after.
  const int before = SecondOfDay();
  Write(5000123, "50000",
        {.terms = {250, 255, 260, 265}, .counter1 = 270, .counter2 = 280, .cost = 191.8});
  const int after = SecondOfDay();
  const db::Row row = Record(5000123, "RODAFINA");
  // Some columns do not follow their control. CAT drops the fraction of 87.6, Vlr_Financeiro takes
  // vSubstituicao, and Despesa is 13 because the key is "50000". Lucro is 100 - 191.8 × 100 / 250
  // = 23.28.
  const std::vector<db::Param> expected = {{"Loja", "PALMIRO"},
                                           {"Data", local_days(forms::Today())},
                                           {"Usuario", "CAIXA"},
                                           {"Dt_Entrada", local_days(year(2026) / 3 / 2)},
                                           {"Nota_Fiscal", 1001.5},
                                           {"IPI", 3.25},
                                           {"Frete", 2.5},
                                           {"Pedido", 1002.75},
                                           {"Vlr_Frete", 25.0375},
                                           {"ICM_Entrada", 12.0},
                                           {"CAT", 87},
                                           {"ICM_Saida", 17.0},
                                           {"Despesa", 13.0},
                                           {"Custo_Saida", 191.8},
                                           {"Lucro", 23.28},
                                           {"Vlr_AVista", 250.0},
                                           {"Vlr_30dd", 255.0},
                                           {"Vlr_3060dd", 260.0},
                                           {"Vlr_306090dd", 265.0},
                                           {"Vlr_BALCAO1", 270.0},
                                           {"Vlr_BALCAO2", 280.0},
                                           {"Lancado", "SIM"},
                                           {"Vlr_IPI", 32.5488},
                                           {"Vlr_ICME", 120.18},
                                           {"Substituicao", 4.5},
                                           {"Pis", 1.65},
                                           {"Cofins", 7.6},
                                           {"Valor_Fabrica", 88.125},
                                           {"Vlr_Filial", 70.5},
                                           {"Vlr_ICMS", 42.5},
                                           {"Vlr_PIS", 16.5247},
                                           {"Vlr_Cofins", 76.114},
                                           {"Codigo", 5000123},
                                           {"Pis_Saida", 4.125},
                                           {"Vlr_Financeiro", 45.0675},
                                           {"Cofins_Saida", 19.0001},
                                           {"IPI_Saida", 5.0},
                                           {"Vlr_IPI_Saida", 12.5},
                                           {"dola_negociado", 5.1},
                                           {"dola_calculado", 5.2},
                                           {"dola_pago", 5.3},
                                           {"dola_recalculado", 5.4},
                                           {"dola_dt_negociado", local_days(year(2026) / 1 / 5)},
                                           {"dola_dt_calculado", local_days(year(2026) / 1 / 6)},
                                           {"dola_dt_pago", local_days(year(2026) / 1 / 7)},
                                           {"dola_dt_recalculado", local_days(year(2026) / 1 / 8)},
                                           {"novo_calculo", "S"},
                                           {"calculo_lote", ""},
                                           {"arquivo", ""}};
  for (const db::Param& column : expected) {
    EXPECT_EQ(row.Get(column.name), column.value) << column.name;
  }
  // A TIME reads on the zero date.
  const db::Timestamp time = row.Timestamp("Hora");
  // Hora is checked apart from the list because its value depends on when the test runs.
  EXPECT_EQ(std::chrono::floor<std::chrono::days>(time), local_days(db::kZeroDate));
  if (after >= before) {  // not across midnight
    EXPECT_GE(SecondOfDay(time), before);
    EXPECT_LE(SecondOfDay(time), after);
  }
  EXPECT_TRUE(Records("MIRAVE").empty()) << "only the connected store";
}

TEST_F(CalculationRecordTest, TheProfitOfTheCashPrice) {
  struct Case {
    double cash, cost, profit;
  };
  // A cash price of 0 gives a profit of 0 instead of a division by zero. Ties round to the even
  // cent: 100 - 100.75 × 100 / 200 = 49.625 becomes 49.62, while 49.875 becomes 49.88. A cost
  // above the price gives a negative profit.
  for (const Case& c : {Case{0, 50, 0}, Case{250, 191.8, 23.28}, Case{200, 100.75, 49.62},
                        Case{200, 100.25, 49.88}, Case{100, 120, -20}}) {
    SCOPED_TRACE(testing::Message() << c.cash << " " << c.cost);
    Write(1000123, "NORMAL", {.terms = {c.cash, 0, 0, 0}, .cost = c.cost});
    EXPECT_EQ(Record(1000123).Get("Lucro"), db::Value(c.profit));
  }
}

TEST_F(CalculationRecordTest, TheSaleCofinsAmountKeepsItsFourDecimals) {
  // Rounding to cents would turn 0.0049 into 0 and 1.2345 into 1.23; the negative amount must keep
  // its decimals and sign as well.
  for (const double amount : {19.0001, 7.7, 1.2345, 0.0049, -1.2345, 0.0}) {
    SCOPED_TRACE(amount);
    Set({{"vCofins_Saida", amount}});
    Write(1000123, "NORMAL", {});
    EXPECT_EQ(Record(1000123).Get("Cofins_Saida"), db::Value(amount));
  }
}

TEST_F(CalculationRecordTest, SavingACodeAgainReplacesItsRecord) {
  // User, invoice, price and entry date all change between the two writes, so a record updated
  // only in part would be caught.
  window::Shared().CurrentUser = "ANA";
  Set({{"eNF", 500}});
  Write(1000123, "NORMAL", {.terms = {100, 0, 0, 0}, .cost = 50});
  window::Shared().CurrentUser = "BIA";
  Set({{"eNF", 600}});
  Main().Sections().header.eDataEntrada.SetDate(year(2025) / 12 / 31);
  Write(1000123, "NORMAL", {.terms = {200, 0, 0, 0}, .cost = 50});
  ASSERT_EQ(Records().size(), 1u);
  const db::Row row = Record(1000123);
  EXPECT_EQ(row.Get("Usuario"), db::Value("BIA"));
  EXPECT_EQ(row.Get("Nota_Fiscal"), db::Value(600.0));
  EXPECT_EQ(row.Get("Vlr_AVista"), db::Value(200.0));
  // The cost stays at 50 while the price doubles, so the profit goes from 50 to 100 - 50 × 100 /
  // 200 = 75.
  EXPECT_EQ(row.Get("Lucro"), db::Value(75.0));
  EXPECT_EQ(row.Get("Dt_Entrada"), db::Value(local_days(year(2025) / 12 / 31)));
}

TEST_F(CalculationRecordTest, HiddenQuotesAreStoredAsNone) {
  SetQuotes();
  // The quotes are filled in, so the test means something only while this control is hidden.
  ASSERT_FALSE(Main().Sections().purchase.eDolar.Visible());
  Write(1000123, "NORMAL", {});
  const db::Row row = Record(1000123);
  for (const char* rate : {"dola_negociado", "dola_calculado", "dola_pago", "dola_recalculado"}) {
    EXPECT_EQ(row.Get(rate), db::Value(0.0)) << rate;
  }
  for (const char* date :
       {"dola_dt_negociado", "dola_dt_calculado", "dola_dt_pago", "dola_dt_recalculado"}) {
    // A missing quote date is stored as 1 January 1900, not as null.
    EXPECT_EQ(row.Get(date), db::Value(local_days(year(1900) / 1 / 1))) << date;
  }
}

TEST_F(CalculationRecordTest, ABatchSaveMarksTheRecordWithItsFile) {
  struct Case {
    bool batch_save;
    const char* file;
    const char* mark;
    const char* stored_file;
  };
  // The second case has a file name but no batch save, and the name must not reach the record: the
  // flag decides, not the name.
  for (const Case& c : {Case{false, "", "", ""}, Case{false, "/home/ana/lista.xlsx", "", ""},
                        Case{true, "/home/ana/ListaCalculo/lista.xlsx", "S",
                             "/home/ana/ListaCalculo/lista.xlsx"}}) {
    SCOPED_TRACE(c.file);
    // This state is shared by the whole program, so each case sets both values and relies on
    // nothing left by the one before.
    window::Shared().BatchSave = c.batch_save;
    window::Shared().BatchFileName = c.file;
    Write(1000123, "NORMAL", {});
    const db::Row row = Record(1000123);
    EXPECT_EQ(row.Get("calculo_lote"), db::Value(c.mark));
    EXPECT_EQ(row.Get("arquivo"), db::Value(c.stored_file));
    EXPECT_EQ(row.Get("novo_calculo"), db::Value("S"));
  }
}

TEST_F(CalculationRecordTest, CodeZeroHasNoRecord) {
  // The price is valid, so the code alone is what keeps the record from being written.
  Write(0, "NORMAL", {.terms = {100, 0, 0, 0}});
  EXPECT_TRUE(Records().empty());
}

}  // namespace
