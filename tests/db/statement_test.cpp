/*
 * Runs SQL through db::Connection against one table with a column for each kind of data, and
 * checks what comes back. Values go in as named parameters, are converted by the column's type and
 * are read again through db::Row. Two sorts of failure are kept apart: std::invalid_argument for
 * parameters this layer refuses, and db::DatabaseError for statements the server rejects. Each
 * statement commits by itself, so a test can read its effect at once, even from a second
 * connection.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "db/connection.h"
#include "db/error.h"
#include "support/database_test.h"
#include "support/printers.h"
#include "support/rows.h"

namespace {

using namespace std::chrono;
using testsupport::InsertRow;
using testsupport::ReadRow;

class StatementTest : public testsupport::DatabaseTest {
 protected:
  // The members below are initialised before this body runs, so the connection is already open
  // here.
  StatementTest() {
    conn.Execute(
        "create table kinds ("
        "  id integer not null primary key,"
        "  i integer, b bigint, s smallint, d double precision, n numeric(15, 2),"
        "  v varchar(40), c char(10), dt date, ts timestamp, t time,"
        "  memo blob sub_type text,"
        "  v1252 varchar(20) character set win1252,"
        "  memo1252 blob sub_type text character set win1252)");
  }

  // Must stay above conn: members are initialised in the order of their declaration, and Connect
  // needs the path.
  const std::string path = NewEmptyDatabase();
  db::Connection conn = Connect(path);
};

// The columns of kinds apart from the key; a column added to the table has to be added here to be
// covered by the null test.
const char* const kColumns[] = {"i",  "b",  "s", "d",    "n",     "v",       "c",
                                "dt", "ts", "t", "memo", "v1252", "memo1252"};

// What is read may differ from what was written, where the column rounds, cuts or converts the
// value.
struct RoundTrip {
  const char* column;
  db::Value written;
  db::Value read;
};

// Grows to at least 100000 bytes, more than the 65535 that one blob segment can hold, so the text
// has to be written and read in several pieces.
const std::string kLongText = [] {
  std::string text;
  while (text.size() < 100000) text += "BELUÇIMA, Dunél; ";
  return text;
}();

const db::Date kDay = year{2024} / February / 29;
// Firebird keeps time in steps of 100 microseconds, so 999900 is the last fraction of a second
// that survives unchanged.
const db::Timestamp kStamp = local_days{kDay} + 23h + 59min + 58s + 999900us;

// 9007199254740993 is 2^53 + 1, which a detour through double would change. In numeric(15, 2) the
// text "12.345" is rounded to 12.35, and 123456 microseconds are cut to 123400. A char(10) comes
// back without its padding, while blanks written to a varchar stay. A date column keeps only the
// day of a timestamp, and a time column only the time, read back on the zero date.
const RoundTrip kRoundTrips[] = {
    {"i", 2147483647, 2147483647},
    {"i", -5, -5},
    {"i", "12", 12},
    {"b", int64_t{9007199254740993}, int64_t{9007199254740993}},
    {"s", -32768, -32768},
    {"d", 1234.125, 1234.125},
    {"d", 7, 7.0},
    {"d", "0.1", 0.1},
    {"n", 1234.13, 1234.13},
    {"n", "12.345", 12.35},
    {"n", 3, 3.0},
    {"v", "BELUÇIMA", "BELUÇIMA"},
    {"v", "", ""},
    {"v", "  blanks kept  ", "  blanks kept  "},
    {"v", 1234567, "1234567"},
    {"c", "AB", "AB"},
    {"c", "ÇÃO", "ÇÃO"},
    {"dt", kDay, kDay},
    {"dt", "2024-03-15", db::Date{year{2024} / March / 15}},
    {"dt", kStamp, kDay},
    {"ts", kStamp, kStamp},
    {"ts", local_days{kDay} + 1s + 123456us, local_days{kDay} + 1s + 123400us},
    {"ts", kDay, db::Timestamp{local_days{kDay}}},
    {"t", kStamp, db::Timestamp{local_days{db::kZeroDate} + 23h + 59min + 58s + 999900us}},
    {"memo", "BELUÇIMA", "BELUÇIMA"},
    {"memo", kLongText, kLongText},
    {"memo", "", ""},
    {"v1252", "BELUÇIMA", "BELUÇIMA"},
    {"memo1252", "Dunél", "Dunél"},
};

TEST_F(StatementTest, RoundTripsEveryColumnKind) {
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(testing::Message() << c.column << " = " << testing::PrintToString(c.written));
    // The next row uses id 1 again, which the primary key would refuse while the old one is there.
    conn.Execute("delete from kinds");
    InsertRow(conn, "kinds", {{"id", 1}, {c.column, c.written}});
    EXPECT_EQ(ReadRow(conn, "kinds", "id = 1").Get(c.column), c.read);
  }
}

TEST_F(StatementTest, RoundTripsNullInEveryColumn) {
  db::Params row = {{"id", 1}};
  for (const char* column : kColumns) row.push_back({column, db::Value()});
  InsertRow(conn, "kinds", row);
  const db::Row read = ReadRow(conn, "kinds", "id = 1");
  for (const char* column : kColumns) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(read.IsNull(column));
    // Null reads as 0.0 and as empty text whatever the column's type, even for dates and blobs.
    EXPECT_EQ(read.Double(column), 0.0);
    EXPECT_EQ(read.Text(column), "");
  }
}

TEST_F(StatementTest, ParameterNamedButNotGivenWritesNull) {
  InsertRow(conn, "kinds", {{"id", 1}, {"i", 5}, {"v", "x"}, {"memo", "y"}});
  // Only id is given. The three other names are bound as null and overwrite 5, "x" and "y", so
  // leaving out a parameter does not mean keeping the old value.
  conn.Execute("update kinds set i = :i, v = :v, memo = :memo where id = :id", {{"id", 1}});
  const db::Row row = ReadRow(conn, "kinds", "id = 1");
  EXPECT_TRUE(row.IsNull("i"));
  EXPECT_TRUE(row.IsNull("v"));
  EXPECT_TRUE(row.IsNull("memo"));
}

TEST_F(StatementTest, OneNameStandingSeveralTimesTakesTheSameValue) {
  InsertRow(conn, "kinds", {{"id", 1}});
  // Names match without regard to case: "quantidade" fills all four :Quantidade. Execute returns
  // the number of rows changed.
  const auto changed = conn.Execute(
      "Update kinds Set i = :Quantidade, b = :Quantidade, s = :Quantidade, d = :Quantidade "
      "Where id = :Codigo",
      {{"quantidade", 3}, {"CODIGO", 1}});
  EXPECT_EQ(changed, 1u);
  const db::Row row = ReadRow(conn, "kinds", "id = 1");
  for (const char* column : {"i", "b", "s", "d"}) EXPECT_EQ(row.Double(column), 3.0) << column;
}

TEST_F(StatementTest, ParameterLikeTextInQuotesAndCommentsStaysText) {
  struct Case {
    const char* sql;
    const char* stored;
  };
  const Case cases[] = {
      {"insert into kinds (id, v) values (:id, ':nao')", ":nao"},
      {"insert into kinds (id, v) values (:id, 'it''s :nao')", "it's :nao"},
      {"insert into kinds (id, v) values (:id, q'{it's :nao}')", "it's :nao"},
      {"insert into kinds (id, v) -- :nao\n values (:id, 'a') /* :nao */", "a"},
      {"insert into kinds (\"ID\", v) values (:id, 'b')", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    conn.Execute("delete from kinds");
    conn.Execute(c.sql, {{"id", 1}});
    EXPECT_EQ(ReadRow(conn, "kinds", "id = 1").Text("v"), c.stored);
    // A value for "nao" must be refused, which proves that the text in quotes or comments was not
    // counted as a parameter. The new id 2 rules out a key clash as the cause.
    EXPECT_THROW(conn.Execute(c.sql, {{"id", 2}, {"nao", 1}}), std::invalid_argument);
  }
}

