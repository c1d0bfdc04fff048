#include "tables/promotional_tables.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/keys.h"
#include "forms/numbers.h"
#include "publishing/quantities.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace tables {
namespace {

// One table's block of the panel.
struct TableBlock {
  std::size_t index;  // 0 for 50.000 .. 4 for 90.000
  std::string_view key;
  std::string_view status_suffix;
  forms::CheckBox& box;
  forms::Label& code_label;
  std::vector<forms::Control*> fields;
};

std::vector<TableBlock> Blocks(window::PromotionalSection& p) {
  return {
      {0,
       "50000",
       " da tabela 50.000",
       p.cb50000,
       p.Label84,
       {&p.eVlr50, &p.eQde501, &p.eQde502, &p.eQde503}},
      {1, "60000", " da tabela 60 000", p.cb60000, p.Label90, {&p.eVlr60, &p.eVlr602, &p.eQde60}},
      {2,
       "70000",
       " da tabela 70 000",
       p.cb70000,
       p.Label106,
       {&p.eVlr70, &p.eQde701, &p.eQde702, &p.eQde703, &p.eQde704}},
      {3, "80000", " da tabela 80 000", p.cb80000, p.Label118, {&p.eVlr80, &p.eQde80}},
      {4, "90000", " da tabela 90 000", p.cb90000, p.Label121, {&p.eVlr90}},
  };
}

void EnableFields(const TableBlock& block, bool enabled) {
  for (forms::Control* field : block.fields) field->SetEnabled(enabled);
}

bool IsVersionCode(const forms::Label& label) { return label.Caption().size() == 7; }

// Lists the version with the prices and quantities of its row; a version listed already keeps
// one row. False when the code has no row.
bool ListVersion(db::Executor& executor, std::int64_t code, std::string_view key) {
  const db::Rows rows = executor.Query(
      "select codigo, Mirave1, Mirave2, Mirave3, Mirave4, quant1, quant2, quant3, quant4, "
      "Codigo_Referencia from Produtos where codigo = :codigo",
      {{"codigo", code}});
  if (rows.empty()) return false;
  const db::Row& row = rows.front();
  executor.Execute(
      "update or insert into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, "
      "Valor4, Codigo, Promocao, CodRef, loja) values (:Quant1, :Quant2, :Quant3, :Quant4, "
      ":Valor1, :Valor2, :Valor3, :Valor4, :Codigo, :Promocao, :CodRef, 'PALMIRO') "
      "matching (Codigo)",
      {{"Quant1", row.Get("quant1")},
       {"Quant2", row.Get("quant2")},
       {"Quant3", row.Get("quant3")},
       {"Quant4", row.Get("quant4")},
       {"Valor1", row.Get("Mirave1")},
       {"Valor2", row.Get("Mirave2")},
       {"Valor3", row.Get("Mirave3")},
       {"Valor4", row.Get("Mirave4")},
       {"Codigo", code},
       {"Promocao", key},
       {"CodRef", row.Get("Codigo_Referencia")}});
  return true;
}

// Takes the version out of its table, with the 80.000 version when one is given.
void WithdrawVersion(db::Executor& executor, std::int64_t code,
                     std::optional<std::int64_t> eighty) {
  if (eighty) {
    executor.Execute("delete from Tabela where Codigo = :Codigo or Codigo = :Cod80",
                     {{"Codigo", code}, {"Cod80", *eighty}});
  } else {
    executor.Execute("delete from Tabela where Codigo = :Codigo", {{"Codigo", code}});
  }
}

void Activate(window::TFormPrincipal& window, const TableBlock& block) {
  const std::int64_t code = workspace::CodeOf(block.code_label.Caption());
  if (!ListVersion(window.AIBKOA, code, block.key)) {
    throw std::runtime_error("O código " + block.code_label.Caption() + " não foi encontrado");
  }
  EnableFields(block, true);
  if (block.index == 0) block.code_label.SetEnabled(true);
}

// Withdrawing the 60.000 version withdraws the 80.000 one too. A code that is no number, or a
// row that is gone already, changes nothing.
void Deactivate(window::TFormPrincipal& window, const TableBlock& block) {
  window::PromotionalSection& p = window.Sections().promo;
  try {
    const std::int64_t code = workspace::CodeOf(block.code_label.Caption());
    if (block.index == 1 && IsVersionCode(p.Label118)) {
      WithdrawVersion(window.AIBKOA, code, workspace::CodeOf(p.Label118.Caption()));
      p.cb80000.SetChecked(false);
    } else {
      WithdrawVersion(window.AIBKOA, code, std::nullopt);
    }
  } catch (const std::exception&) {
    // Withdrawing is best effort: the panel goes off all the same.
  }
  EnableFields(block, false);
}

void BoxClick(window::TFormPrincipal& window, const TableBlock& block) {
  if (!window.TableClicksEnabled) return;
  window::PromotionalSection& p = window.Sections().promo;
  if (block.index == 3 && p.cb80000.Checked() &&
      forms::RoundHalfAway(p.eVlr50.GetValue(), 2) > forms::RoundHalfAway(p.eVlr80.GetValue(), 2)) {
    window.UserInterface().MessageBox("O valor da 80.000 não pode ser inferior ao valor da 50.000",
                                      "", forms::Icon::Error);
    p.cb80000.SetChecked(false);
    return;
  }
  window.ShowStatus("Gravando dados na loja " + window::Shared().StoreKey +
                    std::string(block.status_suffix));
  if (block.box.Checked() && IsVersionCode(block.code_label)) {
    Activate(window, block);
  } else {
    Deactivate(window, block);
  }
  window.Sections().status.Panel1.SetVisible(false);
}

// The version's code label and its copies in the general footer's blocks open the version.
void WireCodeLabels(window::TFormPrincipal& window, const TableBlock& block) {
  window::PromotionalSection& p = window.Sections().promo;
  forms::Label& main_label = block.code_label;
  const auto open = [&window, &main_label] {
    forms::Edit& code = window.Sections().header.eCodigo;
    code.SetText(main_label.Caption());
    window.SetFocus(code);
  };
  main_label.OnClick = open;
  for (const window::PromotionalMirror& mirror : p.mirrors)
    mirror.codes[block.index]->OnClick = open;
}

// The quantity fields in the panel's order (eQde501 .. eQde80): where Enter goes from each,
// as the first of the candidates that can take the focus, and eData when none can.
void WireQuantityKeys(window::TFormPrincipal& window) {
  window::PromotionalSection& p = window.Sections().promo;
  forms::Control& date = window.Sections().header.eData;
  const std::array<std::vector<forms::Control*>, 9> next = {{
      {&p.eQde502},
      {&p.eQde503},
      {&p.eQde60, &p.eQde701, &p.eQde80, &date},
      {&p.eQde701, &p.eQde80, &date},
      {&p.eQde702},
      {&p.eQde703},
      {&p.eQde704},
      {&p.eQde80, &date},
      {&date},
  }};
  for (std::size_t i = 0; i < next.size(); ++i) {
    const auto on_key = [&window, candidates = next[i]](forms::KeyEvent& event) {
      if (event.key != forms::Key::Enter) return;
      event.handled = true;
      for (forms::Control* candidate : candidates) {
        if (candidate->Enabled()) {
          window.SetFocus(*candidate);
          return;
        }
      }
    };
    p.quantities[i]->OnKeyDown = on_key;
    for (window::PromotionalMirror& mirror : p.mirrors) mirror.quantities[i]->OnKeyDown = on_key;
  }
}

int Quantity(const forms::NumericEdit& field) { return static_cast<int>(field.GetValue()); }

// Leaving a table's last quantity field stores the table's quantities in the version's row.
void WireQuantityLeaves(window::TFormPrincipal& window) {
  window::PromotionalSection& p = window.Sections().promo;
  struct Leave {
    std::size_t field;  // in p.quantities
    forms::Label& code_label;
    std::array<forms::NumericEdit*, 4> quantities;
  };
  const Leave leaves[] = {
      {2, p.Label84, {&p.eQde501, &p.eQde502, &p.eQde503, &p.eQde503}},
      {3, p.Label90, {&p.eQde60, &p.eQde60, &p.eQde60, &p.eQde60}},
      {7, p.Label106, {&p.eQde701, &p.eQde702, &p.eQde703, &p.eQde704}},
      {8, p.Label118, {&p.eQde80, &p.eQde80, &p.eQde80, &p.eQde80}},
  };
  for (const Leave& leave : leaves) {
    const auto store = [&window, &label = leave.code_label, fields = leave.quantities] {
      const std::int64_t code = workspace::CodeOf(label.Caption());
      forms::Label& status = window.Sections().status.Label8;
      status.SetCaption("Atualizando o Código:  " + std::to_string(code));
      window::LibraryState& shared = window::Shared();
      shared.HomeDatabasePath = window.AIBKOA.Path();
      publishing::UpdateQuantities(
          window.AIBKOA, code,
          {Quantity(*fields[0]), Quantity(*fields[1]), Quantity(*fields[2]), Quantity(*fields[3])},
          publishing::IsHeadStoreDatabase(shared.HomeDatabasePath));
      status.SetCaption("");
    };
    p.quantities[leave.field]->OnExit = store;
    for (window::PromotionalMirror& mirror : p.mirrors)
      mirror.quantities[leave.field]->OnExit = store;
  }
}

}  // namespace

void AttachPromotionalTables(window::TFormPrincipal& window) {
  window::PromotionalSection& p = window.Sections().promo;
  // Built once: the handlers keep the blocks' control references.
  for (const TableBlock& block : Blocks(p)) {
    block.box.OnClick = [&window, block] { BoxClick(window, block); };
    // A press by the user arms the clicks that a load keeps from writing.
    block.box.OnMouseDown = [&window](const forms::MouseEvent&) {
      window.TableClicksEnabled = true;
    };
    WireCodeLabels(window, block);
  }
  WireQuantityKeys(window);
  WireQuantityLeaves(window);
}

}  // namespace tables
