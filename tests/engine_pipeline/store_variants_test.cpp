/*
 * Runs one imported part through each store and compares the full set of results, then checks what
 * that table cannot show: which variant a store key finds, the factory value of a national
 * product, whether stores of one variant agree, and which fields a run locks. Each run gets a
 * fresh TestSheet, so nothing carries over from one store to the next. The value tests go through
 * Calculate in one step. The lock tests split it into Load, locking by hand and
 * engine::RecalculateSheet, an order they need because the lock state before the run is part of
 * the case.
 */
#include "engine/store_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine_support/test_sheet.h"
#include "pipeline_fixture.h"

namespace pipelinetest {
namespace {

using testsupport::TestSheet;

// An imported part of Filo "B" with a sale IPI rate of 15, bought with the standard purchase
// and sold for 280,00, at every store.
const Product kImportedPart{.origem = 1, .ipi_saida = 15};

// The rows fill these members by position, and all of them are const char*. Two swapped values
// therefore still compile and show only as a failed text, and a new member has to go into each row
// at the same place. From ipi_rate to previdencia, each rate is followed by its amount.
struct StoreRow {
  const char* store;
  const char* factory;
  const char* cat;
  const char* ipi_rate;
  const char* ipi;
  const char* icms_rate;
  const char* icms;
  const char* pis_rate;
  const char* pis;
  const char* cofins_rate;
  const char* cofins;
  const char* irpj_rate;
  const char* irpj;
  const char* csll_rate;
  const char* csll;
  const char* previdencia_rate;
  const char* previdencia;
  // Only the rate shows. The amount is expected to be 0,0000 at each store, so the fee adds
  // nothing to the cost.
  const char* card_fee;
  // Factory value plus the exit taxes plus expenses. RODAFINA: 117,70 + 25,20 + 47,60 = 190,50.
  // Negative exit taxes lower it.
  const char* cost;
  // Factory value plus half of the exit taxes, without the expenses. RODAFINA: 117,70 + 12,60 =
  // 130,30. At MIRAVE the exit taxes sum to 26,506, so 127,05 + 13,253 gives 140,30.
  const char* branch;
  // What the cost leaves of the sale price, in percent of that price: (280 - 190,50) / 280 gives
  // 31,96 at RODAFINA.
  const char* profit;
};

class StoreVariantTest : public testing::TestWithParam<StoreRow> {};

TEST_P(StoreVariantTest, ImportedPart) {
  const StoreRow& r = GetParam();
  TestSheet s;
  Calculate(s, r.store, kImportedPart, StandardPurchase());
  ExpectTexts(s, {{"eValorFabrica", r.factory},
                  {"eCAT", r.cat},
                  {"eIPI_Saida", r.ipi_rate},
                  {"vIPI_Saida", r.ipi},
                  {"eICMS_Saida", r.icms_rate},
                  {"vICMS_Saida", r.icms},
                  {"ePIS_Saida", r.pis_rate},
                  {"vPIS_Saida", r.pis},
                  {"eCofins_Saida", r.cofins_rate},
                  {"vCofins_Saida", r.cofins},
                  {"eIRPJ", r.irpj_rate},
                  {"vIRPJ", r.irpj},
                  {"eCSLL", r.csll_rate},
                  {"vCSLL", r.csll},
                  {"ePREVIDENCIA", r.previdencia_rate},
                  {"vPrevidencia", r.previdencia},
                  {"eCartaoCredito", r.card_fee},
                  {"vCartaoCredito", "0,0000"},
                  {"eDespesas", "17,00"},
                  {"vDespesas", "47,6000"},
                  {"eCusto", r.cost},
                  {"eFilial", r.branch},
                  {"eLucro", r.profit}});
  // The purchase side is the same everywhere but for the head store's entry ICMS of 3,5.
  ExpectTexts(s, {{"vIPI_Entrada", "10,0000"},
                  {"vPIS_Entrada", "2,2000"},
                  {"vCofins_Entrada", "8,8000"},
                  {"vFrete", "2,2000"}});
  // The member is a const char*, so one side has to be a std::string; two plain pointers would
  // compare addresses and not the text. The amounts are 3,5 % and 5 % of 110.
  EXPECT_EQ(s.Field("vICMS_Entrada").Text(),
            r.store == std::string("MIRAVE") ? "3,8500" : "5,5000");
}

// Factory value: 100 + IPI 10 + entry ICMS (3,85 or 5,5) + freight 2,2, plus PIS/Cofins 11
// where the store adds them for imports. Negative exit PIS/Cofins: the purchase paid more.
INSTANTIATE_TEST_SUITE_P(
    AllStores, StoreVariantTest,
    testing::Values(
        StoreRow{"MIRAVE", "127,050", "100,00", "0,00",    "0,0000", "7,10",   "16,0300",
                 "0,65",   "-0,3800", "3,00",   "-0,4000", "1,80",   "5,0400", "1,20",
                 "3,3600", "1,02",    "2,8560", "0,00",    "201,16", "140,30", "28,16"},
        StoreRow{"RODAFINA", "117,700", "100,00", "0,00",   "0,0000", "9,00",   "25,2000",
                 "0,00",     "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000",   "0,00",    "0,0000", "3,00",   "190,50", "130,30", "31,96"},
        StoreRow{"BELUÇIMA", "128,700", "100,00", "0,00",    "0,0000", "0,00",   "0,0000",
                 "0,65",     "-0,3800", "3,00",   "-0,4000", "1,80",   "5,0400", "1,20",
                 "3,3600",   "1,02",    "2,8560", "0,00",    "186,78", "133,94", "33,29"},
        StoreRow{"TALVORDE", "128,700", "100,00", "0,00",    "0,0000", "0,00",   "0,0000",
                 "0,65",     "-0,3800", "3,00",   "-0,4000", "1,80",   "5,0400", "1,20",
                 "3,3600",   "1,02",    "2,8560", "0,00",    "186,78", "133,94", "33,29"},
        StoreRow{"RODAGIRO", "128,700", "100,00", "0,00",    "0,0000", "0,00",   "0,0000",
                 "0,65",     "-0,3800", "3,00",   "-0,4000", "1,80",   "5,0400", "1,20",
                 "3,3600",   "1,02",    "2,8560", "0,00",    "186,78", "133,94", "33,29"},
        StoreRow{"ZIVIZIDA", "128,700", "100,00", "0,00",    "0,0000", "4,00",   "11,2000",
                 "1,65",     "2,4200",  "7,60",   "12,4800", "1,30",   "3,6400", "1,03",
                 "2,8840",   "1,02",    "2,8560", "0,00",    "211,78", "146,44", "24,36"},
        // Sale IPI 7,5 % of 280 less the purchase's 10, halved by CAT; ICMS 19 % of 140 less
        // 5,5.
        StoreRow{"DUNEL",  "117,700", "50,00",  "7,50",   "5,5000", "19,00",  "21,1000",
                 "0,00",   "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000", "0,00",    "0,0000", "3,00",   "191,90", "131,00", "31,46"},
        StoreRow{"GIROBELA", "117,700", "100,00", "0,00",   "0,0000", "10,70",  "29,9600",
                 "0,00",     "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000",   "0,00",    "0,0000", "3,00",   "195,26", "132,68", "30,26"},
        StoreRow{"GB-LUMEN", "117,700", "100,00", "0,00",   "0,0000", "10,70",  "29,9600",
                 "0,00",     "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000",   "0,00",    "0,0000", "3,00",   "195,26", "132,68", "30,26"},
        StoreRow{"GBL-1",  "117,700", "100,00", "0,00",   "0,0000", "10,70",  "29,9600",
                 "0,00",   "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000", "0,00",    "0,0000", "0,00",   "195,26", "132,68", "30,26"},
        StoreRow{"GBP-1",  "117,700", "100,00", "0,00",   "0,0000", "9,50",   "26,6000",
                 "0,00",   "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000", "0,00",    "0,0000", "3,00",   "191,90", "131,00", "31,46"},
        StoreRow{"GB-SERTOVA", "128,700", "100,00", "0,00",   "0,0000", "10,70",  "29,9600",
                 "0,00",       "0,0000",  "0,00",   "0,0000", "0,00",   "0,0000", "0,00",
                 "0,0000",     "0,00",    "0,0000", "0,00",   "206,26", "143,68", "26,34"},
        // IRPJ 3,36, CSLL 3,024 and Previdência 8,4 halved by CAT; ICMS not.
        StoreRow{"VERENDA", "128,700", "50,00",  "0,00",   "0,0000", "10,00",  "28,0000",
                 "0,00",    "0,0000",  "0,00",   "0,0000", "1,20",   "1,6800", "1,08",
                 "1,5120",  "3,00",    "4,2000", "0,00",   "211,69", "146,40", "24,40"}),
    [](const testing::TestParamInfo<StoreRow>& info) {
      std::string name;
      // GoogleTest takes only ASCII letters, digits and underscores in a parameter name, and the
      // store keys hold hyphens and a Ç. Other bytes are dropped: GB-LUMEN becomes GBLUMEN and
      // BELUÇIMA becomes BELUIMA. The names must stay unique, so two keys may not differ in
      // dropped characters alone.
      for (const char c : std::string(info.param.store)) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
      }
      return name;
    });

// Several keys may lead to one variant, and the prefix does not decide which: GB-LUMEN belongs to
// GIROBELA, while GB-SERTOVA has a variant of its own.
TEST(StoreVariantTest, EveryStoreKeyHasItsVariant) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MIRAVE", "MIRAVE"},     {"RODAFINA", "RODAFINA"}, {"BELUÇIMA", "BELUÇIMA"},
      {"TALVORDE", "TALVORDE"}, {"RODAGIRO", "TALVORDE"}, {"ZIVIZIDA", "ZIVIZIDA"},
      {"DUNEL", "DUNEL"},       {"GIROBELA", "GIROBELA"}, {"GBP-1", "GIROBELA"},
      {"GBL-1", "GIROBELA"},    {"GB-LUMEN", "GIROBELA"}, {"GB-SERTOVA", "GB-SERTOVA"},
      {"VERENDA", "VERENDA"}};
  for (const auto& [key, variant] : expected) {
    const engine::StoreVariant* found = engine::FindStoreVariant(key);
    // ASSERT and not EXPECT, because the next line reads through the pointer; a missing variant
    // ends the test here.
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found->name, variant) << key;
  }
  // The lookup is exact. A key without its cedilla or in mixed case finds nothing and gives a null
  // pointer, so callers have to test for it.
  EXPECT_EQ(engine::FindStoreVariant("BELUCIMA"), nullptr);
  EXPECT_EQ(engine::FindStoreVariant("Mirave"), nullptr);
}

