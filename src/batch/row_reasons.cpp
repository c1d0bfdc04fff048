#include "batch/row_reasons.h"

#include <stdexcept>

#include "forms/numbers.h"
#include "forms/script_output.h"
#include "forms/utf8.h"

namespace batch::reasons {
namespace {

std::string Money(double value) { return forms::FormatFixed(value, 2, true); }

}  // namespace

std::string Fit(std::string_view text) {
  std::string line = forms::JoinedLine(text);
  // A message from outside (the server, the system) may not be UTF-8, which the list file
  // needs: its other bytes stand as "?".
  if (!forms::IsUtf8(line)) {
    for (char& c : line) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
  }
  if (forms::Utf8Length(line) <= kWidth) return line;
  // Cut before the last word that does not fit, and say that there was more.
  std::string cut = forms::Utf8Truncate(line, kWidth - 1);
  if (const std::size_t blank = cut.rfind(' '); blank != std::string::npos && blank > kWidth / 2) {
    cut.resize(blank);
  }
  return cut + "…";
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
