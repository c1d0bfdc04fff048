#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "db/connection.h"
#include "db/transaction.h"
#include "save_server/store_on_server.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using savetest::CallProc;
using savetest::Differences;
using savetest::PriceScript;

// The statements of other attachments of the connection's user that are running or waiting
// for a lock; a user sees only the attachments made under the same name.
int Running(db::Connection& monitor) {
  return monitor
      .Query(
          "select count(*) as running from mon$statements "
          "where mon$attachment_id <> current_connection and mon$state = 1")[0]
      .Int("running");
}

bool Finished(const std::future<testsupport::CommandResult>& clerk) {
  return clerk.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class TwoClerksTest : public savetest::StoreOnServerTest {
 protected:
  // A clerk's host folder, with settings for the store on the server and the script that
  // loads the family, types the cash price and saves.
  fs::path NewClerk(const std::string& name, const std::string& user, const std::string& password,
                    const std::string& cash_price) {
    const fs::path folder = Folder() / name;
    fs::create_directory(folder);
    const std::string store = OnServer(StoreFile());
    WriteSettings(folder, store);
    std::ofstream(folder / "save.txt", std::ios::binary)
        << CallProc(store, user, password) << PriceScript(cash_price) << "key F5\n";
    return folder;
  }

  // Runs the clerk's script in a headless driver of its own.
  static testsupport::CommandResult Run(const fs::path& clerk) {
    return testsupport::RunCommand(testsupport::ShellQuote(CALCPROD_CLI) + " --host-dir " +
                                   testsupport::ShellQuote(clerk.string()) + " " +
                                   testsupport::ShellQuote((clerk / "save.txt").string()));
  }

  // True when the clerk's save went through; a save refused by the database shows its error.
  static bool Saved(const testsupport::CommandResult& result) {
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output.find("message [Cálculos]") == std::string::npos;
  }

  db::Connection ConnectAs(const std::string& user, const std::string& password) {
    db::Connection connection;
    connection.SetPath(OnServer(StoreFile()));
    connection.SetCredentials(user, password);
    connection.Open();
    return connection;
  }
};

TEST_F(TwoClerksTest, TwoSavesOfOneFamilyAtOnceLeaveOneOfThemInEveryRow) {
  const fs::path first = NewClerk("first", Server().user, Server().password, "100");
  const fs::path second = NewClerk("second", Server().second_user, Server().second_password, "120");
  // What each save writes alone; the first once more after the second, as the saves of a
  // pair load what the pair before left.
  ASSERT_TRUE(Saved(Run(first)));
  const savetest::Snapshot first_alone = FamilyPrices();
  ASSERT_TRUE(Saved(Run(second)));
  const savetest::Snapshot second_alone = FamilyPrices();
  ASSERT_NE(first_alone, second_alone);
  ASSERT_TRUE(Saved(Run(first)));
  ASSERT_EQ(Differences(first_alone, FamilyPrices()), "")
      << "a save's values depend on more than its prices";

  // Each user sees the statements of their own attachments only.
  db::Connection gate = ConnectAs(Server().user, Server().password);
  db::Connection second_monitor = ConnectAs(Server().second_user, Server().second_password);
  for (int pair = 1; pair <= 20; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    // The last version's row is held until both saves are under way, so that they run at
    // the same moment: each is then waiting, on the hold or on the other.
    db::Transaction hold(gate);
    hold.Execute("update Produtos set Mirave1 = Mirave1 where Codigo = :codigo",
                 {{"codigo", 8000123}});
    auto first_run = std::async(std::launch::async, [&] { return Run(first); });
    auto second_run = std::async(std::launch::async, [&] { return Run(second); });
    // Never held as long as a save waits for a lock, which would refuse both.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(Running(gate) > 0 && Running(second_monitor) > 0) && !Finished(first_run) &&
           !Finished(second_run) && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    hold.Rollback();
    const bool first_saved = Saved(first_run.get());
    const bool second_saved = Saved(second_run.get());
    EXPECT_TRUE(first_saved || second_saved);

    const savetest::Snapshot family = FamilyPrices();
    // A save refused leaves the other's values everywhere.
    if (!second_saved) {
      EXPECT_EQ(Differences(first_alone, family), "");
    } else if (!first_saved) {
      EXPECT_EQ(Differences(second_alone, family), "");
    } else {
      EXPECT_TRUE(family == first_alone || family == second_alone)
          << "beside the first save alone:\n"
          << Differences(first_alone, family) << "beside the second save alone:\n"
          << Differences(second_alone, family);
    }
  }
}

}  // namespace