// A national product: only BELUÇIMA adds the purchase PIS/Cofins to its factory value.
TEST(StoreVariantTest, FactoryValueOfANationalProduct) {
  // The default product counts as national. The common value is 100 + 10 + 5,50 + 2,20 = 117,70.
  // MIRAVE has 3,85 of entry ICMS in place of 5,50, which gives 116,05, and BELUÇIMA adds 2,20 +
  // 8,80, which gives 128,70.
  for (const std::string& store : kStoreKeys) {
    TestSheet s;
    Calculate(s, store, {}, StandardPurchase());
    const char* expected = store == "BELUÇIMA" ? "128,700"
                           : store == "MIRAVE" ? "116,050"
                                               : "117,700";
    EXPECT_EQ(s.Field("eValorFabrica").Text(), expected) << store;
  }
}

// The card fee is shown at the bicycle stores only, so it tells GIROBELA from GBL-1.
TEST(StoreVariantTest, StoresOfOneVariantGiveTheSameResults) {
  // Between them these products cover an import, Filo "M", a used bicycle, oil, and a tube with
  // cst 60 whose code lies outside the normal expense band, so the stores are compared under more
  // than one rule.
  const std::vector<Product> products = {
      kImportedPart,
      {.label = "PNEU 2.75-18 PIRELLI", .filo = "M", .flags = Tyre()},
      {.label = "BICICLETA ARO 26 USADA", .flags = UsedBike()},
      {.label = "OLEO 2T MOBIL", .filo = "M", .origem = 1, .flags = GreaseOrOil()},
      {.code = 6123456, .label = "CAMARA 26 PIRELLI", .cst = "60", .flags = Tube()}};
  const std::vector<std::pair<std::string, std::string>> pairs = {{"TALVORDE", "RODAGIRO"},
                                                                  {"GIROBELA", "GBL-1"}};
  for (const Product& product : products) {
    for (const auto& [first, second] : pairs) {
      TestSheet a;
      TestSheet b;
      Calculate(a, first, product, StandardPurchase());
      Calculate(b, second, product, StandardPurchase());
      auto left = Snapshot(a);
      auto right = Snapshot(b);
      // The fee is checked on both sides before it is erased, so the one permitted difference is
      // pinned as well. Any other difference between the snapshots still fails the comparison
      // below.
      if (first == "GIROBELA") {
        EXPECT_EQ(left.at("eCartaoCredito").text, "3,00");
        EXPECT_EQ(right.at("eCartaoCredito").text, "0,00");
        left.erase("eCartaoCredito");
        right.erase("eCartaoCredito");
      }
      EXPECT_EQ(left, right) << product.label << " at " << first << " and " << second;
    }
  }
}

