/*
 * Checks that the batch window's removal menu deletes the listed products' rows from the Tabela
 * table and leaves the others. SetUp stores six table rows of two families and writes a list file
 * with one product of each; a test opens that list, picks a menu item and reads the codes that
 * remain from the database. btnPromo opens the menu and the item then asks for confirmation, so
 * the answer is queued before the click. Refusal, an active filter, an empty list and a delete
 * that the database rejects are covered too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "batch_window_fixture.h"
#include "support/files.h"
#include "support/rows.h"

namespace batchtest {
namespace {

using ::testing::HasSubstr;

// Table rows of two families: 1000123 in the 50.000, 70.000 and 80.000 tables and marked
// itself, 1000456 in the 70.000 table and marked itself.
class RemovalTest : public BatchWindowTest {
 protected:
  // The base SetUp seeds the store and starts the window, and the rows below are added to that
  // store, so it comes first.
  void SetUp() override {
    BatchWindowTest::SetUp();
    // The second number ties a row to its reference product: 5000123, 7000123 and 8000123 belong
    // to 1000123, and 7000456 to 1000456.
    for (const auto& [code, reference, promotion] :
         std::initializer_list<std::tuple<int, int, const char*>>{{1000123, 1000123, "INDICAR"},
                                                                  {5000123, 1000123, "50000"},
                                                                  {7000123, 1000123, "70000"},
                                                                  {8000123, 1000123, "80000"},
                                                                  {1000456, 1000456, "INDICAR"},
                                                                  {7000456, 1000456, "70000"}}) {
      Seed("MIRAVE", "Tabela", {{"codigo", code}, {"codref", reference}, {"promocao", promotion}});
    }
    // The signs of Lucro differ so that the filter for negative values keeps 1000456 alone.
    list_ = WriteList("list.xml", {{{"Codigo", 1000123.0}, {"Lucro", 3.0}},
                                   {{"Codigo", 1000456.0}, {"Lucro", -1.0}}});
  }

  // Reads over a connection of its own, so the result comes from the database and not from the
  // window. A set makes the order of the rows irrelevant.
  std::set<int> TableCodes() {
    db::Connection connection = Connect(StorePath("MIRAVE"));
    std::set<int> codes;
    for (const db::Row& row : testsupport::ReadRows(connection, "Tabela")) {
      codes.insert(row.Int("codigo"));
    }
    return codes;
  }

  // Opens the list, then runs the lines.
  std::string WithList(const std::string& lines) {
    // The path is queued first, because the click on Button4 opens the dialog that uses it.
    return InBatchWindow("choose " + list_.string() + "\nclick Button4\n" + lines);
  }

  std::filesystem::path list_;
};

struct RemovalCase {
  // The menu item to click, and also the name of the test case, so it may hold only letters,
  // digits and underscores.
  std::string item;
  std::string table;
  // The complete contents expected afterwards, so a row deleted by mistake fails the case as well.
  std::set<int> remaining;
};

class RemovalItemTest : public RemovalTest, public ::testing::WithParamInterface<RemovalCase> {};

// With 70.000 both 7000123 and 7000456 go, while 50.000 finds only 5000123. No row belongs to
// 60.000 or 90.000, so all six stay there.
INSTANTIATE_TEST_SUITE_P(
    Items, RemovalItemTest,
    ::testing::Values(
        // The reference product's own row stays.
        RemovalCase{"ODAS1", "TODAS", {1000123, 1000456}},
        RemovalCase{"N500001", "50.000", {1000123, 7000123, 8000123, 1000456, 7000456}},
        RemovalCase{"N600001", "60.000", {1000123, 5000123, 7000123, 8000123, 1000456, 7000456}},
        RemovalCase{"N700001", "70.000", {1000123, 5000123, 8000123, 1000456}},
        RemovalCase{"N801", "80.000", {1000123, 5000123, 7000123, 1000456, 7000456}},
        RemovalCase{"N900001", "90.000", {1000123, 5000123, 7000123, 8000123, 1000456, 7000456}}),
    [](const auto& info) { return info.param.item; });

TEST_P(RemovalItemTest, TakesTheListsFamiliesOutOfTheTable) {
  // The menu's state is printed between the two clicks, since it is open only from btnPromo until
  // an item is chosen.
  const std::string out =
      WithList("answer Yes\nclick btnPromo\nprint PopupMenu1\nclick " + GetParam().item + "\n");
  EXPECT_THAT(out, HasSubstr("PopupMenu1 = open"));
  EXPECT_THAT(out, HasSubstr("message [Confirmação] Question YesNo: Deseja remover estes produtos "
                             "da tabela " +
                             GetParam().table + " na empresa MIRAVE? -> Yes"));
  // One statement per list row, whether or not it found table rows.
  EXPECT_THAT(out, HasSubstr("2 produtos foram removidos da tabela " + GetParam().table));
  EXPECT_EQ(TableCodes(), GetParam().remaining);
}

TEST_F(RemovalTest, NoChangesNothing) {
  const std::set<int> before = TableCodes();
  const std::string out = WithList("answer No\nclick btnPromo\nclick ODAS1\n");
  EXPECT_THAT(out, Not(HasSubstr("removidos")));
  EXPECT_EQ(TableCodes(), before);
}

TEST_F(RemovalTest, OnlyTheRowsTheFilterShows) {
  const std::string out =
      WithList("click btFiltro\nclick LucroNegativo1\nanswer Yes\nclick btnPromo\nclick N700001\n");
  EXPECT_THAT(out, HasSubstr("1 produtos foram removidos da tabela 70.000"));
  // Only 1000456 is in view, so 7000456 goes and 7000123 stays, although its product is in the
  // list.
  EXPECT_EQ(TableCodes(), (std::set<int>{1000123, 5000123, 7000123, 8000123, 1000456}));
}

TEST_F(RemovalTest, AnEmptyListIsAskedAndTold) {
  // No list is opened here. The confirmation comes before the list is found to be empty, so an
  // answer is needed even so.
  const std::string out = InBatchWindow("answer Yes\nclick btnPromo\nclick N500001\n");
  EXPECT_THAT(out, HasSubstr("Deseja remover estes produtos da tabela 50.000"));
  EXPECT_THAT(out, HasSubstr("Nenhum produto para ser removido da tabela 50.000"));
}

TEST_F(RemovalTest, AFailingDatabaseStopsWithItsMessage) {
  {
    // The block closes this connection before the window starts its own work on the table.
    db::Connection connection = Connect(StorePath("MIRAVE"));
    connection.Execute("create exception tabela_travada 'Tabela travada'");
    // Lets the trigger raise the exception whichever user's delete fires it.
    connection.Execute("grant usage on exception tabela_travada to public");
    // Raised before a row is deleted, the exception makes the whole delete statement fail.
    connection.Execute(
        "create trigger tabela_bd for tabela before delete as begin exception tabela_travada; "
        "end");
  }
  const std::set<int> before = TableCodes();
  const std::string out = WithList("answer Yes\nclick btnPromo\nclick ODAS1\n");
  EXPECT_THAT(out, HasSubstr("Ocorreu algum erro ao tenter remover os produtos da tabela TODAS"));
  EXPECT_THAT(out, Not(HasSubstr("removidos")));
  EXPECT_EQ(TableCodes(), before);
  // The user sees the window's own message; the database's text is looked for in the log.
  EXPECT_THAT(testsupport::ReadFile(Log()), HasSubstr("Tabela travada"));
}

}  // namespace
}  // namespace batchtest
