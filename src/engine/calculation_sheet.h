#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sheet_fields.h"
#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/simple_controls.h"
#include "forms/ui.h"

// What one price calculation works on: the sheet's fields, the options that steer it and the
// context of the loaded product and the selected store.
namespace engine {

// The class flags of the loaded product; all false until a product is loaded.
struct ProductClass {
  bool UsedBike = false;
  bool IsGreaseOrOil = false;
  bool IsElectricBike = false;
  bool IsBikeOrKit = false;
  bool IsPaint = false;
  bool IsTyre = false;
  bool IsTube = false;
  bool IsTyreOrTube = false;

  friend bool operator==(const ProductClass&, const ProductClass&) = default;
};

// What the calculation and the save read of the loaded product: its normal row's fiscal
// facts, its minimum prices, its versions and its promotion flags. Replaced by every load.
struct ProductFacts {
  std::string Filo;  // "M", "O", "B", ...
  int Origem = 0;    // 1: imported
  std::string CST_ICMS;
  std::string CST_PIS;
  double Ipi_saida = 0;
  std::string Nome;
  std::string Classe;
  double Preco_Minimo = 0;
  double Preco_Minimo2 = 0;
  // The row's CAT share, 100 for none.
  double LoadedCat = 0;
  double Custo_Filial = 0;
  std::int64_t Codigo_Referencia = 0;
  // The codes of the product's versions in the tables 50.000 to 90.000, empty for none.
  std::string cod50, cod60, cod70, cod80, cod90;
  // The promotion flags of the normal product.
  int Flag1 = 0, Flag2 = 0, Flag3 = 0, Flag4 = 0, Flag5 = 0, Flag6 = 0;
  std::string FlagAbc;
  // Flags 1 (commission promotion) and 2 (numeric promotion) as last loaded or stored, which
  // the two fields of the window are compared with.
  int StoredFlag1 = 0;
  int StoredFlag2 = 0;
};

// Set by the product load; read by every calculation.
struct CalculationContext {
  ProductFacts Facts;
  ProductClass Class;
};

// A rate the store rules may overwrite: the value shown when the user entered the field and
// the value left in it. A change the user typed wins over the rules until the next product.
struct OverrideMemory {
  double on_enter = 0;
  double on_leave = 0;

  bool Changed() const { return on_leave != on_enter; }
};

struct OverrideMemories {
  OverrideMemory ipi_entry;
  OverrideMemory substitution;
  OverrideMemory icms_entry;
  // The exit ICMS the user typed: shown again while the user is in the field, never used.
  double typed_exit_icms = 0;

  // A new code or a new product: no typed rate carries over.
  void Clear() { *this = {}; }
};

// The fields, options and context of one calculation, taken by reference from the main window
// (or built by a test on a form of its own).
struct CalculationSheet {
  PurchaseSection& purchase;
  SaleTaxSection& taxes;
  ResultSection& results;
  PriceSection& prices;
  // The product code field and the product label ("Nome Fabricante").
  const forms::Edit& eCodigo;
  const forms::Label& lblProduto;
  const forms::CheckBox& chPrecoPadrao;
  const forms::CheckBox& ePrecoMinimo;
  // The store's: the entry of the store box, compared as exact text, and whether it is one of
  // the bicycle stores; kept with the library's state.
  const std::string& store_key;
  const bool& bike_store_group;
  CalculationContext& context;
  OverrideMemories& memories;
  // Ascending, without repeats.
  const std::vector<double>& standard_prices;
  forms::Ui& ui;

  // eCodigo read as an integer; 0 when it is not one.
  int ProductCode() const;
  const std::string& ProductLabel() const { return lblProduto.Caption(); }
};

}  // namespace engine
