/*
 * Runs a parsed script against the live widgets by sending Qt test events, one command per zero
 * timer. When a command opens a modal dialog and blocks in it, further steps run nested in the
 * dialog's event loop, and running_ is the stack of commands still under way. A 20 ms watcher,
 * Poll(), answers message boxes from the queue that the answer command fills, and restarts the
 * stepping when a new dialog appears. Success and fault both end in Finish(), which hands the
 * status to the callback once.
 */
#include "session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/script_output.h"

namespace host {
namespace {

// The main sheet in reading order: the header, the purchase, the sale taxes, the costs and
// profit, then the price grid row by row (current, calculated, head store, out of state).
constexpr std::array kSheet = {
    "eLojas",         "eCodigo",         "lblCodigo",
    "lblProduto",     "lblItens",        "eNF",
    "ePedido",        "eIPI_Entrada",    "vIPI_Entrada",
    "eSubstituicao",  "vSubstituicao",   "ePIS_Entrada",
    "vPIS_Entrada",   "eCofins_Entrada", "vCofins_Entrada",
    "eFrete",         "vFrete",          "eICMS_Entrada",
    "vICMS_Entrada",  "eDolarEntrada",   "eDolarEntradaCalculado",
    "eCAT",           "eIPI_Saida",      "vIPI_Saida",
    "eICMS_Saida",    "vICMS_Saida",     "ePIS_Saida",
    "vPIS_Saida",     "eCofins_Saida",   "vCofins_Saida",
    "eIRPJ",          "vIRPJ",           "eCSLL",
    "vCSLL",          "ePREVIDENCIA",    "vPrevidencia",
    "eDespesas",      "vDespesas",       "eCartaoCredito",
    "vCartaoCredito", "eValorFabrica",   "eCusto",
    "eFilial",        "eLucro",          "vlAtual1",
    "VlCalculado1",   "vlMirave1",       "vlrFora1",
    "vlAtual2",       "VlCalculado2",    "vlMirave2",
    "vlrFora2",       "vlAtual3",        "VlCalculado3",
    "vlMirave3",      "vlrFora3",        "vlAtual4",
    "VlCalculado4",   "vlMirave4",       "vlrFora4",
    "VlAtual5",       "VlBalcao5",       "VlMirave5",
    "VlAtual6",       "VlBalcao6",       "VlMirave6",
};

struct KeyName {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

constexpr std::array<KeyName, 16> kKeys = {{
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
}};

// The answer each button of a box gives: its standard button's, else the one its text names, as
// the plug-in's boxes write them.
struct AnswerButton {
  forms::ModalResult answer;
  QMessageBox::StandardButton standard;
  const char* portuguese;
};

constexpr std::array<AnswerButton, 7> kAnswerButtons = {{
    {forms::ModalResult::Yes, QMessageBox::Yes, "Sim"},
    {forms::ModalResult::No, QMessageBox::No, "Não"},
    {forms::ModalResult::Ok, QMessageBox::Ok, "OK"},
    {forms::ModalResult::Cancel, QMessageBox::Cancel, "Cancelar"},
    {forms::ModalResult::Retry, QMessageBox::Retry, "Repetir"},
    {forms::ModalResult::Abort, QMessageBox::Abort, "Anular"},
    {forms::ModalResult::Ignore, QMessageBox::Ignore, "Ignorar"},
}};

// The answers a script may queue.
constexpr std::array kScriptAnswers = {forms::ModalResult::Yes, forms::ModalResult::No,
                                       forms::ModalResult::Ok, forms::ModalResult::Cancel};

// The & that marks a shortcut is removed first. A custom button "&Sim" is no standard button, but
// its text "Sim" gives Yes; the name of the result matches too, in upper or lower case. The first
// row that fits wins.
std::optional<forms::ModalResult> AnswerOf(const QMessageBox& box, QAbstractButton* button) {
  const QString text = button->text().remove(QLatin1Char('&'));
  for (const AnswerButton& known : kAnswerButtons) {
    const std::string_view name = forms::ModalResultName(known.answer);
    if (box.standardButton(button) == known.standard ||
        text == QString::fromUtf8(known.portuguese) ||
        text.compare(QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                     Qt::CaseInsensitive) == 0) {
      return known.answer;
    }
  }
  return std::nullopt;
}

forms::Icon IconOf(const QMessageBox& box) {
  switch (box.icon()) {
    case QMessageBox::Information:
      return forms::Icon::Information;
    case QMessageBox::Warning:
      return forms::Icon::Warning;
    case QMessageBox::Critical:
      return forms::Icon::Error;
    case QMessageBox::Question:
      return forms::Icon::Question;
    case QMessageBox::NoIcon:
      break;
  }
  return forms::Icon::None;
}

// The box as the toolkit model describes one; nothing when its buttons are none of the model's.
std::optional<forms::Message> ShownMessage(const QMessageBox& box) {
  std::vector<forms::ModalResult> answers;
  for (QAbstractButton* button : box.buttons()) {
    const std::optional<forms::ModalResult> answer = AnswerOf(box, button);
    if (!answer) return std::nullopt;
    answers.push_back(*answer);
  }
  const std::optional<forms::Buttons> buttons = forms::ButtonsShown(answers);
  if (!buttons) return std::nullopt;
  return forms::Message{.text = box.text().toStdString(),
                        .caption = box.windowTitle().toStdString(),
                        .icon = IconOf(box),
                        .buttons = *buttons};
}

void Out(const std::string& line) { std::cout << line << std::endl; }

std::string BoxText(const QMessageBox& box) {
  return "[" + forms::OneLine(box.windowTitle().toStdString()) + "] " +
         forms::OneLine(box.text().toStdString());
}

bool Within(const QWidget* widget, const QWidget* container) {
  // isAncestorOf() is false for the widget itself, hence the first test, and for a child that is a
  // window of its own, such as a dialog or a popup.
  return widget == container || container->isAncestorOf(widget);
}

// A click lands on a check box's or radio button's indicator, as a user aims it; anywhere else
// at the middle.
QPoint ClickPoint(QWidget& widget) {
  QStyle::SubElement indicator;
  if (qobject_cast<QCheckBox*>(&widget) != nullptr) {
    indicator = QStyle::SE_CheckBoxIndicator;
  } else if (qobject_cast<QRadioButton*>(&widget) != nullptr) {
    indicator = QStyle::SE_RadioButtonIndicator;
  } else {
    return widget.rect().center();
  }
  // initFrom() copies the widget's size, state and layout direction into the option, so the
  // indicator is found where the style draws it; the point is in the widget's own coordinates, as
  // mouseClick() expects.
  QStyleOptionButton option;
  option.initFrom(&widget);
  return widget.style()->subElementRect(indicator, &option, &widget).center();
}

// What the user reads off the widget.
std::optional<QString> ShownText(const QWidget& widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->text();
  if (const auto* date = qobject_cast<const QDateEdit*>(&widget)) return date->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  // Check boxes and radio buttons are also QAbstractButtons, so they must be tested before the
  // general case below, which would give their caption instead of their state.
  if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
      qobject_cast<const QRadioButton*>(&widget) != nullptr) {
    return static_cast<const QAbstractButton&>(widget).isChecked() ? QStringLiteral("checked")
                                                                   : QStringLiteral("unchecked");
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
  if (const auto* bar = qobject_cast<const QProgressBar*>(&widget)) {
    return QString::number(bar->value());
  }
  if (const auto* menu = qobject_cast<const QMenu*>(&widget)) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) items << action->text();
    }
    return menu->title() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
  }
  return std::nullopt;
}

