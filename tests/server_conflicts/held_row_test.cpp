// The window meets a row that another station holds on the server: a save, with a change
// committed under it, a hold past its lock time-out, a cycle of waits; and a write that commits
// on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/transaction.h"
#include "save_server/store_on_server.h"
#include "support/files.h"
#include "support/rows.h"
#include "window/main_window.h"
#include "window_support/window_session.h"

namespace {

using savetest::CallProc;
using savetest::Differences;
using savetest::PriceScript;

// What the other station does once the save waits for the row it holds.
enum class Then {
  Commits,          // commits its change
  KeepsIt,          // holds the row until the save has given up
  WaitsForTheSave,  // asks for a row the save holds and waits longer than the save does
  GivesUp,          // asks for a row the save holds and gives up first, rolling back
};

struct HeldRowCase {
  const char* name;
  // Committed before the hold, e.g. a row taken away so that the hold can insert it.
  const char* prepare;
  // The other station's write, in a transaction of its own that stays open.
  const char* hold;
  std::int64_t code;
  // The save's statement that meets the held row: how it begins, and the code it writes
  // (0: any).
  const char* meets;
  std::int64_t meets_code;
  Then then;
  // A line of the message the save shows, and whether it says "deadlock"; empty when the
  // save goes through.
  const char* shown;
  bool deadlock;
  // The rows of the store that the other station's commit changes.
  const char* committed;
};

void PrintTo(const HeldRowCase& c, std::ostream* out) { *out << c.name; }

// A promotional row of the retired 90.000 table, which every save purges.
constexpr std::int64_t kRetiredRow = 101;
constexpr char kConflict[] = "update conflicts with concurrent update";
constexpr char kUpdateProduct[] = "update Produtos set Mirave1 = Mirave1 where Codigo = :codigo";

// The main window on the store through the server, and another station there.
class StationsTest : public savetest::StoreOnServerTest {
 protected:
  // Starts the window on the store as the first user.
  void Start(testsupport::WindowSession& session) {
    WriteSettings(Folder(), OnServer(StoreFile()));
    ASSERT_EQ(session.Run(CallProc(OnServer(StoreFile()), Server().user, Server().password)).status,
              0);
  }

  // Loads the family, types the cash price and saves; what the save showed.
  static std::string Save(testsupport::WindowSession& session, int cash_price) {
    const auto priced = session.Run(PriceScript(std::to_string(cash_price)));
    EXPECT_EQ(priced.status, 0) << priced.err;
    EXPECT_EQ(priced.out.find("message [Cálculos]"), std::string::npos) << priced.out;
    const auto saved = session.Run("key F5\n");
    EXPECT_EQ(saved.status, 0) << saved.err;
    return saved.out;
  }

  static double CashPrice(db::Connection& store) {
    return store
        .Query("select Mirave1 from Produtos where Codigo = :codigo", {{"codigo", 1000123}})[0]
        .Double("Mirave1");
  }

  db::Connection OtherStation() {
    db::Connection station;
    station.SetPath(OnServer(StoreFile()));
    station.SetCredentials(Server().second_user, Server().second_password);
    station.Open();
    return station;
  }

