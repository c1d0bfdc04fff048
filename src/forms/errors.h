#pragma once

#include <stdexcept>

namespace forms {

// Program code misusing a form: an unknown control name, a lookup of the wrong kind, a focus
// change the toolkit refuses.
class FormError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A headless session met something its script does not provide for: a question nobody answers,
// a file dialog, a modal form. The user-action dispatch never hands it to a form's error
// handler, because the session has to stop instead of carrying on with a guessed answer.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
