#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"

class QLabel;
class QMenu;

namespace desktop {

class GridModel;

// The Qt widgets of one form, bound to its controls by name. Model changes are pushed to the
// widgets as they happen; what the user does to a widget is dispatched to the model as the
// model's own user input (forms/user_input.h), and Qt's focus then follows the model's.
class FormView : public QObject, public forms::View {
 public:
  // Binds the widget tree built from the form's .ui file; throws BindingError listing every
  // control without a widget and every named widget without a control. The view owns the
  // widgets (until Qt deletes them with a parent of the host's).
  FormView(forms::Form& form, std::unique_ptr<QWidget> root);
  ~FormView() override;

  forms::Form& GetForm() const { return form_; }
  QWidget& Root() const { return *root_; }
  QWidget* WidgetOf(const forms::Control& control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Binding {
    forms::Control* control = nullptr;
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;  // the label the view shows beside the control, if any
    QPalette palette;           // the .ui's own, under the model's colours
  };

  void Bind();
  void BindSignals(Binding& binding);
  void BindMenus();
  void Observe(forms::Control* control, forms::Property property);
  void PushAll();
  void Push(Binding& binding, forms::Property property);
  void PushForm(forms::Property property);
  // Qt's focus to the model's focused control, and an edit's selection as the model holds it.
  void SyncFocus();
  // Runs a dispatch to the model, then lets Qt's focus follow; false when the view went with it.
  template <class Action>
  bool Dispatch(Action&& action);

  bool OnKey(Binding* binding, QKeyEvent& event);
  // The window came to the front again, or its page was shown again: the form is activated
  // as the user's action, once the action running (if any) has ended.
  void Reactivated();
  bool OnMouse(Binding& binding, QEvent& event);

  forms::Form& form_;
  QPointer<QWidget> root_;
  std::vector<Binding> bindings_;
  std::map<const QObject*, Binding*> by_widget_;
  std::map<const forms::Control*, Binding*> by_control_;
  std::map<const forms::Control*, QMenu*> menus_;
  std::vector<std::unique_ptr<GridModel>> grid_models_;
  int subscription_ = 0;
  // While the model's state is written into the widgets, their signals are not the user's.
  int pushing_ = 0;
  // Dispatches running, the outermost first: a nested event loop (a dialog, the status line)
  // may deliver an activation in the middle of one.
  int dispatching_ = 0;
  bool activation_pending_ = false;
  bool shown_before_ = false;
  bool active_before_ = false;
};

// Builds the widgets of the form from its .ui file and binds them. `parent` becomes the
// widgets' parent (a dialog's owner window). Throws BindingError.
std::unique_ptr<FormView> CreateView(forms::Form& form, QWidget* parent = nullptr);

}  // namespace desktop