// One typed character, with the key code Qt gives it on a keyboard.
void TypeCharacter(QWidget* target, char32_t character) {
  if (character == U'\t') {
    QTest::keyClick(target, Qt::Key_Tab);
    return;
  }
  const QString text = QString::fromUcs4(&character, 1);
  const QString upper = text.toUpper();
  // The letter a gives the key code of A with the text a. Where the upper case is not one UTF-16
  // unit, as for ß, which becomes SS, the key is Key_unknown and the text alone carries the
  // character.
  const auto key =
      upper.size() == 1 ? static_cast<Qt::Key>(upper.front().unicode()) : Qt::Key_unknown;
  QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
}

// The window under the pointer becomes the active one when the user clicks into it.
void Activate(QWidget& widget) {
  QWidget* window = widget.window();
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window);
}

}  // namespace

Session::Session(std::vector<Command> commands, QString name, std::function<void(int)> finished)
    : commands_(std::move(commands)), name_(std::move(name)), finished_(std::move(finished)) {
  watcher_.setInterval(20);
  QObject::connect(&watcher_, &QTimer::timeout, [this] { Poll(); });
}

// May run before Start(): boxes are then answered or reported, but no command is stepped, because
// started_ is still false.
void Session::WatchBoxes() { watcher_.start(); }

