/*
 * Keeps a form's model and its Qt widgets in step, in both directions. The constructor checks the
 * names, binds widgets to controls, subscribes to the model and then writes its whole state into
 * the widgets. From then on Observe carries model changes to Push or PushForm, while the event
 * filter and the signal handlers turn user input into calls run by Dispatch. pushing_ keeps the
 * signals caused by a push from being taken for input, and dispatching_ holds back an activation
 * that arrives while an action is still running.
 */
#include "desktop/form_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "desktop/bar_chart_view.h"
#include "desktop/binding_check.h"
#include "desktop/grid_model.h"
#include "desktop/keys.h"
#include "desktop/widget_state.h"
#include "forms/forms.h"

namespace desktop {
namespace {

using forms::ControlKind;
using forms::Key;

bool IsEdit(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::NumericEdit;
}

// The kinds whose left clicks OnMouse dispatches itself; it swallows their mouse events before
// Qt's widget sees them.
bool IsClickable(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::CheckBox ||
         kind == ControlKind::RadioButton || kind == ControlKind::Label ||
         kind == ControlKind::Panel || kind == ControlKind::GroupBox;
}

bool IsNavigation(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_F4;
}

// Keys a widget's own editor keeps: a combo box's list, a date's sections, a grid's cells. The
// model never sees them; what they change reaches it through the widget's signals.
bool KeptByWidget(const forms::Control& control, const QWidget& widget, const QKeyEvent& event) {
  const int key = event.key();
  switch (control.Kind()) {
    case ControlKind::ComboBox: {
      const bool editable = static_cast<const QComboBox&>(widget).isEditable();
      // In a combo box without a text field, typing "a" searches the list and stays with Qt, while
      // a space goes on to the model. In an editable one the typed text goes to the model.
      return IsNavigation(key) ||
             (!editable && !TypedCharacters(event).empty() && event.text() != QStringLiteral(" "));
    }
    case ControlKind::DatePicker:
      return IsNavigation(key) || key == Qt::Key_Left || key == Qt::Key_Right ||
             (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Slash;
    case ControlKind::Grid:
      return IsNavigation(key) || key == Qt::Key_Left || key == Qt::Key_Right ||
             !TypedCharacters(event).empty();
    default:
      return false;
  }
}

std::chrono::year_month_day DateOf(const QDate& date) {
  return std::chrono::year_month_day{std::chrono::year(date.year()),
                                     std::chrono::month(static_cast<unsigned>(date.month())),
                                     std::chrono::day(static_cast<unsigned>(date.day()))};
}

// A wide text (a product's name, a note) gets room for its first words; every other column
// keeps the .ui's width.
void FitColumns(QTableView& view, const forms::Grid& grid) {
  // A grid without a table has no columns to measure.
  if (!grid.GetTable()) return;
  const std::vector<forms::Column>& columns = grid.GetTable()->Columns();
  const std::vector<int> shown = grid.ShownColumns();
  const int character = view.fontMetrics().averageCharWidth();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // i is the column's position in the view and shown[i] its index in the table: with columns 0
    // and 3 shown, position 1 takes its size from table column 3.
    const forms::Column& column = columns[static_cast<std::size_t>(shown[i])];
    // A text column of size 12 keeps its width, one of size 20 gets 20 average characters and one
    // of size 60 stops at 40.
    if (column.type == forms::ColumnType::Text && column.size > 12) {
      view.setColumnWidth(static_cast<int>(i), std::min(column.size, 40) * character);
    }
  }
}

}  // namespace

FormView::FormView(forms::Form& form, std::unique_ptr<QWidget> root)
    : form_(form), root_(root.release()) {
  // The check comes before any binding because BindSignals and Push cast controls by the class of
  // their widget.
  const std::vector<std::string> problems = BindingProblems(form_, *root_);
  if (!problems.empty()) {
    std::string text = "The widgets of " + form_.Name() + " do not match its controls:";
    for (const std::string& problem : problems) text += "\n  " + problem;
    // The destructor does not run when a constructor throws, and a QPointer does not own its
    // object, so the widgets are deleted here.
    delete root_.data();
    throw BindingError(text);
  }
  // Bind fills the maps that Observe searches, so it comes before the subscription; PushAll then
  // writes the state the model already had.
  Bind();
  subscription_ = form_.Subscribe(
      [this](forms::Control* control, forms::Property property) { Observe(control, property); });
  PushAll();
}

FormView::~FormView() {
  // The subscription holds a plain pointer to this view, so it ends before the widgets go. If a
  // parent has already deleted them, root_ is null and the delete does nothing.
  form_.Unsubscribe(subscription_);
  // A form that outlives the host's application finds its widgets gone with it.
  if (QCoreApplication::instance() != nullptr) delete root_.data();
}

QWidget* FormView::WidgetOf(const forms::Control& control) const {
  const auto found = by_control_.find(&control);
  return found == by_control_.end() ? nullptr : found->second->widget;
}

void FormView::Bind() {
  // One walk of the tree: a window has hundreds of controls.
  std::map<std::string, QWidget*, std::less<>> named;
  for (QWidget* widget : root_->findChildren<QWidget*>()) {
    const std::string name = widget->objectName().toStdString();
    // Only the controls take the focus (a scroll area of the layout's would keep the keys).
    if (name.starts_with(kViewPrefix)) widget->setFocusPolicy(Qt::NoFocus);
    // emplace keeps the first widget of a name; unnamed widgets share the entry of the empty name.
    named.emplace(name, widget);
  }
  const auto find = [&named](const std::string& name) -> QWidget* {
    const auto found = named.find(name);
    return found == named.end() ? nullptr : found->second;
  };
  bindings_.reserve(form_.Controls().size());
  for (forms::Control* control : form_.Controls()) {
    QWidget* widget = find(control->Name());
    if (widget == nullptr) continue;  // a menu: built below
    bindings_.push_back({.control = control,
                         .widget = widget,
                         .caption = qobject_cast<QLabel*>(find(kCaptionPrefix + control->Name())),
                         .palette = widget->palette()});
  }
  // The maps and the signal handlers keep pointers and references to elements of bindings_, so
  // this loop starts only once the vector is full. Adding a binding later could move the elements
  // and leave those pointers dangling.
  for (Binding& binding : bindings_) {
    by_control_[binding.control] = &binding;
    by_widget_[binding.widget] = &binding;
    binding.widget->installEventFilter(this);
    const ControlKind kind = binding.control->Kind();
    // The widgets inside a panel or group box belong to other controls. Registering them here
    // could replace their own entries in by_widget_ and send their input to the container.
    if (kind != ControlKind::Panel && kind != ControlKind::GroupBox) {
      // Keys and clicks land on a widget's inner parts (a date's or a combo's line edit).
      for (QWidget* part : binding.widget->findChildren<QWidget*>()) {
        by_widget_[part] = &binding;
        part->installEventFilter(this);
      }
    }
    if (IsEdit(kind)) binding.widget->setContextMenuPolicy(Qt::NoContextMenu);
    if (auto* button = qobject_cast<QAbstractButton*>(binding.widget)) {
      // Qt would otherwise uncheck the other radio buttons of the same parent by itself; which one
      // is checked is the model's decision.
      button->setAutoExclusive(false);
    }
    BindSignals(binding);
  }
  root_->installEventFilter(this);
  root_->setWindowTitle(QString::fromStdString(form_.Caption()));
  BindMenus();
}

// The widgets below change themselves before the model hears of it; once the model has
// reacted, each shows the model's state again, whatever the model made of the change.
void FormView::BindSignals(Binding& binding) {
  forms::Control& control = *binding.control;
  if (auto* combo = qobject_cast<QComboBox*>(binding.widget)) {
    auto& model = static_cast<forms::ComboBox&>(control);
    combo->setEditable(model.Style() == forms::ComboStyle::DropDown);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, &binding, &model](int index) {
      // A change made by Push is no user input, and an index of -1 means that nothing is selected.
      if (pushing_ != 0 || index < 0) return;
      // Dispatch returns false when the view or its widgets are gone, and binding must not be
      // touched then. Otherwise, if the user picks item 2 and the model goes back to 0, the push
      // shows 0 again.
      if (Dispatch([&] { forms::UserSelect(model, index); })) {
        Push(binding, forms::Property::ItemIndex);
      }
    });
  } else if (auto* date = qobject_cast<QDateEdit*>(binding.widget)) {
    auto& model = static_cast<forms::DatePicker&>(control);
    connect(date, &QDateEdit::dateChanged, this, [this, &binding, &model](const QDate& picked) {
      // DateOf casts the month and day without a check, so an invalid date is stopped here.
      if (pushing_ != 0 || !picked.isValid()) return;
      if (Dispatch([&] { forms::UserPickDate(model, DateOf(picked)); })) {
        Push(binding, forms::Property::Date);
      }
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(binding.widget)) {
    // Mouse clicks are the filter's; this is a click by the button's mnemonic.
    connect(button, &QAbstractButton::clicked, this, [this, &binding, &control] {
      if (pushing_ == 0 && Dispatch([&] { forms::UserClick(control); })) {
        Push(binding, forms::Property::Checked);
      }
    });
  } else if (auto* table = qobject_cast<QTableView*>(binding.widget)) {
    auto& grid = static_cast<forms::Grid&>(control);
    auto model = std::make_unique<GridModel>(
        grid, [this, &grid](int row, const std::string& column, const std::string& text) {
          Dispatch([&] { forms::UserEditCell(grid, row, column, text); });
        });
    // The table does not take ownership of its model; grid_models_ does, below. The model is set
    // before FitColumns and the connections because it brings the columns and a new selection
    // model.
    table->setModel(model.get());
    FitColumns(*table, grid);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    GridModel* adapter = model.get();
    // A click selects its row, also the current one; the keys move the current row.
    const auto select = [this, &grid, adapter](const QModelIndex& index) {
      // Rows of the view and of the table differ under a filter: if only table rows 3 and 7 are
      // shown, a click on the second one selects row 7.
      const int row = adapter->TableRow(index.row());
      if (pushing_ == 0 && row >= 0) Dispatch([&] { forms::UserSelectRow(grid, row); });
    };
    connect(table, &QAbstractItemView::clicked, this, select);
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&grid, adapter, select](const QModelIndex& current) {
              // Pressing the mouse moves the current row before clicked arrives, so this handler
              // leaves that case to the one above; otherwise one click would select twice.
              // Comparing with the grid's current row also stops a move the model already knows
              // of.
              const bool by_mouse = QApplication::mouseButtons() != Qt::NoButton;
              if (!by_mouse && adapter->TableRow(current.row()) != grid.CurrentRow()) {
                select(current);
              }
            });
    // Only the ownership moves; adapter still points to the same object.
    grid_models_.push_back(std::move(model));
    connect(table, &QAbstractItemView::doubleClicked, this,
            [this, &grid, adapter](const QModelIndex& index) {
              const int row = adapter->TableRow(index.row());
              if (pushing_ == 0 && row >= 0)
                Dispatch([&] { forms::UserDoubleClickRow(grid, row); });
            });
  } else if (auto* chart = dynamic_cast<forms::BarChart*>(&control)) {
    // The canvas belongs to the frame, which Qt deletes with the form's widgets.
    if (auto* frame = qobject_cast<QFrame*>(binding.widget)) new BarChartCanvas(*chart, *frame);
  }
}

