#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "db/executor.h"
#include "db/value.h"
#include "publishing/version.h"

namespace publishing {

// What a record stores for the quotes a product does not show.
inline constexpr db::Date kNoQuoteDate{std::chrono::year(1900), std::chrono::January,
                                       std::chrono::day(1)};

// A dollar quote of an imported product's purchase and its date.
struct Quote {
  double rate = 0;
  db::Date date = kNoQuoteDate;
};

// One version's Calculo row: the purchase data, rates and amounts of the sheet, with the
// version's prices, cost and expense rate. The purchase amounts are Vlr_*; the sale's are the
// exit_* fields.
struct CalculationRecord {
  std::string user;
  db::Date entry_date{};
  double invoice = 0;
  double order = 0;
  double ipi_rate = 0;
  double ipi = 0;
  double freight_rate = 0;
  double freight = 0;
  double icms_rate = 0;
  double icms = 0;
  double substitution_rate = 0;
  // The substitution's amount, stored as Vlr_Financeiro.
  double substitution = 0;
  double pis_rate = 0;
  double pis = 0;
  double cofins_rate = 0;
  double cofins = 0;
  // The integer part of the CAT share.
  std::int64_t cat = 0;
  double exit_icms_rate = 0;
  double exit_icms = 0;
  double exit_pis = 0;
  double exit_cofins = 0;
  double exit_ipi_rate = 0;
  double exit_ipi = 0;
  double expense_rate = 0;
  double factory_value = 0;
  double branch_cost = 0;
  VersionPrices prices;
  // Negotiated, calculated, paid and recalculated.
  std::array<Quote, 4> quotes{};
  // A save of the batch run, and the file its list came from.
  bool batch = false;
  std::string batch_file;
};

// Replaces (or inserts) the Calculo row of `code`, with the machine's date and time of saving and
// the profit of the version's cash price; nothing for code 0.
void WriteCalculationRecord(db::Executor& executor, std::int64_t code,
                            const CalculationRecord& record);

}  // namespace publishing
