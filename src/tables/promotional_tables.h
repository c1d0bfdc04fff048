#pragma once

namespace window {
class TFormPrincipal;
}

// The promotional panel's own actions: a table's check box publishes or withdraws the
// product's version in that table, its code label opens the version, and its quantity fields
// store the version's sale quantities.
namespace tables {

void AttachPromotionalTables(window::TFormPrincipal& window);

}  // namespace tables
