/*
 * Turns a profit rate typed by the user into a cash price on the sheet. Enter in eLucroDesejado
 * runs the search over the window's sheet; each refusal ends in a warning box before any price is
 * written. A found price goes into VlCalculado1 and through that field's own exit handler, and the
 * profit shown is then read back from eLucro rather than taken from the target.
 */
#include "window/target_profit.h"

#include <string>

#include "engine/target_profit.h"
#include "forms/keys.h"
#include "forms/numbers.h"
#include "window/main_window.h"

namespace window {
namespace {

std::string Percent(double rate) { return forms::FormatFixed(rate, 2, false) + "%"; }

// Why the target cannot be had; empty when it can.
std::string Refusal(const engine::TargetPrice& found, double target) {
  const std::string wanted = "Lucro desejado de " + Percent(target);
  switch (found.outcome) {
    case engine::TargetOutcome::Found:
      return {};
    case engine::TargetOutcome::NoProduct:
      return "Carregue um produto antes de informar o lucro desejado.";
    case engine::TargetOutcome::NoRules:
      return std::string("Não foi definido cálculos para essa loja.... ") + "\r" +
             "Favor entrar em contato com TI";
    case engine::TargetOutcome::NoCost:
      return "O produto está com custo zero: o lucro não depende do preço, e o lucro desejado "
             "não pode ser calculado.";
    case engine::TargetOutcome::TooHigh:
      return wanted + " inalcançável: nenhum preço à vista até " +
             forms::FormatFixed(engine::kHighestTrialPrice, 2, true) + " dá um lucro tão alto.";
    case engine::TargetOutcome::TooLow:
      return wanted + " inalcançável: nenhum preço à vista a partir de 0,01 dá um lucro tão baixo.";
  }
  // Reached only by a value without a case above. The caller takes an empty text as success and
  // enters the price, so a new outcome needs its own case.
  return {};
}

void SeekTargetProfit(TFormPrincipal& window) {
  MainControls& c = window.Sections();
  forms::NumericEdit& cash = c.prices.VlCalculado1;
  forms::Ui& ui = window.UserInterface();
  if (!window.ProductLoaded) {
    // The 0 is only a filler, since this outcome's text does not mention the target.
    ui.MessageBox(Refusal({.outcome = engine::TargetOutcome::NoProduct}, 0), "",
                  forms::Icon::Warning);
    return;
  }
  // A protected promotion locks the prices against the clerk, and so against the search.
  if (!cash.Enabled() || !cash.IsEditable()) {
    ui.MessageBox("O preço à vista deste produto não pode ser alterado.", "", forms::Icon::Warning);
    return;
  }
  const double target = c.target_profit.eLucroDesejado.GetValue();
  const engine::TargetPrice found = engine::FindCashPriceForProfit(window.Sheet(), target);
  if (const std::string refusal = Refusal(found, target); !refusal.empty()) {
    ui.MessageBox(refusal, "", forms::Icon::Warning);
    return;
  }
  // As if typed into the cash price and left.
  cash.SetValue(found.price);
  // Focus is still in eLucroDesejado, so the cash field gets no exit event of its own. The caption
  // below must come after this call: a profit changed by the recalculation clears it through
  // eLucro's OnChange.
  if (cash.OnExit) cash.OnExit();
  c.target_profit.lblLucroObtido.SetCaption("Lucro obtido: " +
                                            Percent(c.results.eLucro.GetValue()));
}

}  // namespace

void WireTargetProfit(TFormPrincipal& window) {
  TargetProfitSection& target = window.Sections().target_profit;
  target.eLucroDesejado.OnKeyDown = [&window](forms::KeyEvent& event) {
    if (event.key != forms::Key::Enter) return;
    event.handled = true;
    SeekTargetProfit(window);
  };
  // The line tells what the found price gives; another profit makes it stale.
  window.Sections().results.eLucro.OnChange = [&target] { target.lblLucroObtido.SetCaption(""); };
}

}  // namespace window
