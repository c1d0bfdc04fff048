#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The scripted sessions of the demo host, in the line language of calcprod-cli
// (forms/script_syntax.h). A UTF-8 byte order mark at the start is ignored.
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

// Every command of the script, their arguments counted, before anything runs: a session never
// stops half-way on a typing error. Throws ScriptError naming the first bad line.
std::vector<Command> ParseScript(std::string_view script);

}  // namespace host
