/*
 * Follows a key from user input to the text of an edit. With key preview on, the form's OnKeyDown
 * runs first and can stop the key by setting handled; otherwise the focused control sees it, then
 * the key press handlers may change or drop the character, and only what is left edits the text.
 * Tab, Enter and Escape can also move the focus or click buttons. The fixture logs the key downs
 * of the form and its three edits, starting with first focused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/user_input.h"

namespace forms {
namespace {

using Events = std::vector<std::string>;

class KeysTest : public ::testing::Test {
 protected:
  KeysTest() {
    form.SetKeyPreview(true);
    form.OnKeyDown = [this](KeyEvent& event) {
      events.push_back("form:" + std::string(KeyName(event.key)));
      if (event.key == consumed_by_form) event.handled = true;
    };
    for (Edit* edit : {&first, &second, &third}) {
      // The edit pointer is captured by copy, because the loop variable is gone by the time a key
      // arrives.
      edit->OnKeyDown = [this, edit](KeyEvent& event) {
        events.push_back(edit->Name() + ":" + std::string(KeyName(event.key)));
      };
    }
    form.SetFocus(first);
  }

  Form form{"TKeys"};
  Edit& first = form.Add<Edit>("first");
  Edit& second = form.Add<Edit>("second");
  Edit& third = form.Add<Edit>("third");
  Events events;
  // No test of this fixture presses F12, so by default the form consumes nothing.
  Key consumed_by_form = Key::F12;
};

TEST_F(KeysTest, KeyPreviewSeesTheKeyFirstAndMayConsumeIt) {
  UserKey(form, Key::F5);
  EXPECT_EQ(events, (Events{"form:F5", "first:F5"}));
  events.clear();
  consumed_by_form = Key::F5;
  UserKey(form, Key::F5);
  EXPECT_EQ(events, Events{"form:F5"});
}

TEST_F(KeysTest, WithoutKeyPreviewTheFormDoesNotSeeKeys) {
  form.SetKeyPreview(false);
  UserKey(form, Key::Escape);
  EXPECT_EQ(events, Events{"first:Esc"});
}

TEST_F(KeysTest, TabAndShiftTabMoveTheFocusUnlessConsumed) {
  UserKey(form, Key::Tab);
  EXPECT_EQ(form.Focused(), &second);
  // From second, one Shift+Tab leads to first and the next wraps round to third.
  UserKey(form, Key::Tab, {.shift = true});
  UserKey(form, Key::Tab, {.shift = true});
  EXPECT_EQ(form.Focused(), &third);
  consumed_by_form = Key::Tab;
  UserKey(form, Key::Tab);
  EXPECT_EQ(form.Focused(), &third);
}

// As the main window does with Backspace: the form moves the focus back, and the key still
// reaches the control that had the focus, whose text the key no longer edits.
TEST_F(KeysTest, TheKeyReachesTheControlFocusedWhenItWasPressed) {
  form.SetFocus(second);
  second.SetText("12");
  UserKey(form, Key::End);  // leaves the selection of the whole text
  form.OnKeyDown = [this](KeyEvent& event) {
    events.push_back("form:" + std::string(KeyName(event.key)));
    if (event.key == Key::Backspace) form.SelectNext(false);
  };
  events.clear();
  UserKey(form, Key::Backspace);
  EXPECT_EQ(events, (Events{"form:Backspace", "second:Backspace"}));
  EXPECT_EQ(form.Focused(), &first);
  // Had the focus stayed on second, Backspace after End would have left "1".
  EXPECT_EQ(second.Text(), "12");
}

TEST_F(KeysTest, KeyPressHandlersChangeOrDropCharacters) {
  // Setting the character to 0 drops it. The form's handler has to run before the edit's: the
  // other way round, x would become X, slip past this check and give "AXBç".
  form.OnKeyPress = [](char32_t& c) {
    if (c == U'x') c = 0;
  };
  first.OnKeyPress = [](char32_t& c) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  };
  UserType(form, "axbç");
  EXPECT_EQ(first.Text(), "ABç");
}

TEST_F(KeysTest, KeyDownConsumedKeepsTheCharacterFromTheControl) {
  // The key down event already carries the character, so marking it handled keeps the 9 out of the
  // text.
  first.OnKeyDown = [](KeyEvent& event) { event.handled = event.character == U'9'; };
  UserType(form, "192");
  EXPECT_EQ(first.Text(), "12");
}

TEST_F(KeysTest, TypingReplacesTheWholeTextThenAppends) {
  first.SetText("old");
  // UserType types over the whole old text, while UserCharacter adds to the end: "old" becomes
  // "new", then "new!", and two Backspaces leave "ne".
  UserType(form, "new");
  EXPECT_EQ(first.Text(), "new");
  UserCharacter(form, U'!');
  EXPECT_EQ(first.Text(), "new!");
  UserKey(form, Key::Backspace);
  UserKey(form, Key::Backspace);
  EXPECT_EQ(first.Text(), "ne");
}

TEST_F(KeysTest, EditsKeepTheirLimitsWhenTyped) {
  struct Case {
    const char* what;
    bool read_only;
    int max_length;
    const char* typed;
    const char* expected;
  };
  // The limit counts characters, not bytes: "çãõ" fits a limit of 3 although it takes six bytes in
  // UTF-8, and the x after it is refused. A Backspace on the selected text deletes all of
  // "before", so only the z remains.
  const Case cases[] = {
      {"plain", false, 0, "abcdef", "abcdef"},
      {"max length in characters", false, 3, "çãõx", "çãõ"},
      {"read-only", true, 0, "abc", "before"},
      {"read-only ignores backspace", true, 0, "\b", "before"},
      {"backspace on the selection", false, 0, "\bz", "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    first.SetReadOnly(false);
    // In the first read-only case the limit of 3 from the case before still applies here, yet
    // "before" stays whole: the limit restricts typing, not SetText.
    first.SetText("before");
    first.SetReadOnly(c.read_only);
    first.SetMaxLength(c.max_length);
    UserType(form, c.typed);
    EXPECT_EQ(first.Text(), c.expected);
  }
}

TEST_F(KeysTest, TypingAtTheEndOfATextSetByTheProgram) {
  struct Case {
    const char* what;
    int max_length;
    const char* text;
    std::u32string typed;
    const char* expected;
    int changes;
  };
  // The last number counts real changes, not keys. With limit 2 and "çãõ", the first x is refused,
  // Backspace leaves "çã", and the second x is refused again because two characters already fill
  // the limit: three keys, one change.
  const Case cases[] = {
      {"appends", 0, "ab", U"cd", "abcd", 2},
      {"backspace takes a whole character", 0, "pão", U"\b\bo", "po", 3},
      {"backspace on an empty text", 0, "", U"\b", "", 0},
      {"a text at its limit", 3, "çãõ", U"x", "çãõ", 0},
      {"a text over its limit", 2, "çãõ", U"x\bx", "çã", 1},
      {"room made by backspace", 3, "çãõ", U"\bx", "çãx", 2},
  };
  int changes = 0;
  int notified = 0;
  first.OnChange = [&changes] { ++changes; };
  form.Subscribe([&notified](Control*, Property property) {
    if (property == Property::Text) ++notified;
  });
  // Setting the limit before or after the text must make no difference to what typing does later.
  for (const bool limit_first : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (limit_first ? ", limit first" : ", text first"));
      first.SetMaxLength(0);
      first.SetText("");
      if (limit_first) first.SetMaxLength(c.max_length);
      first.SetText(c.text);
      first.SetMaxLength(c.max_length);
      // The setup above changes the text as well, so both counters start only here.
      changes = 0;
      notified = 0;
      for (const char32_t character : c.typed) UserCharacter(form, character);
      EXPECT_EQ(first.Text(), c.expected);
      EXPECT_EQ(changes, c.changes);
      // Subscribers and OnChange have to agree: each hears once of a change and not at all of a
      // refused key.
      EXPECT_EQ(notified, c.changes);
    }
  }
}

TEST_F(KeysTest, TypedTextRunsChangeForEveryCharacter) {
  int changes = 0;
  first.OnChange = [&changes] { ++changes; };
  UserType(form, "ab");
  EXPECT_EQ(changes, 2);
  first.SetText("ab");
  EXPECT_EQ(changes, 2) << "the same text is no change";
}

TEST_F(KeysTest, EnterClicksTheFocusedButtonElseTheDefaultOne) {
  Button& ok = form.Add<Button>("ok");
  Button& cancel = form.Add<Button>("cancel");
  Button& other = form.Add<Button>("other");
  ok.SetDefault(true);
  cancel.SetCancel(true);
  Events clicks;
  for (Button* button : {&ok, &cancel, &other}) {
    button->OnClick = [&clicks, button] { clicks.push_back(button->Name()); };
  }
  first.OnKeyPress = [&clicks](char32_t& c) {
    if (c == U'\r') clicks.push_back("enter reached the edit");
  };
  UserKey(form, Key::Enter);
  UserKey(form, Key::Escape);
  // A focused button takes Enter for itself, so other is clicked and not the default ok. A space
  // clicks the focused button too.
  form.SetFocus(other);
  UserKey(form, Key::Enter);
  UserCharacter(form, U' ');
  EXPECT_EQ(clicks, (Events{"ok", "cancel", "other", "other"}));
  // With no default button left, Enter reaches the focused edit as the character '\r'.
  ok.SetDefault(false);
  form.SetFocus(first);
  UserKey(form, Key::Enter);
  EXPECT_EQ(clicks.back(), "enter reached the edit");
}

TEST_F(KeysTest, NewLineInATypedTextIsEnter) {
  // The handler moves the focus in the middle of the typed text. The rest follows the focus, so
  // "34" lands in second and the new line adds nothing to first.
  first.OnKeyDown = [this](KeyEvent& event) {
    if (event.key == Key::Enter) form.SelectNext();
  };
  UserType(form, "12\n34");
  EXPECT_EQ(first.Text(), "12");
  EXPECT_EQ(second.Text(), "34");
}

TEST(KeyNames, ReadBackWhatTheyWrite) {
  for (const Key key : {Key::Enter, Key::Escape, Key::Tab, Key::Backspace, Key::F1, Key::F5,
                        Key::F12, Key::Delete, Key::Down}) {
    EXPECT_EQ(KeyFromName(KeyName(key)), key);
  }
  // Names are read without regard to case, and "escape" is accepted although KeyName writes "Esc".
  // An unknown name such as "F13" gives nullopt.
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("f6"), Key::F6);
  EXPECT_EQ(KeyFromName("F13"), std::nullopt);
}

}  // namespace
}  // namespace forms
