// "Simular": the batch run previewed in one transaction that is rolled back, on a seeded chain.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/list_record.h"
#include "batch_run/batch_run_fixture.h"
#include "chain_snapshot.h"
#include "forms/user_input.h"

namespace batchpreview {
namespace {

using batchrun::ListRow;
using batchrun::Options;

constexpr char kPreviewCaption[] = "Calculo em Lote - Simulação (nada foi gravado)";

// What a run gives each row besides its prices.
constexpr std::array<const char*, 4> kOutcomeFields = {"Calculado", "Motivo", "Lucro",
                                                       "CustoSaida"};

// The codes of the rows a filter shows.
std::vector<int> ShownCodes(const forms::Table& list) {
  std::vector<int> codes;
  for (const int row : list.ShownRows())
    codes.push_back(static_cast<int>(list.Number(row, "Codigo")));
  return codes;
}

std::array<double, 6> NewPrices(const forms::Table& list, int row) {
  std::array<double, 6> prices{};
  for (std::size_t i = 0; i < prices.size(); ++i) {
    prices[i] = list.Number(row, "NovoPreco" + std::to_string(i + 1));
  }
  return prices;
}

// The preview's store: at DUNEL an imported product pays IPI on the sale, so that a row's
// profit follows the origin its family's first row wrote; at ZIVIZIDA a save is followed by
// the out-of-state pass.
class PreviewTest : public batchrun::BatchRunTest,
                    public ::testing::WithParamInterface<const char*> {
 protected:
  // A chain whose store has the family of 1000123 with flags, a note and a listed 70.000
  // version, and three products of their own, 1000125 at a loss.
  void SeedChain() {
    SeedFamily(store);
    for (const int code : {1000124, 1000125, 1000126}) SeedNormal(store, code);
    Connect(StorePath(store)).Execute("update Produtos set ipi = 10");
    // At ZIVIZIDA a save of such a product goes on to its out-of-state prices.
    if (store == "ZIVIZIDA")
      Connect(StorePath(store)).Execute("update Produtos set cst_icms = '60'");
    Seed(store, "Calculo", {{"Codigo", 1000125}, {"Pedido", 200.0}});
    Seed(store, "n_promocao", {{"produto", 1000123}, {"flag1", 1}, {"flag_abc", "C"}});
    Seed(store, "n_compras", {{"produto", 1000123}, {"observacao", "ANTIGA"}});
    Seed(store, "Tabela", {{"codigo", 7000123}, {"promocao", "70000"}, {"codref", 1000123}});
    SeedFamily("MIRAVE");
  }

  // Every user table of every database of the chain: the support database, the head store's
  // and the store's.
  std::map<std::string, testsupport::TableValues> Chain() {
    std::map<std::string, testsupport::TableValues> chain;
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"support", support},
                                     {"MIRAVE", StorePath("MIRAVE")},
                                     {store, StorePath(store)}}) {
      db::Connection connection = Connect(path);
      chain[name] = WholeDatabase(connection);
    }
    return chain;
  }

  const std::string store = GetParam();
};

