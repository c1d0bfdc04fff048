#include <string>
#include <string_view>
#include <vector>

#include "cli/script.h"
#include "forms/script_syntax.h"
#include "targets.h"

namespace fuzz {
namespace {

// The token as a script writes a text with blanks: in quotes, a quote doubled.
std::string Quoted(const std::string& token) {
  std::string quoted = "\"";
  for (const char c : token) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// Each line of a headless-driver script; the tokens of a line, quoted again, read back the same.
int Script(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    try {
      cli::ParseLine(line, number);
    } catch (const cli::SyntaxError& error) {
      Require(error.Line() == number, "a syntax error names its line");
    }
    std::vector<std::string> tokens;
    try {
      tokens = forms::ScriptTokens(line, number);
    } catch (const forms::ScriptSyntaxError&) {
      continue;
    }
    std::string written;
    for (const std::string& token : tokens) written += Quoted(token) + " ";
    Require(forms::ScriptTokens(written, number) == tokens, "quoted tokens read back the same");
  }
  return 0;
}

}  // namespace fuzz