// Exit taxes are never charged on a used bicycle.
TEST(StoreVariantTest, UsedBikePaysNoExitTaxAnywhere) {
  for (const std::string& store : kStoreKeys) {
    TestSheet s;
    Calculate(s, store, {.label = "BICICLETA ARO 26 USADA", .flags = UsedBike()},
              StandardPurchase());
    // ExpectTexts is not told the store, so the trace is what names it in a failure message.
    SCOPED_TRACE(store);
    ExpectTexts(s, {{"eICMS_Saida", "0,00"},
                    {"vICMS_Saida", "0,0000"},
                    {"ePIS_Saida", "0,00"},
                    {"vPIS_Saida", "0,0000"},
                    {"eCofins_Saida", "0,00"},
                    {"vCofins_Saida", "0,0000"},
                    {"eIRPJ", "0,00"},
                    {"vIRPJ", "0,0000"},
                    {"eCSLL", "0,00"},
                    {"vCSLL", "0,0000"},
                    {"ePREVIDENCIA", "0,00"},
                    {"vPrevidencia", "0,0000"}});
  }
}

// Set: the run locks the field whatever its state before. Kept: the run leaves the lock state
// as it found it.
enum class Lock { Set, Kept, Open };

struct LockRow {
  const char* name;
  const char* store;
  Product product;
  Lock icms;
  // One value for both ePIS_Saida and eCofins_Saida: a run has to treat the two alike.
  Lock pis_cofins;
  // The rows use Set or Open here, not Kept.
  Lock ipi_entry;
};

