/*
 * Builds the SQL text of an upsert from a column list, in one pass so that names and parameters
 * keep the same order. Table, key and column names go into the text unescaped; only values are
 * bound.
 */
#include "publishing/upsert.h"

namespace publishing {

std::string UpsertStatement(std::string_view table, const db::Params& columns,
                            std::string_view key) {
  std::string names;
  std::string values;
  for (const db::Param& column : columns) {
    names += (names.empty() ? "" : ", ") + column.name;
    values += (values.empty() ? ":" : ", :") + column.name;
  }
  return "Update or Insert into " + std::string(table) + " (" + names + ") Values (" + values +
         ") Matching (" + std::string(key) + ")";
}

}  // namespace publishing
