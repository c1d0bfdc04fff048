// The binder on a small form whose widgets are built here, so that each fault is one change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "desktop/binding_check.h"
#include "desktop/form_view.h"
#include "desktop_view/qt_driver.h"
#include "forms/forms.h"

namespace {

using desktoptest::PressKey;
using desktoptest::TypeText;

// A form model whose handlers only count, so a test can tell how often the model ran an event. The
// names given to Add are the object names SmallWidgets uses, since binding pairs controls and
// widgets by name: a control added here needs a widget there, or BindingProblems reports it.
class SmallForm : public forms::Form {
 public:
  // The controls are declared below, but their initialisers run before this body, so every
  // reference used here is already bound.
  SmallForm() : forms::Form("TSmall") {
    SetCaption("Pequeno");
    eNome.SetCaption("Nome");
    eValor.SetCaption("&Valor");
    chAtivo.SetCaption("Ativo");
    eLista.SetItems({"A", "B", "C"});
    eLista.SetStyle(forms::ComboStyle::DropDownList);
    btOk.SetCaption("Ok");
    btOk.SetDefault(true);
    lblInfo.SetCaption("informação");
    // The nesting has to match the widgets: SmallWidgets puts the eDentro line edit inside the pan
    // frame, and a control whose widget sits elsewhere counts as a binding problem.
    eDentro.SetParent(&pan);
    chAtivo.OnClick = [this] { ++clicks; };
    btOk.OnClick = [this] { ++ok_clicks; };
    eNome.OnExit = [this] { ++name_exits; };
  }
  // The key test relies on this order: it expects Tab to lead from eValor to chAtivo, and
  // Shift+Tab back again.
  forms::Edit& eNome = Add<forms::Edit>("eNome");
  forms::NumericEdit& eValor = Add<forms::NumericEdit>("eValor", forms::NumberKind::Money);
  forms::CheckBox& chAtivo = Add<forms::CheckBox>("chAtivo");
  forms::ComboBox& eLista = Add<forms::ComboBox>("eLista");
  forms::Button& btOk = Add<forms::Button>("btOk");
  forms::Label& lblInfo = Add<forms::Label>("lblInfo");
  forms::Panel& pan = Add<forms::Panel>("pan");
  forms::NumericEdit& eDentro = Add<forms::NumericEdit>("eDentro", forms::NumberKind::Integer);
  int clicks = 0;
  int ok_clicks = 0;
  int name_exits = 0;
};

// The widgets a .ui file would give the small form; `change` alters the tree before it is bound.
std::unique_ptr<QWidget> SmallWidgets(const std::function<void(QWidget&)>& change = {}) {
  // The layout makes the widgets added to it children of root, so the returned pointer owns the
  // whole tree and the plain news below need no delete.
  auto root = std::make_unique<QWidget>();
  auto* layout = new QGridLayout(root.get());
  // The ui_ names belong to the widget side alone: the unchanged tree contains ui_layout and
  // ui_cap_eValor and must still give no problem, while a stray name such as Label99 does.
  layout->setObjectName("ui_layout");
  const auto add = [&](QWidget* widget, const char* name, int row, int column) {
    widget->setObjectName(name);
    layout->addWidget(widget, row, column);
    return widget;
  };
  add(new QLineEdit, "eNome", 0, 1);
  // The part after ui_cap_ names the control whose caption the label shows. The buddy ties the
  // label to its field, so that the & in "&Valor" marks a shortcut that leads there.
  auto* caption = static_cast<QLabel*>(add(new QLabel, "ui_cap_eValor", 1, 0));
  caption->setBuddy(add(new QLineEdit, "eValor", 1, 1));
  add(new QCheckBox, "chAtivo", 2, 1);
  add(new QComboBox, "eLista", 3, 1);
  add(new QPushButton, "btOk", 4, 1);
  add(new QLabel, "lblInfo", 5, 1);
  auto* panel = add(new QFrame, "pan", 6, 1);
  auto* inner = new QLineEdit(panel);
  inner->setObjectName("eDentro");
  // The change comes last, when the tree is complete, so it can delete, move or add a widget
  // anywhere. An empty function is skipped and leaves the tree sound.
  if (change) change(*root);
  return root;
}

// Searches the whole subtree, so it finds eDentro within pan as well as the direct children. The
// result is null when no widget has both the name and the type.
template <class T = QWidget>
T* Named(QWidget& root, const char* name) {
  return root.findChild<T*>(name);
}

// Each case alters a fresh tree in one way and compares the whole list of problems, so a second
// problem that follows from the same fault fails the test too. The unchanged tree is checked
// first: only if it gives an empty list does a later problem come from the change.
TEST(BindingCheck, NamesEveryMismatchBetweenControlsAndWidgets) {
  SmallForm form;
  EXPECT_EQ(desktop::BindingProblems(form, *SmallWidgets()), std::vector<std::string>{});
  const struct {
    const char* fault;
    std::function<void(QWidget&)> change;
    std::string problem;
  } cases[] = {
      {"a control without a widget", [](QWidget& root) { delete Named(root, "eNome"); },
       "control 'eNome' has no widget"},
      {"a widget without a control",
       [](QWidget& root) { (new QLabel(&root))->setObjectName("Label99"); },
       "widget 'Label99' is no control of TSmall"},
      {"a widget of another class",
       [](QWidget& root) {
         // Without this delete two widgets would bear the name chAtivo, which is the fault of a
         // different case.
         delete Named(root, "chAtivo");
         (new QPushButton(&root))->setObjectName("chAtivo");
       },
       "control 'chAtivo' (CheckBox) has a QPushButton widget"},
      {"a control outside its container",
       [](QWidget& root) { Named(root, "eDentro")->setParent(&root); },
       "control 'eDentro' sits in the form instead of 'pan'"},
      {"a control inside another's widget",
       [](QWidget& root) { Named(root, "btOk")->setParent(Named(root, "pan")); },
       "control 'btOk' sits in 'pan' instead of the form"},
      {"two widgets of one control",
       [](QWidget& root) { (new QLineEdit(&root))->setObjectName("eNome"); },
       "control 'eNome' has two widgets"},
      {"a caption of no control",
       [](QWidget& root) { (new QLabel(&root))->setObjectName("ui_cap_eOutro"); },
       "caption label 'ui_cap_eOutro' names no control"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    EXPECT_EQ(desktop::BindingProblems(form, *SmallWidgets(c.change)),
              std::vector<std::string>{c.problem});
  }
  // The view refuses to bind such a tree, naming the fault.
  try {
    // Building the view has to throw. If it returns, the next line records a failure, and an
    // exception of another type leaves the test and fails it as well.
    desktop::FormView view(form, SmallWidgets(cases[0].change));
    ADD_FAILURE() << "bound a tree without eNome";
  } catch (const desktop::BindingError& error) {
    EXPECT_NE(std::string(error.what()).find("control 'eNome' has no widget"), std::string::npos);
  }
}

// Gives each test a SmallForm that is bound, shown and active. The window has to be active because
// Qt's focus, which the key tests read and type into, depends on it.
class BoundForm : public ::testing::Test {
 protected:
  BoundForm() : view(form, SmallWidgets()) {
    form.Show();
    desktoptest::Activate(view.Root());
  }
  template <class T = QWidget>
  T* Widget(forms::Control& control) {
    // Gives null when the widget is not a T. The tests use the result without a check, so T has to
    // be the class SmallWidgets builds for that control.
    return qobject_cast<T*>(view.WidgetOf(control));
  }

  // The form stands before the view because the view is built on it; members are destroyed in
  // reverse, so the view also goes while the form still exists.
  SmallForm form;
  desktop::FormView view;
};

// Only the model is changed here, and the widgets are read straight afterwards without running the
// event loop, so the view has to pass on each change at once.
TEST_F(BoundForm, TheModelsStateIsWhatTheWidgetsShow) {
  auto* valor = Widget<QLineEdit>(form.eValor);
  auto* caption = view.Root().findChild<QLabel*>("ui_cap_eValor");
  EXPECT_EQ(caption->text(), "&Valor");
  EXPECT_EQ(Widget<QCheckBox>(form.chAtivo)->text(), "Ativo");
  EXPECT_EQ(Widget<QComboBox>(form.eLista)->count(), 3);
  EXPECT_EQ(view.Root().windowTitle(), "Pequeno");

  // 1234.125 lies exactly halfway between two cents and is rounded up to 1234.13; the text has a
  // point between the thousands and a comma before the decimals.
  form.eValor.SetValue(1234.125);
  EXPECT_EQ(valor->text(), "1.234,13");
  form.eValor.Lock();
  EXPECT_TRUE(valor->isReadOnly());
  EXPECT_EQ(valor->palette().color(QPalette::Base), QColor(0xDD, 0xDD, 0xDD));
  form.eValor.Unlock();
  EXPECT_FALSE(valor->isReadOnly());
  // Taken once the lock is lifted, so that the check after SetReadOnly(false) compares with the
  // field's own normal colour and not with a fixed one.
  const QColor white = valor->palette().color(QPalette::Base);
  form.eValor.SetReadOnly(true);
  EXPECT_EQ(valor->palette().color(QPalette::Base), valor->palette().color(QPalette::Window))
      << "read-only without a colour of its own: on the window's face";
  form.eValor.SetReadOnly(false);
  EXPECT_EQ(valor->palette().color(QPalette::Base), white);
  form.eValor.SetFontColor(forms::kRed);
  EXPECT_EQ(valor->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
  form.eValor.SetVisible(false);
  EXPECT_FALSE(valor->isVisible());
  EXPECT_FALSE(caption->isVisible()) << "the caption goes with its field";
  form.pan.SetEnabled(false);
  EXPECT_FALSE(Widget(form.eDentro)->isEnabled()) << "a disabled panel disables its fields";
  // SetChecked runs OnClick in the model, and the view then ticks the widget. If that tick came
  // back to the model as a click, the count at the end would be 2.
  form.chAtivo.SetChecked(true);
  EXPECT_TRUE(Widget<QCheckBox>(form.chAtivo)->isChecked());
  form.eLista.SetItemIndex(2);
  EXPECT_EQ(Widget<QComboBox>(form.eLista)->currentIndex(), 2);
  EXPECT_EQ(form.clicks, 1) << "the program's check ran the click once, the view none";
}

// Keys and clicks go in as Qt events, and both the model and the widgets are read back. The steps
// build on each other: the tick, the click count and the focus carry over from one to the next.
TEST_F(BoundForm, KeysAndClicksReachTheModelAndQtsFocusFollowsIt) {
  form.SetFocus(form.eValor);
  EXPECT_EQ(QApplication::focusWidget(), Widget(form.eValor));
  TypeText("12.5");
  EXPECT_EQ(form.eValor.Text(), "12,5") << "the point key types a comma";
  EXPECT_EQ(Widget<QLineEdit>(form.eValor)->text(), "12,5");
  // Leaving eValor rewrites its text with two decimals, so the 12,5 that was typed becomes 12,50.
  PressKey(Qt::Key_Tab);
  EXPECT_EQ(form.Focused(), &form.chAtivo);
  EXPECT_EQ(QApplication::focusWidget(), Widget(form.chAtivo));
  EXPECT_EQ(Widget<QLineEdit>(form.eValor)->text(), "12,50") << "left: rewritten";
  PressKey(Qt::Key_Space);
  EXPECT_TRUE(form.chAtivo.Checked());
  EXPECT_EQ(form.clicks, 1);
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
  PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form.Focused(), &form.eValor);

  // A mouse click focuses a field through the model: the exit handler of the one left runs.
  form.SetFocus(form.eNome);
  QTest::mouseClick(Widget(form.chAtivo), Qt::LeftButton);
  EXPECT_EQ(form.name_exits, 1);
  // Space ticked the box earlier, so one toggle clears it. If the widget and the model each
  // toggled it for the same click, it would end up ticked again.
  EXPECT_FALSE(form.chAtivo.Checked());
  EXPECT_FALSE(Widget<QCheckBox>(form.chAtivo)->isChecked());
  EXPECT_EQ(form.clicks, 2) << "one click, one toggle";

  // The combo box keeps its arrows; the choice reaches the model as a selection.
  form.SetFocus(form.eLista);
  // Nothing is chosen yet, so the first Down lands on index 0, "A", and the second on "B".
  PressKey(Qt::Key_Down);
  EXPECT_EQ(form.eLista.ItemIndex(), 0);
  PressKey(Qt::Key_Down);
  EXPECT_EQ(form.eLista.Text(), "B");

  // Enter with nothing to take it clicks the default button.
  form.SetFocus(form.eNome);
  TypeText("ab");
  PressKey(Qt::Key_Return);
  EXPECT_EQ(form.ok_clicks, 1);
  EXPECT_EQ(form.eNome.Text(), "ab");
  QTest::mouseClick(Widget(form.btOk), Qt::LeftButton);
  EXPECT_EQ(form.ok_clicks, 2);
  EXPECT_EQ(form.Focused(), &form.btOk);
}

// A grid over three products, PEDAL, SELIM and GUIDAO at table rows 0 to 2, with a popup menu. The
// handlers only count: running the menu's item leaves the table as it is.
class ListForm : public forms::Form {
 public:
  ListForm() : forms::Form("TList") {
    table->AddColumn({.name = "Codigo", .type = forms::ColumnType::Number, .decimals = 0});
    table->AddColumn({.name = "Nome", .type = forms::ColumnType::Text, .title = "Produto"});
    for (const auto& [code, name] :
         {std::pair{1000123, "PEDAL"}, {1000124, "SELIM"}, {1000125, "GUIDAO"}}) {
      const int row = table->AppendRow();
      table->Set(row, "Codigo", static_cast<double>(code));
      table->Set(row, "Nome", std::string(name));
    }
    gLista.SetTable(table);
    gLista.OnClick = [this] { ++row_clicks; };
    miApagar.OnClick = [this] { ++deletes; };
  }
  // Shared with the grid, so the test can filter, edit and move through the same table that the
  // grid shows.
  std::shared_ptr<forms::Table> table = std::make_shared<forms::Table>();
  forms::Grid& gLista = Add<forms::Grid>("gLista");
  forms::Edit& eFiltro = Add<forms::Edit>("eFiltro");
  forms::PopupMenu& pmLista = Add<forms::PopupMenu>("pmLista");
  // Has to stay below pmLista, since members are initialised in the order they are declared and
  // this one is made by calling it.
  forms::MenuItem& miApagar = pmLista.AddItem("miApagar", "Apagar");
  int row_clicks = 0;
  int deletes = 0;
};

TEST(BoundList, AGridShowsItsTableAndItsMenuRunsItsItems) {
  ListForm form;
  auto root = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(root.get());
  layout->setObjectName("ui_layout");
  auto* table = new QTableView;
  table->setObjectName("gLista");
  layout->addWidget(table);
  auto* filter = new QLineEdit;
  filter->setObjectName("eFiltro");
  layout->addWidget(filter);
  form.table->SetCurrentRow(0);
  desktop::FormView view(form, std::move(root));
  form.Show();
  desktoptest::Activate(view.Root());

  // Read only now because a new QTableView has no model; binding the form supplies it.
  QAbstractItemModel& shown = *table->model();
  EXPECT_EQ(shown.rowCount(), 3);
  EXPECT_EQ(table->currentIndex().row(), 0) << "the row current before the view was made";
  EXPECT_EQ(shown.headerData(1, Qt::Horizontal).toString(), "Produto");
  EXPECT_EQ(shown.index(2, 1).data().toString(), "GUIDAO");
  // Table rows 0 and 2 pass, so shown rows 0 and 1 now stand for table rows 0 and 2. The checks
  // that follow depend on this gap between the two numberings.
  form.table->SetFilter(
      [](const forms::Table& t, int row) { return t.Text(row, "Nome") != "SELIM"; });
  ASSERT_EQ(shown.rowCount(), 2) << "the filter's rows only";

  // A click on a shown row makes its table row current.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(shown.index(1, 0)).center());
  // The click fell on shown row 1, which is GUIDAO at table row 2; CurrentRow counts the table's
  // rows, hidden ones included.
  EXPECT_EQ(form.gLista.CurrentRow(), 2);
  EXPECT_EQ(form.row_clicks, 1);
  // A move made by the program is no click: row_clicks stays at 1, and the Down key below takes it
  // to 2.
  form.table->SetCurrentRow(0);
  EXPECT_EQ(table->currentIndex().row(), 0);

  // Typing into a cell edits it in the table; the keys move between the rows.
  PressKey(Qt::Key_Down);
  EXPECT_EQ(form.gLista.CurrentRow(), 2);
  EXPECT_EQ(form.row_clicks, 2);
  PressKey(Qt::Key_Up);
  EXPECT_EQ(form.gLista.CurrentRow(), 0);
  // Moves from the code to the name column. What is typed there replaces the cell's text, so PEDAL
  // becomes PEDAL X.
  PressKey(Qt::Key_Right);
  desktoptest::TypeText("PEDAL X");
  PressKey(Qt::Key_Return);
  QApplication::processEvents();  // the cell's editor hands its text over once the key is done
  EXPECT_EQ(form.table->Text(0, "Nome"), "PEDAL X");

  // The test built no QMenu; the view makes one and names it after the control.
  auto* menu = view.Root().findChild<QMenu*>("pmLista");
  ASSERT_NE(menu, nullptr);
  form.pmLista.Popup(10, 10);
  ASSERT_TRUE(menu->isVisible());
  QAction* item = menu->actions().front();
  EXPECT_EQ(item->text(), "Apagar");
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  EXPECT_EQ(form.deletes, 1);
  EXPECT_FALSE(form.pmLista.IsOpen());
  QApplication::processEvents();
  EXPECT_FALSE(menu->isVisible());
}

// The scroll area is known to the widgets alone, under a ui_ name, so ScrollToStart on the panel's
// control has to find it inside the panel's widget.
TEST(BoundPanel, ScrolledToItsStartItShowsItsTop) {
  SmallForm form;
  // Filled in while SmallWidgets runs its change, that is before the view is built, and used
  // afterwards to read the scroll bars.
  QScrollArea* area = nullptr;
  desktop::FormView view(form, SmallWidgets([&area](QWidget& root) {
                           auto* panel = root.findChild<QFrame*>("pan");
                           area = new QScrollArea(panel);
                           area->setObjectName("ui_area");
                           area->resize(100, 50);
                           auto* content = new QWidget;
                           content->setObjectName("ui_content");
                           content->resize(400, 800);
                           area->setWidget(content);
                         }));
  view.Root().show();
  area->verticalScrollBar()->setValue(300);
  area->horizontalScrollBar()->setValue(100);
  // Shows that the panel really was scrolled. Content 800 high in an area of 50 leaves room for
  // 300; had the value been cut to 0, the checks below would pass without any scrolling back.
  ASSERT_EQ(area->verticalScrollBar()->value(), 300);
  form.pan.ScrollToStart();
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
}

}  // namespace
