/*
 * Connects the calculation sheet's fields to the engine by assigning their key, enter, leave and
 * change handlers. Leaving an input marks the sheet as edited and recalculates it, while some
 * prices are first derived, snapped or recalculated only when calculated prices are shown. Rates
 * that the store rules may overwrite also record what the user saw and left in the window's
 * override memories. The handlers hold references to the window and its controls, so these must
 * outlive the wiring.
 */
#include "window/sheet_events.h"

#include <array>
#include <memory>
#include <span>

#include "engine/pipeline.h"
#include "engine/price_entry.h"
#include "forms/keys.h"
#include "forms/simple_controls.h"
#include "window/main_window.h"

namespace window {
namespace {

void Recalculate(TFormPrincipal& window) { engine::RecalculateSheet(window.Sheet()); }

// Enter goes on to the next field; Backspace is the window's own key (one field back).
void EnterMovesOn(forms::Control& field) {
  // The search starts from the form's focused control, not from `field`. Enter counts as handled
  // even when there is no next control to go to.
  field.OnKeyDown = [&field](forms::KeyEvent& event) {
    if (event.key != forms::Key::Enter) return;
    forms::Form& form = field.OwnerForm();
    if (forms::Control* next = form.FindNext(form.Focused(), true)) form.SetFocus(*next);
    event.handled = true;
  };
}

void WireKeys(TFormPrincipal& window) {
  MainControls& controls = window.Sections();
  // The section tables supply the names, so a numeric field added to one of them gets the Enter
  // key without a change here. The two dates belong to the header and are added by hand.
  for (const std::span<const forms::ControlEntry> table :
       {engine::PurchaseSection::Table(), engine::SaleTaxSection::Table(),
        engine::ResultSection::Table(), engine::PriceSection::Table()}) {
    for (const forms::ControlEntry& entry : table) {
      if (entry.kind == forms::ControlKind::NumericEdit) EnterMovesOn(window.Get(entry.name));
    }
  }
  EnterMovesOn(controls.header.eData);
  EnterMovesOn(controls.header.eDataEntrada);
}

// Leaving an input of the calculation.
void RecalculatesOnLeave(TFormPrincipal& window, forms::Control& field) {
  // The sheet counts as edited once the user has passed through the field, even if the value is
  // the same.
  field.OnExit = [&window] {
    window.SheetEdited = true;
    Recalculate(window);
  };
}

// A rate the store rules may overwrite remembers the value shown when the user came in and the
// value the user left.
void RemembersOverride(TFormPrincipal& window, forms::NumericEdit& field,
                       engine::OverrideMemory& memory) {
  field.OnEnter = [&field, &memory] { memory.on_enter = field.GetValue(); };
  field.OnExit = [&window, &field, &memory] {
    // Stored before the recalculation, which may replace the field's value with the one from the
    // store rules.
    memory.on_leave = field.GetValue();
    window.SheetEdited = true;
    Recalculate(window);
  };
}

// The current and head-store prices recalculate only while the calculated prices are shown.
void RecalculatesWhenShown(TFormPrincipal& window, forms::Control& field) {
  // The edit is recorded even when the box is off and nothing is recalculated.
  field.OnExit = [&window] {
    window.SheetEdited = true;
    if (window.Sections().options.chCalculado.Checked()) Recalculate(window);
  };
}

void WirePurchase(TFormPrincipal& window) {
  engine::PurchaseSection& p = window.Sections().purchase;
  engine::OverrideMemories& memories = window.Memories;
  for (forms::NumericEdit* field : {&p.eNF, &p.eDolarEntrada, &p.ePedido, &p.eDolarEntradaCalculado,
                                    &p.ePIS_Entrada, &p.eCofins_Entrada, &p.eFrete}) {
    RecalculatesOnLeave(window, *field);
  }
  RemembersOverride(window, p.eIPI_Entrada, memories.ipi_entry);
  RemembersOverride(window, p.eSubstituicao, memories.substitution);
  RemembersOverride(window, p.eICMS_Entrada, memories.icms_entry);
  // With a substitution there is no ICMS paid on entry.
  p.eFrete.OnEnter = [&window, &p] {
    // eFrete keeps the leave handler given to it above; this adds work on entering. The
    // recalculation follows the zeroing so that it sees the ICMS already removed.
    if (p.eSubstituicao.GetValue() > 0) p.eICMS_Entrada.SetValue(0);
    Recalculate(window);
  };
  // Entering the entry date takes the substitution now shown as the user's value and lets the
  // out-of-state pass of the save count as not yet run.
  window.Sections().header.eDataEntrada.OnEnter = [&window, &p, &memories] {
    memories.substitution.on_leave = p.eSubstituicao.GetValue();
    window.OutOfStatePassDone = false;
  };
}

void WireSaleTaxes(TFormPrincipal& window) {
  engine::SaleTaxSection& t = window.Sections().taxes;
  engine::ResultSection& r = window.Sections().results;
  engine::OverrideMemories& memories = window.Memories;
  // The rules decide the exit ICMS; what the user typed is shown again only in the field.
  t.eICMS_Saida.OnEnter = [&t, &memories] {
    if (memories.typed_exit_icms > 0) t.eICMS_Saida.SetValue(memories.typed_exit_icms);
  };
  // Whatever the field shows on leaving becomes the typed rate, so it is read before the
  // recalculation can change it. A typed rate of 0 is kept too, but entering the field again does
  // not bring it back.
  t.eICMS_Saida.OnExit = [&window, &t, &memories] {
    memories.typed_exit_icms = t.eICMS_Saida.GetValue();
    window.SheetEdited = true;
    Recalculate(window);
  };
  for (forms::NumericEdit* field : {&t.ePIS_Saida, &t.eCofins_Saida, &t.ePREVIDENCIA, &t.eCAT,
                                    &r.eFilial, &r.eValorFabrica, &r.eCusto, &r.eLucro}) {
    RecalculatesOnLeave(window, *field);
  }
  // The counter margins follow the cost as it changes, without waiting for the user to leave the
  // field.
  r.eCusto.OnChange = [&window] { engine::ComputeCounterMargins(window.Sheet()); };
}

void Snap(TFormPrincipal& window, forms::NumericEdit& price, const forms::NumericEdit& previous) {
  price.SetValue(
      engine::SnapToStandardPrice(window.Sheet(), price.GetValue(), previous.GetValue()));
}

void WirePrices(TFormPrincipal& window) {
  engine::PriceSection& p = window.Sections().prices;
  // One index serves both lists, so `head_store` needs at least as many fields as `current`.
  for (std::size_t i = 0; i < p.current.size(); ++i) {
    RecalculatesWhenShown(window, *p.current[i]);
    RecalculatesWhenShown(window, *p.head_store[i]);
  }
  RecalculatesWhenShown(window, window.Sections().header.eData);
  p.VlCalculado1.OnExit = [&window] {
    window.SheetEdited = true;
    // The term prices are derived from the new cash price first, so that the recalculation works
    // with them.
    engine::DeriveTermPrices(window.Sheet());
    Recalculate(window);
  };
  p.VlCalculado2.OnExit = [&window, &p] {
    window.SheetEdited = true;
    Snap(window, p.VlCalculado2, p.VlCalculado1);
  };
  // Each term price is snapped with the one before it as reference: the third with the second, the
  // fourth with the third.
  p.VlCalculado3.OnExit = [&window, &p] { Snap(window, p.VlCalculado3, p.VlCalculado2); };
  p.VlCalculado4.OnExit = [&window, &p] { Snap(window, p.VlCalculado4, p.VlCalculado3); };
  for (forms::NumericEdit* field : {&p.VlBalcao6, &p.eDifBalcao2}) {
    field->OnEnter = [&window] { engine::EnterCounterPrice2(window.Sheet()); };
  }
  for (forms::NumericEdit* field : {&p.VlBalcao5, &p.VlBalcao6}) {
    field->OnChange = [&window] { engine::ComputeCounterMargins(window.Sheet()); };
  }
}

// A quote changed while its field had the focus dates itself today when its date is entered.
void WireQuotes(engine::PurchaseSection& p) {
  // Shared by the handlers of all the quotes, which keep the array alive after this function
  // returns. `quotes` and `quote_dates` pair up by index, and the array has room for four.
  auto remembered = std::make_shared<std::array<double, 4>>();
  for (std::size_t i = 0; i < p.quotes.size(); ++i) {
    forms::NumericEdit& quote = *p.quotes[i];
    forms::DatePicker& date = *p.quote_dates[i];
    quote.OnEnter = [&quote, remembered, i] { (*remembered)[i] = quote.GetValue(); };
    date.OnEnter = [&quote, &date, remembered, i] {
      if (quote.GetValue() != (*remembered)[i]) date.SetDate(forms::Today());
    };
  }
}

}  // namespace

void WireSheetEvents(TFormPrincipal& window) {
  WireKeys(window);
  WirePurchase(window);
  WireSaleTaxes(window);
  WirePrices(window);
  WireQuotes(window.Sections().purchase);
  // "Calcular" recalculates without marking the sheet as edited.
  window.Sections().buttons.btCalcular.OnClick = [&window] { Recalculate(window); };
}

}  // namespace window
