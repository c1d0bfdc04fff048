#pragma once

#include <array>
#include <span>

#include "forms/control.h"
#include "forms/control_table.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"

// The calculation sheet of the main window: the numeric fields one calculation reads and writes,
// declared as tables and bound into the sections the engine and the writers take by reference.
// A field's text with its kind's fixed decimals is its value.
namespace engine {

// The last purchase of the product: invoice and order values, the purchase-tax rates with their
// amounts, and the dollar rates and quotes of imported goods.
struct PurchaseSection {
  explicit PurchaseSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& eNF;
  forms::NumericEdit& ePedido;
  forms::NumericEdit& eIPI_Entrada;
  forms::NumericEdit& vIPI_Entrada;
  forms::NumericEdit& eSubstituicao;
  forms::NumericEdit& vSubstituicao;
  forms::NumericEdit& ePIS_Entrada;
  forms::NumericEdit& vPIS_Entrada;
  forms::NumericEdit& eCofins_Entrada;
  forms::NumericEdit& vCofins_Entrada;
  forms::NumericEdit& eFrete;
  forms::NumericEdit& vFrete;
  forms::NumericEdit& eICMS_Entrada;
  forms::NumericEdit& vICMS_Entrada;
  forms::NumericEdit& eDolarEntrada;
  forms::NumericEdit& eDolarEntradaCalculado;
  // The quotation group " Cotações ($) ", shown for imported products only.
  forms::GroupBox& eDolar;
  forms::NumericEdit& eDolarNegociado;
  forms::DatePicker& eDtDolarNegociado;
  forms::NumericEdit& eDolarCalculado;
  forms::DatePicker& eDtDolarCalculado;
  forms::NumericEdit& eDolarPago;
  forms::DatePicker& eDtDolarPago;
  forms::NumericEdit& eDolarRecalculado;
  forms::DatePicker& eDtDolarRecalculado;

  // Negociado, Calculado, Pago, Recalculado, each quote with its date.
  std::array<forms::NumericEdit*, 4> quotes;
  std::array<forms::DatePicker*, 4> quote_dates;
};

// The taxes and charges on the sale: each rate with its amount, and the CAT share of the base.
struct SaleTaxSection {
  explicit SaleTaxSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& eCAT;
  forms::NumericEdit& eIPI_Saida;
  forms::NumericEdit& vIPI_Saida;
  forms::NumericEdit& eICMS_Saida;
  forms::NumericEdit& vICMS_Saida;
  forms::NumericEdit& ePIS_Saida;
  forms::NumericEdit& vPIS_Saida;
  forms::NumericEdit& eCofins_Saida;
  forms::NumericEdit& vCofins_Saida;
  forms::NumericEdit& eIRPJ;
  forms::NumericEdit& vIRPJ;
  forms::NumericEdit& eCSLL;
  forms::NumericEdit& vCSLL;
  forms::NumericEdit& ePREVIDENCIA;
  forms::NumericEdit& vPrevidencia;
  forms::NumericEdit& eDespesas;
  forms::NumericEdit& vDespesas;
  forms::NumericEdit& eCartaoCredito;
  forms::NumericEdit& vCartaoCredito;
};

// What the calculation comes to: the landed factory value, the output cost, the branch transfer
// value and the profit margin of the cash price.
struct ResultSection {
  explicit ResultSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& eValorFabrica;
  forms::NumericEdit& eCusto;
  forms::NumericEdit& eFilial;
  forms::NumericEdit& eLucro;
};

// The price columns: the calculated prices of the four terms and the two counter prices with
// the counter margins, the store's current prices and the head store's, and the sale limit and
// promotion numbers kept with the prices.
struct PriceSection {
  explicit PriceSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& VlCalculado1;
  forms::NumericEdit& VlCalculado2;
  forms::NumericEdit& VlCalculado3;
  forms::NumericEdit& VlCalculado4;
  forms::NumericEdit& VlBalcao5;
  forms::NumericEdit& VlBalcao6;
  forms::NumericEdit& eDifBalcao1;
  forms::NumericEdit& eDifBalcao2;
  forms::NumericEdit& vlAtual1;
  forms::NumericEdit& vlAtual2;
  forms::NumericEdit& vlAtual3;
  forms::NumericEdit& vlAtual4;
  forms::NumericEdit& VlAtual5;
  forms::NumericEdit& VlAtual6;
  forms::NumericEdit& vlMirave1;
  forms::NumericEdit& vlMirave2;
  forms::NumericEdit& vlMirave3;
  forms::NumericEdit& vlMirave4;
  forms::NumericEdit& VlMirave5;
  forms::NumericEdit& VlMirave6;
  forms::NumericEdit& eQuantMaxima;
  forms::NumericEdit& ePromoComissao;
  forms::NumericEdit& ePromoNumerica;

  // The six prices of each column: cash, 30, 30/60, 30/60/90 days, counter I and II.
  std::array<forms::NumericEdit*, 6> calculated;
  std::array<forms::NumericEdit*, 6> current;
  std::array<forms::NumericEdit*, 6> head_store;
};

}  // namespace engine
