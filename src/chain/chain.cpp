#include "chain/chain.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "chain/chain_view.h"
#include "db/store_directory.h"
#include "db/temporary_switch.h"
#include "db/transaction.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace chain {
namespace {

// Each store in turn on the window's connection, its reads in one read-only transaction there;
// the connection is back on the window's store afterwards. A store that fails shows its error
// and the others are read all the same.
void ReadChain(window::TFormPrincipal& window, TFrmRede& view, std::int64_t normal_code) {
  forms::BusyCursor busy(window.UserInterface());
  db::Connection& connection = window.AIBKOA;
  const std::string home = connection.Path();
  const db::DatabasePaths& paths = window::Shared().Paths;
  for (std::size_t i = 0; i < db::kStoreCount; ++i) {
    view.ShowProgress(i);
    window.UserInterface().ProcessMessages();
    std::optional<db::TemporarySwitch> to_store;
    try {
      to_store.emplace(connection, paths.stores[i], home);
      db::Transaction reads(connection, db::TransactionOptions::Reads());
      const std::optional<StoreFigures> figures = ReadStoreFigures(reads, normal_code);
      reads.Commit();
      view.ShowStore(i, figures);
    } catch (const std::exception& error) {
      view.ShowError(i, error.what());
    }
    // A failure to get back to the window's store is the window's, not this store's.
    if (to_store) to_store->Return();
  }
  view.ShowProgress(std::nullopt);
  view.ShowChart();
}

// As a clerk would: the store picked in the box, the code typed and confirmed.
void SwitchTo(window::TFormPrincipal& window, std::size_t store, std::int64_t normal_code) {
  window::HeaderSection& header = window.Sections().header;
  forms::UserSelect(header.eLojas, db::StoreDirectory[store].key);
  forms::UserTypeInto(header.eCodigo, std::to_string(normal_code));
  forms::UserKey(window, forms::Key::Enter);
}

}  // namespace

void AttachChainView(window::TFormPrincipal& window) {
  window.hooks.ShowChainView = [&window] { ShowChainView(window); };
}

void ShowChainView(window::TFormPrincipal& window) {
  const std::int64_t normal_code = workspace::NormalCode(window);
  const window::HeaderSection& header = window.Sections().header;
  TFrmRede view;
  view.lblProduto.SetCaption(std::to_string(normal_code) + " - " + header.lblProduto.Caption());
  // Read once the form shows, so that its progress is seen.
  view.OnShow = [&window, &view, normal_code] { ReadChain(window, view, normal_code); };
  window.UserInterface().ShowModal(view);
  if (const std::optional<std::size_t> store = view.PickedStore()) {
    SwitchTo(window, *store, normal_code);
  }
}

}  // namespace chain
