/*
 * Derives the term and counter prices from the cash price, checks prices against the product's
 * minimums and works out the counter margins. DeriveTermPrices fills the fields in a fixed order,
 * since later prices build on earlier ones read back from their fields. ComputeCounterMargins
 * reads eCusto and both counter prices, so its margins are current only after those are up to
 * date. The minimum check takes its prices as arguments and changes no field.
 */
#include "engine/price_entry.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/product_class.h"
#include "forms/numbers.h"
#include "forms/ui.h"

namespace engine {

namespace {

// Each later term's price is the second term's (or the cash price's) divided by its ratio.
struct TermRatios {
  double a;  // 30 days from the cash price
  double b;  // 30/60 days from 30 days
  double c;  // 30/60/90 days from 30 days
};

struct BandRatios {
  TermRatios special;
  TermRatios standard;
};

// The normal products and the 70.000 and 90.000 versions.
constexpr BandRatios kWideRatios{{0.97, 0.975, 0.95}, {0.97, 0.95, 0.95}};
// The 50.000 and 80.000 versions.
constexpr BandRatios kNarrowRatios{{0.99, 0.985, 0.98}, {0.97, 0.975, 0.95}};

constexpr bool InTable60000(int code) { return code >= 6000000 && code <= 6999999; }

// The tests run upwards, so each needs only its upper bound. Codes from 6000000 to 6999999 would
// get the wide ratios here, but DeriveTermPrices returns before asking for them.
std::optional<BandRatios> BandRatiosOf(int code) {
  if (code < 1000000) return std::nullopt;
  if (code <= 4999999) return kWideRatios;
  if (code <= 5999999) return kNarrowRatios;
  if (code <= 7999999) return kWideRatios;
  if (code <= 8999999) return kNarrowRatios;
  return kWideRatios;
}

struct MultiplierBand {
  double below;
  double m;
};

constexpr MultiplierBand kCounterMultipliers[] = {
    {1, 2.0},  {5, 1.5},   {10, 1.3},  {18, 1.2},  {25, 1.13},
    {35, 1.1}, {55, 1.05}, {70, 1.03}, {80, 1.02}, {90, 1.01},
};

// The first band whose limit lies above the price wins, so the table has to stay ascending: a
// price of exactly 5 takes 1.3, not 1.5.
double CounterMultiplier(double cash_price) {
  for (const MultiplierBand& band : kCounterMultipliers) {
    if (cash_price < band.below) return band.m;
  }
  return 1.0;
}

constexpr std::string_view kMinimumPriceMask = "###,##0.00";

// The margin is a share of the price, not of the cost: cost 80 and price 100 give 20, and a price
// below cost gives a negative margin.
double MarginOver(double cost, double price) {
  if (price == 0) return 0;
  // A sum inside a formula is carried in extended precision up to the field's rounding.
  return static_cast<double>((1.0L - static_cast<long double>(cost) / price) * 100.0L);
}

}  // namespace

double SnapToStandardPrice(const CalculationSheet& sheet, double x, double previous) {
  if (!sheet.chPrecoPadrao.Checked()) return x;
  const std::vector<double>& list = sheet.standard_prices;
  // The range is tested before the raise to the previous price, so a raised x can still pass the
  // end of the list; the check after the search catches that.
  if (list.empty() || !(x > list.front()) || !(x < list.back())) return x;
  if (x < previous) x = previous;

  const auto hi = std::lower_bound(list.begin(), list.end(), x);
  if (hi == list.end()) return x;
  // x lies above the first value, so a value below hi exists when hi is not x itself.
  const auto lo = *hi == x ? hi : std::prev(hi);
  double r = x - *lo < *hi - x ? *lo : *hi;
  // Keeps a term's price off the previous term's, unless the list ends there.
  if (previous != 0 && r == previous) {
    // With 10 and 20 in the list, previous 10 and x 12, the nearest value is 10 and the result
    // becomes 20. If x is itself 20 and so is previous, the value after 20 is taken.
    if (r != *hi) {
      r = *hi;
    } else if (std::next(hi) != list.end()) {
      r = *std::next(hi);
    }
  }
  return r;
}

void DeriveTermPrices(CalculationSheet& sheet) {
  PriceSection& p = sheet.prices;
  const auto snap = [&sheet](double x, double previous) {
    return SnapToStandardPrice(sheet, x, previous);
  };
  const double r1 = snap(p.VlCalculado1.GetValue(), 0);
  const int code = sheet.ProductCode();
  if (InTable60000(code)) {
    for (forms::NumericEdit* price : p.calculated) price->SetValue(r1);
    return;
  }

  const bool special = IsSpecialPriceClass(sheet.context.Class);
  if (const std::optional<BandRatios> band = BandRatiosOf(code)) {
    const TermRatios& ratios = special ? band->special : band->standard;
    p.VlCalculado1.SetValue(r1);
    // The ratios divide, so a smaller one gives a higher price. With wide standard ratios, no
    // snapping and cash 100, the terms come to about 103.09, 108.52 and 108.52; the fourth builds
    // on the second, not the third.
    p.VlCalculado2.SetValue(snap(p.VlCalculado1.GetValue() / ratios.a, r1));
    p.VlCalculado3.SetValue(snap(p.VlCalculado2.GetValue() / ratios.b, p.VlCalculado2.GetValue()));
    p.VlCalculado4.SetValue(snap(p.VlCalculado2.GetValue() / ratios.c, p.VlCalculado3.GetValue()));
  }

  const double v4 = p.VlCalculado4.GetValue();
  if (!sheet.bike_store_group) {
    p.VlBalcao5.SetValue(snap(v4 * 1.03, v4));
    p.VlBalcao6.SetValue(snap(v4 * 1.08, p.VlBalcao5.GetValue()));
    return;
  }
  // The bicycle stores price the counter from the cash price.
  const double m = CounterMultiplier(r1);
  if (special) {
    p.VlBalcao5.SetValue(snap(r1 * m, v4));
    p.VlBalcao6.SetValue(snap(v4 * 1.13, p.VlBalcao5.GetValue()));
  } else {
    // A previous price of 0 sets no floor, so this counter price may end up below the 30/60/90-day
    // price.
    p.VlBalcao5.SetValue(snap(r1 * m, 0));
    p.VlBalcao6.SetValue(snap(p.VlBalcao5.GetValue() * 1.13, p.VlBalcao5.GetValue()));
  }
}

bool CheckMinimumPrices(CalculationSheet& sheet, std::string_view table_name, double p1, double p2,
                        double p3, double p4) {
  if (!sheet.ePrecoMinimo.Checked()) return true;
  const double m1 = sheet.context.Facts.Preco_Minimo;
  double m2 = sheet.context.Facts.Preco_Minimo2;
  if (m1 == 0 && m2 == 0) return true;
  // Only the second minimum falls back on the first; when the first alone is 0, price 1 is in
  // effect unchecked unless negative.
  if (m2 == 0) m2 = m1;

  const struct {
    double price;
    double minimum;
  } checks[] = {{p1, m1}, {p2, m2}, {p3, m2}, {p4, m2}};
  for (std::size_t i = 0; i < std::size(checks); ++i) {
    if (!(checks[i].price < checks[i].minimum)) continue;
    std::string text = "O preço " + std::to_string(i + 1) + " da tabela ";
    text += table_name;
    text += " não pode ser menor que o preço mínimo: " +
            forms::FormatMask(checks[i].price, kMinimumPriceMask) + " < " +
            forms::FormatMask(checks[i].minimum, kMinimumPriceMask);
    sheet.ui.MessageBox(std::move(text), "", forms::Icon::None, forms::Buttons::Ok);
    return false;
  }
  return true;
}

void ComputeCounterMargins(CalculationSheet& sheet) {
  PriceSection& p = sheet.prices;
  const double cost = sheet.results.eCusto.GetValue();
  p.eDifBalcao1.SetValue(MarginOver(cost, p.VlBalcao5.GetValue()));
  p.eDifBalcao2.SetValue(MarginOver(cost, p.VlBalcao6.GetValue()));
}

// The proposal is not snapped to a standard price: 50 gives 55 or 52.5.
void EnterCounterPrice2(CalculationSheet& sheet) {
  const double b5 = sheet.prices.VlBalcao5.GetValue();
  sheet.prices.VlBalcao6.SetValue(sheet.bike_store_group ? b5 * 1.1 : b5 * 1.05);
}

}  // namespace engine