// The family as the import builds it, its normal row first, then products of their own: rows
// that write flags, notes, the origin, quantities, table rows both ways, archives and saves,
// and rows that stop before or at the save.
const std::vector<ListRow> kList = {
    {{"Codigo", 1000123.0},
     {"CodRef", 1000123.0},
     {"NovoPreco1", 150.0},
     {"Tabela", std::string("S")},
     {"Quantidade", std::string("7")},
     {"Flag1", std::string("4")},
     {"ABC", std::string("A")},
     {"Compras1", std::string("SIM")},
     {"Obs", std::string("NOVA")},
     {"Origem", 1.0}},
    // Without the right to calculate the 50.000 table its save refuses.
    {{"Codigo", 5000123.0},
     {"CodRef", 1000123.0},
     {"RegraPrecoCalculo", 1.0},
     {"NovoPreco1", 140.0},
     {"Tabela", std::string("S")},
     {"Quantidade", std::string("3")}},
    // No price typed but the first: the sheet keeps its own for the others.
    {{"Codigo", 6000123.0},
     {"CodRef", 1000123.0},
     {"RegraPrecoCalculo", 1.0},
     {"NovoPreco1", 130.0},
     {"NovoPreco2", -1.0},
     {"NovoPreco3", -1.0},
     {"NovoPreco4", -1.0},
     {"NovoPreco5", -1.0},
     {"NovoPreco6", -1.0},
     {"Quantidade", std::string("4")}},
    {{"Codigo", 7000123.0}, {"CodRef", 1000123.0}, {"Tabela", std::string("N")}},
    {{"Codigo", 8000123.0}, {"CodRef", 1000123.0}, {"NovoPreco1", 120.0}},
    // Typed prices, the larger of new and current price 3.
    {{"Codigo", 1000124.0},
     {"CodRef", 1000124.0},
     {"RegraPrecoCalculo", 1.0},
     {"NovoPreco1", 150.0},
     {"NovoPreco2", 155.0},
     {"NovoPreco3", 158.0},
     {"Preco3", 160.0},
     {"Preco4", 165.0},
     {"Flag2", std::string("6")}},
    {{"Codigo", 1000299.0}, {"NovoPreco1", 200.0}},
    {{"Codigo", 1000125.0}, {"CodRef", 1000125.0}, {"NovoPreco1", 150.0}},
    // Marked by the import: its flag is written, its prices are not.
    {{"Codigo", 1000126.0},
     {"CodRef", 1000126.0},
     {"Calculado", std::string("NÃO")},
     {"Motivo", std::string("Preço 1 9,50 abaixo do mínimo 10,00")},
     {"NovoPreco1", 9.5},
     {"Flag1", std::string("5")}},
};

Options PreviewOptions() {
  Options options;
  options.preview = true;
  options.negative_profit = false;
  options.save_previous = true;
  options.larger_value = true;
  options.import_file = "/importacao/junho.xlsx";
  return options;
}

