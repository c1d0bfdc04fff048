/*
 * Takes the window from a typed product code to a filled sheet. EnterCodeField wipes what belongs
 * to the previous product, ConfirmCode moves the focus on to the date, and ProductLoadSequence
 * reads the product and recalculates. Both the first and the last go through ClearSheet, so a load
 * starts from an empty sheet even when it is repeated without re-entering the code field. State
 * passes between the steps in the window's Context and Memories and in the shared library state.
 */
#include "workspace/product_load.h"

#include "db/store_directory.h"
#include "db/transaction.h"
#include "engine/pipeline.h"
#include "engine/price_entry.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/footer.h"
#include "workspace/origin_info.h"
#include "workspace/product_codes.h"
#include "workspace/promotional_panel.h"
#include "workspace/recall.h"

namespace workspace {
namespace {

void SetAll(std::initializer_list<forms::NumericEdit*> fields, double value) {
  for (forms::NumericEdit* field : fields) field->SetValue(value);
}

// Relies on store_radios having the same order as db::StoreDirectory: the entry at index 2 checks
// the radio at index 2. A store text that matches no key leaves the radios as they were.
void CheckFooterStore(window::TFormPrincipal& window) {
  const std::string& store = window.Sections().header.eLojas.Text();
  window::FooterSection& footer = window.Sections().footer;
  for (std::size_t i = 0; i < db::StoreDirectory.size(); ++i) {
    if (db::StoreDirectory[i].key == store) footer.store_radios[i]->SetChecked(true);
  }
}

}  // namespace

// Resets values only; the product header, the remembered rates and the flags are left to the
// callers.
void ClearSheet(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  engine::PurchaseSection& p = c.purchase;
  engine::SaleTaxSection& t = c.taxes;
  engine::ResultSection& r = c.results;
  engine::PriceSection& prices = c.prices;
  c.header.eData.SetDate(forms::Today());
  SetAll({&p.eNF,
          &p.ePedido,
          &p.eIPI_Entrada,
          &p.eSubstituicao,
          &p.ePIS_Entrada,
          &p.eCofins_Entrada,
          &p.eFrete,
          &p.eICMS_Entrada,
          &r.eValorFabrica,
          &r.eFilial,
          &t.eCAT,
          &t.eICMS_Saida,
          &t.eIPI_Saida,
          &t.ePIS_Saida,
          &t.eCofins_Saida,
          &t.eIRPJ,
          &t.eCSLL,
          &t.eDespesas,
          &r.eCusto,
          &r.eLucro,
          &t.ePREVIDENCIA,
          &t.eCartaoCredito,
          &prices.ePromoNumerica},
         0);
  for (forms::NumericEdit* price : c.out_of_state.prices) {
    price->SetValue(0);
    price->Lock();
  }
  // The size of the current prices drives all three rows, so head_store and calculated need at
  // least as many fields. Calculated prices restart at one cent, unlike the zeros of the other
  // two.
  for (std::size_t i = 0; i < prices.current.size(); ++i) {
    prices.current[i]->SetValue(0);
    prices.head_store[i]->SetValue(0);
    prices.calculated[i]->SetValue(0.01);
  }
  SetAll({&p.vIPI_Entrada, &p.vSubstituicao, &p.vPIS_Entrada, &p.vCofins_Entrada, &p.vFrete,
          &p.vICMS_Entrada, &t.vICMS_Saida, &t.vIPI_Saida, &t.vPIS_Saida, &t.vCofins_Saida,
          &t.vDespesas, &t.vCartaoCredito, &t.vIRPJ, &t.vCSLL, &t.vPrevidencia},
         0);
  // Without this, a lock set on one of these rates for one product would carry over to the next.
  for (forms::NumericEdit* rate : {&t.eICMS_Saida, &t.ePIS_Saida, &t.eCofins_Saida}) {
    rate->Unlock();
  }
  c.target_profit.eLucroDesejado.SetValue(0);
  c.target_profit.lblLucroObtido.SetCaption("");
}

void EnterCodeField(window::TFormPrincipal& window) {
  // The window's own enter event has disabled the save, repeat, general-footer, calculate and
  // flags buttons already.
  window::MainControls& c = window.Sections();
  window.UserInterface().SetCursor(forms::Cursor::Normal);
  window.TableClicksEnabled = false;
  ResetPromotionalTables(window);
  forms::Panel& status = c.status.Panel1;
  status.SetPosition(status.GetBounds().left, 0);
  if (c.footer.panCompras.Visible()) {
    c.footer.panCompras.SetVisible(false);
    window.SetFocus(c.header.eDataEntrada);
  }
  // Rates typed over the rules belong to the product being left; kept, they could be applied to
  // the next one.
  window.Memories.Clear();
  window.Context.Facts.LoadedCat = 0;
  status.SetVisible(false);
  c.header.panEmbalagem.SetVisible(false);
  engine::ProductFacts& facts = window.Context.Facts;
  facts.Flag1 = facts.Flag2 = facts.Flag3 = facts.Flag4 = facts.Flag5 = facts.Flag6 = 0;
  facts.FlagAbc.clear();
  ClearFooter(window);
  for (forms::Label* label : {&c.header.eBikeUsada, &c.header.Label61, &c.header.Label57,
                              &c.header.Label30, &c.header.LabelLucroMirave}) {
    label->SetCaption("");
  }
  // Selects no entry. ProductLoadSequence later compares this box's text with "SIM" to decide
  // whether the promotional tables are enabled.
  c.promo.eAutomatico.SetItemIndex(-1);
  ClearSheet(window);
  window::Shared().StoreKey = c.header.eLojas.Text();
  // Comes after the clearing writes, so that a change event raised by one of them cannot leave the
  // sheet marked as edited, which would let F5 save it.
  window.SheetEdited = false;
}

void ConfirmCode(window::TFormPrincipal& window) {
  // An interactive load raises this to 6, while a batch load leaves the 0 in place.
  window.DefaultEntryIcms = 0;
  forms::DatePicker& date = window.Sections().header.eData;
  date.SetDate(forms::Today());
  window.SetFocus(date);
}

// The order matters: old values go first, then the product is read, its last calculation recalled,
// and only then are the footer, promotions and margins worked out from the result. A code that is
// missing or not a positive integer returns before anything is changed.
void ProductLoadSequence(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window::LibraryState& shared = window::Shared();
  if (TypedCode(window) == 0) {
    window.SetFocus(c.header.eCodigo);
    return;
  }
  // Every read of the load, on each database it visits, in one read-only transaction there.
  const db::SharedReads reads(window.AIBKOA);
  window.ProductLoadStarted();
  // Set back to true only by the last statement here, so an early return or an exception leaves
  // this function with table clicks still off.
  window.TableClicksEnabled = false;
  ResetPromotionalTables(window);
  c.status.Panel1.SetVisible(false);
  c.purchase.eDolar.SetVisible(false);
  ClearSheet(window);

  engine::ProductFacts& facts = window.Context.Facts;
  facts.StoredFlag1 = facts.StoredFlag2 = 0;
  facts.Ipi_saida = 0;
  for (std::string* code : {&facts.cod50, &facts.cod60, &facts.cod70, &facts.cod80, &facts.cod90}) {
    code->clear();
  }
  for (forms::DatePicker* date : c.purchase.quote_dates) date->SetDate(forms::Today());
  c.purchase.eDolarEntrada.SetEnabled(false);
  c.purchase.eDolarEntradaCalculado.SetEnabled(false);

  // Checked after the clearing above, so a load without a store still empties the sheet and the
  // product header.
  if (c.header.eLojas.ItemIndex() < 0) {
    window.UserInterface().MessageBox("Escolha uma loja", "", forms::Icon::Error);
    window.SetFocus(c.header.eLojas);
    return;
  }
  if (!shared.BatchRunning) {
    ShowLastCalculationLog(window);
    ShowHeadStorePrices(window);
    window.DefaultEntryIcms = 6;
  }
  if (!LoadProduct(window)) {
    window.UserInterface().Beep();
    window.UserInterface().MessageBox("Código não encontrado", "", forms::Icon::Error);
    window.SetFocus(c.header.eCodigo);
    return;
  }
  // These are message boxes shown one after another, which a batch run skips.
  if (!shared.BatchRunning) ShowOriginInfo(window);
  RecallLastCalculation(window);
  if (c.options.eRodape.Checked()) {
    // FillFooter reads the store whose radio is checked, so the radio has to follow the store box
    // first.
    CheckFooterStore(window);
    c.status.Panel1.SetVisible(false);
    FillFooter(window);
  }
  if (c.promo.eAutomatico.Text() == "SIM") EnablePromotionalTables(window);
  LoadPromotionalVersions(window);
  // Dropped before the calculations below, so that both start without a remembered value for these
  // two rates. The other memories are kept.
  window.Memories.icms_entry = {};
  window.Memories.substitution = {};
  engine::ComputeCounterMargins(window.Sheet());
  // The counter margins above are computed in either case; the full recalculation runs only with
  // chCalculado checked.
  if (c.options.chCalculado.Checked()) engine::RecalculateSheet(window.Sheet());
  window.TableClicksEnabled = true;
}

}  // namespace workspace
