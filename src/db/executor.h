#pragma once

#include <cstdint>
#include <string_view>

#include "db/rows.h"
#include "db/value.h"

namespace db {

// What runs statements: a connection (each statement in a transaction of its own) or a
// transaction. Statements are written with named parameters (`:Codigo`, see
// named_parameters.h); Firebird's failures throw DatabaseError, and naming a parameter the
// statement does not have, or the same one twice, throws std::invalid_argument before anything
// reaches the database.
class Executor {
 public:
  // The rows of a statement: all rows of a select, the single row of outputs of EXECUTE
  // PROCEDURE or RETURNING, none otherwise.
  virtual Rows Query(std::string_view sql, const Params& params = {}) = 0;
  // The number of rows a statement changed.
  virtual std::uint64_t Execute(std::string_view sql, const Params& params = {}) = 0;

 protected:
  Executor() = default;
  Executor(const Executor&) = default;
  Executor& operator=(const Executor&) = default;
  virtual ~Executor() = default;
};

}  // namespace db
