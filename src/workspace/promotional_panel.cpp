/*
 * Fills the promotional panel from the versions of one product and switches its controls on and
 * off as a whole. A load queries the product's family, sorts it by code, picks a table block for
 * each row by the range its code falls in, and copies the row into that block's box, label and
 * fields. Blocks without a row keep what they showed before. Enabling and loading both leave
 * TableClicksEnabled false, while the reset runs the box actions under whatever value the flag has
 * when it is called.
 */
#include "workspace/promotional_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/numbers.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace workspace {
namespace {

// One table's block as a load fills it: which columns of the version's row go to which fields,
// and whether an active version also enables its code label.
struct FieldColumn {
  forms::NumericEdit* field;
  const char* column;
};

// Holds references and pointers into the window's section, so a block is usable only while that
// section exists.
struct TableBlock {
  std::int64_t first_code;
  forms::CheckBox& box;
  forms::Label& code_label;
  std::vector<FieldColumn> fields;
  bool enables_label;
};

// The entries must stay in ascending first_code order, because BlockOf keeps the last one whose
// start the code reaches.
std::vector<TableBlock> Blocks(window::PromotionalSection& p) {
  return {
      {5000000,
       p.cb50000,
       p.Label84,
       {{&p.eVlr50, "Mirave1"},
        {&p.eQde501, "Quant1"},
        {&p.eQde502, "Quant2"},
        {&p.eQde503, "Quant3"}},
       true},
      {6000000,
       p.cb60000,
       p.Label90,
       {{&p.eVlr60, "Mirave1"}, {&p.eVlr602, "Mirave2"}, {&p.eQde60, "Quant1"}},
       false},
      {7000000,
       p.cb70000,
       p.Label106,
       {{&p.eVlr70, "Mirave1"},
        {&p.eQde701, "Quant1"},
        {&p.eQde702, "Quant2"},
        {&p.eQde703, "Quant3"},
        {&p.eQde704, "Quant4"}},
       true},
      {8000000, p.cb80000, p.Label118, {{&p.eVlr80, "Mirave1"}, {&p.eQde80, "Quant1"}}, false},
      {9000000, p.cb90000, p.Label121, {{&p.eVlr90, "Mirave1"}}, false},
  };
}

void EnableFields(window::PromotionalSection& p, bool enabled) {
  for (forms::NumericEdit* field : p.values) field->SetEnabled(enabled);
  for (forms::NumericEdit* field : p.quantities) field->SetEnabled(enabled);
}

// The block of a version's code; nullptr for a normal code. Codes from 9000000 up all belong
// to the last table.
TableBlock* BlockOf(std::vector<TableBlock>& blocks, std::int64_t code) {
  // The scan runs on past the first match. For 7001234 it passes 5000000 and 6000000 and ends on
  // 7000000; for 4999999 nothing matches and the result stays null.
  TableBlock* found = nullptr;
  for (TableBlock& block : blocks) {
    if (code >= block.first_code) found = &block;
  }
  return found;
}

}  // namespace

db::Rows SortedByCode(db::Rows rows) {
  // The stable sort keeps rows with equal codes in the order the query returned them.
  std::stable_sort(rows.begin(), rows.end(), [](const db::Row& a, const db::Row& b) {
    return a.Int64("Codigo") < b.Int64("Codigo");
  });
  return rows;
}

bool IsInPromotionTable(db::Connection& connection, std::int64_t code) {
  return !connection
              .Query(
                  "select Codigo from Tabela where Promocao in ('50000', '60000', '70000', "
                  "'80000', '90000') and Codigo = :Codigo",
                  {{"Codigo", code}})
              .empty();
}

void ResetPromotionalTables(window::TFormPrincipal& window) {
  window::PromotionalSection& p = window.Sections().promo;
  for (std::size_t i = 0; i < p.boxes.size(); ++i) {
    forms::CheckBox& box = *p.boxes[i];
    // The box's action runs also when it was unchecked already: armed, it withdraws the
    // version from its table whatever the box showed.
    const bool was_checked = box.Checked();
    // The previous state is read before this call because the explicit OnClick below is meant only
    // for a box that this call leaves unchanged.
    box.SetChecked(false);
    if (!was_checked && box.OnClick) box.OnClick();
    box.SetEnabled(false);
    p.code_labels[i]->SetEnabled(false);
  }
  EnableFields(p, false);
}

void EnablePromotionalTables(window::TFormPrincipal& window) {
  window.TableClicksEnabled = false;
  window::PromotionalSection& p = window.Sections().promo;
  for (std::size_t i = 0; i < p.boxes.size(); ++i) {
    p.boxes[i]->SetEnabled(true);
    p.code_labels[i]->SetEnabled(true);
  }
  EnableFields(p, true);
}

void LoadPromotionalVersions(window::TFormPrincipal& window) {
  // Sorted here: ordering in the statement would walk the whole key index.
  const db::Rows rows = SortedByCode(window.AIBKOA.Query(
      "select Codigo, Mirave1, Mirave2, Mirave3, Mirave4, Quant1, Quant2, Quant3, Quant4, "
      "Estoque_Atual from Produtos where Codigo_Referencia = :Codigo",
      {{"Codigo", NormalCode(window)}}));
  // Must come before the first SetChecked, so that mirroring the stored membership does not act as
  // a user's click. The flag is not restored at the end.
  window.TableClicksEnabled = false;
  window::PromotionalSection& p = window.Sections().promo;
  std::vector<TableBlock> blocks = Blocks(p);
  for (const db::Row& row : rows) {
    const std::int64_t code = row.Int64("Codigo");
    window.ShowStatus("Rodapé... Informações do código " + std::to_string(code));
    // Several versions can share a block, and then the highest code is written last and stays
    // visible: 10000123 replaces 9000123 in the last table.
    TableBlock* block = BlockOf(blocks, code);
    // A code below 5000000 is the normal product, which has no block here and contributes only its
    // stock figure.
    if (block == nullptr) {
      window.Sections().header.Label15.SetCaption(
          forms::FormatMask(row.Double("Estoque_Atual"), "#,###,##0"));
      continue;
    }
    const bool active = IsInPromotionTable(window.AIBKOA, code);
    block->box.SetChecked(active);
    block->code_label.SetCaption(std::to_string(code));
    // Values are shown for inactive versions too; membership decides only whether the fields can
    // be edited.
    for (const FieldColumn& field : block->fields) {
      field.field->SetValue(row.Double(field.column));
      field.field->SetEnabled(active);
    }
    if (active && block->enables_label) block->code_label.SetEnabled(true);
  }
  window.Sections().status.Panel1.SetVisible(false);
}

}  // namespace workspace
