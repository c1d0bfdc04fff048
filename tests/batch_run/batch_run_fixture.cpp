/*
 * Drives the batch window from a test and reads back what the run left in the store, the list file
 * and the main window. Both RunList overloads queue handlers for the windows that will open and
 * then Run a script whose click opens the first one, so the whole batch happens inside that call.
 * StoredList and Outcomes depend on the list file a run has written, which is already there while
 * the result view is open. WatchProgress has to be installed before RunList to see its rows.
 */
#include "batch_run_fixture.h"

#include "batch/batch_window.h"
#include "batch/list_file.h"
#include "forms/form.h"
#include "forms/numeric_edit.h"
#include "forms/user_input.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace batchrun {

// The set drops repeats, so it tells which codes occur but not how often; the row count has to be
// compared separately.
std::set<int> Codes(const db::Rows& rows, const char* column) {
  std::set<int> codes;
  for (const db::Row& row : rows) codes.insert(row.Int(column));
  return codes;
}

// Mirave1 to Mirave6 have to stay equal to kSeededPrices, which the tests expect from a product
// left alone. The product is its own reference, and Quant1 = 12 and Origem_Produto = 0 also serve
// as the unchanged values.
void BatchRunTest::SeedNormal(const std::string& store, int code) {
  SeedProduct(store, {{"Codigo", code},     {"Codigo_Referencia", code},
                      {"Tipo", "PECA"},     {"Cor", "PRETO"},
                      {"Embalagem", "PAR"}, {"Origem_Produto", 0},
                      {"cst_icms", "000"},  {"cst_pis", "01"},
                      {"Quant1", 12},       {"Mirave1", 100.0},
                      {"Mirave2", 103.0},   {"Mirave3", 106.0},
                      {"Mirave4", 110.0},   {"Mirave5", 98.0},
                      {"Mirave6", 95.0},    {"Custo_Saida", 60.0},
                      {"Pis", 1.65},        {"Cofins", 7.6},
                      {"Cat", 50.0},        {"Despesa", 17.0}});
}

db::Row BatchRunTest::Product(const std::string& store, int code) {
  db::Connection connection = Connect(StorePath(store));
  return testsupport::ReadRow(connection, "Produtos", "Codigo = :c", {{"c", code}});
}

std::array<double, 6> BatchRunTest::Prices(const std::string& store, int code) {
  const db::Row row = Product(store, code);
  std::array<double, 6> prices{};
  // Columns count from 1 and the array from 0, so prices[3] holds Mirave4.
  for (std::size_t i = 0; i < prices.size(); ++i) {
    prices[i] = row.Double("Mirave" + std::to_string(i + 1));
  }
  return prices;
}

db::Rows BatchRunTest::Rows(const std::string& store, const std::string& table) {
  db::Connection connection = Connect(StorePath(store));
  return testsupport::ReadRows(connection, table, {}, {}, "1");
}

testsupport::TableValues BatchRunTest::Snapshot(
    const std::string& store,
    const std::function<bool(std::string_view table, const db::Row& row)>& keep) {
  db::Connection connection = Connect(StorePath(store));
  return testsupport::Snapshot(
      connection, {"PRODUTOS", "CALCULO", "TABELA", "N_PROMOCAO", "N_COMPRAS", "PRECO_ANTERIOR"},
      keep);
}

// The handler holds copies of both arguments because it runs when the window opens, after this
// method has returned.
void BatchRunTest::QueueList(const std::vector<ListRow>& rows, const Options& options) {
  session.Ui().QueueModal([rows, options](forms::Form& form) {
    auto& lote = dynamic_cast<batch::TFrmLote&>(form);
    forms::Table& list = lote.List();
    for (const ListRow& cells : rows) {
      const int row = list.AppendRow();
      // Defaults go in before the row's own cells so that a cell of the same name wins: {"ABC",
      // "A"} replaces the "-".
      list.Set(row, "Empresa", lote.ListStoreKey);
      list.Set(row, "ABC", std::string("-"));
      list.Set(row, "Obs", std::string("-"));
      for (const auto& [field, value] : cells) list.Set(row, field, value);
    }
    batch::BatchControls& c = lote.Controls();
    // What the import leaves behind: the run may start, "Não calcular" may be chosen.
    window::Shared().BatchHasPrices = options.has_prices;
    window::Shared().LastImportFile = options.import_file;
    // Has to come before the loop below, which may click this box.
    c.eNaoCalcular.SetEnabled(true);
    c.btCalcular.SetEnabled(true);
    c.btSimular.SetEnabled(options.has_prices);
    for (const auto& [box, wanted] : {std::pair{&c.eNaoCalcular, options.not_calculate},
                                      std::pair{&c.eSalvarPrecos, options.save_previous},
                                      std::pair{&c.eLucroNegativo, options.negative_profit},
                                      std::pair{&c.eMaiorValor, options.larger_value}}) {
      // A click toggles the box, so it is made only where the current state differs from the
      // wanted one.
      if (box->Checked() != wanted) forms::UserClick(*box);
    }
    forms::UserClick(options.preview ? c.btSimular : c.btCalcular);
  });
}