  std::string Log() const { return testsupport::ReadFile(Folder() / "KOAError.log"); }
};

class HeldRowTest : public StationsTest, public ::testing::WithParamInterface<HeldRowCase> {};

// True once the attachment runs a statement: a write of one row runs that long only while it
// waits for a lock. Gives up after five seconds.
bool WaitsForALock(db::Connection& monitor, std::int64_t attachment) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < give_up) {
    if (monitor
            .Query("select count(*) as running from mon$statements "
                   "where mon$attachment_id = :attachment and mon$state = 1",
                   {{"attachment", attachment}})[0]
            .Int("running") > 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// True for a statement that begins with `start` and writes the code (any code for 0).
bool Writes(const db::ConnectionEvent& event, std::string_view start, std::int64_t code) {
  if (event.kind != db::ConnectionEvent::Kind::Statement || !event.sql.starts_with(start)) {
    return false;
  }
  if (code == 0) return true;
  for (const db::Param& param : event.params) {
    if ((param.name == "Codigo" || param.name == "codigo") && param.value == db::Value(code)) {
      return true;
    }
  }
  return false;
}

TEST_P(HeldRowTest, TheSaveIsWholeOrRefusedAndTheWindowSavesAgain) {
  const HeldRowCase& c = GetParam();
  testsupport::WindowSession session;
  Start(session);
  db::Connection& window = session.Window().AIBKOA;
  const auto save = [&session](int cash_price) { return Save(session, cash_price); };
  // The family's CAT and calculation records stored, and a row for the purge to take.
  ASSERT_EQ(save(90), "");
  db::Connection monitor = ConnectAsUser(OnServer(StoreFile()));
  testsupport::InsertRow(monitor, "Tabela", {{"codigo", kRetiredRow}, {"promocao", "90000"}});
  db::Connection station = OtherStation();
  if (c.prepare[0] != '\0') station.Execute(c.prepare, {{"codigo", c.code}});
  const savetest::Snapshot before = StoreRows();
  const std::string logged = Log();

  // A cycle of waits ends when one side gives up: the one that waited first, at the deadlock
  // scan or its lock time-out, or one with a shorter time-out.
  db::Transaction hold(station,
                       {.lock_timeout = std::chrono::seconds(c.then == Then::GivesUp ? 1 : 20)});
  hold.Execute(c.hold, {{"codigo", c.code}});
  const std::int64_t attachment =
      window.Query("select current_connection as id from rdb$database")[0].Int64("id");
  std::vector<db::ConnectionEvent::Kind> reconnect;
  std::future<std::string> station_done;
  window.SetObserver([&](const db::ConnectionEvent& event) {
    if (station_done.valid()) {
      if (event.kind != db::ConnectionEvent::Kind::Statement) reconnect.push_back(event.kind);
      return;
    }
    if (!Writes(event, c.meets, c.meets_code)) return;
    station_done = std::async(std::launch::async, [&]() -> std::string {
      if (!WaitsForALock(monitor, attachment)) return "the save never waited";
      // Caught in the act, the write may not have reached the row yet.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      try {
        if (c.then == Then::Commits) hold.Commit();
        if (c.then == Then::WaitsForTheSave || c.then == Then::GivesUp) {
          hold.Execute(kUpdateProduct, {{"codigo", 1000123}});
        }
      } catch (const db::DatabaseError& error) {
        hold.Rollback();
        return error.what();
      }
      return "";
    });
  });
  const std::string shown = save(100);
  window.SetObserver({});
  ASSERT_TRUE(station_done.valid()) << "the save never met the held row";
  const std::string station_error = station_done.get();
  if (hold.Active()) hold.Rollback();

  if (c.shown[0] == '\0') {
    // The other station gave up and its transaction was undone; the save went through.
    EXPECT_EQ(shown, "");
    EXPECT_NE(station_error.find(kConflict), std::string::npos) << station_error;
    EXPECT_EQ(Log(), logged);
    EXPECT_TRUE(reconnect.empty());
  } else {
    EXPECT_EQ(station_error, "");
    EXPECT_EQ(shown.rfind("message [Cálculos] Information OK: ", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find("deadlock") != std::string::npos, c.deadlock) << shown;
    const std::string report = Log().substr(logged.size());
    EXPECT_NE(report.find("DatabaseError"), std::string::npos) << report;
    EXPECT_NE(report.find(c.shown), std::string::npos) << report;
    // "deadlock" in the message closes the connection and opens it again.
    using Kinds = std::vector<db::ConnectionEvent::Kind>;
    const Kinds reconnected = {db::ConnectionEvent::Kind::Close, db::ConnectionEvent::Kind::Open};
    EXPECT_EQ(reconnect, c.deadlock ? reconnected : Kinds{});
    EXPECT_EQ(Differences(before, StoreRows()), c.committed);
  }

  // The sheet keeps what was typed: saved again as it stands, it stores what a save of the
  // same price after a new load stores, and purges.
  EXPECT_EQ(session.Run("key F5\n").out, "");
  const savetest::Snapshot retried = FamilyPrices();
  EXPECT_EQ(CashPrice(monitor), 100);
  EXPECT_TRUE(monitor.Query("select codigo from Tabela where promocao = '90000'").empty());
  EXPECT_EQ(save(100), "");
  EXPECT_EQ(Differences(FamilyPrices(), retried), "");
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldRowTest,
    ::testing::Values(
        HeldRowCase{"ProductRowChangedAndCommitted", "", kUpdateProduct, 1000123,
                    " Update Produtos Set", 1000123, Then::Commits, kConflict, true, ""},
        HeldRowCase{"LastVersionRowChangedAndCommitted", "", kUpdateProduct, 8000123,
                    " Update Produtos Set", 8000123, Then::Commits, kConflict, true, ""},
        HeldRowCase{"CalculationRecordChangedAndCommitted", "",
                    "update Calculo set Lucro = Lucro where Codigo = :codigo", 6000123,
                    "Update or Insert into Calculo", 6000123, Then::Commits, kConflict, true, ""},
        HeldRowCase{"CalculationRecordInsertedFirst", "delete from Calculo where Codigo = :codigo",
                    "insert into Calculo (Codigo, Vlr_AVista) values (:codigo, 1)", 7000123,
                    "Update or Insert into Calculo", 7000123, Then::Commits,
                    "violation of PRIMARY or UNIQUE KEY constraint \"PK_CALCULO\"", false,
                    "Calculo 7000123: added\n"},
        HeldRowCase{"RetiredRowChangedAndCommitted", "",
                    "update Tabela set valor1 = valor1 where codigo = :codigo", kRetiredRow,
                    "Delete From Tabela", 0, Then::Commits, kConflict, true, ""},
        HeldRowCase{"ProductRowHeldPastTheLockTimeOut", "", kUpdateProduct, 8000123,
                    " Update Produtos Set", 8000123, Then::KeepsIt, kConflict, true, ""},
        HeldRowCase{"DeadlockWhereTheSaveWaitedFirst", "", kUpdateProduct, 8000123,
                    " Update Produtos Set", 8000123, Then::WaitsForTheSave, kConflict, true, ""},
        HeldRowCase{"DeadlockWhereTheOtherStationGivesUp", "", kUpdateProduct, 8000123,
                    " Update Produtos Set", 8000123, Then::GivesUp, "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A write the window commits on its own, outside a save.
struct OwnWriteCase {
  const char* name;
  // The other station's write, held while the clerk acts.
  const char* hold;
  std::int64_t code;
  // What the clerk does after loading the family.
  const char* action;
  // Whether the write's failure is shown; a version's withdrawal from its table is passed over.
  bool shown;
};

void PrintTo(const OwnWriteCase& c, std::ostream* out) { *out << c.name; }

class OwnWriteTest : public StationsTest, public ::testing::WithParamInterface<OwnWriteCase> {};

TEST_P(OwnWriteTest, WaitsForAHeldRowNoLongerThanASaveDoes) {
  const OwnWriteCase& c = GetParam();
  db::Connection monitor = ConnectAsUser(OnServer(StoreFile()));
  // The family's flags, and its 50.000 version in its table.
  testsupport::InsertRow(monitor, "n_promocao", {{"produto", 1000123}, {"flag1", 1}});
  testsupport::InsertRow(monitor, "Tabela",
                         {{"codigo", 5000123}, {"promocao", "50000"}, {"codref", 1000123}});
  testsupport::WindowSession session;
  Start(session);
  db::Connection station = OtherStation();
  db::Transaction hold(station);
  hold.Execute(c.hold, {{"codigo", c.code}});
  // Let go once the clerk's action has ended, or after twenty seconds, twice a save's wait.
  std::promise<void> ended;
  auto held_to_the_end = std::async(std::launch::async, [&hold, end = ended.get_future()] {
    const bool in_time = end.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    hold.Rollback();
    return in_time;
  });
  const auto acted = session.Run(std::string("type eCodigo 1000123\nkey Enter\n") + c.action);
  ended.set_value();
  EXPECT_TRUE(held_to_the_end.get()) << "the window waited as long as the row was held";
  EXPECT_EQ(acted.status, 0) << acted.err;
  if (c.shown) {
    EXPECT_NE(acted.out.find("message [Cálculos] Information OK: deadlock"), std::string::npos)
        << acted.out;
    EXPECT_NE(acted.out.find(kConflict), std::string::npos) << acted.out;
  } else {
    EXPECT_EQ(acted.out.find("message [Cálculos]"), std::string::npos) << acted.out;
  }
  EXPECT_EQ(Save(session, 110), "");
  EXPECT_EQ(CashPrice(monitor), 110);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, OwnWriteTest,
    ::testing::Values(OwnWriteCase{"AutomaticFlag", kUpdateProduct, 8000123,
                                   "select eAutomatico SIM\n", true},
                      OwnWriteCase{"PromotionFlags",
                                   "update n_promocao set flag1 = flag1 where produto = :codigo",
                                   1000123, "click btFlags\nclick btOk\n", true},
                      OwnWriteCase{"VersionWithdrawnFromItsTable",
                                   "update Tabela set valor1 = valor1 where codigo = :codigo",
                                   5000123, "select eAutomatico NAO\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
