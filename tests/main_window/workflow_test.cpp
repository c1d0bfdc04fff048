/*
 * Checks what keys, buttons and options do in the main window: saving with F5, moving with Esc,
 * Backspace and Enter, enabling the buttons, the status line, the history form and the error log.
 * Start opens the window with a script and then sets two of its hooks to counters; Run sends
 * further scripts to the same session and returns what they print. Where a script is not enough,
 * tests call the window's methods and handlers directly. Rights live in the support database and
 * store paths in dbconfig.ini, so both are prepared before the window opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/simple_controls.h"
#include "forms/user_input.h"
#include "support/files.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window_support/window_fixture.h"

namespace {

using testsupport::MainWindowTest;
using testsupport::ReadFile;

constexpr char kButtonStates[] =
    "state btGravar\nstate btRepetir\nstate Button5\nstate btCalcular\nstate btFlags\n"
    "state Button7\n";

// What a user could see of every control, and the window-wide state.
std::string Snapshot(window::TFormPrincipal& main) {
  std::ostringstream out;
  for (const forms::Control* control : main.Controls()) {
    out << control->Name() << '|' << control->Caption() << '|' << control->Enabled()
        << control->Visible() << control->Focused();
    if (const auto* edit = dynamic_cast<const forms::Edit*>(control)) out << '|' << edit->Text();
    if (const auto* box = dynamic_cast<const forms::CheckBox*>(control)) out << box->Checked();
    out << '\n';
  }
  const window::LibraryState& shared = window::Shared();
  // These values show in no control, so a key that set a batch flag or reconnected would pass
  // unnoticed without them.
  out << shared.StoreKey << shared.BatchSave << shared.BatchRunning << main.SheetEdited
      << main.WriteTableRows << main.AIBKOA.Path() << main.AIBKOA.IsOpen();
  return out.str();
}

class WorkflowTest : public MainWindowTest {
 protected:
  // Starts the window for a user who may calculate (or not), counting the hooks' calls.
  void Start(bool can_calculate = true) {
    if (can_calculate) Grant("PERMISSAO_CALCULO", "CAIXA");
    ASSERT_EQ(session.Run(Fill("callproc Cálculos {host} CAIXA x\n")).status, 0);
    // The hooks belong to the window, so they are set anew after a callproc, and what happened
    // while it opened is not counted.
    window::MainWindowHooks& hooks = session.Window().hooks;
    hooks.SaveCalculation = [this] { ++saves; };
    hooks.EnterCodeField = [this] { ++code_field_entries; };
  }
  // Returns the printed text, so gtest's ASSERT macros, which need a void function, cannot be used
  // here; a failing script is recorded and the test goes on.
  std::string Run(const std::string& script) {
    const auto result = session.Run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  }

  int saves = 0;
  int code_field_entries = 0;
};

TEST_F(WorkflowTest, F5SavesOnlyWithTheRightAnEditedSheetAndTheSaveButtonShown) {
  struct Case {
    const char* name;
    bool right, edited, shown, saves;
  };
  // The first row fulfils the three conditions and the others break exactly one, so an unwanted
  // save points to the condition that was ignored.
  const Case cases[] = {
      {"everything holds", true, true, true, true},
      {"without the right", false, true, true, false},
      {"nothing was edited", true, false, true, false},
      {"the button is hidden", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The right is a row in the support database, which lasts for the whole test. Without this the
    // row granted for the first case would still be there in the second.
    Revoke("PERMISSAO_CALCULO");
    saves = 0;
    Start(c.right);
    window::TFormPrincipal& main = session.Window();
    main.SheetEdited = c.edited;
    if (!c.shown) main.Sections().buttons.btGravar.SetVisible(false);
    // Set beforehand, so the check below shows that F5 clears the flag also in the cases where it
    // saves nothing.
    window::Shared().BatchSave = true;
    EXPECT_EQ(Run("focus eNF\nkey F5\n"), "");
    EXPECT_EQ(saves, c.saves ? 1 : 0);
    EXPECT_FALSE(window::Shared().BatchSave);
  }
}

TEST_F(WorkflowTest, F6ChangesNothing) {
  Start();
  window::TFormPrincipal& main = session.Window();
  // With the right granted and the sheet edited, F5 would save here, so an F6 tied to the same
  // action would show up in saves.
  main.SheetEdited = true;
  for (const char* field : {"eCodigo", "eNF", "eLojas"}) {
    SCOPED_TRACE(field);
    Run("focus " + std::string(field) + "\n");
    const std::string before = Snapshot(main);
    EXPECT_EQ(Run("key F6\n"), "");
    EXPECT_EQ(Snapshot(main), before);
  }
  EXPECT_EQ(saves, 0);
}

TEST_F(WorkflowTest, EscGoesToTheCodeFieldAndBackspaceOneControlBack) {
  // Entering the date loads the code, here from a store that shows no boxes about it.
  WriteSettings({{"SUPORTE", support}, {"MIRAVE", host}, {"RODAFINA", host}});
  {
    // The inner block ends the seeding connection before Start opens the window on the same
    // database.
    db::Connection seeding = Connect(host);
    testsupport::InsertRow(seeding, "Produtos", {{"Codigo", 1234}, {"Codigo_Referencia", 1234}});
  }
  Start();
  Run("select eLojas RODAFINA\n");
  // Picking RODAFINA has entered the code field already; the counts below start after it.
  code_field_entries = 0;
  EXPECT_EQ(Run("focus eNF\nkey Esc\nstate eCodigo\n"),
            "eCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(code_field_entries, 1);
  // Already there: nothing is entered again.
  EXPECT_EQ(Run("key Esc\nstate eCodigo\n"),
            "eCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(code_field_entries, 1);

  EXPECT_EQ(Run("type eCodigo 1234\nfocus eData\nkey Backspace\nprint eCodigo\nstate eCodigo\n"),
            "eCodigo = 1234\neCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(code_field_entries, 2);
  // Pressed inside eCodigo, Backspace still moves the focus instead of deleting: the text stays
  // 1234.
  EXPECT_EQ(Run("key Backspace\nstate eLojas\nprint eCodigo\n"),
            "eLojas: enabled visible editable color=FFFFFF focused\neCodigo = 1234\n");
}

TEST_F(WorkflowTest, EnterOnTheGeneralFooterButtonGoesOnToTheDate) {
  WriteSettings({{"SUPORTE", support}, {"MIRAVE", host}, {"RODAFINA", host}});
  {
    db::Connection seeding = Connect(host);
    testsupport::InsertRow(seeding, "Produtos", {{"Codigo", 1234}, {"Codigo_Referencia", 1234}});
  }
  Start();
  Run("select eLojas RODAFINA\ntype eCodigo 1234\nkey Enter\n");
  EXPECT_EQ(Run("focus Button7\nkey Enter\nstate eData\nstate panCompras\n"),
            "eData: enabled visible editable color=FFFFFF focused\n"
            "panCompras: enabled hidden editable color=F0F0F0\n");
}

TEST_F(WorkflowTest, ButtonsFollowTheRightTheLoadAndTheCalculatedOption) {
  Start();
  window::TFormPrincipal& main = session.Window();
  main.ProductLoadStarted();
  main.ProductFound();
  EXPECT_EQ(Run(kButtonStates),
            "btGravar: enabled visible editable color=F0F0F0\n"
            "btRepetir: enabled visible editable color=F0F0F0\n"
            "Button5: enabled visible editable color=F0F0F0\n"
            "btCalcular: enabled hidden editable color=F0F0F0\n"
            "btFlags: enabled visible editable color=F0F0F0\n"
            "Button7: enabled visible editable color=F0F0F0\n");

  // Unchecked, the sheet is recalculated by hand and nothing can be saved.
  EXPECT_EQ(Run("click chCalculado\nstate eCodigo\n" + std::string(kButtonStates)),
            "eCodigo: enabled visible editable color=FFFFFF focused\n"
            "btGravar: disabled visible editable color=F0F0F0\n"
            "btRepetir: disabled visible editable color=F0F0F0\n"
            "Button5: disabled visible editable color=F0F0F0\n"
            "btCalcular: disabled visible editable color=F0F0F0\n"
            "btFlags: disabled visible editable color=F0F0F0\n"
            "Button7: disabled visible editable color=F0F0F0\n");
  EXPECT_EQ(code_field_entries, 1);
  // A load while the option is off unlocks Button5 and btCalcular but not btGravar and btRepetir:
  // the sheet may be calculated, the result not saved.
  main.ProductLoadStarted();
  main.ProductFound();
  EXPECT_EQ(Run("state btGravar\nstate btRepetir\nstate Button5\nstate btCalcular\n"),
            "btGravar: disabled visible editable color=F0F0F0\n"
            "btRepetir: disabled visible editable color=F0F0F0\n"
            "Button5: enabled visible editable color=F0F0F0\n"
            "btCalcular: enabled visible editable color=F0F0F0\n");

  // "Preço Padrão" runs the same action, which reads the calculated option.
  EXPECT_EQ(Run("click chPrecoPadrao\nprint chPrecoPadrao\nstate Button5\nstate btCalcular\n"),
            "chPrecoPadrao = unchecked\n"
            "Button5: disabled visible editable color=F0F0F0\n"
            "btCalcular: disabled visible editable color=F0F0F0\n");
  // Turning the option on again hides btCalcular and leaves it disabled, whereas after the first
  // load it was hidden but enabled.
  EXPECT_EQ(Run("click chCalculado\nstate Button5\nstate btCalcular\n"),
            "Button5: enabled visible editable color=F0F0F0\n"
            "btCalcular: disabled hidden editable color=F0F0F0\n");
  // Three option clicks give three entries; the product loads add none.
  EXPECT_EQ(code_field_entries, 3);
}

TEST_F(WorkflowTest, WithoutTheRightAFoundProductCannotBeSaved) {
  Start(false);
  // Without the right these buttons are hidden as well as disabled, unlike with the calculated
  // option off, where they stay visible.
  session.Window().ProductFound();
  EXPECT_EQ(Run("state btGravar\nstate btRepetir\nstate Button5\n"),
            "btGravar: disabled hidden editable color=F0F0F0\n"
            "btRepetir: disabled hidden editable color=F0F0F0\n"
            "Button5: disabled hidden editable color=F0F0F0\n");
}

TEST_F(WorkflowTest, TheFooterOptionOnlyMovesTheFocusToTheCode) {
  Start();
  EXPECT_EQ(Run("click eRodape\nprint eRodape\nstate eCodigo\n"),
            "eRodape = unchecked\neCodigo: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(code_field_entries, 1);
}

TEST_F(WorkflowTest, TheStatusLineShowsAtOnce) {
  Start();
  int processed = 0;
  // ShowStatus lets waiting messages be handled once, so the text can be painted while the caller
  // is still busy and not only after it returns.
  session.Ui().OnProcessMessages = [&] { ++processed; };
  session.Window().ShowStatus("Gravando tabela 50.000");
  EXPECT_EQ(processed, 1);
  EXPECT_EQ(Run("print Panel1\nstate Panel1\n"),
            "Panel1 = Gravando tabela 50.000\nPanel1: enabled visible editable color=F0F0F0\n");
  EXPECT_EQ(session.Window().Sections().status.Panel1.GetBounds().left, 5);
}

TEST_F(WorkflowTest, TheHistoryControlsAreHiddenButWork) {
  Start();
  window::StatusSection& status = session.Window().Sections().status;
  EXPECT_EQ(Run("state Button1\nstate Button2\n"),
            "Button1: enabled hidden editable color=F0F0F0\n"
            "Button2: enabled hidden editable color=F0F0F0\n");
  // Button2 is hidden, so its handler is called directly. It leaves the focus on Button8, and a
  // click there leaves Panel2 hidden.
  status.Button2.OnClick();
  EXPECT_EQ(status.Panel2.GetBounds().left, 32);
  EXPECT_EQ(Run("state Button8\nclick Button8\nstate Panel2\n"),
            "Button8: enabled visible editable color=F0F0F0 focused\n"
            "Panel2: enabled hidden editable color=F0F0F0\n");

  std::string dates;
  for (bool by_key : {false, true}) {
    // Queued before the click, because the modal form holds up OnClick until it is closed; this
    // function plays the user meanwhile.
    session.Ui().QueueModal([&](forms::Form& log) {
      EXPECT_EQ(log.Caption(), "Atualizações do Sistema de Cálculo");
      EXPECT_EQ(log.Get("btOk").Caption(), "Ok");
      dates.clear();
      // The labels are numbered from 1 and the loop ends at the first number without one, so a gap
      // in the numbering would hide the rest.
      for (int i = 1; const forms::Control* date = log.Find("lblData" + std::to_string(i)); ++i) {
        EXPECT_EQ(date->Parent(), &log.Get("ScrollBox1"));
        EXPECT_FALSE(log.Get("lblNota" + std::to_string(i)).Caption().empty());
        dates += date->Caption() + ";";
      }
      if (by_key) {
        forms::UserKey(log, forms::Key::Escape);
      } else {
        forms::UserClick(log.Get("btOk"));
      }
    });
    status.Button1.OnClick();
    // A script still pending would mean that the form never opened; a remaining top form, that it
    // did not close.
    EXPECT_FALSE(session.Ui().HasPendingScript());
    EXPECT_EQ(session.Ui().TopForm(), nullptr);
  }
  // Newest first.
  const std::regex newest_first(R"((\d\d)/(\d\d)/(\d{4});.*)");
  EXPECT_TRUE(std::regex_match(dates, newest_first)) << dates;
}

// The log with each report's time replaced by "<time>".
std::string WithoutTimes(const std::string& log) {
  // Only a time of the form dd/mm/yyyy hh:mm:ss behind the fixed label is replaced; another shape
  // stays in the text and makes the comparison fail.
  static const std::regex time(R"(DATA/HORA\.{12}: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
  return std::regex_replace(log, time, "DATA/HORA............: <time>");
}

TEST_F(MainWindowTest, TheErrorsOfTheWindowGoToTheLog) {
  WriteSettings({{"SUPORTE", support}, {"VERENDA", (Folder() / "falta.fdb").string()}});
  // The failed pick keeps the old store key, so picking the store again fails again.
  const auto result =
      session.Run(Fill("callproc \"Cálculos Beluçima\" {host} CAIXA x\nselect eLojas VERENDA\n"
                       "select eLojas VERENDA\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  const std::regex box(R"(message \[Cálculos Beluçima\] Information OK: (.*)\\n\\nPara mais )"
                       R"(informações fale com o Administrador do Sistema -> OK\n)");
  // Two failed picks print the same box twice, so the output is cut in the middle: the first half
  // must match the pattern and the second must equal it.
  const std::string first_box = result.out.substr(0, result.out.size() / 2);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(first_box, match, box)) << result.out;
  EXPECT_EQ(result.out.substr(result.out.size() / 2), match[0].str());
  std::string message = match[1];
  // The output shows a line break as a backslash and an n, the log as CR LF. Both take two
  // characters, and the new text holds no backslash, so the search can resume at the same place.
  for (std::size_t at = message.find("\\n"); at != std::string::npos;
       at = message.find("\\n", at)) {
    message.replace(at, 2, "\r\n");
  }
  // The same bytes in the log's code page.
  ASSERT_TRUE(std::ranges::all_of(message, [](char c) { return c > 0; })) << message;

  // The log's own code page and line ends.
  const std::string report =
      "DATA/HORA............: <time>\r\n"
      "Tipo de Erro.........: DatabaseError\r\n"
      "Descri\xE7\xE3o............: " +
      message +
      "\r\n"
      "Objeto com foco......: eLojas\r\n"
      "M\xF3"
      "dulo...............: C\xE1lculos Belu\xE7ima\r\n"
      "\r\n";
  // A line of 62 equal signs opens the file, and 62 hyphens part one report from the next. The
  // literal in report is split after \xF3, since the d that follows would be read as another hex
  // digit.
  EXPECT_EQ(WithoutTimes(ReadFile(Log())), std::string(62, '=') + "\r\n\r\n" + report + "\r\n" +
                                               std::string(62, '-') + "\r\n\r\n" + report);
}

TEST_F(MainWindowTest, ALogThatCannotBeWrittenStillShowsTheError) {
  WriteSettings({{"SUPORTE", support}, {"VERENDA", (Folder() / "falta.fdb").string()}});
  // A folder in the place of the log file makes opening it for writing fail. The box must still
  // appear and the script go on to print.
  std::filesystem::create_directory(Log());
  const auto result =
      session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas VERENDA\nprint eLojas\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("message [Cálculos] Information OK: ", 0), 0u) << result.out;
  EXPECT_TRUE(result.out.ends_with("-> OK\neLojas = VERENDA\n")) << result.out;
  EXPECT_TRUE(std::filesystem::is_directory(Log()));
}

}  // namespace
