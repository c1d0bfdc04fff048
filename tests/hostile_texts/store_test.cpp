// What the store database does with the texts the program binds: a text that fits its column
// is kept exactly, a longer one is refused whole and nothing else changes.
#include <gtest/gtest.h>

#include "db/error.h"
#include "hostile_texts.h"
#include "support/database_test.h"
#include "support/rows.h"

namespace hostile {
namespace {

class StoreTextTest : public testsupport::DatabaseTest,
                      public ::testing::WithParamInterface<HostileText> {};

TEST_P(StoreTextTest, ATextThatFitsIsKeptExactlyALongerOneIsRefused) {
  const std::string& text = GetParam().text;
  db::Connection store = Connect(NewHostDatabase());
  testsupport::InsertRow(store, "n_compras",
                         {{"produto", 1}, {"flag1", "SIM"}, {"observacao", "OUTRA"}});
  const testsupport::TableValues before = testsupport::Snapshot(store, {"N_COMPRAS"});
  struct Column {
    const char* name;
    std::size_t width;
  };
  for (const Column& column : {Column{"flag1", 3}, Column{"observacao", 150}}) {
    SCOPED_TRACE(column.name);
    const std::string insert =
        std::string("insert into n_compras (produto, ") + column.name + ") values (2, :text)";
    if (Length(text) <= column.width) {
      store.Execute(insert, {{"text", text}});
      EXPECT_EQ(testsupport::ReadRow(store, "n_compras", "produto = 2").Text(column.name), text);
      store.Execute("delete from n_compras where produto = 2");
    } else {
      // The engine cuts the bytes first: one cut inside a character is told as a malformed
      // string, not as a truncation, so no caller may rely on the message.
      EXPECT_THROW(store.Execute(insert, {{"text", text}}), db::DatabaseError);
    }
    EXPECT_EQ(testsupport::Snapshot(store, {"N_COMPRAS"}), before);
  }
}

// The one way a longer text gets in: the engine drops blanks past the width without a word, so
// a text is cut before it is bound wherever the program cuts.
class StoreBlankTest : public testsupport::DatabaseTest {};

TEST_F(StoreBlankTest, BlanksPastTheWidthAreDroppedByTheEngine) {
  db::Connection store = Connect(NewHostDatabase());
  store.Execute("insert into n_compras (produto, flag1) values (1, :text)", {{"text", "ã😀   "}});
  EXPECT_EQ(testsupport::ReadRow(store, "n_compras", "produto = 1").Text("flag1"), "ã😀 ");
}

INSTANTIATE_TEST_SUITE_P(Texts, StoreTextTest, ::testing::ValuesIn(HostileTexts()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hostile