void Session::Start() {
  started_ = true;
  WatchBoxes();
  ScheduleStep();
}

void Session::ScheduleStep() {
  // Poll() and the end of a step can both ask for the next one; the flag lets a single request
  // through until that step begins.
  if (step_scheduled_ || done_) return;
  step_scheduled_ = true;
  // A timer of its own for every step, so that a step can run inside the event loop of a
  // dialog that the previous step opened.
  QTimer::singleShot(0, [this] { Step(); });
}

void Session::Step() {
  // Cleared before the command runs: if the command blocks in a dialog, Poll() must be able to
  // schedule the next step meanwhile.
  step_scheduled_ = false;
  if (done_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!CanStep(modal)) return;
  if (next_ == commands_.size()) {
    if (running_.empty()) {
      Finish(0);
    } else {
      // CanStep() let this through with a command still running, so modal cannot be null here.
      Fault("the script ends while the dialog " +
            forms::Quoted(modal->windowTitle().toStdString()) + " is open");
    }
    return;
  }
  // next_ moves on before the command runs, so a step nested inside it takes the following line.
  const Command& command = commands_[next_++];
  // The dialog that was active at the start is stored with the line; CanStep() compares against it
  // to see whether the command opened a new one.
  running_.push_back({command.line, modal});
  // Kept for faults that come up when no command is running, such as a box that opens late.
  last_line_ = command.line;
  // Failure is caught here because an exception must not pass through Qt's event loop.
  try {
    Execute(command);
  } catch (const Failure& failure) {
    Fault(failure.what());
  }
  // Nested steps have removed their own entries before Execute() returns, so the last entry is
  // this command's.
  running_.pop_back();
  ScheduleStep();
}

void Session::Poll() {
  if (done_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // A box not yet shown, or already hidden by its answer, is left alone on this tick.
    if (box->isVisible()) AnswerBox(*box);
  } else if (started_ && CanStep(modal)) {
    ScheduleStep();
  }
}

bool Session::CanStep(QWidget* modal) const {
  if (qobject_cast<QMessageBox*>(modal) != nullptr) return false;  // the watcher answers it first
  // A line still running goes on only when its action opened a dialog: the next lines drive it.
  return running_.empty() || (modal != nullptr && modal != running_.back().dialog);
}

// The box is checked in full before the queue is touched, so an answer is used up just when its
// button gets clicked.
void Session::AnswerBox(QMessageBox& box) {
  if (answers_.empty()) {
    Fault("a message box nobody answered: " + BoxText(box));
    return;
  }
  const forms::ModalResult wanted = answers_.front();
  QAbstractButton* button = nullptr;
  for (QAbstractButton* candidate : box.buttons()) {
    if (AnswerOf(box, candidate) == wanted) {
      button = candidate;
      break;
    }
  }
  if (button == nullptr) {
    Fault("the message box has no button " + std::string(forms::ModalResultName(wanted)) + ": " +
          BoxText(box));
    return;
  }
  const std::optional<forms::Message> message = ShownMessage(box);
  if (!message) {
    Fault("the message box shows buttons no script names: " + BoxText(box));
    return;
  }
  // Taken off the queue and printed before the click, because the click can lead straight to
  // another box, which needs the next answer.
  answers_.pop_front();
  Out(forms::MessageLine(*message, wanted));
  QTest::mouseClick(button, Qt::LeftButton);
}

