/*
 * Turns the codes shown on screen into integers: label text goes through CodeOf, which throws on
 * bad text, while TypedCode answers 0.
 */
#include "workspace/product_codes.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "window/main_window.h"

namespace workspace {
std::int64_t CodeOf(std::string_view text) {
  std::string_view digits = text;
  while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
    digits.remove_prefix(1);
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
    digits.remove_suffix(1);
  // Codes are 32-bit integers in the host's tables.
  std::int32_t code = 0;
  // Parsing stops at the first character that is no digit, so "12A34" yields 12 with `end` at the
  // A. A minus sign would be accepted, hence the separate test.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (digits.empty() || digits.front() == '-' || error != std::errc() ||
      end != digits.data() + digits.size())
    throw std::invalid_argument("'" + std::string(text) + "' não é um código válido");
  return code;
}

std::int64_t TypedCode(window::TFormPrincipal& window) {
  const int code = window.Sheet().ProductCode();
  return code > 0 ? code : 0;
}

// ShowHeader ends this caption with a blank, which CodeOf trims.
std::int64_t NormalCode(const window::TFormPrincipal& window) {
  return CodeOf(window.Sections().header.lblCodigo.Caption());
}

}  // namespace workspace
