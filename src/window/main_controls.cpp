#include "window/main_controls.h"

namespace window {
namespace {

forms::Form& CreateControls(forms::Form& form) {
  for (std::span<const forms::ControlEntry> table : MainControlTables()) {
    forms::AddControls(form, table);
  }
  return form;
}

}  // namespace

MainControls::MainControls(forms::Form& form)
    : binder(CreateControls(form)),
      purchase(binder),
      taxes(binder),
      results(binder),
      prices(binder),
      header(binder),
      options(binder),
      buttons(binder),
      status(binder),
      promo(binder),
      footer(binder),
      out_of_state(binder),
      target_profit(binder) {}

// The order is the tab order of the window's top level: the header and the sheet first. The
// promotional panel comes after the footer because its copies in the general footer sit in the
// footer's blocks; the wanted profit, last, keeps the keyboard's way through the sheet.
std::vector<std::span<const forms::ControlEntry>> MainControlTables() {
  return {HeaderSection::Table(),          engine::PurchaseSection::Table(),
          engine::SaleTaxSection::Table(), engine::ResultSection::Table(),
          engine::PriceSection::Table(),   OutOfStateSection::Table(),
          OptionsSection::Table(),         ButtonSection::Table(),
          StatusSection::Table(),          FooterSection::Table(),
          PromotionalSection::Table(),     TargetProfitSection::Table()};
}

}  // namespace window