void Session::Fault(const std::string& reason) {
  if (done_) return;
  const int line = running_.empty() ? last_line_ : running_.back().line;
  const std::string where = line == 0 ? name_.toStdString() + ": before the first line"
                                      : name_.toStdString() + ":" + std::to_string(line);
  std::cerr << where << ": " << reason << std::endl;
  Finish(2);
}

void Session::Finish(int status) {
  if (done_) return;
  // Set before the callback, which may process events: steps and polls that arrive then must find
  // the session over.
  done_ = true;
  watcher_.stop();
  // Answers left over bring a warning but do not change the status.
  if (status == 0 && !answers_.empty()) {
    std::cerr << forms::UnaskedAnswersWarning(name_.toStdString()) << std::endl;
  }
  finished_(status);
}

void Session::Execute(const Command& command) {
  const std::vector<std::string>& args = command.args;
  switch (command.verb) {
    case Verb::Select:
      Select(args[0], args[1]);
      return;
    case Verb::Type:
      Type(args[0], args[1]);
      return;
    case Verb::Key:
      Key(args[0]);
      return;
    case Verb::Click:
      Click(args[0]);
      return;
    case Verb::Answer:
      Queue(args[0]);
      return;
    case Verb::Print:
      Print(args);
      return;
    case Verb::Sheet:
      Print({kSheet.begin(), kSheet.end()});
      return;
  }
}

// Several pages may hold widgets of the same name. A match inside the active modal dialog wins,
// then a visible one, then a hidden one, so that print can read controls that are not on screen.
QWidget* Session::Find(const std::string& name) const {
  const QString wanted = QString::fromStdString(name);
  const QWidget* modal = QApplication::activeModalWidget();
  QWidget* shown = nullptr;
  QWidget* any = nullptr;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != wanted) continue;
    if (modal != nullptr && Within(widget, modal)) return widget;
    if (shown == nullptr && widget->isVisible()) shown = widget;
    if (any == nullptr) any = widget;
  }
  if (shown != nullptr) return shown;
  if (any != nullptr) return any;
  throw Failure("no widget " + forms::Quoted(name));
}

// Throws when the widget is missing or behind a dialog, but gives nullptr when it is hidden;
// Select(), Type() and Click() take that as nothing to do.
QWidget* Session::Reachable(const std::string& name) const {
  QWidget* widget = Find(name);
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && !Within(widget, modal)) {
    throw Failure(forms::Quoted(name) + " is behind the dialog " +
                  forms::Quoted(modal->windowTitle().toStdString()));
  }
  if (!widget->isVisible()) return nullptr;
  Activate(*widget);
  return widget;
}

void Session::Select(const std::string& name, const std::string& item) {
  auto* combo = qobject_cast<QComboBox*>(Find(name));
  if (combo == nullptr) throw Failure(forms::Quoted(name) + " is not a combo box");
  // The entry is looked up before Reachable(), so a wrong item is a failure even on a hidden combo
  // box, where nothing would be clicked.
  const int index = combo->findText(QString::fromStdString(item), Qt::MatchExactly);
  if (index < 0)
    throw Failure("combo box " + forms::Quoted(name) + " has no entry " + forms::Quoted(item));
  if (Reachable(name) == nullptr) return;
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView* list = combo->view();
  const bool popup = list->isVisible();
  // In the open list the arrows move the highlight and Enter takes it; on the closed box they
  // move the selection itself.
  QWidget* target = popup ? static_cast<QWidget*>(list) : combo;
  const auto position = [&] { return popup ? list->currentIndex().row() : combo->currentIndex(); };
  // From row 1 to row 3 this sends Down twice. A key that moves nothing ends in a failure, as the
  // loop would otherwise run forever.
  while (position() != index) {
    const int before = position();
    QTest::keyClick(target, before < index ? Qt::Key_Down : Qt::Key_Up);
    if (position() == before) {
      throw Failure("the list of " + forms::Quoted(name) + " does not move to " +
                    forms::Quoted(item));
    }
  }
  if (popup) QTest::keyClick(list, Qt::Key_Return);
  if (list->isVisible()) throw Failure("the list of " + forms::Quoted(name) + " stays open");
}

