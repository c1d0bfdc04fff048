/*
 * Reads the table names from the Firebird catalog at each call, so a snapshot follows the schema
 * without a list kept here.
 */
#include "chain_snapshot.h"

namespace batchpreview {

std::vector<std::string> UserTables(db::Connection& connection) {
  std::vector<std::string> tables;
  // Catalog names are blank-padded, hence the trim; only a view has rdb$view_blr.
  for (const db::Row& row :
       connection.Query("select trim(rdb$relation_name) as name from rdb$relations "
                        "where rdb$system_flag = 0 and rdb$view_blr is null order by 1")) {
    tables.push_back(row.Text("name"));
  }
  return tables;
}

testsupport::TableValues WholeDatabase(db::Connection& connection) {
  return testsupport::Snapshot(connection, UserTables(connection));
}

}  // namespace batchpreview
