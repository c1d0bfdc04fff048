#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form.h"
#include "script.h"

class QMessageBox;

namespace host {

// Runs a script on the open windows through real Qt events: mouse clicks and key strokes sent
// to the widgets named, found by objectName, so that they go through Qt's normal delivery and
// the plug-in's own handling. Message boxes are answered from the answers the script queued.
// What it prints is what the headless driver prints for the same thing shown
// (forms/script_output.h).
class Session {
 public:
  // `finished` runs once: 0 when every line ran, 2 when one failed (the fault is on stderr).
  Session(std::vector<Command> commands, QString name, std::function<void(int)> finished);

  // From now on a message box takes the next queued answer; one with none queued is a fault.
  void WatchBoxes();
  // Runs the lines, each once the previous one has returned to the event loop.
  void Start();

 private:
  // A line that cannot be carried out.
  class Failure : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  void ScheduleStep();
  void Step();
  void Poll();
  bool CanStep(QWidget* modal) const;
  void AnswerBox(QMessageBox& box);
  void Fault(const std::string& reason);
  void Finish(int status);

  void Execute(const Command& command);
  void Select(const std::string& name, const std::string& item);
  void Type(const std::string& name, const std::string& text);
  void Key(const std::string& name);
  void Click(const std::string& name);
  void Queue(const std::string& answer);
  void Print(const std::vector<std::string>& names);

  // The widget of that objectName: the one in the open dialog, else a shown one, else any.
  QWidget* Find(const std::string& name) const;
  // A widget the user can reach with the mouse now; nullptr for a hidden one, which ignores
  // the user as it does on screen.
  QWidget* Reachable(const std::string& name) const;

  std::vector<Command> commands_;
  std::size_t next_ = 0;
  QString name_;
  std::function<void(int)> finished_;
  bool started_ = false;
  bool done_ = false;
  bool step_scheduled_ = false;
  // Per line running, innermost last: the line and the dialog that was active when it began.
  // A line whose action opened a dialog waits in that dialog's event loop while the next lines
  // drive the dialog.
  struct Running {
    int line;
    QPointer<QWidget> dialog;
  };
  std::vector<Running> running_;
  int last_line_ = 0;
  std::deque<forms::ModalResult> answers_;
  QTimer watcher_;
};

}  // namespace host
