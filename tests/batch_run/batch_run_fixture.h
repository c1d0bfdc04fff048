#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_window.h"
#include "db/value.h"
#include "forms/table.h"
#include "support/rows.h"
#include "window_support/chain_fixture.h"

namespace batchrun {

// One list row as the import fills it: field and value.
using ListRow = std::vector<std::pair<std::string, forms::Value>>;

// The state of the batch window when "Executar" is pressed.
struct Options {
  bool has_prices = true;
  bool not_calculate = false;
  bool save_previous = false;
  bool negative_profit = true;
  bool larger_value = false;
  std::string import_file;
  // "Simular" instead of "Executar".
  bool preview = false;
};

// The prices SeedNormal gives a product.
inline constexpr std::array<double, 6> kSeededPrices = {100, 103, 106, 110, 98, 95};

// A store and the rate of its second counter price over the first.
struct StoreCase {
  const char* store;
  double counter_rate;
};

inline void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.store; }

// A store of the chain and one of its bicycle stores.
inline constexpr StoreCase kStores[] = {{"RODAFINA", 1.05}, {"GIROBELA", 1.1}};

// The codes of the rows, read from `column`.
std::set<int> Codes(const db::Rows& rows, const char* column);

// The titles of the result view's columns for a list that carries prices.
inline constexpr char kResultColumns[] =
    "DBGrid1 columns: Código | Cod Ref | Produto | Empresa | Perc | Custo | Lucro | Calculado | "
    "Preco1 | Preco2 | Preco3 | Preco4 | Preco5 | Preco6 | Novo Preço 1 | NovoPreco2 | NovoPreco3 "
    "| NovoPreco4 | NovoPreco5 | NovoPreco6 | Preço Mínimo | Preço Mínimo2 | Motivo\n";

class BatchRunTest : public testsupport::ChainTest {
 protected:
  void SetUp() override { Grant("PERMISSAO_CALCULO", "CAIXA", 1); }
  void TearDown() override { session.Ui().OnProcessMessages = nullptr; }

  // A normal product without versions, priced and taxed as the family's normal product.
  void SeedNormal(const std::string& store, int code);

  db::Row Product(const std::string& store, int code);
  std::array<double, 6> Prices(const std::string& store, int code);
  db::Rows Rows(const std::string& store, const std::string& table);
  // Every row of every table a run writes to; `keep` chooses the rows.
  testsupport::TableValues Snapshot(
      const std::string& store,
      const std::function<bool(std::string_view table, const db::Row& row)>& keep = {});

  // Opens the batch window on "Automático", fills its list with the rows as the import would
  // (the list's store, and "-" for the ABC letter and the note that a row does not carry), sets
  // the options as the clerk and the import would and presses "Executar"; the confirmation is
  // answered Yes. `after` runs in the result view and has to close it.
  std::string RunList(const std::vector<ListRow>& rows, const Options& options,
                      const std::string& after = "click btFechar\n");
  // The same, with `in_view` run in the result view, which is then closed.
  std::string RunList(const std::vector<ListRow>& rows, const Options& options,
                      const std::function<void(batch::TFrmLote& view)>& in_view);

  // The list the run stored with every row's outcome.
  std::shared_ptr<forms::Table> StoredList() const;
  std::vector<std::string> Outcomes() const;

  // Records each text the run shows in Label8 while the progress bar is shown, with the bar's
  // position when it first appears ("3/6 Calculando o código ...").
  void WatchProgress();
  std::vector<std::string> progress;

  // The main window back at rest: no progress, the footer on, no batch flags left.
  void ExpectIdle();

  double Field(const std::string& name);
  std::string FieldText(const std::string& name);

  // The batch window's part of RunList: the list filled, the options set and the button
  // pressed.
  void QueueList(const std::vector<ListRow>& rows, const Options& options);
};

void ExpectPrices(const std::array<double, 6>& actual, const std::array<double, 6>& expected);

}  // namespace batchrun