class LockStateTest : public testing::TestWithParam<LockRow> {};

// Open falls through to unlocked, even for a field that was locked before the run. The colour is
// checked along with the state, so a field that refuses input but still shows white fails.
void ExpectLock(forms::NumericEdit& field, Lock lock, bool locked_before) {
  const bool locked = lock == Lock::Set || (lock == Lock::Kept && locked_before);
  EXPECT_EQ(field.IsEditable(), !locked) << field.Name();
  EXPECT_EQ(field.Color(), locked ? forms::kLockedGrey : forms::kWhite) << field.Name();
}

TEST_P(LockStateTest, FieldsTheRunLocks) {
  const LockRow& r = GetParam();
  // Both starting states are needed to recognise Kept: from a locked start it looks like Set, and
  // from an unlocked start like Open.
  for (const bool locked_before : {false, true}) {
    SCOPED_TRACE(locked_before ? "locked before" : "unlocked before");
    TestSheet s;
    Load(s, r.store, r.product, StandardPurchase());
    for (const char* name : {"eICMS_Saida", "ePIS_Saida", "eCofins_Saida", "eIPI_Entrada"}) {
      // The locks go on after Load and right before the run, so what is read afterwards is the
      // run's effect on a known state.
      if (locked_before) s.Field(name).Lock();
    }
    engine::RecalculateSheet(s.sheet);
    ExpectLock(s.Field("eICMS_Saida"), r.icms, locked_before);
    ExpectLock(s.Field("ePIS_Saida"), r.pis_cofins, locked_before);
    ExpectLock(s.Field("eCofins_Saida"), r.pis_cofins, locked_before);
    // The earlier lock is left out on purpose of the expectation: with Set or Open it has no
    // influence. An Open row that started locked therefore demands that the run unlocks the field
    // itself.
    ExpectLock(s.Field("eIPI_Entrada"), r.ipi_entry, false);
    for (const char* name : {"eCAT", "eIPI_Saida", "eIRPJ", "eCSLL", "ePREVIDENCIA", "eDespesas",
                             "eCusto", "eFilial", "eLucro"}) {
      EXPECT_FALSE(s.Field(name).IsEditable()) << name;
    }
    // The purchase rates other than the IPI are never locked by a run.
    for (const char* name :
         {"eSubstituicao", "ePIS_Entrada", "eCofins_Entrada", "eFrete", "eICMS_Entrada"}) {
      EXPECT_TRUE(s.Field(name).IsEditable()) << name;
    }
  }
}