void Session::Type(const std::string& name, const std::string& text) {
  QWidget* widget = Reachable(name);
  if (widget == nullptr) return;
  // The click is what gives the widget the focus. Text already there is not cleared by this
  // method, so a script has to delete it with keys.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(*widget));
  // A widget that does not take the focus (disabled, read-only to the mouse) takes no keys.
  const QWidget* focused = QApplication::focusWidget();
  // The focus may sit in a child of the widget, so being within it is enough.
  if (focused == nullptr || !Within(focused, widget)) return;
  for (const char32_t character : QString::fromStdString(text).toStdU32String()) {
    // Read again for each character, since a tab or the plug-in's own handlers may move the focus
    // halfway through the text.
    QWidget* target = QApplication::focusWidget();
    TypeCharacter(target != nullptr ? target : widget, character);
  }
}

void Session::Key(const std::string& name) {
  QWidget* target = QApplication::focusWidget();
  // With no focused widget the key goes to the active window, so that Esc, for example, can still
  // reach a dialog.
  if (target == nullptr) target = QApplication::activeWindow();
  if (target == nullptr) throw Failure("no window has the keyboard focus");
  const QString wanted = QString::fromStdString(name);
  for (const KeyName& key : kKeys) {
    if (wanted.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0) {
      QTest::keyClick(target, key.key, key.modifiers);
      return;
    }
  }
  bool numbered = false;
  // F5 gives 5, and Key_F1 + 4 is Key_F5. A plain F has no number after it, so numbered stays
  // false and it is typed as a letter below; F13 ends as an unknown key.
  const int function =
      wanted.startsWith(QLatin1Char('F'), Qt::CaseInsensitive) ? wanted.mid(1).toInt(&numbered) : 0;
  if (numbered && function >= 1 && function <= 12) {
    QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_F1 + function - 1));
    return;
  }
  const std::u32string character = wanted.toStdU32String();
  if (character.size() != 1) throw Failure("unknown key " + forms::Quoted(name));
  TypeCharacter(target, character.front());
}

void Session::Click(const std::string& name) {
  QWidget* widget = Reachable(name);
  if (widget != nullptr) {
    // When the click opens a dialog through exec(), mouseClick() does not return until that dialog
    // closes, and the next lines run inside it meanwhile.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(*widget));
  }
}

void Session::Queue(const std::string& answer) {
  const std::optional<forms::ModalResult> result = forms::ModalResultFromName(answer);
  // Retry, Abort and Ignore are known buttons but are refused as scripted answers.
  if (!result || std::ranges::find(kScriptAnswers, *result) == kScriptAnswers.end()) {
    throw Failure("unknown answer " + forms::Quoted(answer) + " (Yes, No, OK or Cancel)");
  }
  // Answers are used in the order queued. They must be queued before the line that opens the box:
  // no new command starts while a box is up, and the watcher reports a box that finds the queue
  // empty.
  answers_.push_back(*result);
}

void Session::Print(const std::vector<std::string>& names) {
  // Collected first and written at the end, so a failing name prints none of the lines.
  std::vector<std::string> lines;
  for (const std::string& name : names) {
    const QWidget* widget = Find(name);
    const std::optional<QString> text = ShownText(*widget);
    if (!text) {
      throw Failure(forms::Quoted(name) + " is a " + widget->metaObject()->className() +
                    ", which shows no text");
    }
    lines.push_back(forms::PrintedLine(name, text->toStdString()));
  }
  for (const std::string& line : lines) Out(line);
}

}  // namespace host
