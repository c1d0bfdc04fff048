/*
 * Classifies products by words in their names and by class code, and looks up commission rates by
 * code band. DeriveProductClass sets the flags that IsSpecialPriceClass later reads, while
 * CommissionRate does its own matching on the name and class name and uses none of those flags.
 */
#include "engine/product_class.h"

#include <string>

namespace engine {

namespace {

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The rate of the band the code lies in, in the order 0-4999999, 5000000-5999999,
// 6000000-7999999, 8000000-9999998.
struct CommissionTable {
  double normal;
  double table_50000;
  double tables_60000_70000;
  double tables_80000_90000;
};

constexpr CommissionTable kTyresAndBicycles{3, 0.5, 1, 3};
constexpr CommissionTable kOtherProducts{5, 1, 3, 5};

constexpr bool InBands(int code) { return code >= 0 && code <= 9999998; }

// Has no lower or upper limit of its own; CommissionRate rejects codes outside the bands first.
double RateOf(const CommissionTable& table, int code) {
  if (code <= 4999999) return table.normal;
  if (code <= 5999999) return table.table_50000;
  if (code <= 7999999) return table.tables_60000_70000;
  return table.tables_80000_90000;
}

// Tubes split the bands differently from the two tables.
double TubeRate(int code) {
  if (code <= 4999999) return 3;
  if (code <= 5999999) return 0.5;
  if (code <= 6999999) return 1;
  return 2;
}

}  // namespace

ProductClass DeriveProductClass(std::string_view nome, std::string_view fabricante, int classe_id) {
  std::string label(nome);
  label += ' ';
  label += fabricante;

  // The flags can overlap: an electric bicycle also sets IsBikeOrKit.
  ProductClass c;
  c.UsedBike = classe_id == 1016;
  c.IsGreaseOrOil = Contains(label, "GRAXA") || Contains(label, "OLEO");
  c.IsElectricBike = Contains(label, "BICICLETA") && Contains(label, "ELETRICA");
  c.IsBikeOrKit = Contains(label, "BICICLETA") || Contains(label, "KIT MONT");
  c.IsPaint = Contains(label, "TINTA");
  c.IsTyre = nome.starts_with("PNEU");
  c.IsTube = nome.starts_with("CAMARA");
  c.IsTyreOrTube = c.IsTyre || c.IsTube;
  return c;
}

double CommissionRate(int code, std::string_view nome, std::string_view classe) {
  if (!InBands(code)) return 0;
  // Tubes are tested first, so a name with both "CAMARA" and "PNEU" gets the tube rate: 2 instead
  // of 3 at code 8500000.
  if (Contains(nome, "CAMARA")) return TubeRate(code);
  // A bicycle's name is not enough; without a matching class name, code 1234567 earns 5 instead of
  // 3.
  const bool tyre_or_bicycle =
      Contains(nome, "PNEU") ||
      (Contains(nome, "BICICLETA") && (Contains(classe, "BICICLETA") || Contains(classe, "KIT")));
  return RateOf(tyre_or_bicycle ? kTyresAndBicycles : kOtherProducts, code);
}

bool IsSpecialPriceClass(const ProductClass& product_class) {
  return product_class.IsTyreOrTube || product_class.IsGreaseOrOil || product_class.IsBikeOrKit;
}

}  // namespace engine
