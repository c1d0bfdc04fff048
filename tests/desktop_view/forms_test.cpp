// Every form drawn from its .ui file, and the desktop's dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>

#include "batch/batch_window.h"
#include "batch/layout_form.h"
#include "desktop/binding_check.h"
#include "desktop/form_view.h"
#include "desktop/host_window.h"
#include "desktop/qt_ui.h"
#include "desktop_view/desktop_fixture.h"
#include "desktop_view/qt_driver.h"
#include "forms/headless_ui.h"
#include "publishing/flags_dialog.h"
#include "window/change_log.h"

namespace {

using desktoptest::ModalAnswers;

// The forms are built on a headless ui and only then given a view from their .ui file, so drawing
// them needs no running program or database. Each form's screenshot is saved under its name, which
// therefore has to differ from the others'.
TEST(DesktopForms, EveryFormBindsToItsUiFileAndRenders) {
  forms::HeadlessUi headless;
  // Declared before the batch form, which refers to it and has to be destroyed first.
  window::TFormPrincipal main(headless);
  publishing::TFormFlags flags;
  window::TFrmLog log;
  batch::TFrmLote batch(main);
  batch::TFormConfig config(headless, "config_columns.ini");
  for (forms::Form* form :
       std::initializer_list<forms::Form*>{&main, &flags, &log, &batch, &config}) {
    SCOPED_TRACE(form->Name());
    std::unique_ptr<desktop::FormView> view = desktop::CreateView(*form);
    // Compares the whole list with an empty one, so a failure prints every mismatch in the .ui
    // file and not just the first.
    EXPECT_EQ(desktop::BindingProblems(*form, view->Root()), std::vector<std::string>{});
    form->Show();
    const QImage image = view->Root().grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(
        image.save(QString::fromStdString(desktoptest::ScreenshotPath(form->Name() + ".png"))));
    // Every label the model captions shows its caption.
    for (const forms::Control* control : form->Controls()) {
      if (control->Kind() != forms::ControlKind::Label) continue;
      EXPECT_EQ(qobject_cast<QLabel*>(view->WidgetOf(*control))->text().toStdString(),
                control->Caption())
          << control->Name();
    }
  }
}

// Fills the list before the view exists, so the grid first has to show rows that are already
// there, and later one that is appended while it is on screen.
TEST(DesktopForms, TheBatchGridShowsTheListsRowsUnderItsHeadings) {
  forms::HeadlessUi headless;
  window::TFormPrincipal main(headless);
  batch::TFrmLote batch(main);
  // Each row holds the values put into the list and the texts expected for them. The code appears
  // without decimals, and the price with two and a comma but no mark between thousands: 1899
  // becomes 1899,00.
  const struct {
    double code;
    std::string product;
    std::string store;
    double price;
    std::string calculated;
    std::string code_shown;
    std::string price_shown;
  } rows[] = {
      {1000001, "PNEU TRASEIRO 90/90-18 PRETO", "MIRAVE", 289.9, "SIM", "1000001", "289,90"},
      {1000171, "BICICLETA ARO 29 21V AZUL", "MIRAVE", 1899, "NÃO", "1000171", "1899,00"},
      {1000203, "BICICLETA USADA ARO 26 VERMELHA", "DUNEL", 650.5, "NÃO", "1000203", "650,50"},
  };
  forms::Table& list = batch.List();
  for (const auto& r : rows) {
    const int row = list.AppendRow();
    list.Set(row, "Codigo", r.code);
    list.Set(row, "Produto", r.product);
    list.Set(row, "Empresa", r.store);
    list.Set(row, "Preco1", r.price);
    list.Set(row, "Calculado", r.calculated);
  }
  list.SetCurrentRow(1);
  std::unique_ptr<desktop::FormView> view = desktop::CreateView(batch);
  batch.Show();
  desktoptest::Activate(view->Root());
  // Comes after the window is active, since it also moves the focus: the end of the test expects
  // Panel2 to be visible and eCodigo to have Qt's focus.
  batch.ShowCodeEntry();
  const auto* grid = qobject_cast<QTableView*>(view->WidgetOf(batch.Controls().DBGrid1));
  const QAbstractItemModel& model = *grid->model();
  ASSERT_EQ(model.rowCount(), std::ssize(rows));
  // Finds a column by the heading the clerk sees, so the test does not depend on the order of the
  // columns. An unknown heading records a failure and gives -1, which makes an invalid index with
  // no text.
  const auto column = [&model](const char* heading) {
    for (int c = 0; c < model.columnCount(); ++c) {
      if (model.headerData(c, Qt::Horizontal).toString() == heading) return c;
    }
    ADD_FAILURE() << "no column " << heading;
    return -1;
  };
  for (int row = 0; row < std::ssize(rows); ++row) {
    const auto& r = rows[row];
    SCOPED_TRACE(r.product);
    const auto cell = [&](const char* heading) {
      return model.index(row, column(heading)).data().toString().toStdString();
    };
    EXPECT_EQ(cell("Código"), r.code_shown);
    EXPECT_EQ(cell("Produto"), r.product);
    EXPECT_EQ(cell("Empresa"), r.store);
    EXPECT_EQ(cell("Preco1"), r.price_shown);
    EXPECT_EQ(cell("Calculado"), r.calculated);
  }
  EXPECT_EQ(qobject_cast<QLabel*>(view->WidgetOf(batch.Controls().eQtd))->text().toStdString(),
            "Qtd.: 3");
  // A row added keeps the widths the clerk gave the columns, and the rows read hold their texts.
  auto* table = qobject_cast<QTableView*>(view->WidgetOf(batch.Controls().DBGrid1));
  // If the appended row made the grid set up its columns afresh, this width would be lost.
  table->setColumnWidth(column("Código"), 217);
  // Only the code is set in the new row. It becomes row 3, and row 0 is read again below to show
  // that the earlier rows kept their texts.
  list.Set(list.AppendRow(), "Codigo", 1000999.0);
  ASSERT_EQ(model.rowCount(), std::ssize(rows) + 1);
  EXPECT_EQ(table->columnWidth(column("Código")), 217);
  EXPECT_EQ(model.index(3, column("Código")).data().toString(), "1000999");
  EXPECT_EQ(model.index(0, column("Código")).data().toString(), "1000001");
  EXPECT_TRUE(view->WidgetOf(batch.Controls().Panel2)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), view->WidgetOf(batch.Controls().eCodigo));
  EXPECT_TRUE(view->Root().grab().toImage().save(
      QString::fromStdString(desktoptest::ScreenshotPath("TFrmLote-list.png"))));
}

