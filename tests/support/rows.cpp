#include "support/rows.h"

#include <stdexcept>
#include <string>

namespace testsupport {

void InsertRow(db::Connection& connection, std::string_view table, const db::Params& columns) {
  std::string names;
  std::string markers;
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

}  // namespace testsupport
