/*
 * Drives the main window through scripted commands to check the out-of-state prices. One test
 * covers who may type them and how the other three follow from the typed one; the other covers how
 * chFora swaps the prices shown for a product's version. Stores and products are seeded before
 * Start, and a product is loaded before its fields are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "window_support/chain_fixture.h"

namespace {

using testsupport::ChainTest;

TEST_F(ChainTest, OnlyZivizidaTypesTheOutOfStatePricesOfANormalProduct) {
  SeedFamily("RODAFINA");
  SeedFamily("ZIVIZIDA");
  Start("RODAFINA", {"ZIVIZIDA"});
  struct Case {
    const char* store;
    const char* code;
    const char* state;
  };
  // Each row after the first changes one condition, the code or the store, and either change alone
  // makes the field readonly.
  for (const Case& c : {Case{"ZIVIZIDA", "1000123", "editable color=FFFFFF"},
                        Case{"ZIVIZIDA", "5000123", "readonly color=DDDDDD"},
                        Case{"RODAFINA", "1000123", "readonly color=DDDDDD"}}) {
    SCOPED_TRACE(std::string(c.store) + " " + c.code);
    Run(std::string("select eLojas ") + c.store + "\n");
    Load(c.code);
    EXPECT_EQ(Run("state vlrFora2\n"), std::string("vlrFora2: enabled visible ") + c.state + "\n");
  }
  Run("select eLojas ZIVIZIDA\n");
  Load("1000123");
  // Moving the focus ends the edit of vlrFora2 before the print. From 100,00 the others become
  // 95,5%, 102,5% and 105% of it.
  EXPECT_EQ(Run("type vlrFora2 100\nfocus vlrFora3\nprint vlrFora1 vlrFora2 vlrFora3 vlrFora4\n"),
            "vlrFora1 = 95,50\nvlrFora2 = 100,00\nvlrFora3 = 102,50\nvlrFora4 = 105,00\n");
}

TEST_F(ChainTest, TheOutOfStateOptionSwitchesTheVersionsPrices) {
  SeedFamily("RODAFINA");
  SeedProduct("RODAFINA", {{"Codigo", 1000124}, {"Codigo_Referencia", 1000124}});
  Start("RODAFINA");
  Load("1000123");
  constexpr char kPanel[] = "print Label84 eVlr50 eVlr60 eVlr602 eVlr70 eVlr80 eQde501\n";
  EXPECT_EQ(Run(std::string("click chFora\n") + kPanel),
            "Label84 = 5000123\neVlr50 = 100,00\neVlr60 = 95,00\neVlr602 = 96,00\n"
            "eVlr70 = 90,00\neVlr80 = 85,00\neQde501 = 3\n");
  // The second click undoes the first: each price drops by 10, as from 100,00 to 90,00, while the
  // version's code and quantity stay.
  EXPECT_EQ(Run(std::string("click chFora\n") + kPanel),
            "Label84 = 5000123\neVlr50 = 90,00\neVlr60 = 85,00\neVlr602 = 86,00\n"
            "eVlr70 = 80,00\neVlr80 = 75,00\neQde501 = 3\n");
  // This product was seeded without a version, so the panel must empty instead of keeping the
  // figures of 5000123.
  Load("1000124");
  EXPECT_EQ(Run(std::string("click chFora\n") + kPanel),
            "Label84 = \neVlr50 = 0,00\neVlr60 = 0,00\neVlr602 = 0,00\n"
            "eVlr70 = 0,00\neVlr80 = 0,00\neQde501 = 0\n");
}

}  // namespace
