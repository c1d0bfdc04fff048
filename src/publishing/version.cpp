/*
 * Maps a product code to its price table's key by its millions digit.
 */
#include "publishing/version.h"

namespace publishing {

std::string_view TableKeyOfCode(std::int64_t code) {
  if (code < 5000000 || code > 9999999) return "NORMAL";
  static constexpr std::string_view kKeys[] = {"50000", "60000", "70000", "80000", "90000"};
  // 6200000 / 1000000 - 5 is 1, giving "60000"; the range test above keeps the index within 0 to
  // 4.
  return kKeys[code / 1000000 - 5];
}

}  // namespace publishing
