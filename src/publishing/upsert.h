#pragma once

#include <string>
#include <string_view>

#include "db/value.h"

namespace publishing {

// "Update or Insert into <table> (a, b) Values (:a, :b) Matching (<key>)", each column set to
// the parameter of its own name.
std::string UpsertStatement(std::string_view table, const db::Params& columns,
                            std::string_view key);

}  // namespace publishing