TEST_F(StatementTest, RefusesValuesForNamesTheStatementLacksOrGivenTwice) {
  const char* sql = "insert into kinds (id, v) values (:id, :v)";
  EXPECT_THROW(conn.Execute(sql, {{"id", 1}, {"vv", "x"}}), std::invalid_argument);
  // "id" and "ID" are the same name, so this gives one parameter two values.
  EXPECT_THROW(conn.Execute(sql, {{"id", 1}, {"ID", 2}}), std::invalid_argument);
  // Both refusals must come before anything is written.
  EXPECT_TRUE(testsupport::ReadRows(conn, "kinds").empty());
}

TEST_F(StatementTest, UpdateOrInsertMatchingInsertsThenUpdates) {
  const char* sql = "Update or Insert into kinds (id, v, d) Values (:id, :v, :d) Matching (id)";
  conn.Execute(sql, {{"id", 7}, {"v", "first"}, {"d", 1.5}});
  // The statement under test does not mention i. If 99 is still there at the end, the row was
  // updated in place and not deleted and inserted anew.
  conn.Execute("update kinds set i = 99 where id = 7");
  conn.Execute(sql, {{"id", 7}, {"v", "second"}});
  const db::Rows rows = testsupport::ReadRows(conn, "kinds");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Text("v"), "second");
  // d was named but not given the second time, so the 1.5 is replaced by null.
  EXPECT_TRUE(rows[0].IsNull("d"));
  EXPECT_EQ(rows[0].Int("i"), 99);
}

