/*
 * Folds only the bytes a to z, so comparison and conversion ignore the locale and leave the bytes
 * of multibyte UTF-8 characters unchanged.
 */
#include "db/text_case.h"

#include <algorithm>

namespace db {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Upper(x) == Upper(y); });
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), Upper);
  return upper;
}

}  // namespace db
