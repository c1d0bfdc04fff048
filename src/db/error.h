#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace db {

// A failure reported by Firebird. what() is the server's message as Firebird formats it,
// every line of the status vector.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& message, std::int64_t code, std::string sql_state);

  // The primary error code (gdscode), e.g. 335544472 for a login refused.
  std::int64_t Code() const noexcept { return code_; }
  // The five-character SQLSTATE, e.g. "28000".
  const std::string& SqlState() const noexcept { return sql_state_; }

 private:
  std::int64_t code_;
  std::string sql_state_;
};

}  // namespace db
