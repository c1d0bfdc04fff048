/*
 * Turns a script's text into a list of commands, line by line, before anything is run. The grammar
 * table maps words to verbs and is handed to the shared line parser, whose syntax errors are
 * rethrown as ScriptError.
 */
#include "script.h"

#include <array>
#include <optional>

#include "forms/script_syntax.h"

namespace host {
namespace {

constexpr int Id(Verb verb) { return static_cast<int>(verb); }

// Session::Execute() indexes the arguments without a check, so the counts here must cover what it
// reads: two for select and type, one for key, click and answer.
constexpr std::array<forms::ScriptVerb, 7> kGrammar = {{
    {Id(Verb::Select), "select", "select CONTROL ITEM", 2, 2},
    {Id(Verb::Type), "type", "type CONTROL TEXT", 2, 2},
    {Id(Verb::Key), "key", "key KEY", 1, 1},
    {Id(Verb::Click), "click", "click CONTROL", 1, 1},
    {Id(Verb::Answer), "answer", "answer Yes|No|OK|Cancel", 1, 1},
    {Id(Verb::Print), "print", "print CONTROL...", 1, -1},
    {Id(Verb::Sheet), "sheet", "sheet", 0, 0},
}};

}  // namespace

ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error(std::to_string(line) + ": " + reason), line_(line) {}

std::vector<Command> ParseScript(std::string_view script) {
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
  std::vector<Command> commands;
  int line_number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    // Without a newline end is npos and substr() takes the rest, so a last line that lacks one
    // still counts.
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    std::optional<forms::ScriptCommand> command;
    try {
      command = forms::ParseScriptLine(line, ++line_number, kGrammar);
    } catch (const forms::ScriptSyntaxError& error) {
      throw ScriptError(error.Line(), error.Reason());
    }
    // A line that yields no command is skipped but has been counted, so later numbers match the
    // file.
    if (!command) continue;
    commands.push_back({.verb = static_cast<Verb>(command->verb),
                        .args = std::move(command->args),
                        .line = line_number});
  }
  return commands;
}

}  // namespace host