void FormView::BindMenus() {
  for (forms::Control* control : form_.Controls()) {
    auto* popup = dynamic_cast<forms::PopupMenu*>(control);
    if (popup == nullptr) continue;
    // The root widget is the menu's parent and deletes it.
    auto* menu = new QMenu(root_);
    menu->setObjectName(QString::fromStdString(popup->Name()));
    for (forms::MenuItem* item : popup->Items()) {
      QAction* action = menu->addAction(QString::fromStdString(item->Caption()));
      action->setEnabled(item->Enabled());
      action->setVisible(item->Visible());
      connect(action, &QAction::triggered, this,
              [this, item] { Dispatch([&] { forms::UserClick(*item); }); });
    }
    // Dismissed without a choice: the model's menu closes too, after a chosen item ran.
    connect(menu, &QMenu::aboutToHide, this, [this, popup] {
      // Qt hides the menu before it triggers the chosen action, so the close waits for the next
      // turn of the event loop. By then the model may have closed the popup itself, hence the test
      // of IsOpen.
      QTimer::singleShot(0, this, [this, popup] {
        if (popup->IsOpen()) Dispatch([&] { form_.RunUserAction([&] { popup->CloseUp(); }); });
      });
    });
    menus_[popup] = menu;
  }
}

void FormView::Observe(forms::Control* control, forms::Property property) {
  // A parent from the host may have deleted the widgets while the view is still subscribed.
  if (!root_) return;
  // A null control stands for the form itself.
  if (control == nullptr) {
    PushForm(property);
    return;
  }
  if (const auto found = by_control_.find(control); found != by_control_.end()) {
    Push(*found->second, property);
    return;
  }
  if (auto* popup = dynamic_cast<forms::PopupMenu*>(control);
      popup != nullptr && property == forms::Property::Popup) {
    QMenu* menu = menus_.at(popup);
    if (popup->IsOpen()) {
      // popup returns at once, unlike exec, so the model's notification is not held up while the
      // menu is open.
      menu->popup(QCursor::pos());
    } else {
      // Hiding also starts the timer set in BindMenus, which finds the popup closed and dispatches
      // nothing.
      menu->hide();
    }
  }
}

