/*
 * Builds the form's table with one row per store up front, then fills it as the caller reports
 * each store's figures or error. The grid is given that same table, and the chart is drawn from
 * the table's cells, not from the figures. Row number and store index in db::StoreDirectory are
 * one number throughout: rows are appended in the directory's order, and nothing here sorts or
 * removes them. A double click turns the current row back into that index for the caller.
 */
#include "chain/chain_view.h"

#include <string>
#include <utility>
#include <vector>

#include "db/store_directory.h"
#include "engine/profit_color.h"
#include "forms/dates.h"

namespace chain {
namespace {

// Every column but the store's and the error's is empty in a row that shows an error.
constexpr std::string_view kStore = "Loja";
constexpr std::string_view kProfit = "Lucro";
// Has to equal "Vendas" plus an entry of kSalesDays: without the 30 there, ShowChart would ask for
// a column the table lacks.
constexpr std::string_view kSales30 = "Vendas30";
constexpr std::string_view kError = "Erro";
constexpr std::string_view kNotFound = "Produto não encontrado na loja";
constexpr forms::Rgb kSalesColor = 0x2E8B57;

forms::Column Money(std::string name, std::string title) {
  return {.name = std::move(name),
          .type = forms::ColumnType::Number,
          .decimals = 2,
          .title = std::move(title)};
}

// A size above 12 gets the text room on the screen; no store key or database message is cut.
forms::Column Text(std::string name, std::string title, int size = 0) {
  return {.name = std::move(name), .size = size, .title = std::move(title)};
}

// The names composed here, such as "Preco1", "Vendas90" and "T50000", are composed again by
// ShowStore, so both must change together.
std::shared_ptr<forms::Table> ChainTable() {
  auto table = std::make_shared<forms::Table>();
  table->AddColumn(Text(std::string(kStore), "Loja", 16));
  for (int i = 1; i <= 6; ++i) {
    table->AddColumn(Money("Preco" + std::to_string(i), "Preço " + std::to_string(i)));
  }
  table->AddColumn(Money(std::string(kProfit), "Lucro %"));
  table->AddColumn(Money("Custo", "Custo Saída"));
  table->AddColumn({.name = "Estoque", .type = forms::ColumnType::Number, .title = "Estoque"});
  for (const int days : kSalesDays) {
    table->AddColumn(
        Money("Vendas" + std::to_string(days), "Vendas " + std::to_string(days) + " dias"));
  }
  table->AddColumn(Text("DataCalculo", "Último Cálculo"));
  table->AddColumn(Text("Usuario", "Usuário"));
  for (const std::string_view promotion : kPromotionTables) {
    table->AddColumn(Text("T" + std::string(promotion), std::string(promotion)));
  }
  table->AddColumn(Text(std::string(kError), "Erro", 4000));
  for (const db::StoreEntry& store : db::StoreDirectory) {
    table->AppendRow({std::string(store.key)});
  }
  table->SetCurrentRow(0);
  return table;
}

// A database's message in one line of the grid.
std::string OneLine(std::string text) {
  // Breaks are replaced one for one: "a\r\nb" becomes "a", two spaces and "b".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

TFrmRede::TFrmRede()
    : forms::Form("TFrmRede"),
      lblProduto(Add<forms::Label>("lblProduto")),
      gridRede(Add<forms::Grid>("gridRede")),
      chartRede(Add<forms::BarChart>("chartRede")),
      lblProgresso(Add<forms::Label>("lblProgresso")),
      pbRede(Add<forms::ProgressBar>("pbRede")),
      btFechar(Add<forms::Button>("btFechar")),
      table_(ChainTable()) {
  SetCaption("Produto na Rede");
  gridRede.SetTable(table_);
  gridRede.SetReadOnly(true);
  gridRede.OnDblClick = [this] { PickCurrentRow(); };
  // The position is the number of stores already dealt with, from 0 before the first one to the
  // maximum at the end.
  pbRede.SetRange(0, static_cast<int>(db::kStoreCount));
  btFechar.SetCaption("Fechar");
  btFechar.SetModalResult(forms::ModalResult::Cancel);
  btFechar.SetCancel(true);
}

// A missing product is written as an error text, which also keeps PickCurrentRow from choosing
// that store.
void TFrmRede::ShowStore(std::size_t store, const std::optional<StoreFigures>& figures) {
  if (!figures) {
    ShowError(store, std::string(kNotFound));
    return;
  }
  const int row = static_cast<int>(store);
  forms::HeldNotifications held(*table_);
  for (std::size_t i = 0; i < figures->prices.size(); ++i) {
    table_->Set(row, "Preco" + std::to_string(i + 1), figures->prices[i]);
  }
  table_->Set(row, "Estoque", figures->stock);
  for (std::size_t i = 0; i < kSalesDays.size(); ++i) {
    table_->Set(row, "Vendas" + std::to_string(kSalesDays[i]), figures->sales[i]);
  }
  // Without a calculation record these four columns stay empty, and the row still counts as read.
  if (const std::optional<LastCalculation>& last = figures->calculation) {
    table_->Set(row, kProfit, last->profit);
    table_->Set(row, "Custo", last->cost);
    if (last->date) table_->Set(row, "DataCalculo", forms::FormatDate(*last->date));
    table_->Set(row, "Usuario", last->user);
  }
  for (std::size_t i = 0; i < kPromotionTables.size(); ++i) {
    // Only a true flag writes a cell; a product not in the table leaves it blank.
    if (figures->in_table[i]) table_->Set(row, "T" + std::string(kPromotionTables[i]), "Sim");
  }
}

void TFrmRede::ShowError(std::size_t store, const std::string& error) {
  table_->Set(static_cast<int>(store), kError, OneLine(error));
}

// Rows with an error take part too, so labels, values and colours keep equal lengths and position
// i is the same store in each of them.
void TFrmRede::ShowChart() {
  std::vector<std::string> stores;
  forms::BarSeries profit{.title = "Lucro %"};
  forms::BarSeries sales{.title = "Vendas 30 dias"};
  for (int row = 0; row < table_->RowCount(); ++row) {
    stores.push_back(table_->Text(row, kStore));
    const double shown = table_->Number(row, kProfit);
    profit.values.push_back(shown);
    profit.colors.push_back(engine::ProfitColor(shown));
    sales.values.push_back(table_->Number(row, kSales30));
    sales.colors.push_back(kSalesColor);
  }
  chartRede.SetData(std::move(stores), {std::move(profit), std::move(sales)});
}

void TFrmRede::ShowProgress(std::optional<std::size_t> store) {
  if (!store) {
    pbRede.SetPosition(pbRede.Max());
    lblProgresso.SetCaption("Lojas lidas: " + std::to_string(db::kStoreCount));
    return;
  }
  // For index 2 the bar stands at 2, the stores before it, while the caption counts from 1 and
  // says "(3 de ...".
  pbRede.SetPosition(static_cast<int>(*store));
  lblProgresso.SetCaption("Lendo loja " + std::string(db::StoreDirectory[*store].key) + " (" +
                          std::to_string(*store + 1) + " de " + std::to_string(db::kStoreCount) +
                          ")");
}

// A store whose row shows an error has nothing to switch to.
void TFrmRede::PickCurrentRow() {
  const int row = gridRede.CurrentRow();
  if (row < 0 || !table_->Text(row, kError).empty()) return;
  // Set before the modal result, so the pick is in place by the time the form closes.
  picked_ = static_cast<std::size_t>(row);
  SetModalResult(forms::ModalResult::Ok);
}

}  // namespace chain
