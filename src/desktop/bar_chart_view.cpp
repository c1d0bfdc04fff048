/*
 * Paints a chart as bands stacked from top to bottom, one per series, each with its title, its own
 * scale and one bar per category. The category names stand once, turned upright, below the last
 * band. The canvas fills the given frame through a layout, and every repaint works out the
 * geometry anew from the current size and font. Each series needs a value and a colour for every
 * category, since both are read by the category's index.
 */
#include "desktop/bar_chart_view.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "forms/bar_chart.h"
#include "forms/numbers.h"

namespace desktop {
namespace {

// Red sits in the high byte: 0xFF8000 gives 255, 128, 0.
QColor ColorOf(forms::Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

BarChartCanvas::BarChartCanvas(const forms::BarChart& chart, QFrame& frame)
    : QWidget(&frame), chart_(chart) {
  // A name of the view's own: the binder's check passes over it.
  setObjectName(QStringLiteral("ui_desenho_") + frame.objectName());
  auto* layout = new QVBoxLayout(&frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  setMinimumSize(240, 200);
}

void BarChartCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const std::vector<std::string>& categories = chart_.Categories();
  const std::vector<forms::BarSeries>& series = chart_.Series();
  if (categories.empty() || series.empty()) return;

  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();
  // The widest name becomes the height kept free at the bottom, because the names are drawn turned
  // by 90 degrees.
  int names = 0;
  for (const std::string& category : categories) {
    names = std::max(names, metrics.horizontalAdvance(Text(category)));
  }
  const int margin = 6;
  const int left = margin + metrics.horizontalAdvance(QStringLiteral("-00.000,00"));
  const int bottom = height() - margin - names;
  const int band = (bottom - margin) / static_cast<int>(series.size());
  const double slot =
      static_cast<double>(width() - left - margin) / static_cast<double>(categories.size());

  for (std::size_t s = 0; s < series.size(); ++s) {
    const forms::BarSeries& one = series[s];
    const int top = margin + static_cast<int>(s) * band;
    const int plot_top = top + line + 2;
    const int plot_bottom = top + band - margin;
    painter.setPen(palette().text().color());
    painter.drawText(left, top + metrics.ascent(), Text(one.title));
    // The scale spans zero and every value, so that a loss hangs below the axis.
    const auto [low, high] = std::minmax_element(one.values.begin(), one.values.end());
    const double from = std::min(0.0, *low);
    const double to = std::max(0.0, *high);
    // With nothing but zeros, from and to are both 0; a span of 1 avoids dividing by zero and puts
    // the axis at the bottom.
    const double span = to > from ? to - from : 1.0;
    // Pixels grow downwards, so the scaled height is subtracted. For values from -50 to 150 the
    // span is 200, and zero lies 50/200, a quarter of the plot's height, above plot_bottom.
    const auto y_of = [&](double value) {
      return plot_bottom -
             static_cast<int>(std::lround((value - from) / span * (plot_bottom - plot_top)));
    };
    const int axis = y_of(0);
    painter.drawText(margin, plot_top + metrics.ascent(), Text(forms::FormatFixed(to, 2, true)));
    if (from < 0) {
      painter.drawText(margin, plot_bottom, Text(forms::FormatFixed(from, 2, true)));
    }
    painter.drawLine(left, axis, width() - margin, axis);
    for (std::size_t c = 0; c < categories.size(); ++c) {
      // A slot 60 wide leaves 10 free, draws a bar of 40 and leaves 10 again.
      const int x = left + static_cast<int>(std::lround(slot * static_cast<double>(c) + slot / 6));
      const int w = std::max(1, static_cast<int>(std::lround(slot * 2 / 3)));
      const int y = y_of(one.values[c]);
      painter.fillRect(QRect(x, std::min(y, axis), w, std::abs(axis - y)), ColorOf(one.colors[c]));
    }
  }
  // The categories upright below the last band.
  painter.setPen(palette().text().color());
  for (std::size_t c = 0; c < categories.size(); ++c) {
    // Translation and rotation add up in the painter; without the saved state the second name
    // would be placed in the first one's turned coordinates.
    painter.save();
    const int x = left + static_cast<int>(std::lround(slot * static_cast<double>(c) + slot / 2));
    painter.translate(x + metrics.ascent() / 2, bottom + margin);
    painter.rotate(90);
    painter.drawText(0, 0, Text(categories[c]));
    painter.restore();
  }
}

}  // namespace desktop
