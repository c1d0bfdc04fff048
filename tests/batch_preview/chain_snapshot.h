#pragma once

#include <string>
#include <vector>

#include "db/connection.h"
#include "support/rows.h"

namespace batchpreview {

// The tables the database's own users made (no system tables, no views), by name.
std::vector<std::string> UserTables(db::Connection& connection);

// Every row of every user table of the database: also the tables no run is known to write.
testsupport::TableValues WholeDatabase(db::Connection& connection);

}  // namespace batchpreview
