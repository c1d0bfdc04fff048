#pragma once

#include <string>
#include <vector>

#include "engine/calculation_sheet.h"
#include "forms/control_table.h"
#include "forms/form.h"
#include "forms/headless_ui.h"

namespace testsupport {

// The calculation sheet's fields on a form of their own, with the code field, the product
// label and the two price options, for the engine's tests and benchmarks.
class TestSheet {
 public:
  TestSheet();
  TestSheet(const TestSheet&) = delete;
  TestSheet& operator=(const TestSheet&) = delete;

  // Sets the code field and the product label.
  void SetProduct(int code, const std::string& label);
  // The field of that name.
  forms::NumericEdit& Field(const std::string& name);
  double Value(const std::string& name) { return Field(name).GetValue(); }
  void Set(const std::string& name, double value) { Field(name).SetValue(value); }

  forms::HeadlessUi ui;
  forms::Form form{"TTestSheet"};

 private:
  forms::Form& Created();
  forms::SectionBinder binder_{Created()};

 public:
  engine::PurchaseSection purchase{binder_};
  engine::SaleTaxSection taxes{binder_};
  engine::ResultSection results{binder_};
  engine::PriceSection prices{binder_};
  forms::Edit& eCodigo;
  forms::Label& lblProduto;
  forms::CheckBox& chPrecoPadrao;
  forms::CheckBox& ePrecoMinimo;
  std::string store_key = "MIRAVE";
  bool bike_store_group = false;
  engine::CalculationContext context;
  engine::OverrideMemories memories;
  std::vector<double> standard_prices;
  engine::CalculationSheet sheet;
};

}  // namespace testsupport