// The text expected in each case is the title, the message and the buttons, with a star at the
// default one. With None as the default the first button takes that part, so Enter on YesNo
// answers Yes. Escape does not follow the default: it gives No for YesNo, Cancel for YesNoCancel
// and Ok where that is the only button.
TEST(DesktopDialogs, MessageBoxesSpeakPortugueseAndAnswerFromTheKeyboard) {
  desktop::QtUi ui;
  const struct {
    forms::Buttons buttons;
    forms::ModalResult default_button;
    Qt::Key key;
    std::string shown;
    forms::ModalResult answer;
  } cases[] = {
      {forms::Buttons::Ok, forms::ModalResult::None, Qt::Key_Return, "Aviso: Texto [OK*]",
       forms::ModalResult::Ok},
      {forms::Buttons::Ok, forms::ModalResult::None, Qt::Key_Escape, "Aviso: Texto [OK*]",
       forms::ModalResult::Ok},
      {forms::Buttons::YesNo, forms::ModalResult::None, Qt::Key_Return, "Aviso: Texto [Sim* Não]",
       forms::ModalResult::Yes},
      {forms::Buttons::YesNo, forms::ModalResult::No, Qt::Key_Return, "Aviso: Texto [Sim Não*]",
       forms::ModalResult::No},
      {forms::Buttons::YesNo, forms::ModalResult::None, Qt::Key_Escape, "Aviso: Texto [Sim* Não]",
       forms::ModalResult::No},
      {forms::Buttons::YesNoCancel, forms::ModalResult::None, Qt::Key_Escape,
       "Aviso: Texto [Sim* Não Cancelar]", forms::ModalResult::Cancel},
      {forms::Buttons::OkCancel, forms::ModalResult::Cancel, Qt::Key_Return,
       "Aviso: Texto [OK Cancelar*]", forms::ModalResult::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Has to be in place before MessageBox is called, because that call returns only once the box
    // has been answered.
    ModalAnswers answers({desktoptest::Press(c.key)});
    EXPECT_EQ(ui.MessageBox("Texto", "Aviso", forms::Icon::Warning, c.buttons, c.default_button),
              c.answer);
    EXPECT_EQ(answers.Seen(), std::vector<std::string>{c.shown});
  }
}

TEST(DesktopDialogs, FileDialogsGiveThePathChosenOrNothing) {
  // The filter is a list of pairs, a name and its patterns, all parted by bars. For Qt the
  // semicolons between patterns become spaces, the patterns go into brackets and the pairs are
  // joined by two semicolons.
  EXPECT_EQ(desktop::QtFilter("Planilhas|*.xls;*.xlsx|Todos|*.*"),
            "Planilhas (*.xls *.xlsx);;Todos (*.*)");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "calcprod-dialogs";
  std::filesystem::create_directories(folder);
  // The open case chooses this file, so it is made beforehand; the file named in the save case
  // need not exist.
  std::ofstream(folder / "lista.xlsx") << "x";
  const forms::FileDialog dialog{.title = "Importar",
                                 .filter = "Planilhas|*.xls;*.xlsx",
                                 .initial_folder = folder.string(),
                                 .default_extension = "xlsx"};
  // Builds the answer for one dialog. The inner function keeps its own copy of the name, since the
  // argument is gone by the time the dialog opens.
  const auto choose = [](const std::string& name) {
    return [name](QWidget& modal) {
      auto& chooser = static_cast<QFileDialog&>(modal);
      // Typed into the name box, as the clerk does: selecting a file that does not exist yet
      // races with the dialog's listing of the folder.
      if (auto* typed = chooser.findChild<QLineEdit*>("fileNameEdit")) {
        // fileNameEdit is the name Qt's own dialog gives its name box. Where no such box is found,
        // the file is selected through the dialog's interface instead.
        typed->setText(QString::fromStdString(name));
      } else {
        chooser.selectFile(QString::fromStdString(name));
      }
      // QFileDialog makes accept protected, while in QDialog it is public. The call is virtual, so
      // the file dialog's own version still runs, with its handling of the typed name.
      static_cast<QDialog&>(chooser).accept();  // as its Open or Save button does
    };
  };
  const auto cancel = [](QWidget& modal) { static_cast<QFileDialog&>(modal).reject(); };
  desktop::QtUi ui;
  {
    // The answers are used up in order, one for each dialog: the first call gets the file, the
    // second is cancelled and gives nullopt.
    ModalAnswers answers({choose("lista.xlsx"), cancel});
    EXPECT_EQ(ui.OpenFile(dialog), (folder / "lista.xlsx").string());
    EXPECT_EQ(ui.OpenFile(dialog), std::nullopt);
  }
  {
    ModalAnswers answers({choose("nova")});
    EXPECT_EQ(ui.SaveFile(dialog), (folder / "nova.xlsx").string()) << "the default extension";
  }
  std::filesystem::remove_all(folder);
}

// Types through the real widgets of the modal form and leaves it with Escape. It expects the
// code's column in capitals, Enter to move on to the next field, and no layout file written.
TEST(DesktopForms, TheLayoutFormTakesCapitalsAndEnterAndEscThroughItsWidgets) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "calcprod-layout";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "config_columns.ini";
  // A file left from an earlier run would make the check at the end fail, so it is removed first.
  std::filesystem::remove(file);
  desktop::QtUi ui;
  batch::ImportLayout layout;
  layout.Cabecalho = 1;
  layout.Aba = 1;
  std::string typed;
  std::string focused;
  batch::TFormConfig form(ui, file);
  form.Fill(layout);
  // Runs inside ShowModal, while the form is open. It stores what it sees for the checks
  // afterwards and has to end with the Escape that closes the form, or ShowModal would not return.
  ModalAnswers answers({[&](QWidget& modal) {
    desktoptest::Activate(modal);
    // From the header line, where the form opens, on to the code's column, typed in small
    // letters.
    desktoptest::PressKey(Qt::Key_Return);
    desktoptest::PressKey(Qt::Key_Return);
    desktoptest::TypeText("ab");
    desktoptest::PressKey(Qt::Key_Return);
    // Read after Enter has left the field: the small ab has become AB, and the focus has gone on
    // to eEmpresa.
    typed = modal.findChild<QLineEdit*>("eCodigo")->text().toStdString();
    focused = QApplication::focusWidget()->objectName().toStdString();
    desktoptest::PressKey(Qt::Key_Escape);
  }});
  EXPECT_EQ(ui.ShowModal(form), forms::ModalResult::Cancel);
  EXPECT_EQ(answers.Seen(), std::vector<std::string>{"TFormConfig"});
  EXPECT_EQ(typed, "AB");
  EXPECT_EQ(focused, "eEmpresa");
  EXPECT_FALSE(std::filesystem::exists(file));
  std::filesystem::remove_all(folder);
}