TEST_F(StatementTest, ExecuteProcedureWithAndWithoutOutputs) {
  // Inside a procedure body a variable reads :name, which this layer would take for a
  // parameter; the host's procedures come with the schema. These bodies need none.
  conn.Execute(
      "create procedure add_up (a integer, b double precision) "
      "returns (total double precision, label varchar(20)) as "
      "begin total = a + b; label = 'T' || a; end");
  conn.Execute("create procedure put as begin insert into kinds (id, v) values (4, 'Dunél'); end");

  // A procedure with outputs yields exactly one row: 2 + 0.5 gives 2.5, and 'T' joined with 2
  // gives "T2".
  const db::Rows outputs = conn.Query("execute procedure add_up(:a, :b)", {{"a", 2}, {"b", 0.5}});
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].Double("TOTAL"), 2.5);
  EXPECT_EQ(outputs[0].Text("label"), "T2");
  EXPECT_EQ(conn.Query("execute procedure add_up(1, 2)")[0].Double("total"), 3.0);

  // Without outputs there is no row, but the procedure has still run and its insert is committed,
  // as the next line reads.
  EXPECT_TRUE(conn.Query("execute procedure put").empty());
  EXPECT_EQ(ReadRow(conn, "kinds", "id = 4").Text("v"), "Dunél");
}

TEST_F(StatementTest, SelectFirstIifCoalesceAndCurrentDateArithmetic) {
  // Today's date is taken from the database because the query below compares against the server's
  // current_date, which may differ from the local clock's day.
  const db::Date today =
      conn.Query("select current_date as today from rdb$database")[0].Date("today");
  // Row n is 10 * n days old, even ids have a positive i, and id 3 has no text so that coalesce
  // has something to replace.
  for (int id = 1; id <= 4; ++id) {
    InsertRow(conn, "kinds",
              {{"id", id},
               {"i", id % 2 == 0 ? 10 : -10},
               {"v", id == 3 ? db::Value() : db::Value("v" + std::to_string(id))},
               {"dt", db::Date{local_days{today} - days{10 * id}}}});
  }
  // In descending order "first 3" keeps ids 4, 3 and 2 and drops 1. Id 4 is exactly 40 days old
  // and stays because the comparison includes the limit.
  const db::Rows rows = conn.Query(
      "select first 3 id, iif(i > 0, 'pos', 'neg') as Sinal, coalesce(v, '-') as v, "
      "current_date - dt as age from kinds where dt >= current_date - 40 and id >= :id "
      "order by id desc",
      {{"id", 1}});
  ASSERT_EQ(rows.size(), 3u);
  const struct {
    int id;
    const char* sign;
    const char* v;
    int age;
  } expected[] = {{4, "pos", "v4", 40}, {3, "neg", "-", 30}, {2, "pos", "v2", 20}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows[r].Int("ID"), expected[r].id);
    EXPECT_EQ(rows[r].Text("sinal"), expected[r].sign);
    EXPECT_EQ(rows[r].Text("V"), expected[r].v);
    EXPECT_EQ(rows[r].Int("age"), expected[r].age);
  }
}

