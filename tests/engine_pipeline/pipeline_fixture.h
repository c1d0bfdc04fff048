#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculation_sheet.h"
#include "engine_support/test_sheet.h"
#include "forms/control.h"

// A product on the test sheet at a chosen store, recalculated, and what the fields show.
namespace pipelinetest {

inline const std::vector<std::string> kStoreKeys = {
    "MIRAVE",     "RODAFINA", "BELUÇIMA", "TALVORDE", "ZIVIZIDA", "DUNEL",  "GIROBELA",
    "GB-SERTOVA", "GB-LUMEN", "GBP-1",    "GBL-1",    "RODAGIRO", "VERENDA"};

struct Product {
  int code = 1234567;
  std::string label = "PEDAL ALUMINIO WELLGO";
  std::string filo = "B";
  int origem = 0;
  std::string cst = "00";
  double ipi_saida = 0;
  engine::ProductClass flags{};
};

// The class flags as the product load derives them.
engine::ProductClass UsedBike();
engine::ProductClass Tyre();
engine::ProductClass Tube();
engine::ProductClass GreaseOrOil();
engine::ProductClass Paint();
engine::ProductClass Bicycle();
engine::ProductClass ElectricBike();

using Inputs = std::vector<std::pair<std::string, double>>;
using Texts = std::vector<std::pair<std::string, std::string>>;

// The last purchase of the examples: 100,00 invoiced and ordered, IPI 10, PIS 2, Cofins 8,
// freight 2, entry ICMS 5, sold for 280,00.
Inputs StandardPurchase();

// Selects the store (with its bicycle-store flag) and loads the product as a fresh load
// leaves the sheet: the three exit-tax fields unlocked, then the inputs written.
void Load(testsupport::TestSheet& sheet, const std::string& store, const Product& product,
          const Inputs& inputs);

// Load, then RecalculateSheet.
void Calculate(testsupport::TestSheet& sheet, const std::string& store, const Product& product,
               const Inputs& inputs);

// Each named field shows the text.
void ExpectTexts(testsupport::TestSheet& sheet, const Texts& expected);

// A product at a store with what the fields show after one recalculation.
struct Case {
  std::string name;
  std::string store;
  Product product;
  Inputs inputs;
  Texts expected;
};

// Gives a parameterised test of cases the case's name.
std::string CaseName(const testing::TestParamInfo<Case>& info);

struct FieldState {
  std::string text;
  bool editable;
  std::optional<forms::Rgb> color;
  std::optional<forms::Rgb> font_color;

  friend bool operator==(const FieldState&, const FieldState&) = default;
};

// Every numeric field of the sheet by name.
std::map<std::string, FieldState> Snapshot(testsupport::TestSheet& sheet);

}  // namespace pipelinetest