TEST_P(PreviewTest, APreviewKeepsNothingAndExecutarFromItComesToWhatItShowed) {
  SeedChain();
  Start(store);
  const auto before = Chain();
  const Options options = PreviewOptions();

  struct {
    std::string caption;
    bool can_run = false, can_preview = true;
    std::map<std::string, std::pair<bool, bool>> boxes;  // checked, enabled
    std::vector<int> not_calculated, negative_profit;
    std::map<std::string, testsupport::TableValues> chain;
  } in_preview;
  const std::shared_ptr<forms::Table> preview = batch::NewList();
  const std::shared_ptr<forms::Table> ran = batch::NewList();
  std::string result_caption;
  bool result_can_run = true;

  QueueList(kList, options);
  session.Ui().QueueModal([&](forms::Form& form) {
    auto& view = dynamic_cast<batch::TFrmLote&>(form);
    batch::BatchControls& c = view.Controls();
    in_preview.chain = Chain();
    in_preview.caption = view.Caption();
    in_preview.can_run = c.btCalcular.Enabled();
    in_preview.can_preview = c.btSimular.Enabled();
    for (const forms::CheckBox* box :
         {&c.eNaoCalcular, &c.eSalvarPrecos, &c.eLucroNegativo, &c.eMaiorValor}) {
      in_preview.boxes[box->Name()] = {box->Checked(), box->Enabled()};
    }
    batch::CopyRows(view.List(), *preview);
    view.ShowNotCalculated();
    in_preview.not_calculated = ShownCodes(view.List());
    view.ShowNegativeProfit();
    in_preview.negative_profit = ShownCodes(view.List());
    view.ShowAll();
    forms::UserClick(c.btCalcular);
  });
  session.Ui().QueueModal([&](forms::Form& form) {
    auto& view = dynamic_cast<batch::TFrmLote&>(form);
    result_caption = view.Caption();
    result_can_run = view.Controls().btCalcular.Enabled();
    batch::CopyRows(view.List(), *ran);
    forms::UserClick(view.Controls().btFechar);
  });
  const std::string shown = Run("answer Yes\nclick Button5\n");
  EXPECT_FALSE(session.Ui().HasPendingScript()) << shown;

  // The preview wrote nothing anywhere, whatever its rows would have written.
  EXPECT_EQ(in_preview.chain, before);
  EXPECT_TRUE(in_preview.chain.at(store).contains("PRODUTOS"));
  EXPECT_EQ(in_preview.caption, kPreviewCaption);
  EXPECT_TRUE(in_preview.can_run);
  EXPECT_FALSE(in_preview.can_preview);
  EXPECT_EQ(in_preview.boxes,
            (std::map<std::string, std::pair<bool, bool>>{{"eNaoCalcular", {false, false}},
                                                          {"eSalvarPrecos", {true, false}},
                                                          {"eLucroNegativo", {false, false}},
                                                          {"eMaiorValor", {true, false}}}));

  ASSERT_EQ(preview->RowCount(), static_cast<int>(kList.size()));
  std::vector<std::string> outcomes;
  for (int row = 0; row < preview->RowCount(); ++row) {
    outcomes.push_back(preview->Text(row, "Calculado") + " " + preview->Text(row, "Motivo"));
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{
                          "SIM ",
                          "NÃO Usuário não tem permissão para calcular essa tabela",
                          "SIM ",
                          "NÃO Sem novo preço 1",
                          "SIM ",
                          "SIM ",
                          "NÃO Produto não encontrado na loja",
                          "NÃO " + preview->Text(7, "Motivo"),
                          "NÃO Preço 1 9,50 abaixo do mínimo 10,00",
                      }));
  EXPECT_TRUE(preview->Text(7, "Motivo").ends_with(" sem permissão de lucro negativo"))
      << preview->Text(7, "Motivo");
  EXPECT_EQ(in_preview.not_calculated,
            (std::vector<int>{5000123, 7000123, 1000299, 1000125, 1000126}));
  EXPECT_EQ(in_preview.negative_profit, (std::vector<int>{1000125}));

  // "Executar" there asks as usual and runs the list itself, into the usual result view.
  EXPECT_NE(shown.find("message [Confirmação] Question YesNo: Deseja calcular todos os 9 itens? "
                       "-> Yes\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(result_caption, "Calculo em Lote");
  EXPECT_FALSE(result_can_run);
  EXPECT_NE(Chain(), before);
  ASSERT_EQ(ran->RowCount(), preview->RowCount());
  for (int row = 0; row < ran->RowCount(); ++row) {
    const int code = static_cast<int>(ran->Number(row, "Codigo"));
    SCOPED_TRACE(code);
    for (const char* field : kOutcomeFields) {
      EXPECT_EQ(ran->Get(row, field), preview->Get(row, field)) << field;
    }
    if (preview->Text(row, "Calculado") == "SIM") {
      // What the save wrote is what the preview showed it would.
      batchrun::ExpectPrices(Prices(store, code), NewPrices(*preview, row));
    } else {
      batchrun::ExpectPrices(NewPrices(*preview, row), NewPrices(*ran, row));
    }
  }
  // The run after the preview saves as a batch of the imported file.
  for (const db::Row& record : Rows(store, "Calculo")) {
    if (record.Int("Codigo") == 1000125) continue;
    SCOPED_TRACE(record.Int("Codigo"));
    EXPECT_EQ(record.Text("calculo_lote"), "S");
    EXPECT_EQ(record.Text("arquivo"), options.import_file);
  }
  ExpectIdle();
}

TEST_P(PreviewTest, LeavingThePreviewWithoutTheRunWritesNothingAndLeavesTheMainWindowIdle) {
  SeedChain();
  Start(store);
  const auto before = Chain();
  const struct {
    const char* how;
    // The preview view's button; none without a preview.
    const char* button;
    std::string lines;
    std::string shown;
  } ways[] = {
      {"Fechar", "btFechar", "click Button5\n", ""},
      {"Executar answered No", "btCalcular", "answer No\nclick Button5\n",
       "Deseja calcular todos os 9 itens? -> No\n"},
      {"no preview, Executar answered No", nullptr, "answer No\nclick Button5\n",
       "Deseja calcular todos os 9 itens? -> No\n"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Options options = PreviewOptions();
    options.preview = way.button != nullptr;
    QueueList(kList, options);
    if (way.button != nullptr) {
      session.Ui().QueueModal(
          [&way](forms::Form& form) { forms::UserClick(form.Get<forms::Button>(way.button)); });
    }
    const std::string shown = Run(way.lines);
    EXPECT_FALSE(session.Ui().HasPendingScript());
    const std::size_t asked = shown.find("Deseja calcular");
    EXPECT_EQ(asked == std::string::npos ? std::string() : shown.substr(asked), way.shown);
    EXPECT_EQ(Chain(), before);
    // The list file keeps the list as the clerk left it, not what the preview made of it.
    const std::shared_ptr<forms::Table> stored = StoredList();
    ASSERT_EQ(stored->RowCount(), static_cast<int>(kList.size()));
    for (int row = 0; row < stored->RowCount(); ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(stored->Get(row, "Calculado"),
                row == 8 ? forms::Value(std::string("NÃO")) : forms::Value());
      EXPECT_EQ(stored->Get(row, "Lucro"), forms::Value());
    }
    EXPECT_EQ(stored->Get(0, "NovoPreco2"), forms::Value());
    ExpectIdle();
  }
}

TEST_P(PreviewTest, APreviewStoppedByAnErrorKeepsNothingOfTheRowsBeforeIt) {
  SeedChain();
  Start(store);
  const auto before = Chain();
  // A flag is a number: the database refuses the text.
  std::vector<ListRow> list(kList.begin(), kList.begin() + 2);
  list.push_back({{"Codigo", 1000124.0}, {"NovoPreco1", 150.0}, {"Flag1", std::string("abc")}});
  list.push_back(kList[5]);
  QueueList(list, PreviewOptions());
  std::vector<std::string> outcomes;
  session.Ui().QueueModal([&outcomes](forms::Form& form) {
    auto& view = dynamic_cast<batch::TFrmLote&>(form);
    for (int row = 0; row < view.List().RowCount(); ++row) {
      outcomes.push_back(view.List().Text(row, "Calculado"));
    }
    forms::UserClick(view.Controls().btFechar);
  });
  const std::string shown = Run("click Button5\n");
  EXPECT_NE(shown.find("conversion error from string \"abc\""), std::string::npos) << shown;
  EXPECT_EQ(outcomes, (std::vector<std::string>{"SIM", "NÃO", "NÃO", ""}));
  EXPECT_EQ(Chain(), before);
  ExpectIdle();
}

// The rows of the preview view and of the result view are not the list that runs: deleting
// one there leaves "Simular" off, which would run the list for real.
TEST_P(PreviewTest, SimularStaysOffInTheViewsOfOutcomesWhateverIsDoneToTheirRows) {
  SeedChain();
  Start(store);
  QueueList(kList, PreviewOptions());
  struct Seen {
    bool can_run = false, can_preview = true;
    int rows = 0;
  };
  std::vector<Seen> seen;
  const auto delete_row = [&seen](forms::Form& form, forms::Button& leave) {
    auto& view = dynamic_cast<batch::TFrmLote&>(form);
    batch::BatchControls& c = view.Controls();
    Seen& now = seen.emplace_back();
    now.rows = view.List().RowCount();
    forms::UserClick(c.Button6);
    now.can_run = c.btCalcular.Enabled();
    now.can_preview = c.btSimular.Enabled();
    forms::UserClick(leave);
  };
  session.Ui().QueueModal([&delete_row](forms::Form& form) {
    delete_row(form, dynamic_cast<batch::TFrmLote&>(form).Controls().btCalcular);
  });
  session.Ui().QueueModal([&delete_row](forms::Form& form) {
    delete_row(form, dynamic_cast<batch::TFrmLote&>(form).Controls().btFechar);
  });
  Run("answer Yes\nclick Button5\n");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].can_run);
  EXPECT_FALSE(seen[0].can_preview);
  EXPECT_FALSE(seen[1].can_preview);
  // The run is of the list, all of it.
  EXPECT_EQ(seen[1].rows, static_cast<int>(kList.size()));
}

TEST_P(PreviewTest, AListOfAnotherStoreIsRefusedByThePreviewAsByTheRun) {
  SeedChain();
  Start(store);
  const auto before = Chain();
  std::vector<ListRow> list = kList;
  list[0].emplace_back("Empresa", std::string("TALVORDE"));
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "Simular" : "Executar");
    Options options = PreviewOptions();
    options.preview = preview;
    QueueList(list, options);
    // The preview asks nothing before it looks at the store.
    const std::string shown = Run(preview ? "click Button5\n" : "answer Yes\nclick Button5\n");
    const std::string refused = "message [] None OK: Cálculo não realizado. -> OK\n";
    EXPECT_EQ(shown, preview ? refused
                             : "message [Confirmação] Question YesNo: Deseja calcular todos os 9 "
                               "itens? -> Yes\n" +
                                   refused);
    EXPECT_FALSE(session.Ui().HasPendingScript());
    EXPECT_EQ(Chain(), before);
    ExpectIdle();
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, PreviewTest, ::testing::Values("RODAFINA", "DUNEL", "ZIVIZIDA"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace batchpreview
