/*
 * Checks a user interface without a screen, where message boxes, file dialogs and modal forms are
 * served from answers and scripts queued beforehand. Requests are recorded with their answers for
 * later comparison. A request that the script does not fit throws ScriptError, and from then on
 * the session keeps failing, which is why several tests create a fresh HeadlessUi. In the modal
 * tests a queued script or a driver plays the user inside ShowModal until the form has a modal
 * result.
 */
#include "forms/headless_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/buttons.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/user_input.h"

namespace forms {
namespace {

// The message of the ScriptError that `action` throws; empty when it throws none.
template <class Action>
std::string ScriptFailure(Action action) {
  // Only ScriptError is turned into text; an exception of another type leaves this helper and
  // fails the test.
  try {
    action();
  } catch (const ScriptError& error) {
    return error.what();
  }
  return std::string();
}

class HeadlessUiTest : public ::testing::Test {
 protected:
  HeadlessUi ui;
};

TEST_F(HeadlessUiTest, RecordsEveryBoxWithItsAnswer) {
  // The answer is queued before a plain OK box appears. That box answers itself with Ok and leaves
  // the No for the question after it.
  ui.QueueAnswer(ModalResult::No);
  EXPECT_EQ(ui.MessageBox("Código não encontrado", "Erro", Icon::Error), ModalResult::Ok);
  EXPECT_EQ(ui.MessageBox("Confirma limpar lista ativa?", "Confirmação", Icon::Question,
                          Buttons::YesNo, ModalResult::No),
            ModalResult::No);
  ASSERT_EQ(ui.Messages().size(), 2u);
  const HeadlessUi::MessageRecord& first = ui.Messages()[0];
  EXPECT_EQ(first.message.text, "Código não encontrado");
  EXPECT_EQ(first.message.caption, "Erro");
  EXPECT_EQ(first.message.icon, Icon::Error);
  EXPECT_EQ(first.message.buttons, Buttons::Ok);
  EXPECT_EQ(first.answer, ModalResult::Ok);
  const HeadlessUi::MessageRecord& second = ui.Messages()[1];
  EXPECT_EQ(second.message.buttons, Buttons::YesNo);
  EXPECT_EQ(second.message.default_button, ModalResult::No);
  EXPECT_EQ(second.answer, ModalResult::No);
  EXPECT_FALSE(ui.HasPendingScript());
}

TEST_F(HeadlessUiTest, OkBoxesTakeOnlyAnOkAnswerThatFits) {
  // An answer queued with a text fits only a box containing that text: "Preço gravado" does,
  // "Outro aviso" does not. Until it is used, it also holds back the Yes queued behind it.
  ui.QueueAnswer(ModalResult::Ok, "gravado");
  ui.QueueAnswer(ModalResult::Yes);
  ui.MessageBox("Outro aviso", "Aviso");  // does not match: the answer stays queued
  EXPECT_TRUE(ui.HasPendingScript());
  ui.MessageBox("Preço gravado", "Aviso");
  EXPECT_EQ(ui.MessageBox("Continuar?", "", Icon::Question, Buttons::YesNoCancel),
            ModalResult::Yes);
  EXPECT_FALSE(ui.HasPendingScript());
}

TEST_F(HeadlessUiTest, ScriptsThatDoNotFitFailClearly) {
  struct Case {
    const char* what;
    void (*script)(HeadlessUi&);
    const char* message;
  };
  const Case cases[] = {
      {"unanswered question", [](HeadlessUi&) {},
       "Nobody answers the message box \"Confirmação\" (Yes/No): \"Confirma limpar lista "
       "ativa?\""},
      {"answer that is no button", [](HeadlessUi& u) { u.QueueAnswer(ModalResult::Ok); },
       "The answer OK is no button of the message box \"Confirmação\" (Yes/No): \"Confirma "
       "limpar lista ativa?\""},
      {"answer meant for another box",
       [](HeadlessUi& u) { u.QueueAnswer(ModalResult::Yes, "Excluir"); },
       "The answer Yes meant for a box with \"Excluir\" met the message box \"Confirmação\" "
       "(Yes/No): \"Confirma limpar lista ativa?\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A HeadlessUi that has failed once fails at every later request, so each case needs its own.
    HeadlessUi fresh;
    c.script(fresh);
    EXPECT_EQ(ScriptFailure([&fresh] {
                fresh.MessageBox("Confirma limpar lista ativa?", "Confirmação", Icon::Question,
                                 Buttons::YesNo);
              }),
              c.message);
    // The box is recorded even though the call throws, with None in place of an answer.
    ASSERT_EQ(fresh.Messages().size(), 1u);
    EXPECT_EQ(fresh.Messages()[0].answer, ModalResult::None);
  }
}

TEST_F(HeadlessUiTest, AFailedSessionKeepsFailing) {
  EXPECT_FALSE(
      ScriptFailure([this] { ui.MessageBox("Sair?", "", Icon::None, Buttons::YesNo); }).empty());
  // A plain OK box would normally need no script. Here it fails too, and its message names
  // "Sair?", the box that caused the first failure.
  const std::string again = ScriptFailure([this] { ui.MessageBox("Ok", ""); });
  EXPECT_NE(again.find("Sair?"), std::string::npos);
  EXPECT_TRUE(ui.Failure());
}

TEST_F(HeadlessUiTest, FileDialogsAnswerFromTheirQueue) {
  const FileDialog open{
      .title = "Abrir", .filter = "*.xlsx||*.xls", .initial_folder = "C:\\LISTACALCULO"};
  // Open and save answers share one queue and are used strictly in order. A nullopt is an answer
  // like the others, not an empty queue: the second OpenFile returns it, and the third meets the
  // save answer and fails.
  ui.QueueOpenFile("/tmp/lista.xlsx");
  ui.QueueOpenFile(std::nullopt);
  ui.QueueSaveFile("/tmp/saida.xlsx");
  EXPECT_EQ(ui.OpenFile(open), "/tmp/lista.xlsx");
  EXPECT_EQ(ui.OpenFile(open), std::nullopt);
  EXPECT_EQ(ScriptFailure([&] { ui.OpenFile(open); }),
            "The answer meant for a save-file dialog met the open-file dialog \"Abrir\" "
            "(*.xlsx||*.xls)");
  // The request that failed is recorded too, so there are three.
  ASSERT_EQ(ui.FileDialogs().size(), 3u);
  EXPECT_EQ(ui.FileDialogs()[0].dialog.initial_folder, "C:\\LISTACALCULO");
  EXPECT_EQ(ui.FileDialogs()[0].answer, "/tmp/lista.xlsx");

  // ui has failed by now and would repeat its first error, so an empty queue has to be tested on a
  // new object.
  HeadlessUi fresh;
  EXPECT_EQ(ScriptFailure([&] { fresh.SaveFile({.title = "Salvar"}); }),
            "Nobody answers the save-file dialog \"Salvar\" ()");

  HeadlessUi either;
  // Answers from QueueFile are not tied to a kind of dialog: the first serves a save, the second
  // an open.
  either.QueueFile("/tmp/saida.xlsx");
  either.QueueFile(std::nullopt);
  EXPECT_EQ(either.SaveFile({.title = "Salvar"}), "/tmp/saida.xlsx");
  EXPECT_EQ(either.OpenFile(open), std::nullopt);
}

TEST_F(HeadlessUiTest, BeepsCursorAndPendingMessages) {
  int processed = 0;
  ui.OnProcessMessages = [&processed] { ++processed; };
  ui.Beep();
  {
    // The busy cursor lasts as long as this object, so the inner block decides when the normal one
    // comes back.
    BusyCursor busy(ui);
    EXPECT_EQ(ui.CurrentCursor(), Cursor::Busy);
    ui.ProcessMessages();
  }
  EXPECT_EQ(ui.CurrentCursor(), Cursor::Normal);
  EXPECT_EQ(ui.Beeps(), 1);
  EXPECT_EQ(processed, 1);
}

// A batch-like dialog: a code box, "Executar" closing with OK, "Fechar" with Cancel.
class ModalTest : public HeadlessUiTest {
 protected:
  ModalTest() {
    dialog.SetCaption("Calculo em Lote");
    // Clicking a button that has a modal result hands that result to the form, and this is what
    // ends ShowModal.
    run.SetModalResult(ModalResult::Ok);
    close.SetModalResult(ModalResult::Cancel);
    dialog.OnShow = [this] { events.push_back("show"); };
    // The text is read at closing time, so "close:123" shows that what the script typed had
    // arrived before the form closed.
    dialog.OnClose = [this] { events.push_back("close:" + code.Text()); };
  }

  Form dialog{"TFrmLote"};
  Edit& code = dialog.Add<Edit>("eCodigo");
  Button& run = dialog.Add<Button>("btCalcular");
  Button& close = dialog.Add<Button>("btFechar");
  std::vector<std::string> events;
};

TEST_F(ModalTest, AQueuedScriptDrivesTheFormUntilItCloses) {
  // The script runs inside ShowModal, the only time at which TopForm and IsModal can be seen to
  // hold for the dialog.
  ui.QueueModal([this](Form& form) {
    EXPECT_EQ(&form, &dialog);
    EXPECT_EQ(ui.TopForm(), &dialog);
    EXPECT_TRUE(form.IsModal());
    UserTypeInto(form.Get<Edit>("eCodigo"), "123");
    UserClick(form.Get<Button>("btCalcular"));
  });
  EXPECT_EQ(ui.ShowModal(dialog), ModalResult::Ok);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close:123"}));
  EXPECT_TRUE(ui.OpenForms().empty());
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.IsModal());
}

TEST_F(ModalTest, TheDriverRunsStepsUntilTheFormHasAResult) {
  std::vector<std::function<void(Form&)>> steps = {
      [](Form& f) { UserTypeInto(f.Get<Edit>("eCodigo"), "7"); },
      [](Form& f) { UserKey(f, Key::Escape); },
      [](Form&) { ADD_FAILURE() << "the form was closed"; },
  };
  // As the cancel button, close is clicked by Escape, and its modal result then becomes that of
  // the form.
  close.SetCancel(true);
  ui.SetModalDriver([&steps](Form& form) {
    for (const auto& step : steps) {
      // The result is checked before each step. The first step only types, the second presses
      // Escape and sets Cancel, and so the third, which would fail the test, is not run.
      if (form.GetModalResult() != ModalResult::None) return;
      step(form);
    }
  });
  EXPECT_EQ(ui.ShowModal(dialog), ModalResult::Cancel);
}

TEST_F(ModalTest, NestedModalFormsStack) {
  Form inner("TFormFlags");
  inner.Add<Button>("ok").SetModalResult(ModalResult::Ok);
  // OnClick runs before the button's own Ok closes dialog, so "inner:OK" is logged ahead of
  // "close:".
  run.OnClick = [this, &inner] {
    events.push_back("inner:" + std::string(ModalResultName(ui.ShowModal(inner))));
  };
  // Scripts are handed out in the order in which the forms open: this one to dialog, the next to
  // inner. When its UserClick returns, inner has closed again and one form is left open.
  ui.QueueModal([this](Form& form) {
    UserClick(form.Get<Button>("btCalcular"));
    EXPECT_EQ(ui.OpenForms().size(), 1u);
  });
  ui.QueueModal([this, &inner](Form& form) {
    EXPECT_EQ(ui.OpenForms(), (std::vector<Form*>{&dialog, &inner}));
    UserClick(form.Get<Button>("ok"));
  });
  EXPECT_EQ(ui.ShowModal(dialog), ModalResult::Ok);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "inner:OK", "close:"}));
}