void FormView::PushAll() {
  ++pushing_;
  for (Binding& binding : bindings_) {
    for (const forms::Property property : kShownProperties) Push(binding, property);
  }
  --pushing_;
  // The window is shown last, when its widgets already hold the model's state.
  PushForm(forms::Property::Visible);
}

void FormView::Push(Binding& binding, forms::Property property) {
  // A counter and not a flag, because PushAll calls Push: it goes from 0 to 1 to 2 and back, and
  // signals stay muted until the outermost push ends.
  ++pushing_;
  if (auto* table = qobject_cast<QTableView*>(binding.widget)) {
    auto* model = static_cast<GridModel*>(table->model());
    const auto& grid = static_cast<const forms::Grid&>(*binding.control);
    if (property == forms::Property::Columns) model->Reset();
    // A reset gives every column the default width again.
    if (property == forms::Property::Columns ||
        (property == forms::Property::Rows && model->RowsChanged())) {
      FitColumns(*table, grid);
    }
    // A reset also drops the table's selection, so the current row is selected again after a
    // change of rows or columns. A current row hidden by the filter gives -1 and clears the
    // selection.
    if (property == forms::Property::Columns || property == forms::Property::Rows ||
        property == forms::Property::CurrentRow) {
      const int row = model->ModelRow(grid.CurrentRow());
      if (row >= 0) {
        table->selectRow(row);
      } else {
        table->clearSelection();
      }
    }
    if (property == forms::Property::ReadOnly) {
      // As a spreadsheet: typing, F2 or a double click edits the current cell.
      table->setEditTriggers(grid.ReadOnly() ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked |
                                                   QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed);
    }
  }
  if (property == forms::Property::Series) {
    for (QWidget* canvas : binding.widget->findChildren<QWidget*>()) canvas->update();
  }
  PushProperty(*binding.control, *binding.widget, binding.caption, binding.palette, property);
  --pushing_;
}

