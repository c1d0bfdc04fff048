#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace forms {
class Form;
}

namespace desktop {

// A form whose widgets and controls do not match; the text lists every mismatch.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Widgets of the view's own (layout boxes, headings, caption labels) carry names with this
// prefix; a caption label is named after the control it captions.
inline constexpr const char* kViewPrefix = "ui_";
inline constexpr const char* kCaptionPrefix = "ui_cap_";

// Every mismatch between a form and its widget tree, one line each: a control without a widget
// (menus excepted: the view builds them), a widget of the wrong class for its control, a named
// widget that is no control, a control outside the widget of its container, a caption label of
// no control. Empty when the two match.
std::vector<std::string> BindingProblems(const forms::Form& form, const QWidget& root);

// Whether a widget of that name is one of the view's own or Qt's internals.
bool IsViewName(const std::string& name);

}  // namespace desktop
