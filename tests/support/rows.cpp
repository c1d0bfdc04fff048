/*
 * Builds SQL text around the names a test passes in and runs it on the test's connection.
 * ReadRow() and Snapshot() both read through ReadRows(); the first insists on a single row, the
 * second arranges the values by the column list from ColumnsOf().
 */
#include "support/rows.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace testsupport {

void InsertRow(db::Connection& connection, std::string_view table, const db::Params& columns) {
  std::string names;
  std::string markers;
  // Each column's name is also its parameter's name, so the same list can be bound: codigo and
  // promocao give "codigo, promocao" and ":codigo, :promocao".
  for (const auto& column : columns) {
    names += (names.empty() ? "" : ", ") + column.name;
    markers += (markers.empty() ? ":" : ", :") + column.name;
  }
  connection.Execute(
      "insert into " + std::string(table) + " (" + names + ") values (" + markers + ")", columns);
}

db::Rows ReadRows(db::Connection& connection, std::string_view table, std::string_view where,
                  const db::Params& params, std::string_view order_by) {
  std::string sql = "select * from " + std::string(table);
  if (!where.empty()) sql += " where " + std::string(where);
  if (!order_by.empty()) sql += " order by " + std::string(order_by);
  return connection.Query(sql, params);
}

db::Row ReadRow(db::Connection& connection, std::string_view table, std::string_view where,
                const db::Params& params) {
  db::Rows rows = ReadRows(connection, table, where, params);
  if (rows.size() != 1) {
    throw std::runtime_error(std::to_string(rows.size()) + " rows of " + std::string(table) +
                             " where " + std::string(where) + ", expected 1");
  }
  return std::move(rows.front());
}

std::vector<std::string> ColumnsOf(db::Connection& connection, std::string_view table) {
  std::vector<std::string> columns;
  // Firebird stores unquoted names in upper case and pads them with blanks, hence upper() for the
  // table and trim() for the columns.
  for (const db::Row& column :
       connection.Query("select trim(rdb$field_name) as name from rdb$relation_fields "
                        "where rdb$relation_name = upper(:t) order by rdb$field_position",
                        {{"t", table}})) {
    columns.push_back(column.Text("name"));
  }
  if (columns.empty()) throw std::invalid_argument("no table " + std::string(table));
  return columns;
}

TableValues Snapshot(db::Connection& connection, const std::vector<std::string>& tables,
                     const std::function<bool(std::string_view table, const db::Row& row)>& keep) {
  TableValues values;
  for (const std::string& table : tables) {
    const std::vector<std::string> columns = ColumnsOf(connection, table);
    // Made before any row is read, so a table without rows still gets an entry, with an empty
    // list.
    auto& rows = values[table];
    // "1" sorts by the first column only; rows that tie there have no fixed order, which matters
    // when two snapshots are compared.
    for (const db::Row& row : ReadRows(connection, table, {}, {}, "1")) {
      if (keep && !keep(table, row)) continue;
      std::vector<db::Value>& row_values = rows.emplace_back();
      for (const std::string& column : columns) row_values.push_back(row.Get(column));
    }
  }
  return values;
}

}  // namespace testsupport
