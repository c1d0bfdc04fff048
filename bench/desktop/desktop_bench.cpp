// What a clerk feels of the desktop view: opening the main window (building its ~480 widgets
// from the .ui file and binding them) should stay well under a quarter of a second; a keystroke
// through Qt into a field, with the model's handlers and the push back, well under a
// millisecond; and writing every field of the sheet (what a recalculation does) into the bound
// widgets well under a millisecond too, beside the model alone, so that a recalculation never
// lags the next key; and a long import's rows cost the screen next to nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <string>

#include "batch/batch_window.h"
#include "desktop/form_view.h"
#include "desktop/qt_ui.h"
#include "forms/forms.h"
#include "forms/headless_ui.h"
#include "window/main_window.h"

namespace {

void OpenMainWindow(benchmark::State& state) {
  forms::HeadlessUi ui;
  window::TFormPrincipal window(ui);
  for (auto _ : state) {
    std::unique_ptr<desktop::FormView> view = desktop::CreateView(window);
    view->Root().show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(view.get());
  }
}
BENCHMARK(OpenMainWindow)->Unit(benchmark::kMillisecond);

void KeystrokeIntoAField(benchmark::State& state) {
  forms::HeadlessUi ui;
  window::TFormPrincipal window(ui);
  auto view = desktop::CreateView(window);
  window.Show();
  view->Root().show();
  forms::Control& field = window.Get("eNF");
  window.SetFocus(field);
  QWidget* widget = view->WidgetOf(field);
  bool digit = true;
  for (auto _ : state) {
    // A digit, then Backspace: the field's text stays short.
    QTest::keyClick(widget, digit ? Qt::Key_5 : Qt::Key_Backspace);
    digit = !digit;
  }
}
BENCHMARK(KeystrokeIntoAField)->Unit(benchmark::kMicrosecond);

// Every numeric field of the main window written once, with or without the view bound.
void WriteTheSheet(benchmark::State& state) {
  forms::HeadlessUi ui;
  window::TFormPrincipal window(ui);
  std::unique_ptr<desktop::FormView> view;
  if (state.range(0) != 0) view = desktop::CreateView(window);
  std::vector<forms::NumericEdit*> fields;
  for (forms::Control* control : window.Controls()) {
    if (auto* field = dynamic_cast<forms::NumericEdit*>(control)) fields.push_back(field);
  }
  double value = 1;
  for (auto _ : state) {
    for (forms::NumericEdit* field : fields) field->SetValue(value);
    value += 0.01;
  }
  state.SetLabel(view ? "bound" : "model only");
}
BENCHMARK(WriteTheSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A text pasted into the script of a session: the cost per character has to stay the same
// however long the text already is.
void TypeALongText(benchmark::State& state) {
  forms::HeadlessUi ui;
  window::TFormPrincipal window(ui);
  window.Show();
  forms::Control& field = window.Get("eCodigo");
  const std::string text(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) forms::UserTypeInto(field, text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TypeALongText)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The rows of a long import appended one by one to the batch list on the screen, as the import
// appends them: the window asked to repaint after each, the list's notifications held until the
// end. Beside the model alone, a row must cost the screen next to nothing.
void AppendToTheBatchList(benchmark::State& state) {
  forms::HeadlessUi ui;
  desktop::QtUi desktop_ui;
  window::TFormPrincipal window(ui);
  batch::TFrmLote batch(window);
  std::unique_ptr<desktop::FormView> view;
  if (state.range(1) != 0) {
    view = desktop::CreateView(batch);
    batch.Show();
    view->Root().show();
  }
  forms::Table& list = batch.List();
  const auto rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    list.Clear();
    const forms::HeldNotifications held(list);
    for (int row = 0; row < rows; ++row) {
      std::vector<forms::Value> cells(list.Columns().size());
      cells[0] = static_cast<double>(1000000 + row);
      cells[2] = std::string("PNEU TRASEIRO 90/90-18 PRETO");
      list.AppendRow(std::move(cells));
      if (view) desktop_ui.ProcessMessages();
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetLabel(view ? "on the screen" : "model only");
}
BENCHMARK(AppendToTheBatchList)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
