/*
 * Reads a product with one statement and spreads the row over the window. LoadProduct queries the
 * typed code and hands the row to Fill, which stores the facts in window.Context and then fills
 * prices, header, class and rates. For a version's code, the prices, cost, CAT and expenses come
 * from its own row (p), but name, stock and tax data from its normal row (pNR). Later steps in
 * Fill read what earlier ones wrote, as the profit does with the cost and cash price fields, so
 * their order has to be kept.
 */
#include <string>
#include <variant>

#include "db/connection.h"
#include "engine/product_class.h"
#include "forms/numbers.h"
#include "window/library_state.h"
#include "window/main_window.h"
#include "window/rights.h"
#include "workspace/product_codes.h"
#include "workspace/product_load.h"

namespace workspace {
namespace {

// The typed code's row, its normal row's descriptive and fiscal data, its calculation's dollar
// quotes, the normal product's promotion flags, versions and minimum prices. The versions are
// found through the family's index: "+ 0" keeps the optimizer from also walking the key index
// over each table's million codes.
constexpr std::string_view kProductStatement = R"(
select p.Codigo, p.Codigo_Referencia,
  pNR.Nome, pNR.Tipo, pNR.Cor, pNR.Cor_id, pNR.Classe, pNR.classe_id,
  pNR.Estoque_Atual as Estoque, pNR.Filo, pNR.Origem_Produto as Origem,
  pNR.Fabricante, pNR.Fabricante_id, pNR.Unidade, pNR.EAN, pNR.Cest, pNR.NCM, pNR.Tabela,
  pNR.cfop_dentro_uf, pNR.cfop_fora_uf,
  pNR.icms_fuf_cpf, pNR.icms_fuf_cnpj, pNR.icms_duf_cpf, pNR.icms_duf_cnpj,
  p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, p.Mirave6,
  pNR.Mirave1 as Preco1_NR, pNR.quant1, pNR.Embalagem, p.Estoque_Maximo, pNR.Obs,
  p.Quintela1, p.Quintela2, p.Quintela3, p.Quintela4,
  pNR.ultima_chegada, pNR.Dolar_Entrada, pNR.Novidades,
  p.Custo_Filial, p.despesa,
  iif(coalesce(p.Cat, 0) = 0, 100, p.Cat) as Cat,
  pNR.despesa as Desp_Normal,
  pNR.ipi as Ipi_Saida, pNR.pis as PIS_Saida, pNR.cofins as cofins_Saida,
  p.custo_Saida,
  pNR.cst_icms, pNR.cst_ipi, pNR.cst_pis, pNR.cst_cofins,
  coalesce(pNR.Calc_Auto, 'SIM') as Calc_Auto,
  pNR.Dolar_Entrada_Calculado,
  coalesce(pNR.Site, 'N') as Site,
  coalesce(n.flag1, 0) as flag1, coalesce(n.flag2, 0) as flag2, coalesce(n.flag3, 0) as flag3,
  coalesce(n.flag4, 0) as flag4, coalesce(n.flag5, 0) as flag5, coalesce(n.flag6, 0) as flag6,
  n.flag_abc as flagAbc,
  coalesce(c.dola_negociado, 0) as dola_negociado,
  coalesce(c.dola_calculado, 0) as dola_calculado,
  coalesce(c.dola_pago, 0) as dola_pago,
  coalesce(c.dola_recalculado, 0) as dola_recalculado,
  c.dola_dt_negociado, c.dola_dt_calculado, c.dola_dt_pago, c.dola_dt_recalculado,
  p50.codigo as cod50, p60.codigo as cod60, p70.codigo as cod70, p80.codigo as cod80,
  p90.codigo as cod90,
  coalesce(pm.valor, 0) as preco_minimo, coalesce(pm.valor2, 0) as preco_minimo2
from Produtos p
join Produtos pNR on pNR.codigo = p.Codigo_Referencia
left join Calculo c on c.codigo = p.codigo
left join N_Promocao n on n.produto = p.codigo_referencia
left join Produtos p50 on p50.codigo_referencia = pNR.codigo
  and p50.codigo + 0 between 5000000 and 5999999
left join Produtos p60 on p60.codigo_referencia = pNR.codigo
  and p60.codigo + 0 between 6000000 and 6999999
left join Produtos p70 on p70.codigo_referencia = pNR.codigo
  and p70.codigo + 0 between 7000000 and 7999999
left join Produtos p80 on p80.codigo_referencia = pNR.codigo
  and p80.codigo + 0 between 8000000 and 8999999
left join Produtos p90 on p90.codigo_referencia = pNR.codigo
  and p90.codigo + 0 between 9000000 and 9999999
left join produtos_preco_minimo pm on pm.produto = p.codigo_referencia
where p.Codigo = :Codigo)";

// A column as the toolkit's field shows it as text: numbers without grouping, "," before the
// decimals, null as empty.
std::string PlainText(const db::Row& row, std::string_view column) {
  // The value's stored type decides the form: text passes unchanged, an integer such as 12 becomes
  // "12", and a floating-point number goes through forms::PlainNumber.
  const db::Value::Data& data = row.Get(column).data();
  if (const auto* text = std::get_if<std::string>(&data)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&data)) return std::to_string(*integer);
  if (const auto* number = std::get_if<double>(&data)) return forms::PlainNumber(*number);
  // Reached by null and by the types not tested above; null must be caught here to come out as an
  // empty text.
  return row.IsNull(column) ? std::string() : row.Text(column);
}

