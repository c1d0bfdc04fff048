/*
 * Reads one script line at a time into a checked command. ScriptTokens validates the bytes and
 * splits the line, then ParseScriptLine looks the first token up in the caller's grammar and
 * checks the argument count. Failures leave as ScriptSyntaxError with the line number the caller
 * passed in; no state is kept between lines.
 */
#include "forms/script_syntax.h"

#include "forms/utf8.h"

namespace forms {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Arguments(int count) {
  return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

}  // namespace

ScriptSyntaxError::ScriptSyntaxError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason),
      line_(line),
      reason_(reason) {}

std::vector<std::string> ScriptTokens(std::string_view line, int line_number) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  try {
    // Decoded only for the exception it throws on malformed bytes; the tokens are cut from the
    // original bytes.
    DecodeUtf8(line);
  } catch (const std::invalid_argument&) {
    throw ScriptSyntaxError(line_number, "the line is not UTF-8 text");
  }
  // It would cut the text short wherever it is handed on as a C string.
  if (line.find('\0') != std::string_view::npos) {
    throw ScriptSyntaxError(line_number, "the line holds a NUL byte");
  }
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    // Tested after the blanks are skipped, so trailing blanks add no empty token.
    if (at == line.size() || line[at] == '#') break;
    std::string token;
    if (line[at] == '"') {
      ++at;
      while (true) {
        if (at == line.size()) throw ScriptSyntaxError(line_number, "unterminated quote");
        if (line[at] == '"') {
          // A doubled quote is looked for before the closing one: "a""b" in quotes yields a"b, and
          // a quoted token with nothing inside yields an empty string.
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
      // Rejects "a"b, which would otherwise split into two tokens without a blank between them.
      if (at < line.size() && !IsBlank(line[at]) && line[at] != '#') {
        throw ScriptSyntaxError(line_number, "text after a closing quote");
      }
    } else {
      while (at < line.size() && !IsBlank(line[at]) && line[at] != '#') token += line[at++];
    }
    // An empty quoted token is kept and counts as an argument. An unquoted token ends at "#", so
    // a#b gives just a.
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int line_number,
                                             std::span<const ScriptVerb> grammar) {
  std::vector<std::string> tokens = ScriptTokens(line, line_number);
  if (tokens.empty()) return std::nullopt;
  for (const ScriptVerb& verb : grammar) {
    if (tokens.front() != verb.name) continue;
    // The verb itself is not an argument, hence the minus one.
    const int count = static_cast<int>(tokens.size()) - 1;
    if (count < verb.min_args || (verb.max_args >= 0 && count > verb.max_args)) {
      const std::string wanted =
          verb.max_args < 0 ? "at least " + Arguments(verb.min_args) : Arguments(verb.min_args);
      throw ScriptSyntaxError(line_number, "'" + std::string(verb.name) + "' takes " + wanted +
                                               " (" + std::string(verb.usage) + "), not " +
                                               std::to_string(count));
    }
    // The caller gets the arguments from index 0, without the verb.
    tokens.erase(tokens.begin());
    return ScriptCommand{.verb = verb.id, .args = std::move(tokens)};
  }
  throw ScriptSyntaxError(line_number, "unknown command '" + tokens.front() + "'");
}

}  // namespace forms
