/*
 * Drives the load of a product code and checks what it leaves in the sheet, in the loaded facts
 * and in the connection. A load reads the selected store, visits the head store for its prices and
 * returns, so the later fixtures follow the connection and count the work done in both databases.
 * Many tests switch the recalculation off first, as it would overwrite the figures written by the
 * load itself. Databases are seeded before the window starts, and a store has to be selected
 * before a code is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "forms/dates.h"
#include "forms/simple_controls.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

using testsupport::ChainTest;

// A message as the driver prints it: title in brackets, kind, buttons, text, and the answer given.
constexpr char kNotFound[] = "message [] Error OK: Código não encontrado -> OK\n";

TEST_F(ChainTest, ANormalCodeFillsTheHeaderThePricesAndThePanel) {
  SeedFamily("RODAFINA");
  // The value "70000" checks cb70000, while "INDICAR" in the next row leaves cb50000 unchecked and
  // its price box disabled, though the prices are shown for both.
  Seed("RODAFINA", "Tabela", {{"codigo", 7000123}, {"promocao", "70000"}});
  Seed("RODAFINA", "Tabela", {{"codigo", 5000123}, {"promocao", "INDICAR"}});
  Start("RODAFINA");
  // Without the recalculation the sheet shows what the load itself wrote.
  Run("click chCalculado\n");
  EXPECT_EQ(Load("1000123"), "");
  // Calculated prices equal the current ones because nothing has recalculated them. The stock of
  // 1234,5 appears with its fraction in lblItens and rounded to 1.235 in Label15. The state lines
  // show which boxes the load opened, and that the focus ended on the date.
  EXPECT_EQ(
      Run("print lblCodigo lblProduto lblItens Label15 eBikeUsada\n"
          "print vlAtual1 vlAtual4 VlAtual5 VlAtual6 VlCalculado1 VlCalculado4 VlBalcao5 "
          "VlBalcao6\n"
          "print eCAT ePIS_Saida eCofins_Saida eCusto eLucro eDespesas eQuantMaxima vlrFora1\n"
          "print eAutomatico cb50000 Label84 eVlr50 eQde503 cb70000 Label106 eVlr70 eQde704\n"
          "state eVlr50\nstate eVlr70\nstate Label106\nstate cb60000\nstate eData\n"),
      "lblCodigo = 1000123 \nlblProduto = PEDAL ALUMINIO WELLGO\n"
      "lblItens = ESTOQUE: 1234,5  -  EMBALAGEM: PAR  -  COR: PRETO  -  FILO: B  -  "
      "TIPO: PECA  -  ORIGEM: 0  -  CST ICMS: 000  -  CST PIS/COFINS: 01  \n"
      "Label15 = 1.235\neBikeUsada = \n"
      "vlAtual1 = 100,00\nvlAtual4 = 110,00\nVlAtual5 = 98,00\nVlAtual6 = 95,00\n"
      "VlCalculado1 = 100,00\nVlCalculado4 = 110,00\nVlBalcao5 = 98,00\nVlBalcao6 = 95,00\n"
      "eCAT = 100,00\nePIS_Saida = 1,65\neCofins_Saida = 7,60\neCusto = 60,00\n"
      "eLucro = 40,00\neDespesas = 17,00\neQuantMaxima = 12\nvlrFora1 = 101,00\n"
      "eAutomatico = SIM\ncb50000 = unchecked\nLabel84 = 5000123\neVlr50 = 90,00\n"
      "eQde503 = 9\ncb70000 = checked\nLabel106 = 7000123\neVlr70 = 80,00\neQde704 = 20\n"
      "eVlr50: disabled visible editable color=FFFFFF\n"
      "eVlr70: enabled visible editable color=FFFFFF\n"
      "Label106: enabled visible editable color=F0F0F0\n"
      "cb60000: enabled visible editable color=F0F0F0\n"
      "eData: enabled visible editable color=FFFFFF focused\n");
  const window::TFormPrincipal& main = session.Window();
  const engine::ProductFacts& facts = main.Context.Facts;
  EXPECT_EQ(facts.Codigo_Referencia, 1000123);
  EXPECT_EQ(facts.cod50, "5000123");
  EXPECT_EQ(facts.cod80, "8000123");
  // The family has no 90 000 code, which is kept as empty text.
  EXPECT_EQ(facts.cod90, "");
  EXPECT_EQ(facts.Preco_Minimo, 0) << "no minimum-price row";
  EXPECT_EQ(facts.Preco_Minimo2, 0);
  // The product's own rate is remembered although the sheet shows 100,00 in eCAT for this store.
  EXPECT_EQ(facts.LoadedCat, 50);
  // Switched off when the code field is entered, and on again by the end of a load.
  EXPECT_TRUE(main.TableClicksEnabled);
  // Filling the boxes wrote nothing.
  db::Connection store = Connect(StorePath("RODAFINA"));
  EXPECT_EQ(testsupport::ReadRows(store, "Tabela").size(), 2u);
}

TEST_F(ChainTest, APromotionalCodeShowsItsPricesWithTheNormalRowsData) {
  SeedFamily("RODAFINA");
  // The minimum prices are stored under the normal code, yet the load below asks for the
  // promotional one.
  Seed("RODAFINA", "produtos_preco_minimo",
       {{"produto", 1000123}, {"valor", 70.0}, {"valor2", 72.0}});
  Start("RODAFINA");
  Run("click chCalculado\n");
  EXPECT_EQ(Load("5000123"), "");
  // The current price is the promotional 90,00, while the header and eCAT come from the normal
  // row; the header therefore shows 1000123 and not the code that was typed.
  EXPECT_EQ(Run("print lblCodigo lblProduto vlAtual1 vlAtual2 VlCalculado1 eCAT Label84\n"),
            "lblCodigo = 1000123 \nlblProduto = PEDAL ALUMINIO WELLGO\nvlAtual1 = 90,00\n"
            "vlAtual2 = 91,00\nVlCalculado1 = 90,00\neCAT = 100,00\nLabel84 = 5000123\n");
  EXPECT_EQ(session.Window().Context.Facts.Preco_Minimo, 70);
  EXPECT_EQ(session.Window().Context.Facts.Preco_Minimo2, 72);
}

TEST_F(ChainTest, ACodeNotFoundOrNoStoreStopsTheLoad) {
  SeedFamily("RODAFINA");
  Start("RODAFINA");
  // A successful load first, so the sheet holds figures that the failing one has to clear.
  Load("1000123");
  EXPECT_EQ(Load("4444444"), kNotFound);
  // The count covers both loads, so it allows no more than the one beep.
  EXPECT_EQ(session.Ui().Beeps(), 1);
  // A cleared calculated price reads 0,01 and a cleared current price 0,00. The focus returns to
  // the code for another try.
  EXPECT_EQ(Run("print VlCalculado1 vlAtual1\nstate eCodigo\n"),
            "VlCalculado1 = 0,01\nvlAtual1 = 0,00\n"
            "eCodigo: enabled visible editable color=FFFFFF focused\n");

  // An index of -1 means that no store is selected.
  session.Window().Sections().header.eLojas.SetItemIndex(-1);
  EXPECT_EQ(Load("1000123"), "message [] Error OK: Escolha uma loja -> OK\n");
  // Nothing was read: the sheet stays cleared.
  EXPECT_EQ(Run("print vlAtual1\nstate eLojas\n"),
            "vlAtual1 = 0,00\neLojas: enabled visible editable color=FFFFFF focused\n");
}

TEST_F(ChainTest, EnteringTheDateAgainReloadsAndDropsTheEdits) {
  SeedFamily("RODAFINA");
  Start("RODAFINA");
  Load("1000123");
  // Leaving the box is what completes the edit and formats 250 as 250,00.
  Run("type VlCalculado1 250\nfocus eNF\n");
  EXPECT_EQ(Run("print VlCalculado1\n"), "VlCalculado1 = 250,00\n");
  // The figure goes back to the stored 100,00 without any question to the user, as the script's
  // output holds nothing but the printed value.
  EXPECT_EQ(Run("focus eData\nprint VlCalculado1\n"), "VlCalculado1 = 100,00\n");
}

TEST_F(ChainTest, OnlyDunelKeepsTheProductsCat) {
  // Both stores get the same two products, so a difference in the result comes from the store and
  // not from the data.
  for (const char* store : {"RODAFINA", "DUNEL"}) {
    SeedProduct(store, {{"Codigo", 1000123}, {"Codigo_Referencia", 1000123}, {"Cat", 50.0}});
    SeedProduct(store, {{"Codigo", 1000124}, {"Codigo_Referencia", 1000124}, {"Cat", 0.0}});
  }
  Start("RODAFINA", {"DUNEL"});
  Run("click chCalculado\n");
  struct Case {
    const char* store;
    const char* code;
    const char* cat;
  };
  // A rate of 50 is ignored in RODAFINA and kept in DUNEL. A rate of zero counts as missing even
  // in DUNEL, which then falls back to 100,00.
  for (const Case& c : {Case{"RODAFINA", "1000123", "100,00"}, Case{"DUNEL", "1000123", "50,00"},
                        Case{"DUNEL", "1000124", "100,00"}}) {
    SCOPED_TRACE(std::string(c.store) + " " + c.code);
    // The store is chosen before the load, since the load reads from the selected one.
    Run(std::string("select eLojas ") + c.store + "\n");
    Load(c.code);
    EXPECT_EQ(Run("print eCAT\n"), std::string("eCAT = ") + c.cat + "\n");
  }
}

TEST_F(ChainTest, TheCodeFieldTakesDigitsOnlyAndTheHeaderGivesTheNormalCodeBack) {
  SeedFamily("RODAFINA");
  Start("RODAFINA");
  // Letters, commas and points are dropped while typing, so "12a,3." leaves 123. After Esc the
  // next digit replaces the whole text instead of being appended.
  EXPECT_EQ(Run("type eCodigo 12a,3.\nprint eCodigo\nkey Esc\nkey 9\nprint eCodigo\n"),
            "eCodigo = 123\neCodigo = 9\n");
  // Loaded by a promotional code, so the 1000123 expected below can come neither from this entry
  // nor from the 55 typed later.
  Load("5000123");
  for (const char* label : {"lblProduto", "lblCodigo"}) {
    SCOPED_TRACE(label);
    // The digit typed after the click replaces the code, so the user can start a new one without
    // deleting the old.
    EXPECT_EQ(Run(std::string("type eCodigo 55\nclick ") + label +
                  "\nprint eCodigo\nkey 7\nprint eCodigo\n"),
              "eCodigo = 1000123\neCodigo = 7\n");
  }
}

TEST_F(ChainTest, AnImportedUsedBicycleShowsItsQuotesAndOpensItsSaleRates) {
  // Origin and class are what set this product apart from the family used elsewhere; the name
  // alone says nothing about its being used.
  SeedProduct("RODAFINA", {{"Codigo", 1000200},
                           {"Codigo_Referencia", 1000200},
                           {"Nome", "BICICLETA ARO 26"},
                           {"Origem_Produto", 1},
                           {"Classe_id", 1016},
                           {"Dolar_Entrada", 5.1}});
  // The two quotes and their dates differ from one another, so swapped fields would show. Local
  // days carry no time zone, so the printed dates do not depend on where the test runs.
  Seed("RODAFINA", "Calculo",
       {{"Codigo", 1000200},
        {"dola_negociado", 5.25},
        {"dola_pago", 5.5},
        {"dola_dt_negociado",
         db::Timestamp(std::chrono::local_days(std::chrono::year(2026) / std::chrono::March / 2))},
        {"dola_dt_pago", db::Timestamp(std::chrono::local_days(std::chrono::year(2026) /
                                                               std::chrono::April / 9))}});
  Start("RODAFINA");
  Run("click chCalculado\n");
  Load("1000200");
  // Dates print as day/month/year: 2 March is 02/03/2026. No date is seeded for eDtDolarCalculado,
  // which therefore shows the zero date 30/12/1899. The grey boxes are still enabled and editable;
  // the colour alone does not lock them.
  EXPECT_EQ(Run("print eBikeUsada eDolarNegociado eDolarPago eDtDolarNegociado eDtDolarPago "
                "eDtDolarCalculado eDolarEntrada\nstate eDolar\nstate eIPI_Saida\nstate eCusto\n"),
            "eBikeUsada = - BICICLETA USADA -\neDolarNegociado = 5,25\neDolarPago = 5,50\n"
            "eDtDolarNegociado = 02/03/2026\neDtDolarPago = 09/04/2026\n"
            "eDtDolarCalculado = 30/12/1899\neDolarEntrada = 5,10\n"
            "eDolar: enabled visible editable color=F0F0F0\n"
            "eIPI_Saida: enabled visible editable color=DDDDDD\n"
            "eCusto: enabled visible editable color=DDDDDD\n");
  // The tab key skips the box, although it can still be edited.
  EXPECT_FALSE(session.Window().Sections().taxes.eIPI_Saida.TabStop());
  EXPECT_TRUE(session.Window().Context.Class.UsedBike);
}

TEST_F(ChainTest, EnteringTheCodeFieldReadiesTheWindowForTheNextCode) {
  SeedFamily("RODAFINA");
  Start("RODAFINA");
  Load("1000123");
  window::TFormPrincipal& main = session.Window();
  // An unsaved edit, so that the clearing of the sheet and of its edited mark can be seen.
  Run("type VlCalculado1 120\nfocus eNF\n");
  // The memory and the panel are set directly, because the test is about their being reset and not
  // about how a user would reach that state.
  main.Memories.typed_exit_icms = 12;
  main.Sections().footer.panCompras.SetVisible(true);
  // The general footer's panel gives the focus away at once.
  EXPECT_EQ(Run("focus eCodigo\nstate eDataEntrada\nstate btGravar\nstate Button7\n"
                "print Label57 LabelLucroMirave eAutomatico VlCalculado1 eNF\n"),
            "eDataEntrada: enabled visible editable color=FFFFFF focused\n"
            "btGravar: disabled hidden editable color=F0F0F0\n"
            "Button7: disabled visible editable color=F0F0F0\n"
            "Label57 = \nLabelLucroMirave = \neAutomatico = \nVlCalculado1 = 0,01\neNF = 0,00\n");
  EXPECT_FALSE(main.SheetEdited);
  EXPECT_FALSE(main.TableClicksEnabled);
  EXPECT_EQ(main.Memories.typed_exit_icms, 0);
  EXPECT_FALSE(main.Sections().footer.panCompras.Visible());
  EXPECT_FALSE(main.Sections().promo.cb70000.Enabled());
}

// Where the connection points after a load: the store's database, or the head store's when the
// head store is selected; also when reading the head store's prices fails.
class ConnectionAfterChainTest : public ChainTest {
 protected:
  // Asks the database for its file, so the tests see where the connection really is.
  std::string OpenPath() { return OpenFile(session.Window().AIBKOA); }
};

TEST_F(ConnectionAfterChainTest, TheLoadReturnsToTheStoreButStaysAtTheHeadStore) {
  // A head store database apart from the host's, so that the start-up's connection and the one
  // left by the load can be told apart.
  head = NewHostDatabase("head");
  SeedFamily("MIRAVE");
  SeedFamily("DUNEL");
  Seed("MIRAVE", "Calculo", {{"Codigo", 1000123}, {"Lucro", 1234.5}});
  Start("MIRAVE", {"DUNEL"});
  EXPECT_EQ(OpenPath(), host) << "the start-up connects to the host's database";
  Run("click chCalculado\n");
  Load("1000123");
  // With the head store selected there is no other store to return to, so the connection stays
  // here.
  EXPECT_EQ(OpenPath(), head);
  Run("select eLojas DUNEL\n");
  Load("1000123");
  // Both figures come from the head store, which proves that the load of DUNEL went there before
  // it came back.
  EXPECT_EQ(Run("print LabelLucroMirave vlMirave1\n"),
            "LabelLucroMirave = Lucro Mirave: 1.234,50\nvlMirave1 = 100,00\n");
  EXPECT_EQ(OpenPath(), StorePath("DUNEL"));
}

// The head store's path is the selected store's own path in capitals. A comparison that minded
// case would take them for two databases and try to open the second.
TEST_F(ConnectionAfterChainTest, TheHeadStoresPathComparesWithoutCase) {
  SeedFamily("DUNEL");
  const std::string dunel = StorePath("DUNEL");
  std::string upper = dunel;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  head = upper;  // no such file: a switch to it would fail
  Start("DUNEL");
  EXPECT_EQ(Load("1000123"), "");
  // The text says that no calculation was found, so the head store's data were looked for in the
  // database already open; no calculation row was seeded there.
  EXPECT_EQ(Run("print LabelLucroMirave lblCodigo\n"),
            "LabelLucroMirave = Produtos não calculado na Mirave\nlblCodigo = 1000123 \n");
  EXPECT_EQ(OpenPath(), dunel);
}

TEST_F(ConnectionAfterChainTest, AFailedHeadStoreReadReturnsToTheStore) {
  // The connection to this database succeeds and the query then fails for lack of tables, so the
  // load has already left the store when the error comes.
  head = NewEmptyDatabase("broken");
  SeedFamily("DUNEL");
  Start("DUNEL");
  const std::string shown = Load("1000123");
  EXPECT_NE(shown.find("message [Cálculos] Information OK: "), std::string::npos) << shown;
  // The error names the missing table, which ties the message to the head store's read.
  EXPECT_NE(shown.find("PRODUTOS"), std::string::npos) << shown;
  EXPECT_EQ(Run("print lblCodigo\n"), "lblCodigo = \n") << "the load stopped";
  EXPECT_EQ(OpenPath(), StorePath("DUNEL"));
  // The remembered path must agree with the connection, or later work would start from the wrong
  // database.
  EXPECT_EQ(window::Shared().HomeDatabasePath, StorePath("DUNEL"));
}

}  // namespace

// What a load costs the databases it visits: the attachments made and the transactions started
// there, counted by the databases themselves.
class LoadCostTest : public ChainTest {
 protected:
  // Every attachment to the database adds a row to attached.
  void CountAttachments(const std::string& path) {
    // This connection is not counted itself, because the trigger comes into being after it has
    // attached.
    db::Connection connection = Connect(path);
    connection.Execute("create table attached (moment timestamp)");
    connection.Execute(
        "create trigger count_attached on connect as begin "
        "insert into attached (moment) values (current_timestamp); end");
  }
  std::int64_t Attachments(const std::string& path) {
    // Reading the count attaches as well and so adds a row of its own, which the expected
    // differences have to allow for.
    return Connect(path).Query("select count(*) as n from attached").at(0).Int64("n");
  }
  // The number of the next transaction, read through an attachment of its own.
  std::int64_t NextTransaction(const std::string& path) {
    return Connect(path)
        .Query("select mon$next_transaction as n from mon$database")
        .at(0)
        .Int64("n");
  }
};

TEST_F(LoadCostTest, LoadsAgainAndAgainAttachEachDatabaseOnceAndReadInOneTransactionThere) {
  head = NewHostDatabase("head");
  SeedFamily("MIRAVE");
  SeedFamily("DUNEL");
  const std::string dunel = StorePath("DUNEL");
  CountAttachments(head);
  CountAttachments(dunel);
  Start("DUNEL");
  // Selecting the store attaches its database before the counting starts, so that attachment is
  // not charged to the loads.
  Run("select eLojas DUNEL\n");
  ASSERT_EQ(OpenFile(session.Window().AIBKOA), dunel);
  // The baseline already contains its own measuring attachment; a later difference includes just
  // that of the second reading.
  const std::int64_t head_before = Attachments(head);
  const std::int64_t dunel_before = Attachments(dunel);
  // Repeated so that an attachment made per load would show as 3. The head store is attached by
  // the first load and then kept, which gives 1, plus 1 for the measuring.
  for (int i = 0; i < 3; ++i) Load("1000123");
  // The measuring connections attach once each.
  EXPECT_EQ(Attachments(head) - head_before, 1 + 1);
  // The store was attached beforehand, so the measuring connection accounts for the whole
  // difference.
  EXPECT_EQ(Attachments(dunel) - dunel_before, 1);

  for (const std::string& path : {head, dunel}) {
    SCOPED_TRACE(path);
    // Both databases are attached by now, so the next load fires no connect trigger and its own
    // reading is what remains to be counted.
    const std::int64_t before = NextTransaction(path);
    Load("1000123");
    // The load's, then the counting attachment's and the reading statement's.
    EXPECT_EQ(NextTransaction(path) - before, 1 + 2);
  }
}
