/*
 * Describes the behaviour of the form controls through the events they raise. A test adds controls
 * to the fixture's form, lets the event log watch them, acts either by program (SetChecked,
 * SetDate, Click) or as the user (UserClick, UserSelect, UserTypeInto), and compares the log with
 * the exact expected sequence. The difference between those two ways of acting is the main
 * subject, along with focus, parents and lookup by name. The last tests listen to the form's
 * change notices instead of the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "event_log.h"
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"
#include "forms/user_input.h"

namespace forms {
namespace {

using Events = std::vector<std::string>;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// GoogleTest builds the fixture anew for every test, so names such as "box" can be used again
// although a form refuses duplicates.
class ControlsTest : public ::testing::Test {
 protected:
  Form form{"TControls"};
  forms_test::EventLog log;
};

TEST_F(ControlsTest, CheckBoxSetByProgramClicksOnlyWhenTheStateChanges) {
  CheckBox& box = form.Add<CheckBox>("chCalculado");
  log.Watch(box);
  // The steps build on each other: the second true finds the box already checked and must stay
  // silent.
  const std::pair<bool, Events> steps[] = {
      {true, {"click:chCalculado"}},
      {true, {}},
      {false, {"click:chCalculado"}},
      {false, {}},
  };
  for (const auto& [checked, expected] : steps) {
    box.SetChecked(checked);
    EXPECT_EQ(box.Checked(), checked);
    // Take also empties the log, so a comparison covers just the events since the one before.
    EXPECT_EQ(log.Take(), expected);
  }
}

TEST_F(ControlsTest, UserClickTogglesACheckBoxAndClicksOnce) {
  CheckBox& box = form.Add<CheckBox>("box");
  log.Watch(box);
  UserClick(box);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(log.Take(), (Events{"enter:box", "down:box", "click:box", "up:box"}));
  UserClick(box);
  EXPECT_FALSE(box.Checked());
  // The character is sent to the form and reaches the box because the clicks above gave it the
  // focus; a blank toggles it like a click.
  UserCharacter(form, U' ');
  EXPECT_TRUE(box.Checked());
}

TEST_F(ControlsTest, DisabledOrHiddenControlsDoNotReactToTheUser) {
  Panel& panel = form.Add<Panel>("panel");
  CheckBox& box = form.Add<CheckBox>("box");
  Button& button = form.Add<Button>("button");
  Label& label = form.Add<Label>("label");
  box.SetParent(&panel);
  log.Watch(box);
  log.Watch(button);
  log.Watch(label);
  // Lambdas without captures convert to plain function pointers, which lets the table hold them.
  void (*const disable)(Control&) = [](Control& c) { c.SetEnabled(false); };
  void (*const hide)(Control&) = [](Control& c) { c.SetVisible(false); };
  struct Case {
    const char* what;
    Control* clicked;
    Control* switched_off;
    void (*switch_off)(Control&);
  };
  const Case cases[] = {
      {"disabled button", &button, &button, disable},
      {"hidden label", &label, &label, hide},
      {"box in a disabled panel", &box, &panel, disable},
      {"box in a hidden panel", &box, &panel, hide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the last two cases the panel is switched off, not the box: a control reacts only if its
    // parent is enabled and visible too.
    c.switch_off(*c.switched_off);
    UserClick(*c.clicked);
    EXPECT_TRUE(log.Take().empty());
    // Both properties are restored whichever was changed, since the next case may use the same
    // control or panel.
    c.switched_off->SetEnabled(true);
    c.switched_off->SetVisible(true);
  }
  EXPECT_FALSE(box.Checked());
  UserClick(label);
  EXPECT_EQ(log.Take(), (Events{"down:label", "click:label", "up:label"}));
  EXPECT_EQ(form.Focused(), nullptr) << "a label takes no focus";
}

TEST_F(ControlsTest, RadioButtonsOfOneParentExcludeEachOther) {
  GroupBox& stores = form.Add<GroupBox>("stores");
  RadioButton& mirave = form.Add<RadioButton>("cMirave");
  RadioButton& rodafina = form.Add<RadioButton>("cRodafina");
  RadioButton& elsewhere = form.Add<RadioButton>("cElsewhere");
  mirave.SetParent(&stores);
  rodafina.SetParent(&stores);
  for (RadioButton* radio : {&mirave, &rodafina, &elsewhere}) log.Watch(*radio);

  // Checking by program raises a click, and a second group keeps its own choice: cElsewhere was
  // given no parent, so it does not clear cMirave.
  mirave.SetChecked(true);
  elsewhere.SetChecked(true);
  EXPECT_EQ(log.Take(), (Events{"click:cMirave", "click:cElsewhere"}));
  UserClick(rodafina);
  EXPECT_TRUE(rodafina.Checked());
  EXPECT_FALSE(mirave.Checked());
  EXPECT_TRUE(elsewhere.Checked()) << "another group";
  // cMirave lost its check without an event of its own; only the button that becomes checked
  // clicks.
  EXPECT_EQ(log.Take(),
            (Events{"enter:cRodafina", "down:cRodafina", "click:cRodafina", "up:cRodafina"}));
  UserClick(rodafina);
  EXPECT_TRUE(rodafina.Checked());
  EXPECT_EQ(log.Take(), (Events{"down:cRodafina", "up:cRodafina"}))
      << "an unchanged radio button does not click";
  // Clearing a radio button by program is silent, unlike clearing a check box, which clicks.
  rodafina.SetChecked(false);
  EXPECT_TRUE(log.Take().empty());

  // The release sees the state the click made, as a footer refilled on release relies on.
  bool checked_on_release = false;
  mirave.OnMouseUp = [&](const MouseEvent&) { checked_on_release = mirave.Checked(); };
  UserClick(mirave);
  EXPECT_TRUE(checked_on_release);
}

TEST_F(ControlsTest, ComboSelectionByProgramRunsNoHandler) {
  ComboBox& stores = form.Add<ComboBox>("eLojas");
  stores.SetStyle(ComboStyle::DropDownList);
  stores.SetItems({"MIRAVE", "RODAFINA", "BELUÇIMA"});
  log.Watch(stores);
  stores.SetItemIndex(2);
  EXPECT_EQ(stores.Text(), "BELUÇIMA");
  stores.SetText("RODAFINA");
  EXPECT_EQ(stores.ItemIndex(), 1);
  // In this style the text can only be one of the items, so an unknown one clears the selection
  // instead of being kept.
  stores.SetText("NOWHERE");
  EXPECT_EQ(stores.ItemIndex(), -1);
  EXPECT_EQ(stores.Text(), "");
  EXPECT_THROW(stores.SetItemIndex(3), std::out_of_range);
  EXPECT_TRUE(log.Take().empty());

  UserSelect(stores, "MIRAVE");
  EXPECT_EQ(stores.ItemIndex(), 0);
  EXPECT_EQ(log.Take(), (Events{"enter:eLojas", "click:eLojas", "change:eLojas"}));
  EXPECT_THROW(UserSelect(stores, "NOWHERE"), FormError);
  UserTypeInto(stores, "RODA");
  // Also shows that the failed selection of NOWHERE left the earlier choice in place.
  EXPECT_EQ(stores.Text(), "MIRAVE") << "a drop-down list cannot be typed";
}

TEST_F(ControlsTest, TypingIntoADropDownComboFindsTheItem) {
  ComboBox& combo = form.Add<ComboBox>("combo");
  combo.SetItems({"50.000", "60.000"});
  int changes = 0;
  combo.OnChange = [&changes] { ++changes; };
  UserTypeInto(combo, "60.000");
  EXPECT_EQ(combo.Text(), "60.000");
  EXPECT_EQ(combo.ItemIndex(), 1);
  // Change runs once per typed character, and "60.000" has six, so a handler also meets the
  // unfinished text.
  EXPECT_EQ(changes, 6);
}

TEST_F(ControlsTest, DatePickerRunsChangeOnlyForTheUser) {
  DatePicker& picker = form.Add<DatePicker>("eDtDolarPago");
  log.Watch(picker);
  const auto first = year(2024) / month(2) / day(29);
  picker.SetDate(first);
  EXPECT_EQ(picker.Date(), first);
  // 2023 was no leap year, so this date does not exist; it is refused with an exception rather
  // than moved to a neighbouring day.
  EXPECT_THROW(picker.SetDate(year(2023) / month(2) / day(29)), std::invalid_argument);
  EXPECT_TRUE(log.Take().empty());
  UserPickDate(picker, year(2024) / month(3) / day(1));
  EXPECT_EQ(log.Take(), (Events{"enter:eDtDolarPago", "change:eDtDolarPago"}));
  // Picking the date already shown raises no change, and no enter either, as the picker still has
  // the focus.
  UserPickDate(picker, year(2024) / month(3) / day(1));
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ControlsTest, ProgressStaysInItsRange) {
  ProgressBar& bar = form.Add<ProgressBar>("progress");
  bar.SetRange(0, 10);
  bar.SetPosition(11);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(7);
  // Narrowing the range pulls the current position along, from 7 to 5, with no call of
  // SetPosition.
  bar.SetRange(0, 5);
  EXPECT_EQ(bar.Position(), 5);
  EXPECT_THROW(bar.SetRange(3, 2), std::invalid_argument);
}

TEST_F(ControlsTest, MenuItemsClickAndCloseTheirMenu) {
  PopupMenu& menu = form.Add<PopupMenu>("pmFiltro");
  MenuItem& all = menu.AddItem("ExibirTodos", "Exibir todos");
  MenuItem& negative = menu.AddItem("LucroNegativo", "Lucro Negativo");
  log.Watch(all);
  log.Watch(negative);
  // Menu items are registered with the form under their own names, so they share its lookup with
  // the other controls.
  EXPECT_EQ(&form.Get<MenuItem>("LucroNegativo"), &negative);
  EXPECT_EQ(menu.Items(), (std::vector<MenuItem*>{&all, &negative}));
  menu.Popup(10, 40);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(menu.GetBounds().top, 40);
  negative.SetEnabled(false);
  // A disabled item neither clicks nor closes the menu; the log at the end confirms that it raised
  // nothing.
  UserClick(negative);
  EXPECT_TRUE(menu.IsOpen());
  UserClick(all);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(log.Take(), (Events{"down:ExibirTodos", "click:ExibirTodos", "up:ExibirTodos"}));
}

TEST_F(ControlsTest, ButtonClickByProgramRunsItsHandler) {
  Button& repeat = form.Add<Button>("btRepetir");
  log.Watch(repeat);
  // Unlike UserClick, Click by program does not ask whether the button is enabled: the handler
  // runs all the same.
  repeat.SetEnabled(false);
  repeat.Click();
  EXPECT_EQ(log.Take(), Events{"click:btRepetir"});
}

TEST_F(ControlsTest, AFormShowsOnceActivatesEachTimeAndClosesByTheUser) {
  std::vector<std::string> events;
  form.OnShow = [&events] { events.push_back("show"); };
  form.OnActivate = [&events] { events.push_back("activate"); };
  form.OnClose = [&events] { events.push_back("close"); };
  form.Show();
  EXPECT_TRUE(form.Visible());
  UserActivate(form);
  UserClose(form);
  EXPECT_FALSE(form.Visible());
  // The form is already hidden, so this call adds no event. The Show after it only activates,
  // because the show event belongs to the first time.
  form.Close();
  form.Show();
  EXPECT_EQ(events,
            (std::vector<std::string>{"show", "activate", "activate", "close", "activate"}));
}

TEST_F(ControlsTest, LookupByNameChecksTheKind) {
  form.Add<NumericEdit>("eNF", NumberKind::Money);
  form.Add<CheckBox>("cb50000");
  EXPECT_EQ(form.Get<NumericEdit>("eNF").Name(), "eNF");
  EXPECT_EQ(form.Get<Edit>("eNF").Kind(), ControlKind::NumericEdit) << "a numeric edit is an edit";
  EXPECT_EQ(form.Get("cb50000").Kind(), ControlKind::CheckBox);
  EXPECT_EQ(form.Find("eXYZ"), nullptr);
  struct Case {
    // A function pointer per row, because the type asked for is a template argument and cannot be
    // stored as data.
    void (*lookup)(const Form&);
    const char* message;
  };
  const Case cases[] = {
      {[](const Form& f) { f.Get<Edit>("eXYZ"); }, "Form 'TControls' has no control named 'eXYZ'"},
      {[](const Form& f) { f.Get<NumericEdit>("cb50000"); },
       "Control 'cb50000' of form 'TControls' is a CheckBox, not a NumericEdit"},
  };
  for (const Case& c : cases) {
    // Caught by hand instead of with EXPECT_THROW, since the wording of the message is checked as
    // well.
    try {
      c.lookup(form);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const FormError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Names must be unique within a form, whatever the kind, and must not be empty.
  EXPECT_THROW(form.Add<Edit>("eNF"), FormError);
  EXPECT_THROW(form.Add<Edit>(""), FormError);
}

TEST_F(ControlsTest, ObserversHearEveryChangeOnce) {
  NumericEdit& field = form.Add<NumericEdit>("eICMS_Saida", NumberKind::Rate);
  Edit& other = form.Add<Edit>("other");
  std::vector<std::pair<std::string, Property>> heard;
  const int id = form.Subscribe([&heard](Control* control, Property property) {
    // Changes of the form itself arrive with a null control. Focus is among them: SetFocus on the
    // edit is reported for the form, not for the edit.
    heard.emplace_back(control != nullptr ? control->Name() : "form", property);
  });
  // Locking changes three properties and so sends three notices. The second SetValue(4.0) changes
  // nothing and sends none.
  field.Lock();
  field.SetValue(4.0);
  field.SetValue(4.0);
  form.SetCaption("Cálculos");
  other.SetFocus();
  const std::vector<std::pair<std::string, Property>> expected = {
      {"eICMS_Saida", Property::ReadOnly}, {"eICMS_Saida", Property::Color},
      {"eICMS_Saida", Property::TabStop},  {"eICMS_Saida", Property::Text},
      {"form", Property::Caption},         {"form", Property::Focus},
  };
  EXPECT_EQ(heard, expected);
  form.Unsubscribe(id);
  field.Unlock();
  EXPECT_EQ(heard.size(), expected.size());
}

// As a handler that opens a view, or a view that goes away, does while the views are being told.
TEST_F(ControlsTest, ObserversMaySubscribeAndUnsubscribeWhileBeingTold) {
  Edit& field = form.Add<Edit>("eNome");
  Label& status = form.Add<Label>("lblStatus");
  std::vector<std::string> heard;
  const auto hear = [&heard](std::string who) {
    return
        [&heard, who](Control* control, Property) { heard.push_back(who + ":" + control->Name()); };
  };
  // Declared ahead of the observers, which capture them by reference; the ids are filled in by the
  // Subscribe calls below, before the first notice reads them.
  int view = 0;
  int once = 0;
  form.Subscribe([&](Control* control, Property) {
    heard.push_back("opener:" + control->Name());
    // The caption set below notifies this observer again while it is still running. Without this
    // return the nested notice would unsubscribe and subscribe a second time.
    if (control != &field) return;
    form.Unsubscribe(view);
    form.Subscribe(hear("late"));
    status.SetCaption("aberto");
  });
  view = form.Subscribe(hear("view"));
  once = form.Subscribe([&](Control* control, Property) {
    heard.push_back("once:" + control->Name());
    form.Unsubscribe(once);
  });
  field.SetText("Pneu");
  status.SetCaption("pronto");
  // SetText reaches the opener first, whose caption change is delivered in full before the outer
  // round goes on. By then view and once are gone, and late is not told of eNome because it joined
  // during that round. So eNome is heard once, and the final caption reaches only opener and late.
  EXPECT_EQ(heard, (Events{"opener:eNome", "opener:lblStatus", "once:lblStatus", "late:lblStatus",
                           "opener:lblStatus", "late:lblStatus"}));
}

}  // namespace
}  // namespace forms
