/*
 * Gathers one product's figures with four queries through the same executor, all keyed by the
 * normal code. The Produtos row comes first and decides the outcome: without it nothing else is
 * read. The calculation record may be missing, and the sales and table reads fill the figures
 * passed to them by reference. Database and transaction are the caller's choice, as nothing here
 * opens or commits one.
 */
#include "chain/store_figures.h"

#include <string>

namespace chain {
namespace {

// The table of a version's code; codes from 9000000 up all belong to the last one.
std::size_t TableOf(std::int64_t code) {
  // 5000000 gives 0, 8999999 gives 3, and 9000000 or 12000000 gives 4. The code must be at least
  // 5000000, which the query in ReadTables ensures; a lower one would turn negative and wrap to a
  // huge index.
  return code >= 9000000 ? kPromotionTables.size() - 1
                         : static_cast<std::size_t>(code / 1000000 - 5);
}

void ReadSales(db::Executor& reads, std::int64_t normal_code, StoreFigures& figures) {
  // Every sale and transfer of the product and its versions, by the age of its order, as the
  // footer adds them up.
  const db::Rows rows = reads.Query(
      "select sum(case when m.data >= current_date - 30 then p.quantidade * p.valor_unitario "
      "end) as vendas30, "
      "sum(case when m.data >= current_date - 90 then p.quantidade * p.valor_unitario end) "
      "as vendas90, "
      "sum(p.quantidade * p.valor_unitario) as vendas366 "
      "from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido "
      "where m.data >= current_date - 366 and p.codigo_referencia = :Codigo",
      {{"Codigo", normal_code}});
  // An aggregate without "group by" returns one row even when there are no sales, so front()
  // exists. The periods overlap: a sale 20 days old is in all three sums.
  for (std::size_t i = 0; i < kSalesDays.size(); ++i) {
    figures.sales[i] = rows.front().Double("vendas" + std::to_string(kSalesDays[i]));
  }
}

void ReadTables(db::Executor& reads, std::int64_t normal_code, StoreFigures& figures) {
  const db::Rows rows = reads.Query(
      "select p.Codigo from Produtos p where p.Codigo_Referencia = :Codigo and p.Codigo >= "
      "5000000 and exists (select 1 from Tabela t where t.Codigo = p.Codigo and t.Promocao in "
      "('50000', '60000', '70000', '80000', '90000'))",
      {{"Codigo", normal_code}});
  for (const db::Row& row : rows) figures.in_table[TableOf(row.Int64("Codigo"))] = true;
}

}  // namespace

std::optional<StoreFigures> ReadStoreFigures(db::Executor& reads, std::int64_t normal_code) {
  const db::Rows product = reads.Query(
      "select Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6, Estoque_Atual from Produtos "
      "where Codigo = :Codigo",
      {{"Codigo", normal_code}});
  if (product.empty()) return std::nullopt;
  StoreFigures figures;
  for (std::size_t i = 0; i < figures.prices.size(); ++i) {
    figures.prices[i] = product.front().Double("Mirave" + std::to_string(i + 1));
  }
  figures.stock = product.front().Double("Estoque_Atual");
  const db::Rows calculation =
      reads.Query("select Lucro, Custo_Saida, Data, Usuario from Calculo where Codigo = :Codigo",
                  {{"Codigo", normal_code}});
  if (!calculation.empty()) {
    const db::Row& row = calculation.front();
    // Data is tested for null before it is read as a date, so an undated record still gives its
    // profit, cost and user.
    figures.calculation =
        LastCalculation{.profit = row.Double("Lucro"),
                        .cost = row.Double("Custo_Saida"),
                        .date = row.IsNull("Data") ? std::nullopt : std::optional(row.Date("Data")),
                        .user = row.Text("Usuario")};
  }
  ReadSales(reads, normal_code, figures);
  ReadTables(reads, normal_code, figures);
  return figures;
}

}  // namespace chain
