/*
 * Covers which control of a form has the focus and how it moves: through tab order, SelectNext,
 * SetFocus and user actions. The fixture attaches an EventLog to its edits, so tests can compare
 * the exact order of exit and enter events. Many tests set a starting focus and call Take to
 * discard its events before the step they check. A control that cannot take the focus makes
 * SetFocus throw, whereas UserFocus ignores it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "event_log.h"
#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/simple_controls.h"
#include "forms/user_input.h"

namespace forms {
namespace {

using Events = std::vector<std::string>;

// a, b, c on the form; panel p (after b in tab order) holding d and e.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    for (Edit* edit : {&a, &b, &c, &d, &e}) log.Watch(*edit);
    // p was added after c, so these two calls are what puts it between b and c.
    p.SetTabOrder(2);
    c.SetTabOrder(3);
    d.SetParent(&p);
    e.SetParent(&p);
  }

  std::vector<std::string> Sequence() const {
    std::vector<std::string> names;
    // TabSequence also lists controls that Tab does not stop at, such as p.
    for (const Control* control : form.TabSequence()) names.push_back(control->Name());
    return names;
  }

  Form form{"TTest"};
  Edit& a = form.Add<Edit>("a");
  Edit& b = form.Add<Edit>("b");
  Edit& c = form.Add<Edit>("c");
  Panel& p = form.Add<Panel>("p");
  Edit& d = form.Add<Edit>("d");
  Edit& e = form.Add<Edit>("e");
  forms_test::EventLog log;
};

TEST_F(FocusTest, TabSequenceIsDepthFirstByTabOrder) {
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"a", "b", "p", "d", "e", "c"}));
  // Tab order counts among siblings only: 5 moves d behind e, but d still comes before c, whose
  // order is 3.
  d.SetTabOrder(5);
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"a", "b", "p", "e", "d", "c"}));
}

TEST_F(FocusTest, TabNavigationFollowsEveryChangeOfTheOrder) {
  // The steps build on each other: the control f added by the first is still there in the last,
  // and each sequence starts from the order left by the step before.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> sequence;
    const Control* from;
    const char* next;
  };
  // p takes no tab stop, so the next after a control before it is its first child.
  const Step steps[] = {
      {"a control added",
       [this] { form.Add<Edit>("f"); },
       {"a", "b", "p", "d", "e", "c", "f"},
       &c,
       "f"},
      {"a new parent", [this] { b.SetParent(&p); }, {"a", "p", "d", "e", "b", "c", "f"}, &a, "d"},
      {"a new tab order",
       [this] { c.SetTabOrder(-1); },
       {"c", "a", "p", "d", "e", "b", "f"},
       &b,
       "f"},
      {"a child's tab order",
       [this] { d.SetTabOrder(9); },
       {"c", "a", "p", "e", "b", "d", "f"},
       &a,
       "e"},
  };
  // Asking once before the first change matters: an order remembered from this call would show up
  // as stale in the steps below.
  EXPECT_EQ(form.FindNext(&a, true), &b);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const Control* next = form.FindNext(step.from, true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name(), step.next);
    EXPECT_EQ(Sequence(), step.sequence);
  }
}

TEST_F(FocusTest, ExitRunsBeforeEnterAndRefocusingDoesNothing) {
  form.SetFocus(a);
  EXPECT_EQ(log.Take(), Events{"enter:a"});
  form.SetFocus(b);
  EXPECT_EQ(log.Take(), (Events{"exit:a", "enter:b"}));
  EXPECT_EQ(form.Focused(), &b);
  EXPECT_TRUE(b.Focused());
  form.SetFocus(b);
  b.SetFocus();
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(FocusTest, ControlsThatCannotTakeTheFocusAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> make_unfocusable;
  };
  const Case cases[] = {
      {"disabled", [this] { d.SetEnabled(false); }},
      {"hidden", [this] { d.SetVisible(false); }},
      {"in a disabled panel", [this] { p.SetEnabled(false); }},
      {"in a hidden panel", [this] { p.SetVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // d can be blocked by its own state or by that of p, so all four flags are restored before
    // each case. Only then is a focused and the log emptied, which leaves nothing in it but what
    // the refused call might add.
    d.SetEnabled(true);
    d.SetVisible(true);
    p.SetEnabled(true);
    p.SetVisible(true);
    form.SetFocus(a);
    log.Take();
    c.make_unfocusable();
    EXPECT_FALSE(d.CanFocus());
    // EXPECT_THROW would check only the type; the try block is needed to compare the message as
    // well.
    try {
      form.SetFocus(d);
      ADD_FAILURE() << "no error";
    } catch (const FormError& error) {
      EXPECT_STREQ(error.what(), "Cannot focus a disabled or invisible window");
    }
    // The refusal comes before a's OnExit runs, so a field is not left for a target that cannot be
    // entered.
    EXPECT_EQ(form.Focused(), &a);
    EXPECT_TRUE(log.Take().empty()) << "no exit runs for a refused focus";
  }
}

TEST_F(FocusTest, LabelsNeverTakeTheFocus) {
  Label& label = form.Add<Label>("lbl");
  EXPECT_FALSE(label.CanFocus());
  EXPECT_THROW(form.SetFocus(label), FormError);
}

TEST_F(FocusTest, SelectNextSkipsWhatCannotTakeTheFocusAndWraps) {
  b.SetTabStop(false);
  d.SetEnabled(false);
  struct Step {
    bool forward;
    const char* expected;
  };
  // a, [b no tab stop], [p no tab stop], [d disabled], e, c
  const Step steps[] = {{true, "e"},  {true, "c"},  {true, "a"}, {false, "c"},
                        {false, "e"}, {false, "a"}, {false, "c"}};
  // Forward from a the focus visits e and c and wraps to a; backward it wraps to c at once, then
  // visits e and a, and wraps to c again.
  form.SetFocus(a);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    const Control* now = form.SelectNext(step.forward);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Name(), step.expected);
    EXPECT_EQ(form.Focused(), now);
  }
}

TEST_F(FocusTest, SelectNextWithoutFocusStartsAtAnEnd) {
  EXPECT_EQ(form.SelectNext(true), &a);
  Form other("TOther");
  Edit& x = other.Add<Edit>("x");
  other.Add<Edit>("y");
  EXPECT_EQ(other.SelectNext(false)->Name(), "y");
  // With x focused, going back from the first control wraps to y, so the same answer is now
  // reached by another path than without a focus.
  x.SetFocus();
  EXPECT_EQ(other.SelectNext(false)->Name(), "y");
}

TEST_F(FocusTest, OnlyFocusableControlIsFoundFromItself) {
  for (Edit* edit : {&b, &c, &d, &e}) edit->SetEnabled(false);
  form.SetFocus(a);
  log.Take();
  // The search comes round to a itself instead of returning null, and focusing a again is no
  // change, hence no events.
  EXPECT_EQ(form.SelectNext(true), &a);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(FocusTest, AnExitHandlerThatMovesTheFocusWins) {
  form.SetFocus(a);
  // This replaces the handler set by Watch, so it has to log "exit:a" itself. The nested
  // SetFocus(c) completes without running the exit of a a second time, and the outer SetFocus(b)
  // then gives up, so b gets no enter event.
  a.OnExit = [this] {
    log.events.push_back("exit:a");
    form.SetFocus(c);
  };
  log.Take();
  form.SetFocus(b);
  EXPECT_EQ(log.Take(), (Events{"exit:a", "enter:c"}));
  EXPECT_EQ(form.Focused(), &c);
}

TEST_F(FocusTest, AnExitHandlerThatThrowsKeepsTheFocus) {
  form.SetFocus(a);
  a.OnExit = [] { throw std::runtime_error("invalid"); };
  EXPECT_THROW(form.SetFocus(b), std::runtime_error);
  EXPECT_EQ(form.Focused(), &a);
  // The log still holds "enter:a" from the start, so the test looks for "enter:b" alone.
  EXPECT_FALSE(std::ranges::count(log.Take(), "enter:b"));
}

TEST_F(FocusTest, AnEnterHandlerMayMoveTheFocusOn) {
  // b already has the focus when its OnEnter runs, so moving on from there gives b a regular exit
  // before c is entered.
  b.OnEnter = [this] {
    log.events.push_back("enter:b");
    form.SetFocus(c);
  };
  form.SetFocus(a);
  log.Take();
  form.SetFocus(b);
  EXPECT_EQ(log.Take(), (Events{"exit:a", "enter:b", "exit:b", "enter:c"}));
}

TEST_F(FocusTest, HidingTheFocusedControlOrItsPanelDropsTheFocusSilently) {
  form.SetFocus(d);
  log.Take();
  // Hiding the panel takes the focus from its child d without running OnExit, so code that relies
  // on an exit handler does not hear of it.
  p.SetVisible(false);
  EXPECT_EQ(form.Focused(), nullptr);
  EXPECT_TRUE(log.Take().empty());
  p.SetVisible(true);
  form.SetFocus(e);
  e.SetEnabled(false);
  EXPECT_EQ(form.Focused(), nullptr);
}

TEST_F(FocusTest, UserFocusIgnoresControlsThatCannotTakeIt) {
  UserFocus(b);
  e.SetEnabled(false);
  UserFocus(e);
  EXPECT_EQ(form.Focused(), &b);
  EXPECT_EQ(log.Take(), Events{"enter:b"});
}

TEST_F(FocusTest, ClickingAButtonMovesTheFocusBeforeTheClick) {
  Button& ok = form.Add<Button>("ok");
  log.Watch(ok);
  form.SetFocus(a);
  log.Take();
  UserClick(ok);
  // The click event falls between mouse down and mouse up, and both focus events come before all
  // three.
  EXPECT_EQ(log.Take(), (Events{"exit:a", "enter:ok", "down:ok", "click:ok", "up:ok"}));
}

TEST_F(FocusTest, AButtonDisabledByTheExitOfTheFocusedFieldIsNotClicked) {
  Button& ok = form.Add<Button>("ok");
  log.Watch(ok);
  form.SetFocus(a);
  // The exit handler runs while the click is moving the focus. ok can then no longer take it, so
  // down, click and up are all dropped, and the focus does not return to a but ends nowhere. The
  // log is empty because this handler replaced the one that logs a's exit.
  a.OnExit = [&ok] { ok.SetEnabled(false); };
  log.Take();
  UserClick(ok);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(form.Focused(), nullptr);
}

TEST_F(FocusTest, ParentsCannotFormCycles) {
  Panel& inner = form.Add<Panel>("inner");
  inner.SetParent(&p);
  // inner is already a child of p, so this would make each the parent of the other.
  EXPECT_THROW(p.SetParent(&inner), FormError);
  EXPECT_THROW(p.SetParent(&p), FormError);
  Form other("TOther");
  Panel& foreign = other.Add<Panel>("foreign");
  // Parents and focus targets must belong to the same form; a control of another form is refused
  // in both roles.
  EXPECT_THROW(a.SetParent(&foreign), FormError);
  EXPECT_THROW(other.SetFocus(a), FormError);
}

}  // namespace
}  // namespace forms
