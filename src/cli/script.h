#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/script_syntax.h"

// One line of a headless-driver script: a command and its arguments, in the line language of
// forms/script_syntax.h.
namespace cli {

enum class Verb {
  CallProc,
  Activate,
  Close,
  Focus,
  Type,
  Key,
  Click,
  Select,
  Answer,
  Choose,
  Print,
  State,
  Rows,
  Row,
  Cell,
  DblClick,
};

// The name of the verb as scripts write it ("callproc", "type", ...).
std::string_view VerbName(Verb verb);

struct Command {
  Verb verb = Verb::Activate;
  std::vector<std::string> args;
};

// A line that cannot be read as a command.
using SyntaxError = forms::ScriptSyntaxError;

// The tokens of the line, comments dropped. Throws SyntaxError naming `line_number`.
inline std::vector<std::string> Tokenize(std::string_view line, int line_number) {
  return forms::ScriptTokens(line, line_number);
}

// The command on the line, its number of arguments checked; nothing for a line that holds only
// blanks or a comment. Command names are lower case. Throws SyntaxError naming `line_number`.
std::optional<Command> ParseLine(std::string_view line, int line_number);

}  // namespace cli