// Joins titles and values with a spaced dash, as in "ESTOQUE: 12  -  EMBALAGEM: 6". A null column
// keeps its title with nothing behind it, so the items hold their places. The PIS/COFINS item
// shows cst_pis alone.
std::string ItemsLine(const db::Row& row) {
  static constexpr std::pair<const char*, const char*> kItems[] = {
      {"ESTOQUE: ", "Estoque"},   {"EMBALAGEM: ", "Embalagem"},
      {"COR: ", "Cor"},           {"FILO: ", "Filo"},
      {"TIPO: ", "Tipo"},         {"ORIGEM: ", "Origem"},
      {"CST ICMS: ", "cst_icms"}, {"CST PIS/COFINS: ", "cst_pis"}};
  std::string line;
  for (const auto& [title, column] : kItems) {
    if (!line.empty()) line += "  -  ";
    line += title + PlainText(row, column);
  }
  return line + "  ";
}

// Copies into the facts what later steps need once the row is gone. Flags and minimum prices
// arrive as 0 when the product has no promotion or minimum price row, because the statement
// coalesces them.
void ReadFacts(engine::ProductFacts& facts, const db::Row& row) {
  facts.Filo = row.Text("Filo");
  facts.Origem = row.Int("Origem");
  facts.CST_ICMS = row.Text("cst_icms");
  facts.CST_PIS = row.Text("cst_pis");
  facts.Ipi_saida = row.Double("Ipi_Saida");
  facts.Nome = row.Text("Nome");
  facts.Classe = row.Text("Classe");
  facts.Preco_Minimo = row.Double("preco_minimo");
  facts.Preco_Minimo2 = row.Double("preco_minimo2");
  facts.LoadedCat = row.Double("Cat");
  facts.Custo_Filial = row.Double("Custo_Filial");
  facts.Codigo_Referencia = row.Int64("Codigo_Referencia");
  // Text instead of a number, so that a version the family lacks is an empty string;
  // ProductLoadSequence clears these fields to the same state.
  facts.cod50 = PlainText(row, "cod50");
  facts.cod60 = PlainText(row, "cod60");
  facts.cod70 = PlainText(row, "cod70");
  facts.cod80 = PlainText(row, "cod80");
  facts.cod90 = PlainText(row, "cod90");
  facts.Flag1 = row.Int("flag1");
  facts.Flag2 = row.Int("flag2");
  facts.Flag3 = row.Int("flag3");
  facts.Flag4 = row.Int("flag4");
  facts.Flag5 = row.Int("flag5");
  facts.Flag6 = row.Int("flag6");
  facts.FlagAbc = row.Text("flagAbc");
  // A second copy of the two flags as read. EnterCodeField resets Flag1 to Flag6 but not these;
  // ProductLoadSequence zeroes them at the start of a load.
  facts.StoredFlag2 = row.Int("flag2");
  facts.StoredFlag1 = row.Int("flag1");
}

