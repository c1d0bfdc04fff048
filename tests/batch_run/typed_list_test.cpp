/*
 * Drives batch runs over codes typed into the list and checks what a run shows, stores and leaves
 * alone. Each test seeds a store's database, starts a session and feeds it a script of clicks,
 * keys and cell edits; TypedCodes builds the common opening of that script and TypedResult the
 * grid lines expected back. The outcome is then read both from the text the script returned and
 * from the database, through Rows, Prices and Snapshot. Script commands act in the order written,
 * so the prices are set before btCalcular is clicked.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "batch_run_fixture.h"
#include "forms/numbers.h"

namespace batchrun {
namespace {

constexpr char kName[] = "PEDAL ALUMINIO PECA PRETO";
// In the order of the six values that Prices returns, since the sheet read through these names is
// compared with them index by index. The first is the cash price that is typed; the rest are left
// to the sheet.
constexpr std::array<const char*, 6> kPriceFields = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                                     "VlCalculado4", "VlBalcao5",    "VlBalcao6"};

// Opens the batch window and types the codes into its code box, one Enter each.
std::string TypedCodes(const std::vector<std::string>& codes) {
  // The codes become rows 1, 2 and so on in the order typed, and the closing Escape lets a caller
  // append commands for DBGrid1 directly.
  std::string script = "click Button5\nclick Button8\n";
  for (const std::string& code : codes) script += "type eCodigo " + code + "\nkey Enter\n";
  return script + "key Escape\n";
}

// A line of `rows DBGrid1` in the result view for a typed code.
std::string TypedResult(int k, const std::string& code, const std::string& store,
                        const std::string& cost, const std::string& profit,
                        const std::string& outcome, const std::string& price = "150,00",
                        const std::string& reason = "") {
  // One text for each of the 23 columns of kResultColumns, in its order: the price is the 15th and
  // the reason the last. A column added to the grid needs a cell here at the same place.
  const std::vector<std::string> cells = {code, "", kName, store, "0", cost, profit, outcome,
                                          "",   "", "",    "",    "",  "",   price,  "",
                                          "",   "", "",    "",    "",  "",   reason};
  std::string line = "DBGrid1[" + std::to_string(k) + "]: ";
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i > 0 ? " | " : "") + cells[i];
  return line + "\n";
}

// What one calculation of 1000123 records: the product itself and its versions, which share the
// last six digits 000123 and differ in the leading one.
const std::set<int> kFamily = {1000123, 5000123, 6000123, 7000123, 8000123};

class TypedListTest : public BatchRunTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(TypedListTest, TypedCodesArePricedAsByAClerkAndSavedAsBatchRecordsKeepingFlagsAndNotes) {
  const std::string store = GetParam().store;
  SeedFamily(store);
  SeedNormal(store, 1000124);
  Seed(store, "n_promocao", {{"produto", 1000123}, {"flag1", 3}, {"flag2", 7}, {"flag_abc", "B"}});
  Seed(store, "n_compras",
       {{"produto", 1000123}, {"flag1", "SIM"}, {"observacao", "PEDIR AO FORNECEDOR"}});
  Start(store);

  // The sheet a clerk gets by typing the cash price and leaving every price field in turn.
  Load("1000123");
  std::string script = "type VlCalculado1 150\n";
  for (std::size_t i = 1; i < kPriceFields.size(); ++i) {
    script += std::string("focus ") + kPriceFields[i] + "\n";
  }
  Run(script);
  std::array<double, 6> sheet{};
  for (std::size_t i = 0; i < sheet.size(); ++i) sheet[i] = Field(kPriceFields[i]);
  const std::string cost = FieldText("eCusto");
  const std::string profit = FieldText("eLucro");
  Run("key Escape\n");

  // The count runs on over the whole session, so the run's own share is the difference.
  const int beeps = session.Ui().Beeps();
  // Row 2 gets no new price on purpose: it must end as NÃO with a reason, and be the one row left,
  // renumbered 1, once the list is filtered to the rows not calculated.
  const std::string shown = Run(TypedCodes({"1000123", "1000124"}) +
                                "cell DBGrid1 1 NovoPreco1 150\nanswer Yes\nclick btCalcular\n"
                                "rows DBGrid1\nclick btFiltro\nclick Nocalculado1\nrows DBGrid1\n"
                                "click btFechar\n");
  EXPECT_EQ(shown,
            "message [Confirmação] Question YesNo: Deseja calcular todos os 2 itens? -> Yes\n" +
                std::string(kResultColumns) +
                TypedResult(1, "1000123", store, cost, profit, "SIM") +
                TypedResult(2, "1000124", store, "", "", "NÃO", "", "Sem novo preço 1") +
                "message [] None OK: calculado = 'NÃO' -> OK\n" + kResultColumns +
                TypedResult(1, "1000124", store, "", "", "NÃO", "", "Sem novo preço 1"));
  EXPECT_EQ(session.Ui().Beeps() - beeps, 1) << "the run's end beeps, its saves do not";

  const std::array<double, 6> saved = Prices(store, 1000123);
  ExpectPrices(saved, sheet);
  // The sixth price follows from the stored fifth: a fifth of 126,00 at a rate of 1.05 would give
  // 132,30. The tolerance is half a unit of the fourth decimal.
  EXPECT_NEAR(saved[5], forms::RoundHalfEven(saved[4] * GetParam().counter_rate, 2), 5e-5);
  ExpectPrices(Prices(store, 1000124), kSeededPrices);

  const db::Rows records = Rows(store, "Calculo");
  EXPECT_EQ(Codes(records, "Codigo"), kFamily);
  for (const db::Row& record : records) {
    EXPECT_EQ(record.Text("calculo_lote"), "S") << record.Int("Codigo");
    EXPECT_EQ(record.Text("arquivo"), "") << record.Int("Codigo");
  }
  // The product calculates its 70.000 version automatically, which lists it as a clerk's save
  // does; the run itself lists nothing.
  const db::Rows listed = Rows(store, "Tabela");
  EXPECT_EQ(Codes(listed, "codigo"), std::set<int>{7000123});
  for (const db::Row& row : listed) EXPECT_EQ(row.Text("promocao"), "70000");

  // A typed code carries no flags or note: the stored ones stay, and none are made.
  const db::Rows flags = Rows(store, "n_promocao");
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Int("flag1"), 3);
  EXPECT_EQ(flags[0].Int("flag2"), 7);
  EXPECT_EQ(flags[0].Text("flag_abc"), "B");
  const db::Rows notes = Rows(store, "n_compras");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Text("flag1"), "SIM");
  EXPECT_EQ(notes[0].Text("observacao"), "PEDIR AO FORNECEDOR");
  ExpectIdle();
}

// The store becomes part of the test's name, and GoogleTest takes just ASCII letters, digits and
// underscores there, so a store added to kStores with another character needs a name made
// differently.
INSTANTIATE_TEST_SUITE_P(Stores, TypedListTest, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.store); });

TEST_F(BatchRunTest, ARunRefusedBeforeItsFirstRowWritesNothing) {
  SeedFamily("RODAFINA");
  SeedNormal("RODAFINA", 1000124);
  Start("RODAFINA");
  constexpr char kQuestion[] =
      "message [Confirmação] Question YesNo: Deseja calcular todos os 2 itens? -> ";
  // edit is a script line run after both prices are set, answer goes to the question, and shown is
  // the complete output expected.
  struct Case {
    const char* what;
    const char* edit;
    const char* answer;
    std::string shown;
  };
  const Case cases[] = {
      {"the confirmation answered No", "", "No", kQuestion + std::string("No\n")},
      // Only the first row is looked at: the second is of the store.
      {"a first row of another store", "cell DBGrid1 1 Empresa TALVORDE\n", "Yes",
       kQuestion + std::string("Yes\nmessage [] None OK: Cálculo não realizado. -> OK\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = Snapshot("RODAFINA");
    EXPECT_EQ(Run(TypedCodes({"1000123", "1000124"}) +
                  "cell DBGrid1 1 NovoPreco1 150\ncell DBGrid1 2 NovoPreco1 150\n" + c.edit +
                  "answer " + c.answer + "\nclick btCalcular\n"),
              c.shown);
    EXPECT_EQ(Snapshot("RODAFINA"), before);
    ExpectIdle();
  }
  // A key pressed by accident does not start the run.
  int questions = 0;
  for (const auto& record : session.Ui().Messages()) {
    if (!record.message.text.starts_with("Deseja calcular")) continue;
    ++questions;
    EXPECT_EQ(record.message.default_button, forms::ModalResult::No);
  }
  // One for each case; without this count the loop above would also pass on a session that asked
  // nothing.
  EXPECT_EQ(questions, 2);
}

TEST_F(BatchRunTest, AStoreWhoseListGoesByAnotherNameRunsTheListOfThatName) {
  struct Case {
    const char* store;
    const char* list_store;
  };
  const Case cases[] = {{"BELUÇIMA", "BELUCIMA"}, {"ZIVIZIDA", "SERTOVA"}};
  for (const Case& c : cases) {
    SeedFamily(c.store);
    SeedNormal(c.store, 1000124);
  }
  Start("BELUÇIMA", {"ZIVIZIDA"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    Run(std::string("select eLojas ") + c.store + "\n");
    // The rows after the first may name any store; a filter hides rows from the grid, not
    // from the run.
    Run(TypedCodes({"1000123", "1000124"}) + "cell DBGrid1 2 Empresa " + c.store +
        "\ncell DBGrid1 1 NovoPreco1 150\ncell DBGrid1 2 NovoPreco1 150\n"
        "click btFiltro\nclick Nocalculado1\nanswer Yes\nclick btCalcular\nclick btFechar\n");
    const std::shared_ptr<forms::Table> list = StoredList();
    ASSERT_EQ(list->RowCount(), 2);
    // The rows typed carry the list's name for the store, BELUCIMA for BELUÇIMA, and the run
    // accepts it in the first row.
    EXPECT_EQ(list->Text(0, "Empresa"), c.list_store);
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "SIM"}));
    // Both rows were calculated although the filter hid them: 1000123 brings its five codes and
    // 1000124 just its own.
    std::set<int> expected = kFamily;
    expected.insert(1000124);
    EXPECT_EQ(Codes(Rows(c.store, "Calculo"), "Codigo"), expected);

    const auto before = Snapshot(c.store);
    // The counterpart: the store's own name in the first row is refused. The price is 160, not the
    // 150 stored before, so a run that went through would change the snapshot.
    EXPECT_NE(Run(TypedCodes({"1000123"}) + "cell DBGrid1 1 Empresa " + c.store +
                  "\ncell DBGrid1 1 NovoPreco1 160\nanswer Yes\nclick btCalcular\n")
                  .find("Cálculo não realizado."),
              std::string::npos);
    EXPECT_EQ(Snapshot(c.store), before);
  }
}

TEST_F(BatchRunTest, AnErrorStopsTheRunAtItsRowAndTheOutcomesSoFarAreStoredAndShown) {
  SeedFamily("RODAFINA");
  SeedNormal("RODAFINA", 1000124);
  SeedNormal("RODAFINA", 1000125);
  Start("RODAFINA");
  // A flag is a number: the database refuses the text before anything of the row is written.
  const std::string shown = Run(TypedCodes({"1000123", "1000124", "1000125"}) +
                                "cell DBGrid1 1 NovoPreco1 150\ncell DBGrid1 2 NovoPreco1 150\n"
                                "cell DBGrid1 2 Flag1 abc\ncell DBGrid1 3 NovoPreco1 150\n"
                                "answer Yes\nclick btCalcular\nrows DBGrid1\nclick btFechar\n");
  const std::string error = "message [Cálculos] Information OK: Dynamic SQL Error";
  const std::size_t at = shown.find(error);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_NE(shown.find("conversion error from string \"abc\"", at), std::string::npos) << shown;

  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "NÃO", ""}));
  const std::shared_ptr<forms::Table> list = StoredList();
  // The row that stopped the run names the error, on one line and within the field.
  EXPECT_EQ(list->Text(1, "Motivo"), "Erro: Dynamic SQL Error -SQL error code = -303 -conversion…");
  const std::string cost = list->Text(0, "CustoSaida");
  // The cost is taken from the stored list rather than known beforehand, so it has to be shown
  // non-empty before the view is compared with it.
  EXPECT_NE(cost, "");
  // The view starts on the line after the error message, since rows DBGrid1 is the next command
  // that prints.
  const std::string view = shown.substr(shown.find('\n', at) + 1);
  EXPECT_EQ(
      view,
      kResultColumns + TypedResult(1, "1000123", "RODAFINA", cost, list->Text(0, "Lucro"), "SIM") +
          TypedResult(2, "1000124", "RODAFINA", "", "", "NÃO", "150,00", list->Text(1, "Motivo")) +
          TypedResult(3, "1000125", "RODAFINA", "", "", ""));

  EXPECT_EQ(Codes(Rows("RODAFINA", "Calculo"), "Codigo"), kFamily);
  EXPECT_NEAR(Prices("RODAFINA", 1000123)[0], 150, 5e-5);
  for (const int code : {1000124, 1000125}) {
    SCOPED_TRACE(code);
    ExpectPrices(Prices("RODAFINA", code), kSeededPrices);
  }
  EXPECT_TRUE(Rows("RODAFINA", "n_promocao").empty());
  ExpectIdle();
}

}  // namespace
}  // namespace batchrun