std::string BatchRunTest::RunList(const std::vector<ListRow>& rows, const Options& options,
                                  const std::string& after) {
  QueueList(rows, options);
  // The answer stands before the click because the question comes up while that click is still
  // being handled.
  return Run("answer Yes\nclick Button5\n" + after);
}

std::string BatchRunTest::RunList(const std::vector<ListRow>& rows, const Options& options,
                                  const std::function<void(batch::TFrmLote& view)>& in_view) {
  // The batch window's handler is queued first and the result view's second, the order in which
  // they open. Both are TFrmLote, so the casts would not notice a swap.
  QueueList(rows, options);
  session.Ui().QueueModal([in_view](forms::Form& form) {
    auto& view = dynamic_cast<batch::TFrmLote&>(form);
    in_view(view);
    forms::UserClick(view.Controls().btFechar);
  });
  return Run("answer Yes\nclick Button5\n");
}

std::shared_ptr<forms::Table> BatchRunTest::StoredList() const {
  return batch::ReadListFile(ListFolder() / "CalcTemp.xml");
}

std::vector<std::string> BatchRunTest::Outcomes() const {
  const std::shared_ptr<forms::Table> list = StoredList();
  std::vector<std::string> outcomes;
  for (int row = 0; row < list->RowCount(); ++row) outcomes.push_back(list->Text(row, "Calculado"));
  return outcomes;
}

// Entries are added to `progress` without clearing it, so a second run in the same test would
// append to the first.
void BatchRunTest::WatchProgress() {
  session.Ui().OnProcessMessages = [this] {
    const window::StatusSection& status = session.Window().Sections().status;
    const std::string& label = status.Label8.Caption();
    if (!status.eProgressBar.Visible() || label.empty()) return;
    for (const std::string& seen : progress) {
      // The handler may be called many times for one row. The stored text carries the bar's
      // position in front, so only its end is compared: "1/6 Calculando ..." matches the label
      // "Calculando ...".
      if (seen.ends_with(" " + label)) return;
    }
    progress.push_back(std::to_string(status.eProgressBar.Position()) + "/" +
                       std::to_string(status.eProgressBar.Max()) + " " + label);
  };
}

// BatchHasPrices and LastImportFile, which QueueList sets, are not part of this check.
void BatchRunTest::ExpectIdle() {
  window::TFormPrincipal& main = session.Window();
  window::MainControls& c = main.Sections();
  EXPECT_FALSE(c.status.eProgressBar.Visible());
  EXPECT_EQ(c.status.Label8.Caption(), "");
  EXPECT_TRUE(c.options.eRodape.Checked());
  EXPECT_TRUE(c.header.eCodigo.Focused());
  EXPECT_FALSE(main.WriteTableRows);
  const window::LibraryState& shared = window::Shared();
  EXPECT_FALSE(shared.BatchRunning);
  EXPECT_FALSE(shared.BatchSave);
  EXPECT_EQ(shared.BatchFileName, "");
}

double BatchRunTest::Field(const std::string& name) {
  return session.Window().Get<forms::NumericEdit>(name).GetValue();
}

std::string BatchRunTest::FieldText(const std::string& name) {
  return session.Window().Get<forms::NumericEdit>(name).Text();
}

// The tolerance absorbs rounding in computed prices such as 165 * 1.1, while a difference of
// 0.0001 still fails.
void ExpectPrices(const std::array<double, 6>& actual, const std::array<double, 6>& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 5e-5) << "price " << i + 1;
  }
}

}  // namespace batchrun
