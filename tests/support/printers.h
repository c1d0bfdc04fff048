#pragma once

#include <ostream>

#include "db/value.h"

namespace db {

// Lets GoogleTest show values in its messages.
void PrintTo(const Value& value, std::ostream* out);

}  // namespace db
