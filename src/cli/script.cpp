#include "cli/script.h"

#include <array>

namespace cli {
namespace {

constexpr int Id(Verb verb) { return static_cast<int>(verb); }

constexpr std::array<forms::ScriptVerb, 16> kGrammar = {{
    {Id(Verb::CallProc), "callproc", "callproc CAPTION DBPATH USER PASSWORD", 4, 4},
    {Id(Verb::Activate), "activate", "activate", 0, 0},
    {Id(Verb::Close), "close", "close", 0, 0},
    {Id(Verb::Focus), "focus", "focus CONTROL", 1, 1},
    {Id(Verb::Type), "type", "type CONTROL TEXT", 2, 2},
    {Id(Verb::Key), "key", "key KEY", 1, 1},
    {Id(Verb::Click), "click", "click CONTROL", 1, 1},
    {Id(Verb::Select), "select", "select CONTROL ENTRY", 2, 2},
    {Id(Verb::Answer), "answer", "answer BUTTON", 1, 1},
    {Id(Verb::Choose), "choose", "choose PATH|cancel", 1, 1},
    {Id(Verb::Print), "print", "print CONTROL...", 1, -1},
    {Id(Verb::State), "state", "state CONTROL", 1, 1},
    {Id(Verb::Rows), "rows", "rows GRID", 1, 1},
    {Id(Verb::Row), "row", "row GRID K", 2, 2},
    {Id(Verb::Cell), "cell", "cell GRID K COLUMN TEXT", 4, 4},
    {Id(Verb::DblClick), "dblclick", "dblclick GRID K", 2, 2},
}};

}  // namespace

std::string_view VerbName(Verb verb) {
  for (const forms::ScriptVerb& g : kGrammar) {
    if (g.id == Id(verb)) return g.name;
  }
  // Reached for an integer cast to Verb that no row has.
  return "?";
}

std::optional<Command> ParseLine(std::string_view line, int line_number) {
  std::optional<forms::ScriptCommand> command = forms::ParseScriptLine(line, line_number, kGrammar);
  if (!command) return std::nullopt;
  return Command{.verb = static_cast<Verb>(command->verb), .args = std::move(command->args)};
}

}  // namespace cli