void FormView::PushForm(forms::Property property) {
  switch (property) {
    case forms::Property::Caption:
      root_->setWindowTitle(QString::fromStdString(form_.Caption()));
      break;
    case forms::Property::Visible:
      if (root_->isVisible() != form_.Visible()) root_->setVisible(form_.Visible());
      // SyncFocus does nothing while the window is hidden, so a focus the model set earlier is
      // applied here.
      if (form_.Visible()) SyncFocus();
      break;
    case forms::Property::Focus:
      SyncFocus();
      break;
    default:
      break;
  }
}

void FormView::SyncFocus() {
  if (!root_ || !root_->isVisible()) return;
  forms::Control* focused = form_.Focused();
  const auto found = focused != nullptr ? by_control_.find(focused) : by_control_.end();
  QWidget* target = found != by_control_.end() ? found->second->widget : root_.data();
  QWidget* current = QApplication::focusWidget();
  // Focus on an inner part counts as focus on the control: if a date's line edit has it, moving it
  // to the date widget would disturb the typing.
  if (current != target && (current == nullptr || !target->isAncestorOf(current))) {
    target->setFocus(Qt::OtherFocusReason);
  }
  // The view knows two states of an edit: all of its text selected, or nothing selected and the
  // caret at the end.
  if (auto* line = qobject_cast<QLineEdit*>(target)) {
    const auto& edit = static_cast<const forms::Edit&>(*focused);
    if (edit.AllSelected()) {
      line->selectAll();
    } else {
      line->deselect();
      line->end(false);
    }
  }
}

template <class Action>
bool FormView::Dispatch(Action&& action) {
  // The action may delete this view, for instance by closing its form. The guard is tested before
  // any member is used again.
  QPointer<FormView> alive(this);
  ++dispatching_;
  try {
    action();
  } catch (const std::exception& error) {
    // The form has no error handler of its own: the user still learns what went wrong.
    QMessageBox::critical(root_, QString::fromStdString(form_.Caption()),
                          QString::fromStdString(error.what()));
  }
  if (!alive || !root_) return false;
  --dispatching_;
  SyncFocus();
  // If the window is activated while a dialog opened by an action is up, Reactivated only sets the
  // flag; when the outermost action ends and the count is 0 again, the activation runs. The flag
  // is cleared first so that it runs once.
  if (dispatching_ == 0 && activation_pending_) {
    activation_pending_ = false;
    // One action type for every dispatch it follows.
    return Dispatch(std::function<void()>([this] { forms::UserActivate(form_); }));
  }
  return true;
}

