#pragma once

// Private to db/: one statement run in a transaction of its own.

#include <cstdint>
#include <string_view>

#include "db/firebird.h"
#include "db/rows.h"
#include "db/value.h"

namespace db::fb {

struct StatementResult {
  Rows rows;
  std::uint64_t affected = 0;
};

StatementResult Run(Firebird::IAttachment* attachment, std::string_view sql, const Params& params);

}  // namespace db::fb
