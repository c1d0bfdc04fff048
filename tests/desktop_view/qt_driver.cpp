/*
 * Sends keys to real Qt widgets and answers the modal windows they open. A modal window keeps the
 * test inside its own event loop, so its ModalAnswers must exist before the key that opens it; the
 * timer then calls Poll from within that loop. Activate remembers its window, which KeyTarget
 * falls back on when Qt reports neither focus nor an active window.
 */
#include "desktop_view/qt_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <stdexcept>

namespace desktoptest {
namespace {

// QPointer turns null when its window is destroyed, so a window from an earlier test is never
// followed.
QPointer<QWidget>& Activated() {
  static QPointer<QWidget> window;
  return window;
}

QWidget* KeyTarget() {
  if (QWidget* target = QApplication::focusWidget()) return target;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // A closed box may leave no window active: the keys go to the window under test again.
  if (QWidget* window = Activated()) {
    QApplication::setActiveWindow(window);
    if (QWidget* target = QApplication::focusWidget()) return target;
    return window;
  }
  throw std::logic_error("no window takes the keys");
}

}  // namespace

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(KeyTarget(), key, modifiers);
}

void TypeText(const QString& text) {
  // The target is looked up again for each character, as a key may move the focus. Text must stay
  // within Latin-1: toLatin1 gives 0 for other characters.
  for (const QChar character : text) QTest::keyClick(KeyTarget(), character.toLatin1());
}

void Activate(QWidget& window) {
  Activated() = &window;
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  (void)QTest::qWaitForWindowActive(&window);
}

ModalAnswers::ModalAnswers(std::vector<Answer> answers) : answers_(std::move(answers)) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [this] { Poll(); });
  timer->start();
  timer_ = timer;
}

// The timer's callback holds this, so polling must end with the object.
ModalAnswers::~ModalAnswers() { delete timer_; }

void ModalAnswers::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    std::string line = box->windowTitle().toStdString() + ": " + box->text().toStdString() + " [";
    for (QAbstractButton* button : box->buttons()) {
      if (button != box->buttons().front()) line += " ";
      line += button->text().toStdString();
      if (button == box->defaultButton()) line += "*";
    }
    seen_.push_back(line + "]");
  } else {
    seen_.push_back(modal->objectName().toStdString());
  }
  if (!photo_.empty()) {
    modal->grab().save(QString::fromStdString(photo_));
    // One request photographs one window; later ones need a new Photograph call.
    photo_.clear();
  }
  if (answers_.empty()) {
    // Not hanging on a window nobody expected: it is closed, and the test sees it listed.
    seen_.back() = "unexpected " + seen_.back();
    Press(Qt::Key_Escape)(*modal);
    if (modal->isVisible()) modal->close();
    return;
  }
  // An answer serves one poll. If it leaves its window open, the next poll lists that window again
  // and spends the next answer on it.
  const Answer answer = answers_.front();
  answers_.erase(answers_.begin());
  answer(*modal);
}

ModalAnswers::Answer Press(Qt::Key key) {
  return [key](QWidget& modal) {
    QWidget* target = QApplication::focusWidget();
    // Focus outside the modal window, or none at all, sends the key to the window itself.
    QTest::keyClick(target != nullptr && modal.isAncestorOf(target) ? target : &modal, key);
  };
}

ModalAnswers::Answer ClickOn(const char* name) {
  // Only the pointer is captured, so the name must outlive the answer, as a literal does. No child
  // of that name means no click.
  return [name](QWidget& modal) {
    if (QWidget* child = modal.findChild<QWidget*>(name)) QTest::mouseClick(child, Qt::LeftButton);
  };
}

std::string ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(CALCPROD_SCREENSHOTS);
  return (std::filesystem::path(CALCPROD_SCREENSHOTS) / name).string();
}

}  // namespace desktoptest
