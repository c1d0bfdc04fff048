/*
 * Pins down the language of a script line: Tokenize splits it into words, and ParseLine turns it
 * into a checked command, nothing for a blank or comment line, or a SyntaxError carrying the line
 * number. The tests are tables of lines with their expected results, and the trace names the line
 * on failure.
 */
#include "cli/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {
namespace {

using Tokens = std::vector<std::string>;
using namespace std::string_literals;

TEST(ScriptTest, SplitsALineIntoTokens) {
  struct Case {
    const char* line;
    Tokens tokens;
  };
  // A quote opens a quoted word only at its start, so 10" keeps it as a plain character, and a
  // doubled quote inside quotes stands for one. An unquoted # starts a comment even within a word:
  // eNome#eCusto gives eNome. Backslashes are kept as they are and a carriage return at the end is
  // dropped.
  const Case cases[] = {
      {"print eNome eCusto", {"print", "eNome", "eCusto"}},
      {"  type\teNome   \"Pneu aro 18\"  ", {"type", "eNome", "Pneu aro 18"}},
      {"type eNome \"a # b\" # the rest is a comment", {"type", "eNome", "a # b"}},
      {"type eNome \"diz \"\"oi\"\"\"", {"type", "eNome", "diz \"oi\""}},
      {"type eNome \"\"", {"type", "eNome", ""}},
      {"key #", {"key"}},
      {"key \"#\"", {"key", "#"}},
      {"print eNome#eCusto", {"print", "eNome"}},
      {"type eMedida 10\"", {"type", "eMedida", "10\""}},
      {"type eDescricao \"Câmara de ar\"", {"type", "eDescricao", "Câmara de ar"}},
      {"choose d:\\koa\\lista.xlsx\r", {"choose", "d:\\koa\\lista.xlsx"}},
      {"", {}},
      {" \t ", {}},
      {"   # só um comentário", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Tokenize(c.line, 1), c.tokens);
  }
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
  struct Case {
    // A std::string and not a character pointer, because some lines hold a NUL byte. The s suffix
    // on those literals keeps the text after it, where a pointer would end the line.
    std::string line;
    const char* error;
  };
  // A doubled quote does not close the word, so "a "" is still open at the end of the line. A NUL
  // byte is refused even within a comment, and command names are case sensitive.
  const Case cases[] = {
      {"type eNome \"sem fim", "line 7: unterminated quote"},
      {"type eNome \"a \"\"", "line 7: unterminated quote"},
      {"type eNome \"a\"b", "line 7: text after a closing quote"},
      {"print \xff", "line 7: the line is not UTF-8 text"},
      {"type eNome \"a\0b\""s, "line 7: the line holds a NUL byte"},
      {"type eNome a\0"s, "line 7: the line holds a NUL byte"},
      {"print eNome # \0"s, "line 7: the line holds a NUL byte"},
      {"clik bGravar", "line 7: unknown command 'clik'"},
      {"Print eNome", "line 7: unknown command 'Print'"},
      {"\"print\"x", "line 7: text after a closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      ParseLine(c.line, 7);
      // Reached only when nothing was thrown; without it a line that is wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const SyntaxError& error) {
      EXPECT_STREQ(error.what(), c.error);
      EXPECT_EQ(error.Line(), 7);
    }
  }
}

TEST(ScriptTest, EachCommandTakesItsArguments) {
  struct Case {
    const char* line;
    Verb verb;
    Tokens args;
  };
  const Case cases[] = {
      {"callproc \"Cálculos de Produtos\" koa.fdb SYSDBA \"se nha\"",
       Verb::CallProc,
       {"Cálculos de Produtos", "koa.fdb", "SYSDBA", "se nha"}},
      {"activate", Verb::Activate, {}},
      {"close", Verb::Close, {}},
      {"focus eNome", Verb::Focus, {"eNome"}},
      {"type eNome abc", Verb::Type, {"eNome", "abc"}},
      {"key ShiftTab", Verb::Key, {"ShiftTab"}},
      {"click bGravar", Verb::Click, {"bGravar"}},
      {"select eLojas \"Loja 2\"", Verb::Select, {"eLojas", "Loja 2"}},
      {"answer Yes", Verb::Answer, {"Yes"}},
      {"choose cancel", Verb::Choose, {"cancel"}},
      {"print a b c d", Verb::Print, {"a", "b", "c", "d"}},
      {"state eNome", Verb::State, {"eNome"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<Command> command = ParseLine(c.line, 1);
    // An assertion that stops the test, because the lines below dereference the optional.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->verb, c.verb);
    // VerbName has to give back the very word the line began with, so the two directions of the
    // mapping are checked against each other.
    EXPECT_EQ(VerbName(command->verb), Tokenize(c.line, 1).front());
    EXPECT_EQ(command->args, c.args);
  }
  // A line with only a comment is no error and no command.
  EXPECT_FALSE(ParseLine("  # nada", 1).has_value());
}

TEST(ScriptTest, AWrongArgumentCountIsAnError) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The text agrees in number, with "1 argument" but "0 arguments", and print states a minimum
  // where the others state an exact count. Comments go before the words are counted, so "print #
  // eNome" has 0.
  const Case cases[] = {
      {"callproc Teste koa.fdb SYSDBA",
       "line 3: 'callproc' takes 4 arguments (callproc CAPTION DBPATH USER PASSWORD), not 3"},
      {"activate now", "line 3: 'activate' takes 0 arguments (activate), not 1"},
      {"close eNome", "line 3: 'close' takes 0 arguments (close), not 1"},
      {"focus", "line 3: 'focus' takes 1 argument (focus CONTROL), not 0"},
      {"type eNome Pneu aro", "line 3: 'type' takes 2 arguments (type CONTROL TEXT), not 3"},
      {"key Tab Tab", "line 3: 'key' takes 1 argument (key KEY), not 2"},
      {"click", "line 3: 'click' takes 1 argument (click CONTROL), not 0"},
      {"select eLojas", "line 3: 'select' takes 2 arguments (select CONTROL ENTRY), not 1"},
      {"answer", "line 3: 'answer' takes 1 argument (answer BUTTON), not 0"},
      {"choose a b", "line 3: 'choose' takes 1 argument (choose PATH|cancel), not 2"},
      {"print # eNome", "line 3: 'print' takes at least 1 argument (print CONTROL...), not 0"},
      {"state a b", "line 3: 'state' takes 1 argument (state CONTROL), not 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      ParseLine(c.line, 3);
      ADD_FAILURE() << "no error";
    } catch (const SyntaxError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace cli
