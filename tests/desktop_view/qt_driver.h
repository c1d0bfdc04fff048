#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace desktoptest {

// Keys and text sent through Qt's own delivery to whichever widget has Qt's focus, as a user's
// keyboard does.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(const QString& text);
// Shows the window and waits until it is the active one, so that it receives the keys.
void Activate(QWidget& window);

// Answers the modal windows (message boxes, dialogs) as they open, in order: each answer gets
// the window. Records each as "TITLE: TEXT [BUTTONS]" for a box ("*" marks the default button)
// and as its object name for a dialog, and can photograph one before answering it. A window
// beyond the answers is listed as "unexpected ..." and closed.
class ModalAnswers {
 public:
  using Answer = std::function<void(QWidget& modal)>;
  explicit ModalAnswers(std::vector<Answer> answers);
  ~ModalAnswers();
  const std::vector<std::string>& Seen() const { return seen_; }
  void Photograph(std::string path) { photo_ = std::move(path); }

 private:
  void Poll();

  std::vector<Answer> answers_;
  std::vector<std::string> seen_;
  std::string photo_;
  QObject* timer_ = nullptr;
};

// Answers: a key pressed in the window (Enter presses a box's default button), a click on its
// child of that name.
ModalAnswers::Answer Press(Qt::Key key);
ModalAnswers::Answer ClickOn(const char* name);

// The folder of the screenshots, made on first use.
std::string ScreenshotPath(const std::string& name);

}  // namespace desktoptest
