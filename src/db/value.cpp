/*
 * Reports integers outside the int64_t range, such as an unsigned 2^63.
 */
#include "db/value.h"

#include <stdexcept>

namespace db {

void Value::ThrowOutOfRange() {
  throw std::out_of_range("integer value does not fit a 64-bit database integer");
}

}  // namespace db
