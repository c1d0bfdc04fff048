#pragma once

#include <exception>
#include <string>
#include <string_view>

// Why a batch row is "NÃO": the texts of the list's field Motivo, each within its width.
namespace batch::reasons {

inline constexpr int kWidth = 60;

inline constexpr std::string_view kNotFound = "Produto não encontrado na loja";
inline constexpr std::string_view kNoPrice1 = "Sem novo preço 1";
inline constexpr std::string_view kNothingToWrite = "Sem flags nem compras a gravar";
inline constexpr std::string_view kNoPriceRule = "Preços não gravados: código sem regra de preço";
inline constexpr std::string_view kSaveRefused = "Gravação recusada";
inline constexpr std::string_view kFamilyBelowMinimum = "Família abaixo do preço mínimo";

// The text on one line (line breaks and tabs as blanks, runs of blanks as one) and cut to the
// field's width at a character boundary.
std::string Fit(std::string_view text);

// Price `price_number` (1 to 6) below the minimum price that applies to it; the cash price
// answers to the first minimum, the others to the second.
std::string BelowMinimum(int price_number, double price, double minimum);
// A profit of 0 or less while the run may not save one.
std::string ProfitNotAllowed(double profit);
// "Não calcular" with price `missing` (1 to 6) neither new nor current.
std::string IncompletePrices(int missing);
// The message the save showed when it refused, or kSaveRefused for a refusal without one.
std::string SaveRefused(std::string_view message);
// The error that stopped the run at the row.
std::string StoppedBy(std::exception_ptr error);

}  // namespace batch::reasons
