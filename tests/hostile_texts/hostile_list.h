#pragma once

#include <memory>

#include "forms/table.h"

// A batch list that carries the hostile texts.
namespace hostile {

// One row per hostile text, in the table's order, coded 1000001, 1000002 ...; every text field
// of a row holds its text.
std::shared_ptr<forms::Table> HostileList();

// Each text field of each row holds its text cut to the field's width, as well-formed UTF-8.
void ExpectHostileList(const forms::Table& list);

}  // namespace hostile
