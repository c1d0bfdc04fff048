#pragma once

#include <QWidget>

namespace forms {
class BarChart;
}

class QFrame;

namespace desktop {

// Draws a bar chart of the model into the frame its .ui gives it: each series in a band of its
// own with its own scale, a bar a category in the category's colour, the categories below.
class BarChartCanvas : public QWidget {
 public:
  BarChartCanvas(const forms::BarChart& chart, QFrame& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const forms::BarChart& chart_;
};

}  // namespace desktop
