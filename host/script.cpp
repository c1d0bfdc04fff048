#include "script.h"

#include <array>
#include <cstdint>

namespace host {
namespace {

struct Grammar {
  Verb verb;
  std::string_view name;
  std::string_view usage;
  int min_args;
  int max_args;  // -1: no limit
};

constexpr std::array<Grammar, 7> kGrammar = {{
    {Verb::Select, "select", "select CONTROL ITEM", 2, 2},
    {Verb::Type, "type", "type CONTROL TEXT", 2, 2},
    {Verb::Key, "key", "key KEY", 1, 1},
    {Verb::Click, "click", "click CONTROL", 1, 1},
    {Verb::Answer, "answer", "answer Yes|No|OK|Cancel", 1, 1},
    {Verb::Print, "print", "print CONTROL...", 1, -1},
    {Verb::Sheet, "sheet", "sheet", 0, 0},
}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// past U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (at + length > text.size()) return false;
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

std::string Arguments(int count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& reason)
    : std::runtime_error(std::to_string(line) + ": " + reason), line_(line) {}

std::vector<std::string> Tokenize(std::string_view line, int line_number) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (!IsUtf8(line)) throw ScriptError(line_number, "the line is not UTF-8 text");
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    std::string token;
    if (line[at] == '"') {
      for (++at;; ++at) {
        if (at == line.size()) throw ScriptError(line_number, "unterminated quote");
        if (line[at] != '"') {
          token += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          token += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
      if (at < line.size() && !IsBlank(line[at]) && line[at] != '#') {
        throw ScriptError(line_number, "text after a closing quote");
      }
    } else {
      while (at < line.size() && !IsBlank(line[at]) && line[at] != '#') token += line[at++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<Command> ParseScript(std::string_view script) {
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
  std::vector<Command> commands;
  int line_number = 0;
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    std::vector<std::string> tokens = Tokenize(line, ++line_number);
    if (tokens.empty()) continue;
    const Grammar* grammar = nullptr;
    for (const Grammar& g : kGrammar) {
      if (tokens.front() == g.name) grammar = &g;
    }
    if (grammar == nullptr) {
      throw ScriptError(line_number, "unknown command '" + tokens.front() + "'");
    }
    const int count = static_cast<int>(tokens.size()) - 1;
    if (count < grammar->min_args || (grammar->max_args >= 0 && count > grammar->max_args)) {
      const std::string wanted = grammar->max_args < 0 ? "at least " + Arguments(grammar->min_args)
                                                       : Arguments(grammar->min_args);
      throw ScriptError(line_number, "'" + std::string(grammar->name) + "' takes " + wanted + " (" +
                                         std::string(grammar->usage) + "), not " +
                                         std::to_string(count));
    }
    tokens.erase(tokens.begin());
    commands.push_back({.verb = grammar->verb, .args = std::move(tokens), .line = line_number});
  }
  return commands;
}

}  // namespace host
