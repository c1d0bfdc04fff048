/*
 * Checks the parser that turns the text of a session into commands, each with a verb, its
 * arguments and the line it stood on. Good scripts are compared as whole lists of commands. For
 * bad ones the test compares the message of the exception, which opens with the line number.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Holds the fields of a Command that the tests look at, with a defaulted comparison so that whole
// lists can be checked at once. Lines count from 1 and include blank lines and comments.
struct Parsed {
  Verb verb;
  std::vector<std::string> args;
  int line;
  friend bool operator==(const Parsed&, const Parsed&) = default;
};

std::vector<Parsed> Parse(const std::string& script) {
  std::vector<Parsed> parsed;
  for (const Command& command : ParseScript(script)) {
    parsed.push_back({command.verb, command.args, command.line});
  }
  return parsed;
}

TEST(HostScript, ReadsTheDriversLanguage) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<Parsed> commands;
  };
  const Case cases[] = {
      {"every command, with comments and blank lines",
       "# a session\n\nselect eLojas DUNEL   # the store\n  type\teCodigo 1000123\nkey Enter\n"
       "click chCalculado\nanswer Yes\nprint eLojas eCodigo lblProduto\nsheet\n",
       {{Verb::Select, {"eLojas", "DUNEL"}, 3},
        {Verb::Type, {"eCodigo", "1000123"}, 4},
        {Verb::Key, {"Enter"}, 5},
        {Verb::Click, {"chCalculado"}, 6},
        {Verb::Answer, {"Yes"}, 7},
        {Verb::Print, {"eLojas", "eCodigo", "lblProduto"}, 8},
        {Verb::Sheet, {}, 9}}},
      {"quoted tokens keep blanks, # and doubled quotes",
       "type eObs \"dois  \"\"espaços\"\" # aqui\"\ntype eObs \"\"\n",
       {{Verb::Type, {"eObs", "dois  \"espaços\" # aqui"}, 1}, {Verb::Type, {"eObs", ""}, 2}}},
      {"a quote inside a word is a character",
       "type eObs a\"b\n",
       {{Verb::Type, {"eObs", "a\"b"}, 1}}},
      {"a byte order mark, Windows line ends and no last line break",
       "\xEF\xBB\xBFkey F5\r\n\r\nkey \xC3\xA7",
       {{Verb::Key, {"F5"}, 1}, {Verb::Key, {"ç"}, 3}}},
      {"nothing to do", "\n   \n# only a comment\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse(c.script), c.commands);
  }
}

TEST(HostScript, TheFirstBadLineIsNamedBeforeAnythingRuns) {
  struct Case {
    std::string script;
    std::string error;
  };
  // Verbs are case-sensitive. The byte rows each break UTF-8 in another way: a lone lead byte, an
  // overlong form, a surrogate (U+D800), a value past U+10FFFF (U+110000) and a sequence cut short
  // by the line end.
  const Case cases[] = {
      {"sheet\nsheet\nfocus eNF\n", "3: unknown command 'focus'"},
      {"Sheet\n", "1: unknown command 'Sheet'"},
      {"key\n", "1: 'key' takes 1 argument (key KEY), not 0"},
      {"type eCodigo 1 2\n", "1: 'type' takes 2 arguments (type CONTROL TEXT), not 3"},
      {"print\n", "1: 'print' takes at least 1 argument (print CONTROL...), not 0"},
      {"sheet now\n", "1: 'sheet' takes 0 arguments (sheet), not 1"},
      {"type eObs \"aberto\n", "1: unterminated quote"},
      {"type eObs \"a\"b\n", "1: text after a closing quote"},
      {"key \xE7\n", "1: the line is not UTF-8 text"},
      {"key \xC0\xA0\n", "1: the line is not UTF-8 text"},
      {"key \xED\xA0\x80\n", "1: the line is not UTF-8 text"},
      {"key \xF4\x90\x80\x80\n", "1: the line is not UTF-8 text"},
      {"sheet\nkey \xE2\x82\n", "2: the line is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      ParseScript(c.script);
      // Reached when the script was accepted; without it such a row would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace host
