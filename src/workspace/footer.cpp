/*
 * Fills the sales and stock footer for the typed product from the database of the chosen store. A
 * fill clears the labels, moves the window's connection along a route of store databases, computes
 * the figures on the last one and takes the connection home. The sums are built up in the labels
 * themselves: each sales row is added to the captions, and totals and percentages are worked out
 * from them. Clearing must therefore come first and percentages last. The attach step ties this to
 * the store radios, the grand total and the group box.
 */
#include "workspace/footer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/store_directory.h"
#include "db/temporary_switch.h"
#include "db/transaction.h"
#include "forms/dates.h"
#include "forms/numbers.h"
#include "forms/ui.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "workspace/footer_sums.h"
#include "workspace/general_footer.h"
#include "workspace/product_codes.h"
#include "workspace/promotional_panel.h"

namespace workspace {
namespace {

// The age limits of the grid's sales rows, in days.
constexpr std::array<int, 3> kDayLimits = {30, 90, 366};
// The grid has the code tables in columns 0 to 4, then cash, then the total. Rows 0 to 2 are the
// day limits and row 3 the transfers.
constexpr std::size_t kTableColumns = 5;
constexpr std::size_t kCashColumn = 5;
constexpr std::size_t kTotalColumn = 6;
constexpr std::size_t kTransfersRow = 3;
constexpr std::string_view kTransfer = "TRANSFERENCIA";

// The grid column of a sold code's table; codes from 9000000 up have none.
std::optional<std::size_t> ColumnOf(std::int64_t code) {
  // Codes below 5000000 share column 0; above that each million has its own: 5000000 gives 1 and
  // 8999999 gives 4, the last table column.
  if (code >= 9000000) return std::nullopt;
  if (code < 5000000) return 0;
  return static_cast<std::size_t>(code / 1000000 - 4);
}

void RecomputeTotals(window::FooterSection& footer) {
  for (std::size_t row = 0; row < kDayLimits.size(); ++row) {
    auto& cells = footer.quantities[row];
    // The cash cell is left out because a cash sale also stands in its table's column: 3 pieces of
    // code 5000123 paid in cash add 3 to column 1 and 3 to cash, and the total stays 3.
    WriteTotal(*cells[kTotalColumn], std::span(cells.data(), kTableColumns));
  }
  // The transfers' cash cell stays 0 but belongs to their total.
  auto& transfers = footer.quantities[kTransfersRow];
  WriteTotal(*transfers[kTotalColumn], std::span(transfers.data(), kTotalColumn));
}

void ShowSales(window::TFormPrincipal& window, std::int64_t normal_code) {
  window.ShowStatus("Rodapé.... Colhendo informações de Vendas nos últimos 366 dias");
  // One row comes back per day, sold code, order type and payment type, so a single day may add to
  // the same cell several times.
  const db::Rows rows = window.AIBKOA.Query(
      "select m.data, p.codigo, current_date - m.data as dias, m.tipo_pedido as tipo, "
      "p.tipo_pagamento as pag, sum(p.quantidade) as quant, "
      "sum(p.quantidade * p.valor_unitario) as vendas, "
      "sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro "
      "from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido "
      "where m.data >= current_date - 366 and p.codigo_referencia = :Codigo "
      "group by m.data, p.codigo, current_date - m.data, m.tipo_pedido, p.tipo_pagamento",
      {{"Codigo", normal_code}});
  window.ShowStatus("Rodapé.... Mostrando valores");
  window::FooterSection& footer = window.Sections().footer;
  const std::chrono::sys_days today{forms::Today()};
  for (const db::Row& row : rows) {
    const std::optional<std::size_t> column = ColumnOf(row.Int64("codigo"));
    const int days = row.Int("dias");
    const double quantity = row.Double("quant");
    const bool transfer = row.Text("tipo") == kTransfer;
    if (transfer) {
      // Transfers go to their own row whatever their age within the 366 days, and never to the day
      // rows or the cash column.
      if (column) AddToLabel(*footer.quantities[kTransfersRow][*column], quantity, kQuantityMask);
    } else {
      const bool cash = row.Int("pag") == 1;
      for (std::size_t r = 0; r < kDayLimits.size(); ++r) {
        // The periods overlap: a sale 45 days old is skipped for 30 days but counts in both the 90
        // and the 366 day rows.
        if (days > kDayLimits[r]) continue;
        if (column) AddToLabel(*footer.quantities[r][*column], quantity, kQuantityMask);
        if (cash) AddToLabel(*footer.quantities[r][kCashColumn], quantity, kQuantityMask);
      }
    }
    RecomputeTotals(footer);
    // The money takes in transfers and codes without a column as well, so it can cover more than
    // the quantities above. Its age is counted from forms::Today(), while the quantities use the
    // day count from the database.
    const auto age = (today - std::chrono::sys_days{row.Date("data")}).count();
    for (std::size_t r = 0; r < kDayLimits.size(); ++r) {
      if (age > kDayLimits[r]) continue;
      AddToLabel(*footer.sales[r], row.Double("vendas"), kMoneyMask);
      AddToLabel(*footer.profit[r], row.Double("lucro"), kMoneyMask);
    }
  }
}

void ShowLastArrival(window::TFormPrincipal& window, std::int64_t normal_code) {
  window.ShowStatus("Rodapé... Última Chegada e estoque");
  // The summary row is tied to its entry by product, date and quantity. When no entry agrees on
  // all three, the footer reports that there were no arrivals.
  const db::Rows rows = window.AIBKOA.Query(
      "select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior "
      "from entradaresumo er join entradas e on e.codpro = er.id "
      "where er.id = :codigo and e.data = er.data and e.quant = er.quantidade",
      {{"codigo", normal_code}});
  window::FooterSection& footer = window.Sections().footer;
  if (rows.empty()) {
    footer.Label12.SetCaption("");
    footer.Label13.SetCaption("");
    footer.LblUltimaChegada.SetCaption("Não houve lançamentos desse código");
    return;
  }
  const db::Row& last = rows.front();
  footer.Label12.SetCaption(forms::FormatDate(last.Date("data")));
  // This reaches beyond the footer: the header's entry date becomes that of the last arrival.
  // Without an arrival the date stays as it was.
  window.Sections().header.eDataEntrada.SetDate(last.Date("data"));
  footer.Label13.SetCaption(std::to_string(last.Int64("estoque_anterior")));
  const std::string supplier = last.Text("fornecedor");
  footer.LblUltimaChegada.SetCaption(supplier.empty() ? last.Text("obs") : supplier);
  footer.Label17.SetCaption(forms::PlainNumber(last.Double("quant")));
}

// The newest of these rows is the last arrival already shown; the two before it follow.
void ShowEarlierArrivals(window::TFormPrincipal& window) {
  const db::Rows rows = window.AIBKOA.Query(
      "select first 3 data, quant, fornecedor from entradas where codpro = :codigo and "
      "((obs like 'LAN%' and quant > 0 and obs not like 'BALAN%O' and cod_fornecedor is not null) "
      "or obs = 'MONTAGEM - ENTRADA') order by id desc",
      {{"codigo", window.Context.Facts.Codigo_Referencia}});
  window::FooterSection& footer = window.Sections().footer;
  const std::array<std::array<forms::Label*, 2>, 2> shown = {
      {{&footer.Label44, &footer.Label48}, {&footer.Label56, &footer.Label58}}};
  // Row 0 is passed over, so row 1 fills the first pair of labels and row 2 the second. With fewer
  // rows the remaining labels keep the blank from the clearing.
  for (std::size_t i = 1; i < rows.size() && i <= shown.size(); ++i) {
    shown[i - 1][0]->SetCaption(forms::FormatDate(rows[i].Date("data")));
    shown[i - 1][1]->SetCaption(forms::PlainNumber(rows[i].Double("quant")));
  }
}

void ShowPercentages(window::FooterSection& footer) {
  for (std::size_t r = 0; r < footer.percent.size(); ++r) {
    // Read back from the captions, so the sales must already have been added up. The test for zero
    // sales also avoids a division by zero.
    const double sales = LabelValue(*footer.sales[r]);
    const double profit = LabelValue(*footer.profit[r]);
    footer.percent[r]->SetCaption(profit != 0 && sales != 0 ? ProfitPercent(profit, sales) : "0,0");
  }
}

void ComputeFooter(window::TFormPrincipal& window) {
  // Without a typed code the footer stays cleared and no query runs.
  if (TypedCode(window) == 0) return;
  window.ShowStatus("Rodapé.... Colhendo informações de Vendas");
  const std::int64_t normal_code = NormalCode(window);
  // The sales are added to what the labels already show; running this twice without clearing in
  // between would double them.
  ShowSales(window, normal_code);
  ShowLastArrival(window, normal_code);
  ShowEarlierArrivals(window);
  LoadPromotionalVersions(window);
  CopyFooterToBlock(window);
  window.Sections().status.Panel1.SetVisible(false);
  ShowPercentages(window.Sections().footer);
}

// The group box's click handler keeps the name it has always had.
void AIBKOAAfterConnect(window::FooterSection& footer) {
  // Works from the captions alone and needs no database. Unlike the percentages of a fill, a zero
  // profit on existing sales still goes through ProfitPercent, and missing sales show "0".
  for (std::size_t r = 0; r < footer.percent.size(); ++r) {
    const double sales = LabelValue(*footer.sales[r]);
    footer.percent[r]->SetCaption(sales != 0 ? ProfitPercent(LabelValue(*footer.profit[r]), sales)
                                             : "0");
  }
}

void Reopen(db::Connection& connection, const std::string& path) {
  connection.Close();
  connection.SetPath(path);
  connection.Open();
}

}  // namespace

// The radio's position is used as the index into the store directory, so both must list the stores
// in the same order. The result is null when no radio is checked.
const db::StoreEntry* CheckedFooterStore(const window::FooterSection& footer) {
  for (std::size_t i = 0; i < footer.store_radios.size(); ++i) {
    if (footer.store_radios[i]->Checked()) return &db::StoreDirectory[i];
  }
  return nullptr;
}

void ClearFooter(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window::FooterSection& footer = c.footer;
  for (forms::Label* label :
       {&footer.Label12, &footer.Label13, &footer.LblUltimaChegada, &footer.Label44,
        &footer.Label48, &footer.Label56, &footer.Label58, &footer.Label17, &c.header.Label15}) {
    label->SetCaption("");
  }
  for (auto& row : footer.quantities) {
    for (forms::Label* cell : row) cell->SetCaption("0");
  }
  for (std::size_t r = 0; r < kDayLimits.size(); ++r) {
    for (forms::Label* cell : {footer.sales[r], footer.profit[r], footer.percent[r]}) {
      cell->SetCaption("0");
    }
  }
  window::PromotionalSection& promo = c.promo;
  for (forms::NumericEdit* field : promo.values) field->SetValue(0);
  for (forms::NumericEdit* field : promo.quantities) field->SetValue(0);
  for (forms::Label* code : promo.code_labels) code->SetCaption("");
  // With the codes gone, the boxes' click actions find nothing to write.
  for (forms::CheckBox* box : promo.boxes) box->SetChecked(false);
}

void FillFooter(window::TFormPrincipal& window) {
  forms::BusyCursor busy(window.UserInterface());
  db::Connection& connection = window.AIBKOA;
  const db::SharedReads reads(connection);
  // Taken before any switch, since this is the path the connection has to return to.
  const std::string home = connection.Path();
  ClearFooter(window);

  // "TOTAL GERAL" passes through every store's database and stays on the last one.
  window::FooterSection& footer = window.Sections().footer;
  const db::DatabasePaths& paths = window::Shared().Paths;
  std::vector<std::string> route;
  // The tour of all stores is made only while the purchases panel is hidden.
  if (footer.cTotal.Checked() && !footer.panCompras.Visible()) {
    route.assign(paths.stores.begin(), paths.stores.end());
  }
  const db::StoreEntry* store = CheckedFooterStore(footer);
  if (store != nullptr) {
    route.push_back(paths.PathOf(store->key));
  } else {
    // The route always ends with the database to be shown and is never empty, so front() below is
    // valid. With stores A, B and C it is A, B, C, B for the grand total with B checked, A, B, C,
    // C with none checked, and just the home path with neither.
    route.push_back(route.empty() ? home : route.back());
  }

  // Back to where the connection pointed also when the fill fails, so that a later save
  // cannot write into the footer store's database.
  db::TemporarySwitch footer_store(connection, route.front(), home);
  // No figures are gathered along the way; ComputeFooter runs once, on the last database of the
  // route.
  for (std::size_t i = 1; i < route.size(); ++i) Reopen(connection, route[i]);
  ComputeFooter(window);
  footer_store.Return();
}

void AttachFooter(window::TFormPrincipal& window) {
  window::MainControls& c = window.Sections();
  window::FooterSection& footer = c.footer;
  // On release the clicked button is already checked; the keyboard runs no mouse events.
  const auto fill = [&window](const forms::MouseEvent&) { FillFooter(window); };
  for (forms::RadioButton* radio : footer.store_radios) radio->OnMouseUp = fill;
  footer.cTotal.OnMouseUp = fill;
  // A click on the group box only works out the percentages again from the figures shown, without
  // another fill.
  c.header.Grupo.OnClick = [&footer] { AIBKOAAfterConnect(footer); };
  c.buttons.Button7.OnClick = [&window] { ShowGeneralFooter(window); };
}

}  // namespace workspace
