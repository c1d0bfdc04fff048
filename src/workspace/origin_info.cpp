/*
 * Picks the rate texts for a product from a fixed table, by store, filo and product class, and
 * shows them. ShowOriginInfo passes on what the load left in the window, OriginInfoTexts packs it
 * into an OriginProduct and tests each row of kOriginBoxes against it, and each row that applies
 * becomes one text. The rates are display text only; no calculation here uses them.
 */
#include "workspace/origin_info.h"

#include "window/library_state.h"
#include "window/main_window.h"

namespace workspace {
namespace {

// What a row's test may look at. It refers to the caller's ProductClass instead of owning one, so
// it must not outlive the call that builds it.
struct OriginProduct {
  bool filo_m;
  bool car_wheelbarrow;
  const engine::ProductClass& c;
};

// One row of the table: the store's key, the test and the lines to show. The test is a plain
// function pointer, so a lambda used there cannot capture anything.
struct OriginBox {
  std::string_view store;
  bool (*applies)(const OriginProduct&);
  std::vector<std::string_view> lines;
};

// Filo "M" without tyres, tubes, grease and oil; the same test serves rows of three stores, whose
// rates differ.
bool OtherParts(const OriginProduct& p) {
  return p.filo_m && !p.c.IsTyreOrTube && !p.c.IsGreaseOrOil;
}

// Copied into the table below when that is initialized, so it has to stay defined above it.
const std::vector<std::string_view> kGreaseOrOil = {"Dentro UF - 0,00%", "N/NE - 35,41%",
                                                    "S/SE - 35,41%"};

// Blanks and the missing percent sign are the texts' own.
const OriginBox kOriginBoxes[] = {
    {"MIRAVE",
     [](const OriginProduct& p) { return !p.filo_m && !p.c.IsGreaseOrOil; },
     {"Dentro UF - 1,00%", "Crédito 4/7/0 -  3,50%", "Crédito 12 -  3,00%", "Imp.Direta - 3,50%",
      "Imp.Nacional -  3,50%"}},
    {"MIRAVE",
     OtherParts,
     {"Dentro UF - 0,00%", "N/NE - 3,00%", "S/SE - 3,50%", "Imp.Direta - 3,50%",
      "Imp.Nacional - 3,50%"}},
    {"MIRAVE",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTube; },
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 28,67%"}},
    {"MIRAVE",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTyre; },
     {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 32,17%"}},
    {"MIRAVE", [](const OriginProduct& p) { return p.c.IsGreaseOrOil; }, kGreaseOrOil},
    {"MIRAVE",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTube; },
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 28,88%"}},
    {"ZIVIZIDA",
     [](const OriginProduct& p) { return !p.filo_m || p.car_wheelbarrow; },
     {"Dentro UF - 0,00%", "N/NE -  2,00%", "S/SE -  3,00%", "Imp.Direta - 2,50%",
      "Imp.Nacional -  3,00%"}},
    {"ZIVIZIDA",
     OtherParts,
     {"Dentro UF - 0,00%", "N/NE - 9,22%", "S/SE - 9,74%", "Imp.Direta - 2,50%",
      "Imp.Nacional - 10,06%"}},
    {"ZIVIZIDA",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTube; },
     {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 2,50%",
      "Imp.Nacional - 28,88%"}},
    {"ZIVIZIDA",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTyre; },
     {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 2,50%",
      "Imp.Nacional - 32,17%"}},
    {"ZIVIZIDA", [](const OriginProduct& p) { return p.c.IsGreaseOrOil; }, kGreaseOrOil},
    {"DUNEL",
     OtherParts,
     {"Dentro UF - 0,00%", "N/NE - 20,07%", "S/SE - 25,71%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 28,71%"}},
    {"DUNEL",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTube; },
     {"Dentro UF - 0,00%", "N/NE - 16,74", "S/SE - 23,20%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 26,88%"}},
    {"DUNEL",
     [](const OriginProduct& p) { return p.filo_m && p.c.IsTyre; },
     {"Dentro UF - 0,00%", "N/NE - 19,60%", "S/SE - 26,26%", "Imp.Direta - 0,00%",
      "Imp.Nacional - 30,03%"}},
    {"DUNEL", [](const OriginProduct& p) { return p.c.IsGreaseOrOil; }, kGreaseOrOil},
};

}  // namespace

std::vector<std::string> OriginInfoTexts(std::string_view store_key, std::string_view filo,
                                         std::string_view product_label,
                                         const engine::ProductClass& product_class) {
  // Only the exact text "M" sets filo_m; an empty or lower-case filo counts as not "M".
  const OriginProduct product{
      .filo_m = filo == "M",
      .car_wheelbarrow = product_label.find("CARRO MAO") != std::string_view::npos,
      .c = product_class};
  std::vector<std::string> texts;
  // The search goes on after a match, so one product can get several texts, in table order. At
  // ZIVIZIDA, grease whose filo is not "M" passes both the first and the last of that store's
  // rows. At DUNEL, a product that is neither filo "M" nor grease or oil passes none.
  for (const OriginBox& box : kOriginBoxes) {
    if (box.store != store_key || !box.applies(product)) continue;
    // This "\r" and the one before the first line together leave an empty line under the title.
    std::string text = "ORIGEM DO PRODUTO\r";
    for (std::string_view line : box.lines) text += "\r" + std::string(line);
    texts.push_back(std::move(text));
  }
  return texts;
}

// Has to run after LoadProduct, which sets the filo, the class and the lblProduto caption. That
// caption joins name and manufacturer, so "CARRO MAO" is searched for in both.
void ShowOriginInfo(window::TFormPrincipal& window) {
  for (std::string& text :
       OriginInfoTexts(window::Shared().StoreKey, window.Context.Facts.Filo,
                       window.Sections().header.lblProduto.Caption(), window.Context.Class)) {
    window.UserInterface().MessageBox(std::move(text), "", forms::Icon::Information);
  }
}

}  // namespace workspace
