/*
 * Checks the functions that turn the events of a session into lines of output: the text of a
 * control, a message box with its answer, and a warning. Line breaks inside a text are escaped, so
 * one event takes one line. Buttons are also tested backwards, from a list of answers to the set
 * that offers them.
 */
#include "forms/script_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace forms {
namespace {

TEST(ScriptOutputTest, EveryLineBreakIsWrittenAsBackslashN) {
  struct Case {
    std::string text;
    std::string line;
  };
  // A carriage return with a line feed right after it is one break; either of them alone is one
  // break too. That is why \n\r gives two. A backslash already in the text passes unchanged.
  const Case cases[] = {
      {"", ""},
      {"sem quebra | nem \\n", "sem quebra | nem \\n"},
      {"Produto gravado\r\ncom sucesso", "Produto gravado\\ncom sucesso"},
      {"a\rb\nc", "a\\nb\\nc"},
      // A carriage return after a line feed starts another line.
      {"a\n\rb", "a\\n\\nb"},
      {"fim\r\n\r\n", "fim\\n\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OneLine(c.text), c.line);
  }
  EXPECT_EQ(PrintedLine("lblProduto", "PEDAL\nWELLGO"), "lblProduto = PEDAL\\nWELLGO");
}

TEST(ScriptOutputTest, AMessageLineNamesCaptionIconButtonsTextAndAnswer) {
  struct Case {
    Message message;
    ModalResult answer;
    std::string line;
  };
  // The first row sets neither caption nor buttons and shows the defaults, empty brackets and OK;
  // the later rows without an icon print None. The caption goes through the same escaping as the
  // text, as Valor\nDois shows.
  const Case cases[] = {
      {{.text = "Código não encontrado", .icon = Icon::Error},
       ModalResult::Ok,
       "message [] Error OK: Código não encontrado -> OK"},
      {{.text = "Deseja calcular todos os 2 itens?",
        .caption = "Confirmação",
        .icon = Icon::Question,
        .buttons = Buttons::YesNo},
       ModalResult::No,
       "message [Confirmação] Question YesNo: Deseja calcular todos os 2 itens? -> No"},
      {{.text = "Descartar?\r\nTudo",
        .caption = "Valor\nDois",
        .icon = Icon::Warning,
        .buttons = Buttons::OkCancel},
       ModalResult::Cancel,
       "message [Valor\\nDois] Warning OKCancel: Descartar?\\nTudo -> Cancel"},
      {{.text = "Salvar?", .icon = Icon::Information, .buttons = Buttons::YesNoCancel},
       ModalResult::Yes,
       "message [] Information YesNoCancel: Salvar? -> Yes"},
      {{.text = "Banco ocupado", .buttons = Buttons::RetryCancel},
       ModalResult::Retry,
       "message [] None RetryCancel: Banco ocupado -> Retry"},
      {{.text = "Falha", .buttons = Buttons::AbortRetryIgnore},
       ModalResult::Ignore,
       "message [] None AbortRetryIgnore: Falha -> Ignore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(MessageLine(c.message, c.answer), c.line);
  }
}

TEST(ScriptOutputTest, TheButtonsShownAreKnownByTheirAnswersInOrder) {
  // A round trip through the answers must give back the same set, so two sets with equal lists of
  // answers would fail here.
  for (const Buttons buttons :
       {Buttons::Ok, Buttons::OkCancel, Buttons::YesNo, Buttons::YesNoCancel, Buttons::RetryCancel,
        Buttons::AbortRetryIgnore}) {
    EXPECT_EQ(ButtonsShown(ButtonsOf(buttons)), buttons);
  }
  // The whole list has to match, order included: No before Yes is not YesNo, and Yes, No, Close is
  // not YesNoCancel. An empty list or a repeated answer matches nothing either and gives nullopt,
  // not an exception.
  const std::vector<ModalResult> unknown[] = {
      {},
      {ModalResult::No, ModalResult::Yes},
      {ModalResult::Ok, ModalResult::Ok},
      {ModalResult::Yes, ModalResult::No, ModalResult::Close},
  };
  for (const std::vector<ModalResult>& answers : unknown) {
    EXPECT_EQ(ButtonsShown(answers), std::nullopt) << answers.size();
  }
}

TEST(ScriptOutputTest, QuotesAndTheWarningNameWhatTheyAreAbout) {
  EXPECT_EQ(Quoted("eNada"), "'eNada'");
  EXPECT_EQ(UnaskedAnswersWarning("sessao.txt"),
            "sessao.txt: warning: answers the script gave were never asked for");
}

}  // namespace
}  // namespace forms