// Runs with and without a layout in the host, since the window has to keep filling it in both
// cases, also when the host is resized later.
TEST(DesktopHostWindow, TheWindowFillsTheHostsWindowOfTheIdItIsGiven) {
  for (const bool with_layout : {true, false}) {
    SCOPED_TRACE(with_layout ? "a host window with a layout" : "one without");
    QWidget host;
    if (with_layout) new QVBoxLayout(&host);
    host.resize(900, 600);
    window::TFrmLog log;
    // winId makes Qt create the native window if there is none yet, so the id is valid before the
    // host is ever shown.
    desktop::PlaceInHostWindow(log, host.winId());
    QWidget& root = static_cast<desktop::FormView*>(log.GetView())->Root();
    EXPECT_EQ(root.parentWidget(), &host);
    log.Show();
    desktoptest::Activate(host);
    EXPECT_TRUE(root.isVisible());
    host.resize(1000, 700);
    QApplication::processEvents();
    // A layout keeps its margins free around the window; without one the margins are zero and the
    // window covers the full 1000 by 700.
    const QMargins margins = with_layout ? host.layout()->contentsMargins() : QMargins();
    EXPECT_EQ(root.geometry(), host.rect().marginsRemoved(margins));
    log.Close();
    EXPECT_FALSE(root.isVisible());
  }
}

