/*
 * Carries out the model's requests to the user with Qt: boxes, file dialogs, modal forms, the busy
 * cursor and event processing. Boxes, file dialogs and modal forms take the active window as
 * parent and block the caller in a nested event loop, so other events can arrive before they
 * return. The cursor and event processing keep state between calls, to pair cursor changes and to
 * limit how often events run.
 */
#include "desktop/qt_ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "desktop/form_view.h"

namespace desktop {
namespace {

using forms::ModalResult;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon IconOf(forms::Icon icon) {
  switch (icon) {
    case forms::Icon::Information:
      return QMessageBox::Information;
    case forms::Icon::Warning:
      return QMessageBox::Warning;
    case forms::Icon::Error:
      return QMessageBox::Critical;
    case forms::Icon::Question:
      return QMessageBox::Question;
    case forms::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonText {
  ModalResult result;
  const char* text;
};

constexpr ButtonText kButtonTexts[] = {
    {ModalResult::Ok, "OK"},          {ModalResult::Cancel, "Cancelar"},
    {ModalResult::Yes, "Sim"},        {ModalResult::No, "Não"},
    {ModalResult::Retry, "Repetir"},  {ModalResult::Abort, "Anular"},
    {ModalResult::Ignore, "Ignorar"},
};

const ButtonText& TextOf(ModalResult result) {
  for (const ButtonText& button : kButtonTexts) {
    if (button.result == result) return button;
  }
  // A result without an entry gets the first text, OK.
  return kButtonTexts[0];
}

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// The windows break a box's lines with a carriage return, as the classic toolkit's boxes do.
QString BoxText(const std::string& text) {
  QString lines = Text(text);
  // Pairs must be replaced before lone carriage returns; in the other order, "a\r\nb" would end up
  // with two line breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace

std::string QtFilter(const std::string& filter) {
  const QStringList parts = Text(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in twos, description then patterns. A description left without patterns is
  // dropped: "A|*.a|B" gives only "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;")).toStdString();
}

forms::ModalResult QtUi::ShowMessage(const forms::Message& message) {
  // A box without a caption carries the title of the window it speaks for.
  QWidget* window = ActiveWindow();
  QString caption = Text(message.caption);
  if (caption.isEmpty() && window != nullptr) caption = window->windowTitle();
  if (caption.isEmpty()) caption = QApplication::applicationDisplayName();
  QMessageBox box(IconOf(message.icon), caption, BoxText(message.text), QMessageBox::NoButton,
                  window);
  const std::vector<ModalResult> results = forms::ButtonsOf(message.buttons);
  // Without a named default the first button takes the role, which requires ButtonsOf to return at
  // least one result.
  const ModalResult default_result =
      message.default_button != ModalResult::None ? message.default_button : results.front();
  std::vector<std::pair<QAbstractButton*, ModalResult>> buttons;
  QAbstractButton* escape = nullptr;
  for (const ModalResult result : results) {
    const ButtonText& button_text = TextOf(result);
    // One role for all keeps the buttons in the order the window gives them.
    QPushButton* button =
        box.addButton(QString::fromUtf8(button_text.text), QMessageBox::ActionRole);
    buttons.emplace_back(button, result);
    if (result == default_result) box.setDefaultButton(button);
    // The last Cancel or No in the list answers Escape, so with Yes, No, Cancel in that order it
    // is Cancel. A lone button takes the role whatever its result; several buttons with neither
    // Cancel nor No set none here.
    if (result == ModalResult::Cancel || result == ModalResult::No ||
        (escape == nullptr && results.size() == 1)) {
      escape = button;
    }
  }
  if (escape != nullptr) box.setEscapeButton(escape);
  box.exec();
  // The clicked button is matched by pointer, because the value exec() returns for custom buttons
  // does not identify a ModalResult.
  for (const auto& [button, result] : buttons) {
    if (box.clickedButton() == button) return result;
  }
  // Reached when no listed button was clicked. A box with one button answers with its result; a
  // larger one answers Cancel, even if it offers no such button.
  return results.size() == 1 ? results.front() : ModalResult::Cancel;
}

std::optional<std::string> QtUi::OpenFile(const forms::FileDialog& dialog) {
  const QString folder = dialog.file_name.empty() ? Text(dialog.initial_folder)
                                                  : Text(dialog.initial_folder) + QLatin1Char('/') +
                                                        Text(dialog.file_name);
  const QString path = QFileDialog::getOpenFileName(ActiveWindow(), Text(dialog.title), folder,
                                                    Text(QtFilter(dialog.filter)));
  // Qt returns an empty path when the user cancels.
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtUi::SaveFile(const forms::FileDialog& dialog) {
  // A dialog object is used because the static getSaveFileName has no parameter for a default
  // suffix, which Qt adds to a name typed without an extension.
  QFileDialog chooser(ActiveWindow(), Text(dialog.title), Text(dialog.initial_folder),
                      Text(QtFilter(dialog.filter)));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setDefaultSuffix(Text(dialog.default_extension));
  if (!dialog.file_name.empty()) chooser.selectFile(Text(dialog.file_name));
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return chooser.selectedFiles().front().toStdString();
}

forms::ModalResult QtUi::ShowModal(forms::Form& form) {
  // The view lives only for this call. Locals are destroyed in reverse order, so the subscription
  // ends before the loop its callback refers to, and the widgets go last.
  std::unique_ptr<FormView> view = CreateView(form, ActiveWindow());
  view->Root().setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  const int subscription =
      form.Subscribe([&form, &loop](forms::Control* control, forms::Property property) {
        // A null control means the form itself changed. The loop ends once the form has a result
        // or is hidden; other changes leave it running.
        if (control == nullptr &&
            (property == forms::Property::ModalResult || property == forms::Property::Visible) &&
            (form.GetModalResult() != ModalResult::None || !form.Visible())) {
          loop.quit();
        }
      });
  struct Unsubscribe {
    forms::Form& form;
    int id;
    ~Unsubscribe() { form.Unsubscribe(id); }
  } unsubscribe{form, subscription};
  form.BeginModal();
  // The state is checked again because BeginModal may already have closed the form, and quit() on
  // a loop that is not yet running has no effect: exec() would then wait for a change that had
  // already happened.
  if (form.GetModalResult() == ModalResult::None && form.Visible()) loop.exec();
  form.EndModal();
  return form.GetModalResult();
}

void QtUi::Beep() { QApplication::beep(); }

void QtUi::SetCursor(forms::Cursor cursor) {
  const bool busy = cursor == forms::Cursor::Busy;
  // Qt stacks override cursors, so a repeated busy request would need a second restore. Acting
  // only on a change keeps one restore for each set.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUi::ProcessMessages() {
  // A long operation asks at every step; a screen refreshed some fifty times a second looks
  // the same and leaves the time to the work (a grid repainted per row would cost more than
  // the row).
  const auto now = std::chrono::steady_clock::now();
  if (now - last_events_ < std::chrono::milliseconds(20)) return;
  // While user input is blocked, keys and clicks stay queued for a later pass rather than being
  // lost, and repaints still run.
  QCoreApplication::processEvents(UserInputBlocked() ? QEventLoop::ExcludeUserInputEvents
                                                     : QEventLoop::AllEvents);
  // The time is taken again after processing, so the 20 ms pause counts from its end and a slow
  // repaint does not lead straight into another.
  last_events_ = std::chrono::steady_clock::now();
}

}  // namespace desktop
