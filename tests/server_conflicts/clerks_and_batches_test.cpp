// Two clerks, each in a headless driver of their own, save the same family by hand and then
// run batch lists that share its products, at once, through the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/list_file.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "forms/table.h"
#include "save_server/store_on_server.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/rows.h"
#include "window_support/chain_fixture.h"

namespace {

namespace fs = std::filesystem;
using savetest::CallProc;
using savetest::PriceScript;
using savetest::Snapshot;

constexpr std::int64_t kFamily = 1000123;
constexpr std::int64_t kOther = 1000124;

// What one clerk does: a save of the family by hand, then a batch run of a list.
struct Clerk {
  fs::path folder;
  std::string name;
  std::vector<std::pair<std::int64_t, int>> list;  // code and new cash price of each row
};

// What a clerk's driver showed and stored.
struct ClerkResult {
  bool saved = false;                 // the save by hand went through
  std::string save_shown;             // its error box
  std::vector<std::string> outcomes;  // "Calculado" of every row of the batch list
  std::string batch_shown;            // the run's error boxes
  std::string output;
};

// The boxes of the main window, which tell errors; the others (the product's origin, the run's
// question) belong to a good run as well.
std::string ErrorBoxes(const std::string& output) {
  std::istringstream lines(output);
  std::string boxes;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("message [Cálculos]")) boxes += line + "\n";
  }
  return boxes;
}

// The normal code of the family of a snapshot's row ("Produtos 5000123": 1000123).
std::int64_t FamilyOf(const std::string& row) {
  return std::stoll(row.substr(row.rfind(' ') + 1)) % 1000000 + 1000000;
}

class ClerksAndBatchesTest : public savetest::StoreOnServerTest {
 protected:
  void SetUp() override {
    StoreOnServerTest::SetUp();
    if (IsSkipped()) return;
    db::Connection store = ConnectAsUser(OnServer(StoreFile()));
    // Priced automatically, the family's 70.000 version has a promotional row that every save
    // of the family writes.
    store.Execute("update Produtos set Calc_Auto = :automatic where Codigo_Referencia = :family",
                  {{"automatic", "SIM"}, {"family", kFamily}});
    testsupport::SeedPricedProduct(store, kOther);
  }

  // The clerk's host folder with the settings for the store on the server and three scripts:
  // the save by hand, the batch run, and both one after the other.
  Clerk NewClerk(const std::string& name, const std::string& user, const std::string& password,
                 int cash_price, std::vector<std::pair<std::int64_t, int>> list) {
    const fs::path folder = Folder() / name;
    fs::create_directories(folder / "ListaCalculo");
    const std::string store = OnServer(StoreFile());
    WriteSettings(folder, store);
    const std::string start = CallProc(store, user, password);
    const std::string save = PriceScript(std::to_string(cash_price)) + "key F5\n";
    std::string batch = "click Button5\nclick Button8\n";
    for (const auto& [code, price] : list)
      batch += "type eCodigo " + std::to_string(code) + "\nkey Enter\n";
    batch += "key Escape\n";
    for (std::size_t row = 0; row < list.size(); ++row) {
      batch += "cell DBGrid1 " + std::to_string(row + 1) + " NovoPreco1 " +
               std::to_string(list[row].second) + "\n";
    }
    batch += "answer Yes\nclick btCalcular\nclick btFechar\n";
    std::ofstream(folder / "save.txt", std::ios::binary) << start << save;
    std::ofstream(folder / "batch.txt", std::ios::binary) << start << "print eCodigo\n" << batch;
    std::ofstream(folder / "both.txt", std::ios::binary) << start << save << "print eCodigo\n"
                                                         << batch;
    return {folder, name, std::move(list)};
  }

