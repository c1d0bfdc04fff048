/*
 * Pins down where an exception thrown by an event handler ends up. User actions such as UserClick
 * and UserKey pass it to the form's OnError, while program calls such as SetFocus and Click let it
 * propagate to their caller. A ScriptError goes past OnError even in a user action. The fixture's
 * OnError rethrows the pointer it receives to read the message into reported, which the tests then
 * compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/user_input.h"

namespace forms {
namespace {

class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() {
    form.OnError = [this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reported.push_back(e.what());
      }
    };
    // The "form key down" case depends on this: without key preview the form's OnKeyDown does not
    // see the key.
    form.SetKeyPreview(true);
    form.SetFocus(edit);
  }

  Form form{"TDispatch"};
  Edit& edit = form.Add<Edit>("edit");
  Edit& other = form.Add<Edit>("other");
  Button& button = form.Add<Button>("button");
  std::vector<std::string> reported;
};

void Fail() { throw std::runtime_error("handler failed"); }

TEST_F(DispatchTest, AnExceptionEscapingAUserActionGoesToTheErrorHandler) {
  struct Case {
    const char* what;
    std::function<void()> arm;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"click", [this] { button.OnClick = Fail; }, [this] { UserClick(button); }},
      {"exit on focus", [this] { edit.OnExit = Fail; }, [this] { UserFocus(other); }},
      {"form key down", [this] { form.OnKeyDown = [](KeyEvent&) { Fail(); }; },
       [this] { UserKey(form, Key::F5); }},
      {"key press while typing", [this] { edit.OnKeyPress = [](char32_t&) { Fail(); }; },
       [this] { UserType(form, "x"); }},
      {"tab into a failing enter", [this] { other.OnEnter = Fail; },
       [this] { UserKey(form, Key::Tab); }},
      {"activation", [this] { form.OnActivate = Fail; }, [this] { UserActivate(form); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Handlers of earlier cases must go, so that the one error reported comes from this case. A
    // leftover edit.OnExit, for instance, would fail as Tab leaves edit, before other.OnEnter is
    // reached.
    form.OnKeyDown = nullptr;
    form.OnActivate = nullptr;
    for (Control* control : form.Controls()) {
      control->OnClick = nullptr;
      control->OnEnter = nullptr;
      control->OnExit = nullptr;
      control->OnKeyPress = nullptr;
    }
    form.SetFocus(edit);
    reported.clear();
    c.arm();
    EXPECT_NO_THROW(c.act());
    EXPECT_EQ(reported, std::vector<std::string>{"handler failed"});
  }
}

TEST_F(DispatchTest, EachTypedCharacterIsAnEventOfItsOwn) {
  // The error ends only the event of 'b': 'a' is already in the text, 'b' is reported and dropped,
  // and 'c' is still delivered, which gives "ac".
  edit.OnKeyPress = [](char32_t& c) {
    if (c == U'b') throw std::runtime_error("no b");
  };
  UserType(form, "abc");
  EXPECT_EQ(edit.Text(), "ac");
  EXPECT_EQ(reported, std::vector<std::string>{"no b"});
}

TEST_F(DispatchTest, ProgramCallsPropagate) {
  edit.OnExit = Fail;
  EXPECT_THROW(form.SetFocus(other), std::runtime_error);
  button.OnClick = Fail;
  EXPECT_THROW(button.Click(), std::runtime_error);
  EXPECT_TRUE(reported.empty());
}

TEST_F(DispatchTest, WithoutAnErrorHandlerTheErrorReachesTheCaller) {
  form.OnError = nullptr;
  button.OnClick = Fail;
  EXPECT_THROW(UserClick(button), std::runtime_error);
}

TEST_F(DispatchTest, ScriptErrorsAreNeverHandedToTheForm) {
  // OnError is set here, yet the error reaches the caller, so a form's error handler cannot hide a
  // script that does not fit.
  button.OnClick = [] { throw ScriptError("nobody answers"); };
  EXPECT_THROW(UserClick(button), ScriptError);
  EXPECT_TRUE(reported.empty());
}

TEST_F(DispatchTest, ANestedUserActionReportsToItsOwnForm) {
  Form dialog("TDialog");
  Button& ok = dialog.Add<Button>("ok");
  ok.OnClick = Fail;
  std::vector<std::string> dialog_errors;
  dialog.OnError = [&dialog_errors](std::exception_ptr) { dialog_errors.push_back("dialog"); };
  // The inner UserClick reports to dialog and returns normally, so the outer click sees no error
  // and reported stays empty.
  button.OnClick = [&ok] { UserClick(ok); };
  UserClick(button);
  EXPECT_EQ(dialog_errors, std::vector<std::string>{"dialog"});
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace forms
