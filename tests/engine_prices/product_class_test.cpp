/*
 * Pins down how a product is classified by its texts and which commission its code earns. One
 * table feeds name, manufacturer and class id to DeriveProductClass, then passes the result on to
 * IsSpecialPriceClass; the other crosses names and classes with a list of boundary codes for
 * CommissionRate. The two sets of rules read the name differently, so a product can earn the tyre
 * commission without carrying the tyre flag. Nothing is shared between the tests but constant
 * tables.
 */
#include "engine/product_class.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace engine {
namespace {

// The flags that are set, by name, so that a failing case shows which flag differs.
std::string SetFlags(const ProductClass& c) {
  // The names are joined by single blanks in the order of the calls below; the expected strings of
  // kClassCases have to list them in that same order.
  std::string flags;
  const auto add = [&flags](bool set, const char* name) {
    if (!set) return;
    if (!flags.empty()) flags += ' ';
    flags += name;
  };
  add(c.UsedBike, "UsedBike");
  add(c.IsGreaseOrOil, "IsGreaseOrOil");
  add(c.IsElectricBike, "IsElectricBike");
  add(c.IsBikeOrKit, "IsBikeOrKit");
  add(c.IsPaint, "IsPaint");
  add(c.IsTyre, "IsTyre");
  add(c.IsTube, "IsTube");
  add(c.IsTyreOrTube, "IsTyreOrTube");
  return flags;
}

struct ClassCase {
  const char* nome;
  const char* fabricante;
  int classe_id;
  const char* flags;
  bool special;
};

// Tyres, tubes, greases, oils, bikes and kits are special; paint or a used bike alone is not. A
// used bike becomes special only through its name: with class id 1016, QUADRO ARO 26 is not
// special but BICICLETA USADA is. ELETRICA counts only together with a bicycle, hence the empty
// FAROL ELETRICA.
constexpr ClassCase kClassCases[] = {
    {"PNEU 700X35C", "PIRELLI", 0, "IsTyre IsTyreOrTube", true},
    {"CAMARA ARO 26 BICO FINO", "PIRELLI", 0, "IsTube IsTyreOrTube", true},
    // Tyres and tubes are known by the beginning of the name only.
    {"PROTETOR DE PNEU", "ZEFAL", 0, "", false},
    {"ARO 26", "PNEUS DO BRASIL", 0, "", false},
    {"PNE", "X", 0, "", false},
    {"CAMAR", "X", 0, "", false},
    {"OLEO LUBRIFICANTE 1L", "MOBIL", 0, "IsGreaseOrOil", true},
    {"LUBRIFICANTE", "GRAXA BRASIL", 0, "IsGreaseOrOil", true},
    {"KIT PEDIVELA", "SHIMANO", 0, "", false},
    {"KIT MONTAGEM ARO 26", "CALOI", 0, "IsBikeOrKit", true},
    // The blank between name and manufacturer is part of the label.
    {"ALFORJE KIT", "MONTANA", 0, "IsBikeOrKit", true},
    {"BICICLETA ELETRICA 350W", "CALOI", 0, "IsElectricBike IsBikeOrKit", true},
    {"BICICLETA ARO 29", "ELETRICA SUL", 0, "IsElectricBike IsBikeOrKit", true},
    {"FAROL ELETRICA", "SUL", 0, "", false},
    {"SPRAY AZUL 300ML", "TINTAS RENNER", 0, "IsPaint", false},
    {"QUADRO ARO 26", "CALOI", 1016, "UsedBike", false},
    {"BICICLETA USADA", "CALOI", 1016, "UsedBike IsBikeOrKit", true},
    {"QUADRO ARO 26", "CALOI", 1015, "", false},
    // Lower case sets nothing.
    {"pneu 700x35c", "pirelli", 0, "", false},
    {"camara aro 26", "pirelli", 0, "", false},
    {"oleo", "graxa", 0, "", false},
    {"bicicleta eletrica", "kit mont", 0, "", false},
    {"spray", "tinta", 0, "", false},
};

TEST(ProductClassTest, DerivesTheFlagsFromNameManufacturerAndClass) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(testing::Message() << c.nome << " / " << c.fabricante << " / " << c.classe_id);
    const ProductClass product_class = DeriveProductClass(c.nome, c.fabricante, c.classe_id);
    EXPECT_EQ(SetFlags(product_class), c.flags);
    EXPECT_EQ(IsSpecialPriceClass(product_class), c.special);
  }
}

// The band boundaries, from one below the first band to the first code past the last.
constexpr int kCodes[] = {-1,      0,       4999999, 5000000, 5999999, 6000000,
                          6999999, 7000000, 7999999, 8000000, 9999998, 9999999};
constexpr int kCodeCount = std::size(kCodes);

using Rates = double[kCodeCount];
// Rates stand at the index of their code in kCodes: index 3, code 5000000, earns 1 here. A new
// code needs a rate at the same place in all three tables, because C++ silently fills missing
// trailing elements with 0.
constexpr Rates kTableN = {0, 5, 5, 1, 1, 3, 3, 3, 3, 5, 5, 0};
constexpr Rates kTableT = {0, 3, 3, 0.5, 0.5, 1, 1, 1, 1, 3, 3, 0};
constexpr Rates kTubes = {0, 3, 3, 0.5, 0.5, 1, 1, 2, 2, 2, 2, 0};

struct CommissionCase {
  const char* nome;
  const char* classe;
  const Rates& rates;
};

// CAMARA outranks PNEU when a name has both. BICICLETA leads to kTableT only if the class is
// BICICLETAS or KITS as well; neither the name nor the class is enough alone.
const CommissionCase kCommissionCases[] = {
    {"SELIM GEL", "SELINS", kTableN},
    {"PNEU 700X35C", "PNEUS", kTableT},
    // The commission finds the words anywhere in the name.
    {"PROTETOR DE PNEU", "ACESSORIOS", kTableT},
    {"BICICLETA ARO 29", "BICICLETAS", kTableT},
    {"BICICLETA INFANTIL", "KITS", kTableT},
    {"BICICLETA ARO 29", "ACESSORIOS", kTableN},
    {"KIT MONTAGEM", "KITS", kTableN},
    {"PEDAL", "BICICLETAS", kTableN},
    {"CAMARA ARO 26", "CAMARAS", kTubes},
    {"PNEU COM CAMARA", "PNEUS", kTubes},
    {"pneu 700x35c", "pneus", kTableN},
};

TEST(ProductClassTest, CommissionFollowsTheTableOfTheNameAndTheCodeBand) {
  for (const CommissionCase& c : kCommissionCases) {
    for (int i = 0; i < kCodeCount; ++i) {
      SCOPED_TRACE(testing::Message() << c.nome << " / " << c.classe << " / " << kCodes[i]);
      EXPECT_EQ(CommissionRate(kCodes[i], c.nome, c.classe), c.rates[i]);
    }
  }
}

TEST(ProductClassTest, NoCommissionFarOutsideTheBands) {
  // -4999999 mirrors a code of the first band, so a rate for it would mean that the sign is lost.
  // 2147483647 is the largest 32-bit int.
  for (const int code : {-4999999, 10000000, 2147483647}) {
    EXPECT_EQ(CommissionRate(code, "CAMARA ARO 26", "CAMARAS"), 0) << code;
    EXPECT_EQ(CommissionRate(code, "SELIM GEL", "SELINS"), 0) << code;
  }
}

}  // namespace
}  // namespace engine
