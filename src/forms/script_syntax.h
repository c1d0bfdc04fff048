#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The line language of the scripted sessions that drive the windows (the headless driver, the
// demo host): one command a line, its verb first.
//
// Tokens are separated by blanks (spaces, tabs). A token that starts with a double quote runs
// to the next lone double quote and may hold blanks and "#"; inside it, "" stands for one
// double quote, and a blank, a comment or the end of the line has to follow the closing quote.
// A double quote inside an unquoted token is an ordinary character. "#" outside quotes starts a
// comment that runs to the end of the line. The line has to be UTF-8 without NUL bytes; a
// carriage return at its end (a script written on Windows) is ignored.
namespace forms {

// A line that cannot be read as a command.
class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& reason);

  int Line() const { return line_; }
  // What is wrong, without the line number.
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// One verb of a script language: its id in the caller's terms and how many arguments it takes.
struct ScriptVerb {
  int id;
  std::string_view name;
  std::string_view usage;
  int min_args;
  int max_args;  // -1: no limit
};

struct ScriptCommand {
  int verb = 0;
  std::vector<std::string> args;
};

// The tokens of the line, comments dropped. Throws ScriptSyntaxError naming `line_number`.
std::vector<std::string> ScriptTokens(std::string_view line, int line_number);

// The command on the line, its verb one of `grammar` (names compared exactly) and its number of
// arguments checked; nothing for a line that holds only blanks or a comment. Throws
// ScriptSyntaxError naming `line_number`.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int line_number,
                                             std::span<const ScriptVerb> grammar);

}  // namespace forms
