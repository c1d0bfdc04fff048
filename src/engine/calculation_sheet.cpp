/*
 * Parses the product code field strictly: spaces and tabs at either end are dropped, but text such
 * as "123x", an empty field or an overflowing number gives 0.
 */
#include "engine/calculation_sheet.h"

#include <charconv>
#include <string_view>

namespace engine {

int CalculationSheet::ProductCode() const {
  std::string_view text = eCodigo.Text();
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return code;
}

}  // namespace engine