// An imported product shows its dollar quotes; its sale rates, expenses and cost may be typed
// over, greyed and skipped by Tab.
void ShowImportData(window::TFormPrincipal& window, const db::Row& row) {
  // Reverses what ProductLoadSequence did shortly before, when it hid eDolar and disabled both
  // dollar entry fields. A product that is not imported therefore keeps them hidden and disabled.
  engine::PurchaseSection& p = window.Sections().purchase;
  p.eDolar.SetVisible(true);
  p.eDolarEntrada.SetEnabled(true);
  p.eDolarEntradaCalculado.SetEnabled(true);
  static constexpr const char* kQuotes[] = {"dola_negociado", "dola_calculado", "dola_pago",
                                            "dola_recalculado"};
  static constexpr const char* kDates[] = {"dola_dt_negociado", "dola_dt_calculado", "dola_dt_pago",
                                           "dola_dt_recalculado"};
  // The column names are matched to the fields by position, so kQuotes must follow the order of
  // p.quotes, and kDates that of p.quote_dates.
  for (std::size_t i = 0; i < p.quotes.size(); ++i) p.quotes[i]->SetValue(row.Double(kQuotes[i]));
  // The negotiated quote decides for all the dates: when it is 0, they stay at today, as
  // ProductLoadSequence set them, even if another quote has a value.
  if (p.eDolarNegociado.GetValue() > 0) {
    for (std::size_t i = 0; i < p.quote_dates.size(); ++i) {
      p.quote_dates[i]->SetDate(row.Date(kDates[i]));
    }
  }
  engine::SaleTaxSection& t = window.Sections().taxes;
  for (forms::NumericEdit* field : {&t.eIPI_Saida, &t.ePIS_Saida, &t.eCofins_Saida, &t.eDespesas,
                                    &window.Sections().results.eCusto}) {
    field->SetReadOnly(false);
    field->SetColor(forms::kLockedGrey);
    field->SetTabStop(false);
  }
}

void ShowHeader(window::TFormPrincipal& window, const db::Row& row) {
  window::HeaderSection& h = window.Sections().header;
  // Shows the normal product's code even when a version's code was typed; NormalCode reads it back
  // from here to find the family.
  h.lblCodigo.SetCaption(PlainText(row, "Codigo_Referencia") + " ");
  h.lblProduto.SetCaption(row.Text("Nome") + " " + row.Text("Fabricante"));
  h.lblItens.SetCaption(ItemsLine(row));
  forms::ComboBox& automatic = window.Sections().promo.eAutomatico;
  // ProductLoadSequence reads this box afterwards to decide whether the promotional tables are
  // enabled.
  automatic.SetItemIndex(automatic.IndexOf(row.Text("Calc_Auto")));
}

