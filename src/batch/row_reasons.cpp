#include "batch/row_reasons.h"

#include <stdexcept>

#include "forms/numbers.h"
#include "forms/utf8.h"

namespace batch::reasons {
namespace {

std::string Money(double value) { return forms::FormatFixed(value, 2, true); }

}  // namespace

std::string Fit(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return forms::Utf8Truncate(line, kWidth);
}

std::string BelowMinimum(int price_number, double price, double minimum) {
  return Fit("Preço " + std::to_string(price_number) + " " + Money(price) + " abaixo do mínimo" +
             (price_number == 1 ? " " : " 2 ") + Money(minimum));
}

std::string ProfitNotAllowed(double profit) {
  return Fit("Lucro " + Money(profit) + " sem permissão de lucro negativo");
}

std::string IncompletePrices(int missing) {
  return Fit("Preços incompletos: falta o preço " + std::to_string(missing));
}

std::string SaveRefused(std::string_view message) {
  return message.empty() ? std::string(kSaveRefused) : Fit(message);
}

std::string StoppedBy(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Fit(std::string("Erro: ") + e.what());
  } catch (...) {
    return "Erro desconhecido";
  }
}

}  // namespace batch::reasons
