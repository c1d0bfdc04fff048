#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "chain/store_figures.h"
#include "forms/forms.h"

namespace chain {

// "Produto na Rede": the product at every store of the chain, a row each in the directory's
// order, beside a chart of each store's profit and 30-day sales. A double click on a store that
// could be read picks it and closes the form; "Fechar" and Esc close it without a pick.
class TFrmRede : public forms::Form {
 public:
  TFrmRede();

  // The row of the store at that index of the directory: its figures, or the reason it shows
  // none ("Produto não encontrado na loja", the database's error).
  void ShowStore(std::size_t store, const std::optional<StoreFigures>& figures);
  void ShowError(std::size_t store, const std::string& error);
  // Draws the chart from the rows shown.
  void ShowChart();
  // The progress line before a store is read; nullopt once all are.
  void ShowProgress(std::optional<std::size_t> store);

  // The store picked by a double click, as its index in the directory.
  std::optional<std::size_t> PickedStore() const { return picked_; }

  forms::Label& lblProduto;
  forms::Grid& gridRede;
  forms::BarChart& chartRede;
  forms::Label& lblProgresso;
  forms::ProgressBar& pbRede;
  forms::Button& btFechar;

 private:
  void PickCurrentRow();

  std::shared_ptr<forms::Table> table_;
  std::optional<std::size_t> picked_;
};

}  // namespace chain
