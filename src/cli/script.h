#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One line of a headless-driver script: a command and its arguments.
//
// Tokens are separated by blanks (spaces, tabs). A token that starts with a double quote runs
// to the next lone double quote and may hold blanks and "#"; inside it, "" stands for one
// double quote, and a blank, a comment or the end of the line has to follow the closing quote.
// A double quote inside an unquoted token is an ordinary character. "#" outside quotes starts a
// comment that runs to the end of the line. The line has to be UTF-8; a carriage return at its
// end (a script written on Windows) is ignored.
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
};

// The name of the verb as scripts write it ("callproc", "type", ...).
std::string_view VerbName(Verb verb);

struct Command {
  Verb verb = Verb::Activate;
  std::vector<std::string> args;
};

// A line that cannot be read as a command.
class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(int line, const std::string& reason);

  int Line() const { return line_; }
  // What is wrong, without the line number.
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// The tokens of the line, comments dropped. Throws SyntaxError naming `line_number`.
std::vector<std::string> Tokenize(std::string_view line, int line_number);

// The command on the line, its number of arguments checked; nothing for a line that holds only
// blanks or a comment. Command names are lower case. Throws SyntaxError naming `line_number`.
std::optional<Command> ParseLine(std::string_view line, int line_number);

}  // namespace cli