using enum Lock;

const Product kTyre{.label = "PNEU 2.75-18 PIRELLI", .filo = "M", .flags = Tyre()};
const Product kUsedBike{.label = "BICICLETA ARO 26 USADA", .flags = UsedBike()};
const Product kOil{.label = "OLEO 2T MOBIL", .flags = GreaseOrOil()};

// The last three columns are exit ICMS, exit PIS and Cofins, and entry IPI. RODAFINA leaves the
// ICMS lock alone, VERENDA and DUNEL that of PIS and Cofins, except that DUNEL does lock them for
// the Filo "M" tyre. The entry IPI is locked where the product has it cleared: for the used
// bicycle, and for oil at ZIVIZIDA, DUNEL and BELUÇIMA. Oil at MIRAVE and TALVORDE leaves it open.
INSTANTIATE_TEST_SUITE_P(
    Variants, LockStateTest,
    testing::Values(LockRow{"Mirave", "MIRAVE", {}, Set, Set, Open},
                    LockRow{"MiraveUsedBike", "MIRAVE", kUsedBike, Set, Set, Set},
                    LockRow{"MiraveOil", "MIRAVE", kOil, Set, Set, Open},
                    // The typed ICMS rate lasts until the next run; zeroing it does not lock.
                    LockRow{"Rodafina", "RODAFINA", {}, Kept, Set, Open},
                    LockRow{"RodafinaUsedBike", "RODAFINA", kUsedBike, Kept, Set, Set},
                    LockRow{"Zivizida", "ZIVIZIDA", {}, Set, Set, Open},
                    LockRow{"ZivizidaOil", "ZIVIZIDA", kOil, Set, Set, Set},
                    LockRow{"GbSertova", "GB-SERTOVA", {}, Set, Set, Open},
                    LockRow{"Verenda", "VERENDA", {}, Set, Kept, Open},
                    LockRow{"Dunel", "DUNEL", {}, Set, Kept, Open},
                    LockRow{"DunelTyre", "DUNEL", kTyre, Set, Set, Open},
                    LockRow{"DunelOil", "DUNEL", kOil, Set, Kept, Set},
                    LockRow{"Belucima", "BELUÇIMA", {}, Set, Set, Open},
                    LockRow{"BelucimaOil", "BELUÇIMA", kOil, Set, Set, Set},
                    LockRow{"Talvorde", "TALVORDE", {}, Set, Set, Open},
                    LockRow{"TalvordeOil", "TALVORDE", kOil, Set, Set, Open},
                    LockRow{"Rodagiro", "RODAGIRO", {}, Set, Set, Open},
                    LockRow{"Girobela", "GIROBELA", {}, Set, Set, Open},
                    LockRow{"Gbp1", "GBP-1", {}, Set, Set, Open},
                    LockRow{"Gbl1", "GBL-1", {}, Set, Set, Open},
                    LockRow{"GbLumen", "GB-LUMEN", {}, Set, Set, Open}),
    [](const testing::TestParamInfo<LockRow>& info) { return info.param.name; });

}  // namespace
}  // namespace pipelinetest
