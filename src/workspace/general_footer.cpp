/*
 * Builds a side-by-side view of stores out of the footer that shows one store. ShowGeneralFooter
 * checks the radio of one store after another and runs FillFooter for it; CopyFooterToBlock
 * carries the figures from the main footer's controls into the checked store's block. The controls
 * themselves hold the data, so a block has to be copied after its store is filled and before the
 * next store overwrites the footer.
 */
#include "workspace/general_footer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "db/store_directory.h"
#include "db/transaction.h"
#include "forms/ui.h"
#include "window/main_window.h"
#include "workspace/footer.h"
#include "workspace/footer_sums.h"
#include "workspace/product_codes.h"

namespace workspace {
namespace {

// Only the stores with a block keep their figures; the others pass through the main footer.
constexpr std::array<std::string_view, 10> kGeneralFooterStores = {
    "MIRAVE",  "BELUÇIMA", "TALVORDE",   "RODAGIRO", "ZIVIZIDA",
    "VERENDA", "DUNEL",    "GB-SERTOVA", "GB-LUMEN", "GBP-1"};

void Copy(const forms::Label& from, forms::Label& to) { to.SetCaption(from.Caption()); }

void Copy(const forms::NumericEdit& from, forms::NumericEdit& to) { to.SetValue(from.GetValue()); }

// The mirror's array sizes bound the loops, so the panel's own arrays must be at least as long and
// in the same order.
void CopyPromotionalPanel(window::PromotionalSection& promo, std::size_t block) {
  window::PromotionalMirror& mirror = promo.mirrors[block];
  for (std::size_t i = 0; i < mirror.codes.size(); ++i) {
    Copy(*promo.code_labels[i], *mirror.codes[i]);
  }
  for (std::size_t i = 0; i < mirror.values.size(); ++i) Copy(*promo.values[i], *mirror.values[i]);
  for (std::size_t i = 0; i < mirror.quantities.size(); ++i) {
    Copy(*promo.quantities[i], *mirror.quantities[i]);
  }
}

}  // namespace

void CopyFooterToBlock(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window::FooterSection& footer = c.footer;
  const db::StoreEntry* store = CheckedFooterStore(footer);
  if (!footer.panCompras.Visible() || store == nullptr) return;
  // The position in kBlockStores is also the index into footer.blocks and promo.mirrors, so all
  // three must keep one order.
  const auto* found =
      std::find(window::kBlockStores.begin(), window::kBlockStores.end(), store->key);
  if (found == window::kBlockStores.end()) return;
  const auto index = static_cast<std::size_t>(found - window::kBlockStores.begin());

  window::PurchasesBlock& block = footer.blocks[index];
  Copy(footer.Label12, block.arrival_date);
  Copy(footer.Label13, block.stock_before);
  Copy(footer.Label17, block.arrival_quantity);
  // The stock comes from the header's label, not from the footer.
  Copy(c.header.Label15, block.stock);
  Copy(footer.LblUltimaChegada, block.supplier);
  for (std::size_t row = 0; row < block.quantities.size(); ++row) {
    for (std::size_t column = 0; column < block.quantities[row].size(); ++column) {
      Copy(*footer.quantities[row][column], *block.quantities[row][column]);
    }
    Copy(*footer.sales[row], *block.sales[row]);
    Copy(*footer.profit[row], *block.profit[row]);
  }
  CopyPromotionalPanel(c.promo, index);
  // Works on the block's own copies, so it has to follow the copying above: sales of 200 and a
  // profit of 50 give 25. Sales of 0 get a fixed text instead of a division by zero.
  for (std::size_t row = 0; row < block.percent.size(); ++row) {
    const double sales = LabelValue(*block.sales[row]);
    block.percent[row]->SetCaption(
        sales == 0 ? "0,0" : ProfitPercent(LabelValue(*block.profit[row]), sales));
  }
}

void ShowGeneralFooter(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  if (TypedCode(window) == 0) return;
  forms::BusyCursor busy(window.UserInterface());
  const db::SharedReads reads(window.AIBKOA);
  ClearFooter(window);
  forms::Panel& panel = c.footer.panCompras;
  panel.SetPosition(1, 2);
  // The panel must be visible before the loop, because CopyFooterToBlock does nothing while it is
  // hidden.
  panel.SetVisible(true);
  for (std::string_view key : kGeneralFooterStores) {
    // The entry's offset in StoreDirectory is the index of its radio button, so radios and
    // directory share one order and each key listed must be in the directory.
    const db::StoreEntry* store = db::FindStore(key);
    c.footer.store_radios[static_cast<std::size_t>(store - db::StoreDirectory.data())]->SetChecked(
        true);
    FillFooter(window);
  }
  panel.ScrollToStart();
}

}  // namespace workspace
