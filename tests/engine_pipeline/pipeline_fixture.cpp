/*
 * Prepares a test sheet as a product load would, recalculates it, and checks or captures what its
 * fields show. Calculate does both steps at once; a test that changes the sheet in between, for
 * example its override memories, calls Load and then RecalculateSheet itself. Comparing a Snapshot
 * from before a run with one from after shows whether any numeric field changed.
 */
#include "pipeline_fixture.h"

#include <gtest/gtest.h>

#include "engine/pipeline.h"
#include "forms/numeric_edit.h"

namespace pipelinetest {

engine::ProductClass UsedBike() { return {.UsedBike = true}; }
// The broader flag is set by hand beside the narrow one, here and for tubes and electric bicycles.
engine::ProductClass Tyre() { return {.IsTyre = true, .IsTyreOrTube = true}; }
engine::ProductClass Tube() { return {.IsTube = true, .IsTyreOrTube = true}; }
engine::ProductClass GreaseOrOil() { return {.IsGreaseOrOil = true}; }
engine::ProductClass Paint() { return {.IsPaint = true}; }
engine::ProductClass Bicycle() { return {.IsBikeOrKit = true}; }
engine::ProductClass ElectricBike() { return {.IsElectricBike = true, .IsBikeOrKit = true}; }

// At VERENDA these give 117,70 in eValorFabrica: 100 plus IPI 10, then freight 2,20 and ICMS 5,50,
// both taken on 110.
Inputs StandardPurchase() {
  return {{"eNF", 100},           {"ePedido", 100}, {"eIPI_Entrada", 10}, {"ePIS_Entrada", 2},
          {"eCofins_Entrada", 8}, {"eFrete", 2},    {"eICMS_Entrada", 5}, {"VlCalculado1", 280}};
}

void Load(testsupport::TestSheet& sheet, const std::string& store, const Product& product,
          const Inputs& inputs) {
  sheet.store_key = store;
  // Whole keys are compared: GB-SERTOVA and GBL-1 do not get the flag.
  sheet.bike_store_group = store == "GIROBELA" || store == "GBP-1" || store == "GB-LUMEN";
  sheet.SetProduct(product.code, product.label);
  sheet.context.Facts.Filo = product.filo;
  sheet.context.Facts.Origem = product.origem;
  sheet.context.Facts.CST_ICMS = product.cst;
  sheet.context.Facts.Ipi_saida = product.ipi_saida;
  sheet.context.Class = product.flags;
  for (const char* name : {"eICMS_Saida", "ePIS_Saida", "eCofins_Saida"}) {
    sheet.Field(name).Unlock();
  }
  // Written in order, so a repeated name keeps its last value: eICMS_Entrada given 5 and then 4
  // enters the run as 4.
  for (const auto& [name, value] : inputs) sheet.Set(name, value);
}

void Calculate(testsupport::TestSheet& sheet, const std::string& store, const Product& product,
               const Inputs& inputs) {
  Load(sheet, store, product, inputs);
  engine::RecalculateSheet(sheet.sheet);
}

void ExpectTexts(testsupport::TestSheet& sheet, const Texts& expected) {
  for (const auto& [name, text] : expected) EXPECT_EQ(sheet.Field(name).Text(), text) << name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

std::map<std::string, FieldState> Snapshot(testsupport::TestSheet& sheet) {
  std::map<std::string, FieldState> fields;
  for (const forms::Control* control : sheet.form.Controls()) {
    // Controls of other kinds give null and are left out.
    if (const auto* field = dynamic_cast<const forms::NumericEdit*>(control)) {
      fields[field->Name()] = {field->Text(), field->IsEditable(), field->Color(),
                               field->FontColor()};
    }
  }
  return fields;
}

}  // namespace pipelinetest
