#pragma once

#include <cstdint>

#include "db/connection.h"

namespace window {
class TFormPrincipal;
}

// The promotional tables' panel as a product load fills it: one block per table 50.000 to
// 90.000 with its check box, version code, prices and quantities.
namespace workspace {

// The rows of a product's family in the order of their codes ("Codigo").
db::Rows SortedByCode(db::Rows rows);

// Whether the version of that code is listed in one of the five promotional tables.
bool IsInPromotionTable(db::Connection& connection, std::int64_t code);

// Unchecks the boxes (running their click actions), and disables them, their code labels and
// the panel's fields.
void ResetPromotionalTables(window::TFormPrincipal& window);
// Enables the boxes, their code labels and the fields; the boxes' clicks stay disarmed.
void EnablePromotionalTables(window::TFormPrincipal& window);
// Reads the versions of the normal code in lblCodigo from the connected database into the
// panel: each box mirrors the table membership, without writing.
void LoadPromotionalVersions(window::TFormPrincipal& window);

}  // namespace workspace
