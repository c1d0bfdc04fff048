#include "workspace/product_codes.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "forms/numbers.h"
#include "window/main_window.h"

namespace workspace {
namespace {

// Codes are 32-bit integers in the host's tables.
std::int64_t ParseCode(std::string_view digits, bool& ok) {
  std::int32_t code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  ok = !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
  return code;
}

}  // namespace

std::int64_t CodeOf(std::string_view text) {
  const std::string digits = forms::DigitsOnly(text);
  bool ok = false;
  const std::int64_t code = ParseCode(digits, ok);
  if (!ok) throw std::invalid_argument("'" + std::string(text) + "' não é um código válido");
  return code;
}

std::int64_t TypedCode(std::string_view text) {
  bool ok = false;
  const std::int64_t code = ParseCode(text, ok);
  return ok && code > 0 ? code : 0;
}

std::int64_t NormalCode(const window::TFormPrincipal& window) {
  return CodeOf(window.Sections().header.lblCodigo.Caption());
}

}  // namespace workspace
