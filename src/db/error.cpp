/*
 * Builds the exception: the message goes to std::runtime_error, code and SQLSTATE stay beside it.
 */
#include "db/error.h"

#include <utility>

namespace db {

DatabaseError::DatabaseError(const std::string& message, std::int64_t code, std::string sql_state)
    : std::runtime_error(message), code_(code), sql_state_(std::move(sql_state)) {}

}  // namespace db
