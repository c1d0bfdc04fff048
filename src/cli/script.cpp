#include "cli/script.h"

#include <array>
#include <stdexcept>

#include "forms/utf8.h"

namespace cli {
namespace {

struct Grammar {
  Verb verb;
  std::string_view name;
  std::string_view usage;
  int min_args;
  int max_args;  // -1: no limit
};

constexpr std::array<Grammar, 12> kGrammar = {{
    {Verb::CallProc, "callproc", "callproc CAPTION DBPATH USER PASSWORD", 4, 4},
    {Verb::Activate, "activate", "activate", 0, 0},
    {Verb::Close, "close", "close", 0, 0},
    {Verb::Focus, "focus", "focus CONTROL", 1, 1},
    {Verb::Type, "type", "type CONTROL TEXT", 2, 2},
    {Verb::Key, "key", "key KEY", 1, 1},
    {Verb::Click, "click", "click CONTROL", 1, 1},
    {Verb::Select, "select", "select CONTROL ENTRY", 2, 2},
    {Verb::Answer, "answer", "answer BUTTON", 1, 1},
    {Verb::Choose, "choose", "choose PATH|cancel", 1, 1},
    {Verb::Print, "print", "print CONTROL...", 1, -1},
    {Verb::State, "state", "state CONTROL", 1, 1},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Arguments(int count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

std::string_view VerbName(Verb verb) {
  for (const Grammar& g : kGrammar) {
    if (g.verb == verb) return g.name;
  }
  return "?";
}

SyntaxError::SyntaxError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason),
      line_(line),
      reason_(reason) {}

std::vector<std::string> Tokenize(std::string_view line, int line_number) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  try {
    forms::DecodeUtf8(line);
  } catch (const std::invalid_argument&) {
    throw SyntaxError(line_number, "the line is not UTF-8 text");
  }
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    std::string token;
    if (line[at] == '"') {
      ++at;
      while (true) {
        if (at == line.size()) throw SyntaxError(line_number, "unterminated quote");
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            token += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        token += line[at++];
      }
      if (at < line.size() && !IsBlank(line[at]) && line[at] != '#') {
        throw SyntaxError(line_number, "text after a closing quote");
      }
    } else {
      while (at < line.size() && !IsBlank(line[at]) && line[at] != '#') token += line[at++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<Command> ParseLine(std::string_view line, int line_number) {
  std::vector<std::string> tokens = Tokenize(line, line_number);
  if (tokens.empty()) return std::nullopt;
  for (const Grammar& g : kGrammar) {
    if (tokens.front() != g.name) continue;
    const int count = static_cast<int>(tokens.size()) - 1;
    if (count < g.min_args || (g.max_args >= 0 && count > g.max_args)) {
      const std::string wanted =
          g.max_args < 0 ? "at least " + Arguments(g.min_args) : Arguments(g.min_args);
      throw SyntaxError(line_number, "'" + std::string(g.name) + "' takes " + wanted + " (" +
                                         std::string(g.usage) + "), not " + std::to_string(count));
    }
    tokens.erase(tokens.begin());
    return Command{.verb = g.verb, .args = std::move(tokens)};
  }
  throw SyntaxError(line_number, "unknown command '" + tokens.front() + "'");
}

}  // namespace cli
