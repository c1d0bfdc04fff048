#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace testsupport {

// Inserts one row. Table and column names are the test's own and go into the text; the
// values are bound as parameters. Columns is a list of {"Column", value}.
void InsertRow(db::Connection& connection, std::string_view table, const db::Params& columns);

// Every column of the table's rows, in the order given ("" for none). where is an SQL
// condition with named parameters, e.g. "codigo = :codigo".
db::Rows ReadRows(db::Connection& connection, std::string_view table, std::string_view where = {},
                  const db::Params& params = {}, std::string_view order_by = {});

// The one row that matches; throws std::runtime_error when there is none or more.
db::Row ReadRow(db::Connection& connection, std::string_view table, std::string_view where,
                const db::Params& params = {});

// The names of the table's columns in their order; std::invalid_argument when there is no
// such table.
std::vector<std::string> ColumnsOf(db::Connection& connection, std::string_view table);

// What tables hold, to compare a database before and after: every column of every row, in the
// order of the table's columns, the rows in the order of their first column. `keep`, when
// given, chooses the rows (it is told the table's name as given).
using TableValues = std::map<std::string, std::vector<std::vector<db::Value>>>;
TableValues Snapshot(
    db::Connection& connection, const std::vector<std::string>& tables,
    const std::function<bool(std::string_view table, const db::Row& row)>& keep = {});

}  // namespace testsupport
