/*
 * Checks how a numeric field turns numbers into text and text into numbers, and which typed
 * characters it lets in. Each test gets a fresh form and adds fields to it by kind. The tests then
 * act either as the program, through SetValue and SetText, or as the user, through the calls whose
 * names start with User. The two paths differ: typed characters pass a filter and the result is
 * rewritten in the decimals of the kind when the focus leaves, while text set by the program stays
 * as given.
 */
#include "forms/numeric_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "forms/form.h"
#include "forms/user_input.h"

namespace forms {
namespace {

class NumericEditTest : public ::testing::Test {
 protected:
  // The counter goes up before it is used, so names run field1, field2 and so on, and one test can
  // put several fields on the form without a name clash. The form keeps the field; callers hold a
  // reference that stays good while more fields are added.
  NumericEdit& Field(NumberKind kind) {
    const std::string name = "field" + std::to_string(++count_);
    return form.Add<NumericEdit>(name, kind);
  }

  Form form{"TNumbers"};

 private:
  int count_ = 0;
};

TEST_F(NumericEditTest, WritingRoundsToTheDecimalsOfTheKind) {
  struct Case {
    NumberKind kind;
    double value;
    const char* text;
  };
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would give 2
  // and -2. 1234.125 is exact in binary, a true half, so it ends in ,13. 999.995 carries through
  // all its digits and gains a thousands point, which Money has and Rate lacks. -0.001 rounds to
  // zero and must lose its minus sign.
  const Case cases[] = {
      {NumberKind::Money, 1234.125, "1.234,13"},
      {NumberKind::Money, 0.0, "0,00"},
      {NumberKind::Money, -1234567.891, "-1.234.567,89"},
      {NumberKind::Money, 999.995, "1.000,00"},
      {NumberKind::Money, 2.675, "2,67"},  // stored below the half
      {NumberKind::Money, -0.001, "0,00"},
      {NumberKind::Rate, 1234.125, "1234,13"},
      {NumberKind::Rate, 7.1, "7,10"},
      {NumberKind::Rate, -12.345, "-12,35"},
      {NumberKind::Amount, 0.03125, "0,0313"},
      {NumberKind::Amount, 1234.5, "1234,5000"},
      {NumberKind::FactoryValue, 10.0005, "10,001"},
      {NumberKind::FactoryValue, 2.5, "2,500"},
      {NumberKind::Integer, 2.5, "3"},
      {NumberKind::Integer, -2.5, "-3"},
      {NumberKind::Integer, 12000, "12000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumericEdit& field = Field(c.kind);
    field.SetValue(c.value);
    EXPECT_EQ(field.Text(), c.text);
  }
}

TEST_F(NumericEditTest, ReadingParsesTheText) {
  struct Case {
    const char* text;
    double value;
  };
  // Points are skipped as thousands marks and the comma is the decimal mark. Text without digits
  // reads as 0, and a comma with nothing after it adds nothing. The field is Money, yet 0,0313
  // keeps its four decimals: reading does not round.
  const Case cases[] = {
      {"1.234,5", 1234.5}, {"1.234,13", 1234.13}, {"", 0.0},          {"-", 0.0},
      {"-12,5", -12.5},    {"12,", 12.0},         {"0,0313", 0.0313}, {"7", 7.0},
  };
  NumericEdit& field = Field(NumberKind::Money);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field.SetText(c.text);
    EXPECT_DOUBLE_EQ(field.GetValue(), c.value);
  }
}

TEST_F(NumericEditTest, StartsAtZeroRightAligned) {
  EXPECT_EQ(Field(NumberKind::Money).Text(), "0,00");
  EXPECT_EQ(Field(NumberKind::Amount).Text(), "0,0000");
  EXPECT_EQ(Field(NumberKind::Integer).Text(), "0");
  EXPECT_EQ(Field(NumberKind::Rate).TextAlignment(), Alignment::Right);
}

TEST_F(NumericEditTest, WritingRunsChangeOnlyWhenTheTextChanges) {
  NumericEdit& field = Field(NumberKind::Money);
  int changes = 0;
  field.OnChange = [&changes] { ++changes; };
  field.SetValue(10.0);
  // 10.001 rounds to 10,00, the text already there, so nothing is reported. The count compares
  // texts, not the numbers passed in.
  field.SetValue(10.001);
  EXPECT_EQ(changes, 1);
  field.SetValue(10.01);
  EXPECT_EQ(changes, 2);
}

TEST_F(NumericEditTest, ValuesThatAreNotFiniteAreRefused) {
  NumericEdit& field = Field(NumberKind::Money);
  // Gives the refused writes something to spoil: the text must still be 5,00 after both
  // exceptions.
  field.SetValue(5.0);
  EXPECT_THROW(field.SetValue(std::numeric_limits<double>::infinity()), std::domain_error);
  EXPECT_THROW(field.SetValue(std::nan("")), std::domain_error);
  EXPECT_EQ(field.Text(), "5,00");
}

TEST_F(NumericEditTest, TypingKeepsANumberOfTheKind) {
  struct Case {
    NumberKind kind;
    const char* typed;
    const char* text;
  };
  // A typed point becomes a comma, a second decimal mark is dropped, and a minus counts only at
  // the front, so 5- gives 5. Integer takes no decimal mark at all, which turns 12.5 into 125. The
  // \b is a backspace that removes the 2 before the 3 arrives. No text is padded with decimals, as
  // the focus is still in the field.
  const Case cases[] = {
      {NumberKind::Rate, "12.5", "12,5"},   {NumberKind::Rate, "12,5", "12,5"},
      {NumberKind::Money, "1a2b3", "123"},  {NumberKind::Money, "1,2,3", "1,23"},
      {NumberKind::Money, "1.2.3", "1,23"}, {NumberKind::Money, "-5", "-5"},
      {NumberKind::Money, "5-", "5"},       {NumberKind::Money, "--5", "-5"},
      {NumberKind::Amount, " 0.5 ", "0,5"}, {NumberKind::Integer, "12.5", "125"},
      {NumberKind::Integer, "-7", "-7"},    {NumberKind::Money, "12\b3", "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    NumericEdit& field = Field(c.kind);
    UserTypeInto(field, c.typed);
    EXPECT_EQ(field.Text(), c.text);
  }
}

TEST_F(NumericEditTest, TypingReplacesTheSelectedTextSoItsCommaDoesNotCount) {
  NumericEdit& field = Field(NumberKind::Money);
  field.SetValue(1.5);
  // UserTypeInto types over the whole selected text. The field shows 1,50, and the typed comma
  // replaces all of it, so the filter must not count the comma that is about to go.
  UserTypeInto(field, ",75");
  EXPECT_EQ(field.Text(), ",75");
  EXPECT_DOUBLE_EQ(field.GetValue(), 0.75);
}

TEST_F(NumericEditTest, TheCommaOfTheTextCountsWhereverItCameFrom) {
  struct Case {
    const char* text;
    std::u32string typed;
    const char* expected;
  };
  // Nothing is selected here, so characters go to the end of the text. With 1,5 the typed comma is
  // refused and the 2 gives 1,52; after two backspaces only 1 is left, so the comma is welcome
  // again and the result is 1,2.
  const Case cases[] = {
      {"1,5", U",2", "1,52"},         {"15", U",2", "15,2"},    {"1,5", U"\b\b,2", "1,2"},
      {"1.234,5", U",6", "1.234,56"}, {"12,", U"\b3,", "123,"}, {"", U",,1", ",1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NumericEdit& field = Field(NumberKind::Money);
    // UserCharacter is given the form, not the field, so the field needs the focus to receive the
    // characters.
    field.SetFocus();
    field.SetText(c.text);
    for (const char32_t character : c.typed) UserCharacter(form, character);
    EXPECT_EQ(field.Text(), c.expected);
  }
}

TEST_F(NumericEditTest, KeyPressHandlersRunBeforeTheFilter) {
  NumericEdit& field = Field(NumberKind::Money);
  char32_t seen = 0;
  // The handler gets the character by reference and hears the point as it was typed; the filter
  // turns it into a comma afterwards.
  field.OnKeyPress = [&seen](char32_t& c) { seen = c; };
  UserTypeInto(field, ".");
  EXPECT_EQ(seen, U'.');
  EXPECT_EQ(field.Text(), ",");
}

TEST_F(NumericEditTest, LockedFieldsCannotBeTyped) {
  NumericEdit& field = Field(NumberKind::Rate);
  field.SetValue(4.0);
  field.Lock();
  EXPECT_FALSE(field.IsEditable());
  UserTypeInto(field, "5,00");
  EXPECT_EQ(field.Text(), "4,00");
  field.Unlock();
  EXPECT_TRUE(field.IsEditable());
  UserTypeInto(field, "5");
  EXPECT_EQ(field.Text(), "5");
}

TEST_F(NumericEditTest, LockAndUnlockSetColourTabStopAndReadOnly) {
  NumericEdit& field = Field(NumberKind::Rate);
  field.Lock();
  EXPECT_TRUE(field.ReadOnly());
  EXPECT_EQ(field.Color(), 0xDDDDDDu);
  EXPECT_FALSE(field.TabStop());
  field.Unlock();
  EXPECT_FALSE(field.ReadOnly());
  EXPECT_EQ(field.Color(), 0xFFFFFFu);
  EXPECT_TRUE(field.TabStop());
}

TEST_F(NumericEditTest, TabSkipsLockedFields) {
  NumericEdit& a = Field(NumberKind::Rate);
  NumericEdit& b = Field(NumberKind::Rate);
  NumericEdit& c = Field(NumberKind::Rate);
  // Tab follows the order in which the fields were added: from a it passes the locked b and lands
  // on c. Once b is unlocked, going back from c stops there.
  b.Lock();
  a.SetFocus();
  UserKey(form, Key::Tab);
  EXPECT_EQ(form.Focused(), &c);
  b.Unlock();
  UserKey(form, Key::Tab, {.shift = true});
  EXPECT_EQ(form.Focused(), &b);
}

TEST_F(NumericEditTest, TypedTextIsWrittenInTheKindsFormBeforeTheExitHandler) {
  NumericEdit& rate = Field(NumberKind::Rate);
  NumericEdit& next = Field(NumberKind::Rate);
  std::string seen_on_exit;
  rate.OnExit = [&] { seen_on_exit = rate.Text(); };
  UserTypeInto(rate, "12.555");
  EXPECT_EQ(rate.Text(), "12,555");
  // Until the focus leaves, 12,555 stays as typed although Rate has two decimals. The rewrite has
  // to come before OnExit, or the handler would read the unrounded text.
  UserFocus(next);
  EXPECT_EQ(seen_on_exit, "12,55");  // 12.555 is stored below the half
  EXPECT_DOUBLE_EQ(rate.GetValue(), 12.55);

  rate.SetText("7");  // program text is left alone
  UserFocus(rate);
  UserFocus(next);
  EXPECT_EQ(rate.Text(), "7");
}

}  // namespace
}  // namespace forms
