/*
 * Builds a form's view, attaches it to the window named by a native id, and hands it to the form.
 * The id is tried as a widget of this process first and as a foreign window second; if neither
 * matches, the root stays a top-level window.
 */
#include "desktop/host_window.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "desktop/form_view.h"

namespace desktop {
namespace {

// Keeps the view the size of a parent that has no layout to do it.
class FillParent : public QObject {
 public:
  // The child is this filter's QObject parent, so the filter is deleted with it. The geometry is
  // set at once because the parent's present size sends no resize event.
  FillParent(QWidget& parent, QWidget& child) : QObject(&child), child_(&child) {
    parent.installEventFilter(this);
    child.setGeometry(parent.rect());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && child_) {
      child_->setGeometry(static_cast<QWidget*>(watched)->rect());
    }
    return false;
  }

 private:
  QPointer<QWidget> child_;
};

}  // namespace

bool HasApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void PlaceInHostWindow(forms::Form& form, std::uintptr_t parent_window) {
  std::unique_ptr<FormView> view = CreateView(form);
  QWidget& root = view->Root();
  if (parent_window != 0) {
    if (QWidget* parent = QWidget::find(static_cast<WId>(parent_window))) {
      root.setParent(parent, Qt::Widget);
      if (parent->layout() != nullptr) {
        parent->layout()->addWidget(&root);
      } else {
        new FillParent(*parent, root);
      }
    } else if (QWindow* foreign = QWindow::fromWinId(static_cast<WId>(parent_window))) {
      root.setWindowFlags(Qt::FramelessWindowHint);
      // Asking for the id forces the native window to exist; before that, windowHandle() may be
      // null.
      root.winId();
      root.windowHandle()->setParent(foreign);
      root.resize(foreign->size());
    }
  }
  form.SetView(std::move(view));
}

}  // namespace desktop