class DesktopWindow : public desktoptest::DesktopChain {};

// Goes from the start through loading a product to the flags dialog. The family and the settings
// are stored before StartOnDesktop, so the window finds them when it starts.
TEST_F(DesktopWindow, ALoadedProductShowsItsStateAndOpensTheFlagsDialog) {
  SeedFamily("MIRAVE");
  Configure({});
  window::TFormPrincipal& window = StartOnDesktop();
  EXPECT_EQ(Root().windowTitle(), "Cálculos de Produtos");
  EXPECT_EQ(QApplication::focusWidget(), WidgetNamed("eCodigo"));
  {
    // Loading the product opens a message while Enter is still being handled, so its answer has to
    // be waiting before the keys are sent. The block ends its part before the dialog further down
    // gets answers of its own.
    ModalAnswers origin({desktoptest::Press(Qt::Key_Return)});
    desktoptest::TypeText("1000123");
    desktoptest::PressKey(Qt::Key_Return);
    // The head store tells the origin of a part: its lines broken as the window breaks them.
    ASSERT_EQ(origin.Seen().size(), 1u);
    EXPECT_TRUE(origin.Seen()[0].starts_with("Cálculos de Produtos: ORIGEM DO PRODUTO\n\n"))
        << origin.Seen()[0];
  }
  ASSERT_TRUE(window.Sections().header.lblCodigo.Caption().starts_with("1000123"));
  EXPECT_EQ(qobject_cast<QLabel*>(WidgetNamed("lblCodigo"))->text().toStdString(),
            window.Sections().header.lblCodigo.Caption());

  // Locked fields are grey and the profit shows in the colour the sheet gives it.
  int locked = 0;
  for (const forms::Control* control : window.Controls()) {
    const auto* field = dynamic_cast<const forms::NumericEdit*>(control);
    // Leaves out what is no numeric field, what can be edited and what has no colour of its own; a
    // read-only field without a colour takes the window's and would not be grey.
    if (field == nullptr || field->IsEditable() || !field->Color()) continue;
    ++locked;
    EXPECT_EQ(WidgetNamed(field->Name().c_str())->palette().color(QPalette::Base),
              QColor(0xDD, 0xDD, 0xDD))
        << field->Name();
  }
  // Without this the loop could skip every field and the test would still pass.
  EXPECT_GT(locked, 0);
  const forms::NumericEdit& profit = window.Sections().results.eLucro;
  // Stops the test here if there is no colour, because the next check reads the value. The mask
  // there drops the alpha byte that Qt's rgb() sets, leaving the three colour bytes the model
  // holds.
  ASSERT_TRUE(profit.FontColor().has_value());
  EXPECT_EQ(
      WidgetNamed("eLucro")->palette().color(QPalette::Active, QPalette::Text).rgb() & 0xFFFFFF,
      *profit.FontColor());

  // Prepared before the click, which returns only when the dialog has been closed through Button2.
  // The focus is then expected on the button that opened it.
  ModalAnswers answers({desktoptest::ClickOn("Button2")});
  answers.Photograph(desktoptest::ScreenshotPath("flags-dialog.png"));
  QTest::mouseClick(WidgetNamed("btFlags"), Qt::LeftButton);
  EXPECT_EQ(answers.Seen(), std::vector<std::string>{"TFormFlags"});
  EXPECT_EQ(window.Focused(), &window.Sections().buttons.btFlags);
}

}  // namespace
