/*
 * Derives the prices of a product's promotional versions from the prices calculated on the sheet.
 * Four of the tables start from the cash price less 7 %, and the 90.000 table takes the calculated
 * prices as they are. Except in the 80.000 table, each price is snapped to a standard price, and
 * later terms build on the snapped value, so the order of the steps changes the result. The
 * functions only read the sheet and leave the cost at 0 for the caller.
 */
#include "publishing/promo_prices.h"

#include "engine/price_entry.h"
#include "engine/product_class.h"

namespace publishing {
namespace {

double Snap(const engine::CalculationSheet& sheet, double x, double previous) {
  return engine::SnapToStandardPrice(sheet, x, previous);
}

double CashPrice(const engine::CalculationSheet& sheet) {
  return sheet.prices.VlCalculado1.GetValue();
}

// The cash price less the promotional 7 %.
double Discounted(const engine::CalculationSheet& sheet) {
  const double v1 = CashPrice(sheet);
  return v1 - v1 * 0.07;
}

// The second counter price's multiplier over the last term price.
double CounterMultiplier(const engine::CalculationSheet& sheet) {
  return sheet.bike_store_group ? 1.13 : 1.08;
}

}  // namespace

VersionPrices Derive50000(const engine::CalculationSheet& sheet) {
  const bool special = engine::IsSpecialPriceClass(sheet.context.Class);
  const double a = special ? 0.99 : 0.97;
  const double b = special ? 0.985 : 0.975;
  const double c = special ? 0.98 : 0.95;
  // A cash price of 100 gives a base of 93. Before snapping, an ordinary class then gets 90.21,
  // 93.00, 95.38 and 97.89.
  const double base = Discounted(sheet);
  VersionPrices v;
  auto& p = v.terms;
  p[0] = Snap(sheet, base - base * 0.03, 0);
  p[1] = Snap(sheet, p[0] / a, p[0]);
  p[2] = Snap(sheet, p[1] / b, p[1]);
  // The last term divides the 30-day price, not the 30/60-day one.
  p[3] = Snap(sheet, p[1] / c, p[2]);
  v.counter1 = Snap(sheet, p[3] * 1.03, p[3]);
  v.counter2 = Snap(sheet, p[3] * CounterMultiplier(sheet), p[3]);
  return v;
}

VersionPrices Derive60000(const engine::CalculationSheet& sheet) {
  const double price = Snap(sheet, Discounted(sheet) * 0.99, 0);
  return {.terms = {price, price, price, price}, .counter1 = price, .counter2 = price};
}

VersionPrices Derive70000(const engine::CalculationSheet& sheet, double price60) {
  VersionPrices v;
  auto& p = v.terms;
  // The 60.000 price takes the place of the preceding term, which the first term does not have.
  p[0] = Snap(sheet, Discounted(sheet), price60);
  p[1] = Snap(sheet, p[0] * 1.01, p[0]);
  p[2] = Snap(sheet, p[1] * 1.01, p[1]);
  p[3] = Snap(sheet, p[2] * 1.01, p[2]);
  v.counter1 = Snap(sheet, p[3] * 1.03, p[3]);
  v.counter2 = Snap(sheet, p[3] * CounterMultiplier(sheet), v.counter1);
  return v;
}

VersionPrices Derive80000(const engine::CalculationSheet& sheet) {
  const double base = Discounted(sheet);
  VersionPrices v;
  auto& p = v.terms;
  // A cash price of 100 gives 90.21, 91.11, 92.02 and 92.94, held here with all their decimals.
  p[0] = base - base * 0.03;
  p[1] = p[0] * 1.01;
  p[2] = p[1] * 1.01;
  p[3] = p[2] * 1.01;
  v.counter1 = p[3];
  v.counter2 = p[3] * 1.1;
  return v;
}

VersionPrices Derive90000(const engine::CalculationSheet& sheet) {
  const engine::PriceSection& s = sheet.prices;
  VersionPrices v;
  auto& p = v.terms;
  p[0] = Snap(sheet, s.VlCalculado1.GetValue(), 0);
  p[1] = Snap(sheet, s.VlCalculado2.GetValue(), p[0]);
  p[2] = Snap(sheet, s.VlCalculado3.GetValue(), p[1]);
  p[3] = Snap(sheet, s.VlCalculado4.GetValue(), p[2]);
  v.counter1 = Snap(sheet, s.VlBalcao5.GetValue(), p[3]);
  v.counter2 = Snap(sheet, s.VlBalcao6.GetValue(), v.counter1);
  return v;
}

}  // namespace publishing
