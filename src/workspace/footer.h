#pragma once

namespace db {
struct StoreEntry;
}

namespace window {
class TFormPrincipal;
struct FooterSection;
}  // namespace window

// The sales and stock footer below the sheet, for one store at a time, and the general footer
// that shows five stores side by side.
namespace workspace {

// Empties the footer's figures and arrivals and the promotional panel's values and codes.
void ClearFooter(window::TFormPrincipal& window);
// Fills the footer for the store whose radio button is checked, reading that store's database;
// the connection points where it pointed before on every way out.
void FillFooter(window::TFormPrincipal& window);
// The store radio buttons, the group box's click and "Rodapé Geral".
void AttachFooter(window::TFormPrincipal& window);

// The store whose radio button is checked; nullptr with "TOTAL GERAL" or none checked.
const db::StoreEntry* CheckedFooterStore(const window::FooterSection& footer);

}  // namespace workspace
