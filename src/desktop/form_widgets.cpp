// The .ui file of each form, compiled in.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "desktop/binding_check.h"
#include "desktop/form_view.h"
#include "ui_TFormConfig.h"
#include "ui_TFormFlags.h"
#include "ui_TFormPrincipal.h"
#include "ui_TFrmLog.h"
#include "ui_TFrmLote.h"
#include "ui_TFrmRede.h"

namespace desktop {
namespace {

// setupUi creates the child widgets, with their object names, under the new widget. The Form
// object holds only pointers to them, so it can go out of scope here while the widget keeps its
// children.
template <class Widget, class Form>
std::unique_ptr<QWidget> Build(QWidget* parent) {
  auto widget = std::make_unique<Widget>(parent);
  Form form;
  form.setupUi(widget.get());
  return widget;
}

using Builder = std::function<std::unique_ptr<QWidget>(QWidget*)>;

// The table is built on the first call and shared by later ones; its keys must equal the forms'
// names exactly.
const std::map<std::string, Builder, std::less<>>& Builders() {
  static const std::map<std::string, Builder, std::less<>> builders = {
      {"TFormPrincipal", Build<QWidget, Ui::TFormPrincipal>},
      {"TFormFlags", Build<QDialog, Ui::TFormFlags>},
      {"TFormConfig", Build<QDialog, Ui::TFormConfig>},
      {"TFrmLog", Build<QDialog, Ui::TFrmLog>},
      {"TFrmLote", Build<QDialog, Ui::TFrmLote>},
      {"TFrmRede", Build<QDialog, Ui::TFrmRede>},
  };
  return builders;
}

}  // namespace

std::unique_ptr<FormView> CreateView(forms::Form& form, QWidget* parent) {
  const auto found = Builders().find(form.Name());
  // An unknown name throws before any widget is built.
  if (found == Builders().end()) throw BindingError("No .ui file draws the form " + form.Name());
  // The view takes over the new widgets and throws BindingError itself if they do not match the
  // form.
  return std::make_unique<FormView>(form, found->second(parent));
}

}  // namespace desktop
