/*
 * Builds the form behind a TestSheet and ties its parts into one CalculationSheet. Members are
 * initialized in the order of their declaration, so the controls must exist before the sections
 * and the references look them up by name.
 */
#include "engine_support/test_sheet.h"

#include "forms/numeric_edit.h"

namespace testsupport {

// Runs inside the initializer of binder_, after form and before the sections. Anything it used
// that is declared further down would not be constructed yet.
forms::Form& TestSheet::Created() {
  for (const auto table : {engine::PurchaseSection::Table(), engine::SaleTaxSection::Table(),
                           engine::ResultSection::Table(), engine::PriceSection::Table()}) {
    forms::AddControls(form, table);
  }
  form.Add<forms::Edit>("eCodigo");
  form.Add<forms::Label>("lblProduto");
  // Both options start on; a test that wants no snapping or no minimum check has to clear them.
  form.Add<forms::CheckBox>("chPrecoPadrao").SetChecked(true);
  form.Add<forms::CheckBox>("ePrecoMinimo").SetChecked(true);
  return form;
}

TestSheet::TestSheet()
    : eCodigo(form.Get<forms::Edit>("eCodigo")),
      lblProduto(form.Get<forms::Label>("lblProduto")),
      chPrecoPadrao(form.Get<forms::CheckBox>("chPrecoPadrao")),
      ePrecoMinimo(form.Get<forms::CheckBox>("ePrecoMinimo")),
      sheet{.purchase = purchase,
            .taxes = taxes,
            .results = results,
            .prices = prices,
            .eCodigo = eCodigo,
            .lblProduto = lblProduto,
            .chPrecoPadrao = chPrecoPadrao,
            .ePrecoMinimo = ePrecoMinimo,
            .store_key = store_key,
            .bike_store_group = bike_store_group,
            .context = context,
            .memories = memories,
            .standard_prices = standard_prices,
            .ui = ui} {}

void TestSheet::SetProduct(int code, const std::string& label) {
  eCodigo.SetText(std::to_string(code));
  lblProduto.SetCaption(label);
}

forms::NumericEdit& TestSheet::Field(const std::string& name) {
  return form.Get<forms::NumericEdit>(name);
}

}  // namespace testsupport