TEST_F(ModalTest, CloseGivesCancelAndAFormClosedOnShowNeedsNoScript) {
  ui.QueueModal([](Form& form) { UserClose(form); });
  EXPECT_EQ(ui.ShowModal(dialog), ModalResult::Cancel);
  Form refusing("TRefusing");
  // The result is set while the form is still opening, so ShowModal returns without asking for a
  // script; the queue is empty at this point.
  refusing.OnActivate = [&refusing] { refusing.SetModalResult(ModalResult::Abort); };
  EXPECT_EQ(ui.ShowModal(refusing), ModalResult::Abort);
}

TEST_F(ModalTest, AnOpenModalFormCannotBeOpenedAgain) {
  ui.QueueModal([this](Form& form) {
    // The second call fails with FormError, not ScriptError, so the session stays usable and the
    // script can still close the form.
    EXPECT_THROW(ui.ShowModal(form), FormError);
    UserClose(form);
  });
  EXPECT_EQ(ui.ShowModal(dialog), ModalResult::Cancel);
  EXPECT_FALSE(ui.HasPendingScript());
}

TEST_F(ModalTest, AModalFormWithoutScriptOrLeftOpenFails) {
  EXPECT_EQ(ScriptFailure([this] { ui.ShowModal(dialog); }),
            "Nobody drives the modal form 'TFrmLote' (\"Calculo em Lote\")");
  // A failed ShowModal also takes its form off the list of open forms, so the same dialog can be
  // shown again below.
  EXPECT_TRUE(ui.OpenForms().empty());

  HeadlessUi fresh;
  // The script types but sets no modal result. Returning like that is an error, as nothing else
  // could close the form.
  fresh.QueueModal([](Form& form) { UserTypeInto(form.Get<Edit>("eCodigo"), "1"); });
  EXPECT_EQ(ScriptFailure([&] { fresh.ShowModal(dialog); }),
            "The script left the modal form 'TFrmLote' (\"Calculo em Lote\") open");
}

TEST_F(ModalTest, AnUnansweredBoxInsideAModalFormEndsTheSession) {
  Form main("TFormPrincipal");
  Button& batch = main.Add<Button>("Button5");
  std::vector<std::string> reported;
  main.OnError = [&reported](std::exception_ptr) { reported.push_back("reported"); };
  dialog.OnError = main.OnError;
  batch.OnClick = [this] { ui.ShowModal(dialog); };
  run.OnClick = [this] { ui.MessageBox("Confirma?", "Lote", Icon::Question, Buttons::YesNo); };
  // The click on batch opens dialog, this script clicks run, and its handler asks a question
  // nobody answers. The ScriptError then passes through both user actions without reaching either
  // OnError, and dialog is taken off the open list on the way out.
  ui.QueueModal([](Form& form) { UserClick(form.Get<Button>("btCalcular")); });
  EXPECT_THROW(UserClick(batch), ScriptError);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(ui.OpenForms().empty());
}

}  // namespace
}  // namespace forms
