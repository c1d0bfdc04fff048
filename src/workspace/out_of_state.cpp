/*
 * Reacts to two controls of the out-of-state section. Leaving vlrFora2 recomputes the other three
 * terms from it, and clicking chFora reads the family's rows again and rewrites the promotional
 * panel's codes and prices. The handlers hold references to the window and its section, so both
 * must live as long as the handlers can run.
 */
#include "workspace/out_of_state.h"

#include "window/main_window.h"
#include "workspace/product_codes.h"
#include "workspace/promotional_panel.h"

namespace workspace {
namespace {

// A price of 100 gives 95.50, 102.50 and 105.
void DeriveOutOfStateTerms(window::OutOfStateSection& o) {
  const double v = o.vlrFora2.GetValue();
  o.vlrFora1.SetValue(v - v * 4.5 / 100);
  o.vlrFora3.SetValue(v * 2.5 / 100 + v);
  o.vlrFora4.SetValue(v * 5 / 100 + v);
}

// The versions' first prices (and the 60.000's second) in the panel; boxes, quantities and
// states stay as they are.
void SwitchPromotionalPanel(window::TFormPrincipal& window) {
  const bool out_of_state = window.Sections().out_of_state.chFora.Checked();
  // Both statements name their first two prices price1 and price2, so the loop below reads either
  // result alike.
  const char* sql = out_of_state
                        ? "select Codigo, Codigo_Referencia, Quintela1 as price1, Quintela2 as "
                          "price2, Quintela3, Quintela4 from Produtos where Codigo_Referencia = "
                          ":Codigo"
                        : "select Codigo, Codigo_Referencia, Mirave1 as price1, Mirave2 as price2, "
                          "Mirave3, Mirave4 from Produtos where Codigo_Referencia = :Codigo";
  const db::Rows rows = SortedByCode(window.AIBKOA.Query(sql, {{"Codigo", NormalCode(window)}}));
  window::PromotionalSection& p = window.Sections().promo;
  for (const db::Row& row : rows) {
    const std::int64_t code = row.Int64("Codigo");
    // Leaves out the normal product, whose row carries the same Codigo_Referencia.
    if (code < 5000000) continue;
    // 6000123 gives 6 - 5 = 1; codes from 9000000 up all give 4, the last table.
    const std::size_t table = code >= 9000000 ? 4 : static_cast<std::size_t>(code / 1000000 - 5);
    p.code_labels[table]->SetCaption(std::to_string(code));
    // Table 1 has two value fields, so the later tables start one place further on.
    static constexpr std::size_t kFirstValue[] = {0, 1, 3, 4, 5};
    p.values[kFirstValue[table]]->SetValue(row.Double("price1"));
    if (table == 1) p.eVlr602.SetValue(row.Double("price2"));
  }
}

}  // namespace

void AttachOutOfState(window::TFormPrincipal& window) {
  window::OutOfStateSection& o = window.Sections().out_of_state;
  o.vlrFora2.OnExit = [&o] { DeriveOutOfStateTerms(o); };
  o.chFora.OnClick = [&window] { SwitchPromotionalPanel(window); };
}

}  // namespace workspace
