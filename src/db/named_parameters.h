#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A statement with its named parameters (`:Codigo`) replaced by '?' markers.
struct PositionalSql {
  std::string sql;
  // The name at each marker, in upper case; a name standing several times is listed at each.
  std::vector<std::string> names;
};

// Text inside single-quoted strings (also q'{...}' strings), double-quoted identifiers and
// comments is left alone. A '?' of the caller's own would upset the positions and is
// refused with std::invalid_argument.
PositionalSql ToPositional(std::string_view sql);

}  // namespace db
