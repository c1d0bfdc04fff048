#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/executor.h"
#include "publishing/version.h"

// The rows of Tabela that list a code in a price table; a code has at most one row.
namespace publishing {

// The loaded product as its versions' rows name it.
struct ListedProduct {
  std::int64_t reference_code = 0;
  std::string product_class;
  std::string name;
  std::string filo;
};

// The version's row in the table of `table_key`, with its four term prices and quantities and
// the product's texts; an existing row keeps its title.
void WriteTableRow(db::Executor& executor, std::int64_t code, std::string_view table_key,
                   const Quantities& quantities, const std::array<double, 4>& terms,
                   const ListedProduct& product);
// Marks a code of the batch list: its table's key, "INDICAR" for the normal code itself, or
// the empty text.
void WriteBatchTableRow(db::Executor& executor, std::int64_t code, std::int64_t reference_code);
void DeleteTableRow(db::Executor& executor, std::int64_t code);
// Takes the rows of the retired tables out of every product's listing: "NULO", and "90000"
// unless the store keeps its 90.000 rows.
void PurgeRetiredTableRows(db::Executor& executor, bool keeps_ninety_rows);

}  // namespace publishing
