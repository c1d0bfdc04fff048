/*
 * Writes a code's four sale quantities and a product's automatic-calculation flag, and reacts to
 * the choice of that flag in the window. The click handler stores the flag first and then switches
 * the promotional tables on or off to match. UpdateQuantities relies on its caller to say whether
 * the database is the head store's, which IsHeadStoreDatabase can tell from a path.
 */
#include "publishing/quantities.h"

#include <string>

#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"
#include "workspace/promotional_panel.h"

namespace publishing {
namespace {

// The letters A to Z only, as the path test has always compared.
std::string LowerCase(std::string text) {
  // Bytes outside A to Z stay as they are, so accented letters are not folded.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void eAutomaticoClick(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window.ShowStatus("Gravando informação na loja " + c.header.eLojas.Text());
  const std::string& automatic = c.promo.eAutomatico.Text();
  WriteAutomaticFlag(window.AIBKOA, workspace::NormalCode(window), automatic);
  // A text other than "SIM" takes the branch that resets the tables.
  if (automatic == "SIM") {
    workspace::EnablePromotionalTables(window);
  } else {
    // Armed, the boxes' clicks take every version out of its table as they are unchecked.
    window.TableClicksEnabled = true;
    workspace::ResetPromotionalTables(window);
  }
  window.SetFocus(c.header.eDataEntrada);
  c.status.Panel1.SetVisible(false);
}

}  // namespace

void UpdateQuantities(db::Executor& executor, std::int64_t code, const Quantities& quantities,
                      bool head_store) {
  if (head_store) {
    executor.Execute("execute procedure produtos_atualiza_quant(:codigo, :q1, :q2, :q3, :q4)",
                     {{"codigo", code},
                      {"q1", quantities[0]},
                      {"q2", quantities[1]},
                      {"q3", quantities[2]},
                      {"q4", quantities[3]}});
  } else {
    executor.Execute(
        "update produtos set quant1 = :pQuant1, quant2 = :pQuant2, quant3 = :pQuant3, "
        "quant4 = :pQuant4 where codigo = :pCodigo",
        {{"pQuant1", quantities[0]},
         {"pQuant2", quantities[1]},
         {"pQuant3", quantities[2]},
         {"pQuant4", quantities[3]},
         {"pCodigo", code}});
  }
}

// Only the given path is lowered; the configured one is compared as it stands and matches only if
// it is already in lower case.
bool IsHeadStoreDatabase(std::string_view path) {
  return LowerCase(std::string(path)) == window::Shared().Paths.PathOf("MIRAVE");
}

void WriteUniformQuantity(db::Executor& executor, std::int64_t code, int quantity) {
  // One bound value fills the four columns, since the statement repeats the same parameter name.
  executor.Execute(
      "Update Produtos Set Quant1 = :Quantidade, Quant2 = :Quantidade, Quant3 = :Quantidade, "
      "Quant4 = :Quantidade Where Codigo = :Codigo",
      {{"Quantidade", quantity}, {"Codigo", code}});
}

void WriteAutomaticFlag(db::Executor& executor, std::int64_t reference_code,
                        const std::string& automatic) {
  executor.Execute("Update Produtos Set Calc_Auto = :Calc_Auto Where Codigo_Referencia = :Codigo",
                   {{"Calc_Auto", automatic}, {"Codigo", reference_code}});
}

void AttachAutomaticFlag(window::TFormPrincipal& window) {
  window.Sections().promo.eAutomatico.OnClick = [&window] { eAutomaticoClick(window); };
}

}  // namespace publishing