void Fill(window::TFormPrincipal& window, const db::Row& row, std::int64_t code) {
  window::MainControls& c = window.Sections();
  engine::PriceSection& prices = c.prices;
  engine::ProductFacts& facts = window.Context.Facts;
  // Must come first, because the next line already tests facts.Origem.
  ReadFacts(facts, row);
  if (facts.Origem == 1) ShowImportData(window, row);
  c.taxes.eDespesas.SetValue(row.Int("despesa"));
  // The numbers run crosswise here: flag2 fills ePromoNumerica and flag1 fills ePromoComissao.
  prices.ePromoNumerica.SetValue(row.Int("flag2"));
  prices.ePromoComissao.SetValue(row.Int("flag1"));
  window.ProductFound();
  window::ApplyPromotionLock(window::Shared().Rights, window);

  static constexpr const char* kOutOfState[] = {"Quintela1", "Quintela2", "Quintela3", "Quintela4"};
  // ClearSheet has locked these fields, and they open only at ZIVIZIDA for codes below the
  // versions' range: 4999999 can still be typed over, 5000000 cannot.
  const bool out_of_state_typed =
      window::Shared().StoreKey == "ZIVIZIDA" && code >= 1000000 && code <= 4999999;
  for (std::size_t i = 0; i < c.out_of_state.prices.size(); ++i) {
    forms::NumericEdit& price = *c.out_of_state.prices[i];
    price.SetValue(row.Double(kOutOfState[i]));
    if (out_of_state_typed) price.Unlock();
  }
  c.purchase.eDolarEntrada.SetValue(row.Double("Dolar_Entrada"));
  c.purchase.eDolarEntradaCalculado.SetValue(row.Double("Dolar_Entrada_Calculado"));
  static constexpr const char* kPrices[] = {"Mirave1", "Mirave2", "Mirave3",
                                            "Mirave4", "Mirave5", "Mirave6"};
  // The calculated prices start equal to the current ones, which replaces the 0.01 left by
  // ClearSheet and gives the profit below a real cash price to work with.
  for (std::size_t i = 0; i < prices.current.size(); ++i) {
    prices.current[i]->SetValue(row.Double(kPrices[i]));
    prices.calculated[i]->SetValue(row.Double(kPrices[i]));
  }
  ShowHeader(window, row);

  // Has to precede the used-bike caption below and ShowOriginInfo, which both go by this class.
  window.Context.Class =
      engine::DeriveProductClass(row.Text("Nome"), row.Text("Fabricante"), row.Int("classe_id"));
  c.header.eBikeUsada.SetCaption(window.Context.Class.UsedBike ? "- BICICLETA USADA -" : "");
  // CopyFooterToBlock later takes the block's stock from this caption.
  c.header.Label15.SetCaption(forms::FormatMask(row.Double("Estoque"), "#,###,###,###"));
  prices.eQuantMaxima.SetValue(row.Double("quant1"));

  c.taxes.ePIS_Saida.SetValue(row.Double("PIS_Saida"));
  c.taxes.eCofins_Saida.SetValue(row.Double("cofins_Saida"));
  c.results.eCusto.SetValue(row.Double("custo_Saida"));
  // The profit is what the cost leaves of the cash price, in percent: a cost of 60 at a price of
  // 80 gives 100 - 75 = 25. A price of 0 gives 0, which avoids dividing by it.
  const double cash = prices.VlCalculado1.GetValue();
  c.results.eLucro.SetValue(cash == 0 ? 0 : 100 - c.results.eCusto.GetValue() * 100 / cash);
  // The statement has already turned a null or zero Cat into 100, so this is not 0 for want of a
  // stored value.
  facts.LoadedCat = row.Double("Cat");
  c.taxes.eCAT.SetValue(facts.LoadedCat);
  // Outside DUNEL the field shows 100 whatever the row holds, while facts.LoadedCat keeps the
  // row's value.
  if (window::Shared().StoreKey != "DUNEL") c.taxes.eCAT.SetValue(100);
}

}  // namespace

bool LoadProduct(window::TFormPrincipal& window) {
  const std::int64_t code = TypedCode(window);
  // Nothing usable was typed, so the database is not asked.
  if (code == 0) return false;
  window.ShowStatus("Obtendo informações do produto");
  const db::Rows rows = window.AIBKOA.Query(kProductStatement, {{"Codigo", code}});
  // Also the result when the code exists but its Codigo_Referencia matches no product, since the
  // normal row is joined with an inner join. The sheet is left as it was.
  if (rows.empty()) return false;
  // The version joins repeat the row when a family has several codes in one range; the first row
  // is the one used.
  Fill(window, rows.front(), code);
  return true;
}

}  // namespace workspace