  // Runs one of the clerk's scripts in a headless driver of its own, stopped after two
  // minutes, far beyond any wait of theirs.
  static ClerkResult Run(const Clerk& clerk, const std::string& script) {
    const fs::path stored = clerk.folder / "ListaCalculo" / "CalcTemp.xml";
    fs::remove(stored);
    const testsupport::CommandResult run = testsupport::RunCommand(
        "timeout 120 " + testsupport::ShellQuote(CALCPROD_CLI) + " --host-dir " +
        testsupport::ShellQuote(clerk.folder.string()) + " --list-dir " +
        testsupport::ShellQuote((clerk.folder / "ListaCalculo").string()) + " " +
        testsupport::ShellQuote((clerk.folder / script).string()));
    ClerkResult result;
    result.output = run.output;
    EXPECT_EQ(run.status, 0) << clerk.name << " " << script << ":\n" << run.output;
    // The batch begins where the driver prints the code field.
    const std::size_t batch = ("\n" + run.output).find("\neCodigo = ");
    result.save_shown = ErrorBoxes(run.output.substr(0, batch));
    result.saved = script != "batch.txt" && result.save_shown.empty();
    if (batch == std::string::npos) return result;
    result.batch_shown = ErrorBoxes(run.output.substr(batch));
    if (fs::exists(stored)) {
      const std::shared_ptr<forms::Table> list = batch::ReadListFile(stored);
      for (int row = 0; row < list->RowCount(); ++row) {
        result.outcomes.push_back(list->Text(row, "Calculado"));
      }
    }
    return result;
  }

  // What the saves write from their prices into the rows of both families: the six prices
  // of each product, its calculation's prices, cost, profit, user and kind, its promotional
  // row's prices.
  Snapshot Prices() {
    db::Connection store = ConnectAsUser(OnServer(StoreFile()));
    const db::Params families = {{"family", kFamily}, {"other", kOther}};
    Snapshot rows;
    savetest::AddRows(rows, "Produtos",
                      testsupport::ReadRows(store, "Produtos",
                                            "codigo_referencia in (:family, :other)", families),
                      {"Codigo", "Mirave1", "Mirave2", "Mirave3", "Mirave4", "Mirave5", "Mirave6"});
    savetest::AddRows(
        rows, "Calculo",
        store.Query("select c.* from Calculo c join Produtos p on p.codigo = c.codigo "
                    "where p.codigo_referencia in (:family, :other)",
                    families),
        {"Codigo", "Usuario", "Vlr_AVista", "Vlr_30dd", "Vlr_3060dd", "Vlr_306090dd", "Vlr_BALCAO1",
         "Vlr_BALCAO2", "Custo_Saida", "Lucro", "calculo_lote"});
    savetest::AddRows(
        rows, "Tabela",
        testsupport::ReadRows(store, "Tabela", "codref in (:family, :other)", families),
        {"codigo", "valor1", "valor2", "valor3", "valor4"});
    return rows;
  }
};

// Who wrote a row: a clerk's save by hand, or the row of their batch list that saved the
// row's family.
using Writer = std::string;
std::string SaveBy(const Clerk& clerk) { return clerk.name + "'s save"; }
std::string RowOf(const Clerk& clerk, std::size_t row) {
  return clerk.name + "'s batch row " + std::to_string(row + 1);
}

// The writer of a family in a clerk's run: their save or the list's row of that family.
Writer WriterOf(const Clerk& clerk, const std::string& script, std::int64_t family) {
  if (script == "save.txt") return SaveBy(clerk);
  for (std::size_t row = 0; row < clerk.list.size(); ++row) {
    if (clerk.list[row].first == family) return RowOf(clerk, row);
  }
  return "nobody";
}

// True when another attachment of the connection's user runs a statement that started after
// `since` more than 200 ms ago: one that waits for a lock. A user sees only the attachments
// made under the same name.
bool Waiting(db::Connection& monitor, const db::Value& since) {
  return monitor
             .Query(
                 "select count(*) as waiting from mon$statements "
                 "where mon$attachment_id <> current_connection and mon$state = 1 "
                 "and mon$timestamp > :since "
                 "and datediff(millisecond from mon$timestamp to current_timestamp) > 200",
                 {{"since", since}})[0]
             .Int("waiting") > 0;
}

db::Value ServerTime(db::Connection& connection) {
  return connection.Query("select current_timestamp as now from rdb$database")[0].Get("now");
}

