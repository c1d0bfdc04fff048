/*
 * Checks the product origin boxes that a store shows, first as plain texts from OriginInfoTexts
 * and then as messages raised by a real load. The store, the filo, the label and the product class
 * together decide which boxes come back. A table compares only the last line of each box, two
 * boxes are compared in full, and the window test confirms that loading a seeded product reaches
 * the same texts.
 */
#include "workspace/origin_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_support/chain_fixture.h"

namespace {

// IsTyreOrTube is a flag of its own that nothing derives from IsTyre, so both have to be set here,
// as in Tube().
engine::ProductClass Tyre() { return {.IsTyre = true, .IsTyreOrTube = true}; }
engine::ProductClass Tube() { return {.IsTube = true, .IsTyreOrTube = true}; }
engine::ProductClass GreaseOrOil() { return {.IsGreaseOrOil = true}; }

// The last line tells the boxes apart.
std::vector<std::string> LastLines(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  // With no '\r' in the text, rfind gives npos, and npos + 1 wraps to 0, so the whole text is
  // kept.
  for (const std::string& text : texts) lines.push_back(text.substr(text.rfind('\r') + 1));
  return lines;
}

TEST(OriginInfoTest, EachStoreShowsTheBoxesOfTheProductsClass) {
  struct Case {
    const char* store;
    const char* filo;
    const char* label;
    engine::ProductClass product_class;
    // Compared in order and in number; an empty list means the store shows no box at all.
    std::vector<std::string> last_lines;
  };
  // Neighbouring rows change one input at a time where they can. A tyre at MIRAVE gets 32,17%
  // under filo M but the ordinary 3,50% under B, and CARRO MAO gets a second box with no class
  // flag set, so there the label matters.
  const Case cases[] = {
      {"MIRAVE", "B", "PEDAL", {}, {"Imp.Nacional -  3,50%"}},
      {"MIRAVE", "M", "PEDAL", {}, {"Imp.Nacional - 3,50%"}},
      {"MIRAVE", "M", "CAMARA 26", Tube(), {"Imp.Nacional - 28,67%", "Imp.Nacional - 28,88%"}},
      {"MIRAVE", "M", "PNEU 26", Tyre(), {"Imp.Nacional - 32,17%"}},
      {"MIRAVE", "B", "GRAXA", GreaseOrOil(), {"S/SE - 35,41%"}},
      {"MIRAVE", "B", "PNEU 26", Tyre(), {"Imp.Nacional -  3,50%"}},
      {"ZIVIZIDA", "B", "PEDAL", {}, {"Imp.Nacional -  3,00%"}},
      {"ZIVIZIDA", "M", "CARRO MAO", {}, {"Imp.Nacional -  3,00%", "Imp.Nacional - 10,06%"}},
      {"ZIVIZIDA", "M", "CAMARA 26", Tube(), {"Imp.Nacional - 28,88%"}},
      {"ZIVIZIDA", "M", "PNEU 26", Tyre(), {"Imp.Nacional - 32,17%"}},
      {"ZIVIZIDA", "B", "OLEO", GreaseOrOil(), {"Imp.Nacional -  3,00%", "S/SE - 35,41%"}},
      {"DUNEL", "M", "PEDAL", {}, {"Imp.Nacional - 28,71%"}},
      {"DUNEL", "M", "CAMARA 26", Tube(), {"Imp.Nacional - 26,88%"}},
      {"DUNEL", "M", "PNEU 26", Tyre(), {"Imp.Nacional - 30,03%"}},
      {"DUNEL", "M", "OLEO", GreaseOrOil(), {"S/SE - 35,41%"}},
      {"DUNEL", "B", "PEDAL", {}, {}},
      {"RODAFINA", "M", "PNEU 26", Tyre(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " " + c.filo + " " + c.label);
    EXPECT_EQ(LastLines(workspace::OriginInfoTexts(c.store, c.filo, c.label, c.product_class)),
              c.last_lines);
  }
}

TEST(OriginInfoTest, TheTextsKeepTheirOwnBlanksAndMarks) {
  EXPECT_EQ(
      workspace::OriginInfoTexts("MIRAVE", "B", "PEDAL", {}),
      std::vector<std::string>{"ORIGEM DO PRODUTO\r\rDentro UF - 1,00%\rCrédito 4/7/0 -  3,50%\r"
                               "Crédito 12 -  3,00%\rImp.Direta - 3,50%\rImp.Nacional -  3,50%"});
  EXPECT_EQ(workspace::OriginInfoTexts("DUNEL", "M", "CAMARA", Tube()),
            std::vector<std::string>{
                "ORIGEM DO PRODUTO\r\rDentro UF - 0,00%\rN/NE - 16,74\rS/SE - 23,20%\r"
                "Imp.Direta - 0,00%\rImp.Nacional - 26,88%"});
}

using testsupport::ChainTest;

TEST_F(ChainTest, TheLoadShowsTheOriginBoxesOfTheStore) {
  SeedProduct("MIRAVE", {{"Codigo", 1000300},
                         {"Codigo_Referencia", 1000300},
                         {"Nome", "CAMARA ARO 26"},
                         {"Filo", "M"}});
  Start("MIRAVE");
  const std::string shown = Load("1000300");
  // The log prints each line break inside a box as a literal backslash and n, while the real
  // newline ends one message. Both tube boxes appear, in the order of the table above.
  EXPECT_EQ(shown,
            "message [] Information OK: ORIGEM DO PRODUTO\\n\\nDentro UF - 0,00%\\n"
            "N/NE - 18,73%\\nS/SE - 24,94%\\nImp.Direta - 0,00%\\nImp.Nacional - 28,67% -> OK\n"
            "message [] Information OK: ORIGEM DO PRODUTO\\n\\nDentro UF - 0,00%\\n"
            "N/NE - 18,73%\\nS/SE - 24,94%\\nImp.Direta - 0,00%\\nImp.Nacional - 28,88% -> OK\n");
}

}  // namespace
