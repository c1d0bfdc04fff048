#include "db/named_parameters.h"

#include <stdexcept>

#include "db/text_case.h"

namespace db {
namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$'; }

char ClosingDelimiter(char open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return open;
  }
}

// The position just past the end of the quoted text or comment that starts at i, or i when
// none starts there. Unterminated ones run to the end; the server reports them.
std::size_t SkipLiteral(std::string_view sql, std::size_t i) {
  const auto until = [&](std::string_view end, std::size_t from) {
    const std::size_t found = sql.find(end, from);
    return found == std::string_view::npos ? sql.size() : found + end.size();
  };
  const char c = sql[i];
  const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
  // Doubled quotes inside a string need no care: they read as two adjacent strings.
  if (c == '\'' || c == '"') return until(std::string_view(&c, 1), i + 1);
  if (c == '-' && next == '-') return until("\n", i + 2);
  if (c == '/' && next == '*') return until("*/", i + 2);
  if ((c == 'q' || c == 'Q') && next == '\'' && i + 2 < sql.size()) {
    const char end[] = {ClosingDelimiter(sql[i + 2]), '\'', '\0'};
    return until(end, i + 3);
  }
  return i;
}

}  // namespace

PositionalSql ToPositional(std::string_view sql) {
  PositionalSql out;
  out.sql.reserve(sql.size());
  std::size_t i = 0;
  while (i < sql.size()) {
    if (const std::size_t end = SkipLiteral(sql, i); end != i) {
      out.sql.append(sql.substr(i, end - i));
      i = end;
    } else if (sql[i] == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
      std::size_t end = i + 1;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      out.names.push_back(UpperCase(sql.substr(i + 1, end - i - 1)));
      out.sql += '?';
      i = end;
    } else if (sql[i] == '?') {
      throw std::invalid_argument("statement has a '?' marker; name its parameters instead");
    } else {
      // A name is copied whole so that a q inside it cannot start a q-string.
      std::size_t end = i + 1;
      if (IsNameChar(sql[i])) {
        while (end < sql.size() && IsNameChar(sql[end])) ++end;
      }
      out.sql.append(sql.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

}  // namespace db