TEST_F(StatementTest, ColumnsAreFoundByAliasWithoutRegardToCase) {
  InsertRow(conn, "kinds", {{"id", 1}, {"v", "x"}});
  const db::Row row =
      conn.Query("select id as \"MixedCase\", v as valor, count(*) from kinds group by id, v")[0];
  EXPECT_EQ(row.Int("mixedcase"), 1);
  EXPECT_EQ(row.Text("VALOR"), "x");
  // A count without an alias gets the column name COUNT from the server.
  EXPECT_EQ(row.Int("count"), 1);
  // Once a column has an alias, its original name is no longer found.
  EXPECT_THROW(row.Get("v"), std::out_of_range);
}

TEST_F(StatementTest, FailuresCarryTheServersTextAndLeaveNothingBehind) {
  InsertRow(conn, "kinds", {{"id", 1}, {"v", "kept"}});
  struct Case {
    const char* sql;
    db::Params params;
    const char* text;
    const char* sql_state;
  };
  // Each case fails for a different reason: a duplicate key, text that is no integer, 41
  // characters for a varchar(40), a misspelled keyword and an unknown column. The SQLSTATE tells
  // them apart without relying on the wording.
  const Case cases[] = {
      {"insert into kinds (id, v) values (:id, 'x')",
       {{"id", 1}},
       "violation of PRIMARY or UNIQUE KEY constraint",
       "23000"},
      {"update kinds set i = :i", {{"i", "abc"}}, "conversion error from string \"abc\"", "22018"},
      {"update kinds set v = :v",
       {{"v", std::string(41, 'x')}},
       "string right truncation",
       "22001"},
      {"selec v from kinds", {}, "Token unknown", "42000"},
      {"select nada from kinds", {}, "Column unknown\n-NADA", "42S22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      conn.Execute(c.sql, c.params);
      ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
      EXPECT_EQ(e.SqlState(), c.sql_state);
      EXPECT_NE(e.Code(), 0);
    }
    // Read on the same connection after each failure: the row must be unchanged and the connection
    // still usable for the next case.
    const db::Row row = ReadRow(conn, "kinds", "id = 1");
    EXPECT_EQ(row.Text("v"), "kept");
    EXPECT_TRUE(row.IsNull("i"));
  }
}

TEST_F(StatementTest, EachStatementCommitsAtOnce) {
  // A second connection sees only committed data, so reading the new row there proves that the
  // insert was committed without an explicit call. The update then checks the other direction.
  db::Connection other = Connect(path);
  InsertRow(conn, "kinds", {{"id", 1}, {"v", "seen"}});
  EXPECT_EQ(ReadRow(other, "kinds", "id = 1").Text("v"), "seen");
  other.Execute("update kinds set v = 'changed' where id = 1");
  EXPECT_EQ(ReadRow(conn, "kinds", "id = 1").Text("v"), "changed");
}

TEST_F(StatementTest, BlobParameterTakesOnlyText) {
  // A number may be written to a varchar, where 1234567 becomes "1234567", but not to a blob. The
  // exception type shows that this layer refuses it and not the server.
  EXPECT_THROW(InsertRow(conn, "kinds", {{"id", 1}, {"memo", 5}}), std::invalid_argument);
}

}  // namespace
