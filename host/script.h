#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The scripted sessions of the demo host, in the language of calcprod-cli: one command a line,
// tokens separated by blanks, "#" outside quotes starts a comment, a token with blanks goes in
// double quotes and "" inside them is one quote. A UTF-8 byte order mark at the start and a
// carriage return at the end of a line (a script written on Windows) are ignored.
namespace host {

enum class Verb { Select, Type, Key, Click, Answer, Print, Sheet };

struct Command {
  Verb verb = Verb::Sheet;
  std::vector<std::string> args;
  int line = 0;
};

// A line that cannot be read as a command; what() is "LINE: REASON".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

// The tokens of one line, comments dropped. Throws ScriptError naming `line_number`.
std::vector<std::string> Tokenize(std::string_view line, int line_number);

// Every command of the script, their arguments counted, before anything runs: a session never
// stops half-way on a typing error. Throws ScriptError naming the first bad line.
std::vector<Command> ParseScript(std::string_view script);

}  // namespace host