void FormView::Reactivated() {
  // A modal form of the process is up: the activation is its own, or comes when it closes.
  if (form_.IsModal() || QApplication::activeModalWidget() != nullptr) return;
  if (dispatching_ > 0) {
    activation_pending_ = true;
    return;
  }
  Dispatch([this] { forms::UserActivate(form_); });
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == root_.data()) {
    if (event->type() == QEvent::Close) {
      // The window does not close by itself: the model decides, and a change of its Visible
      // property hides the window through PushForm. The event is ignored before the dispatch,
      // since the model's reaction may delete the window.
      event->ignore();
      Dispatch([&] { forms::UserClose(form_); });
      return true;
    }
    // Keys that reach the window itself belong to no control, so no widget can keep them.
    if (event->type() == QEvent::KeyPress) return OnKey(nullptr, *static_cast<QKeyEvent*>(event));
    // The first showing and the first activation are the form's own Show, which has
    // activated it already.
    if (event->type() == QEvent::ActivationChange && root_->isActiveWindow()) {
      if (active_before_) Reactivated();
      active_before_ = true;
    }
    if (event->type() == QEvent::Show) {
      if (shown_before_) Reactivated();
      shown_before_ = true;
    }
    return false;
  }
  const auto found = by_widget_.find(watched);
  if (found == by_widget_.end()) return false;
  Binding& binding = *found->second;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // The model's keys are the window's, not the host's shortcuts.
      auto& key = *static_cast<QKeyEvent*>(event);
      // Accepting this event makes Qt deliver the key as an ordinary KeyPress instead of running a
      // shortcut, and OnKey then handles it.
      if (!KeptByWidget(*binding.control, *binding.widget, key) &&
          (ModelKey(key) || !TypedCharacters(key).empty())) {
        event->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress:
      return OnKey(&binding, *static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // SyncFocus sets the focus with OtherFocusReason, so its own changes are not sent back to
      // the model as the user's.
      if ((reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) &&
          form_.Focused() != binding.control) {
        Dispatch([&] { forms::UserFocus(*binding.control); });
      }
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return OnMouse(binding, *event);
    case QEvent::ContextMenu:
      return IsEdit(binding.control->Kind());
    default:
      return false;
  }
}

bool FormView::OnKey(Binding* binding, QKeyEvent& event) {
  // Kept keys are tested first: Down in a grid moves the table's current row, and the model hears
  // of it through currentRowChanged instead of as a key.
  if (binding != nullptr && KeptByWidget(*binding->control, *binding->widget, event)) return false;
  const forms::ShiftState shift = ModelShift(event.modifiers());
  if (const std::optional<Key> key = ModelKey(event)) {
    Dispatch([&] { forms::UserKey(form_, *key, shift); });
    return true;
  }
  std::u32string characters = TypedCharacters(event);
  // Pasting is replayed as typing, so the model treats it like input from the keyboard. Only the
  // first line is used: "12" and "34" on two lines give "12".
  if (characters.empty() && event.matches(QKeySequence::Paste)) {
    characters =
        QApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0).toStdU32String();
  }
  if (!characters.empty()) {
    for (const char32_t character : characters) {
      Dispatch([&] { forms::UserCharacter(form_, character); });
    }
    return true;
  }
  // Copying is harmless; any other editing key of Qt's own would change the text behind the
  // model's back.
  return binding != nullptr && IsEdit(binding->control->Kind()) &&
         !event.matches(QKeySequence::Copy);
}

bool FormView::OnMouse(Binding& binding, QEvent& event) {
  const ControlKind kind = binding.control->Kind();
  if (IsEdit(kind)) return true;  // the caret and the selection are the model's
  if (!IsClickable(kind)) return false;
  auto& mouse = static_cast<QMouseEvent&>(event);
  // A move event carries no button of its own, so it is exempt from the left button test and
  // swallowed with the rest.
  if (mouse.button() != Qt::LeftButton && event.type() != QEvent::MouseMove) return false;
  // The click counts on release inside the widget, so dragging off it cancels the click. The
  // position is mapped from the screen because the event may have landed on an inner part with
  // other coordinates. A double click has two releases and dispatches two clicks.
  if (event.type() == QEvent::MouseButtonRelease &&
      binding.widget->rect().contains(
          binding.widget->mapFromGlobal(mouse.globalPosition().toPoint()))) {
    Dispatch([&] { forms::UserClick(*binding.control); });
  }
  // Qt's button never sees the press or the release, so it does not emit clicked for a click
  // already dispatched here.
  return true;
}

}  // namespace desktop