TEST_F(ClerksAndBatchesTest, EverySaveAndRowIsWholeOrReportedAndEveryRowHoldsOneSave) {
  const Clerk first =
      NewClerk("first", Server().user, Server().password, 100, {{kFamily, 130}, {kOther, 140}});
  const Clerk second = NewClerk("second", Server().second_user, Server().second_password, 120,
                                {{kOther, 150}, {kFamily, 160}});

  // What each save and each row writes alone, twice over: the second time after the others,
  // which shows that it depends on nothing but its prices.
  std::map<std::string, std::map<Writer, std::map<std::string, std::string>>> written;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Clerk* clerk : {&first, &second}) {
      for (const std::string script : {"save.txt", "batch.txt"}) {
        SCOPED_TRACE(clerk->name + " " + script + " alone");
        const Snapshot before = Prices();
        const ClerkResult alone = Run(*clerk, script);
        ASSERT_EQ(alone.save_shown + alone.batch_shown, "") << alone.output;
        if (script == "batch.txt") {
          ASSERT_EQ(alone.outcomes, std::vector<std::string>(clerk->list.size(), "SIM"));
        }
        for (const auto& [row, values] : Prices()) {
          const auto old = before.find(row);
          if (old != before.end() && old->second == values) continue;
          auto& by = written[row][WriterOf(*clerk, script, FamilyOf(row))];
          if (pass == 1) {
            ASSERT_EQ(by, values) << row << " depends on more than its prices";
          }
          by = values;
        }
      }
    }
  }

  db::Connection gate = ConnectAsUser(OnServer(StoreFile()));
  db::Connection second_monitor;
  second_monitor.SetPath(OnServer(StoreFile()));
  second_monitor.SetCredentials(Server().second_user, Server().second_password);
  second_monitor.Open();
  // Until both clerks wait for a lock, at most for five seconds: never as long as a clerk's
  // lock time-out, which would refuse both.
  const auto until_both_wait = [&](const db::Value& since) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(Waiting(gate, since) && Waiting(second_monitor, since)) &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  int refused_saves = 0;
  int refused_rows = 0;
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Snapshot before = Prices();
    // The last version is held until both saves by hand are under way, the other product
    // until both runs wait for it: the first run at its second row, the other at its first.
    db::Transaction versions(gate);
    versions.Execute("update Produtos set Mirave1 = Mirave1 where Codigo = :codigo",
                     {{"codigo", 8000123}});
    db::Transaction other(gate);
    other.Execute("update Produtos set Mirave1 = Mirave1 where Codigo = :codigo",
                  {{"codigo", kOther}});
    const db::Value start = ServerTime(gate);
    auto first_run = std::async(std::launch::async, [&] { return Run(first, "both.txt"); });
    auto second_run = std::async(std::launch::async, [&] { return Run(second, "both.txt"); });
    until_both_wait(start);
    const db::Value saves_released = ServerTime(gate);
    versions.Rollback();
    until_both_wait(saves_released);
    other.Rollback();
    const ClerkResult results[] = {first_run.get(), second_run.get()};

    // Each save and each row went through or told why not; a run stops at a row it could not
    // write.
    std::map<Writer, bool> succeeded;
    for (const auto& [clerk, result] : {std::pair{&first, &results[0]}, {&second, &results[1]}}) {
      SCOPED_TRACE(clerk->name + ":\n" + result->output);
      succeeded[SaveBy(*clerk)] = result->saved;
      refused_saves += !result->saved;
      ASSERT_EQ(result->outcomes.size(), clerk->list.size());
      bool stopped = false;
      for (std::size_t row = 0; row < clerk->list.size(); ++row) {
        const std::string& outcome = result->outcomes[row];
        succeeded[RowOf(*clerk, row)] = outcome == "SIM";
        if (stopped) {
          EXPECT_EQ(outcome, "") << "row " << row + 1;
        } else if (outcome != "SIM") {
          EXPECT_EQ(outcome, "NÃO") << "row " << row + 1;
          EXPECT_NE(result->batch_shown, "");
          stopped = true;
          ++refused_rows;
        }
      }
      if (!stopped) {
        EXPECT_EQ(result->batch_shown, "");
      }
    }

    // Every row holds what one save or row that went through wrote, or else what it held.
    const Snapshot after = Prices();
    for (const auto& [row, values] : after) {
      std::string candidates;
      bool matched = false;
      bool any = false;
      for (const auto& [writer, wrote] : written[row]) {
        if (!succeeded[writer]) continue;
        any = true;
        matched = matched || wrote == values;
        candidates += writer + " ";
      }
      const auto held = before.find(row);
      if (any) {
        EXPECT_TRUE(matched) << row << " holds what none of " << candidates << "wrote";
      } else if (held == before.end()) {
        ADD_FAILURE() << row << " was added, though nothing that writes it went through";
      } else {
        EXPECT_EQ(held->second, values)
            << row << " changed, though nothing that writes it went through";
      }
    }
  }
  // The holds make the saves by hand collide, and the runs at the other product.
  EXPECT_GT(refused_saves, 0);
  EXPECT_GT(refused_rows, 0);
}

}  // namespace
