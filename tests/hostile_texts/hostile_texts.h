#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Texts that break programs which splice, escape, trim or cut them carelessly; every path that
// carries a text takes the whole table.
namespace hostile {

struct HostileText {
  std::string name;
  std::string text;
};

inline void PrintTo(const HostileText& text, std::ostream* out) { *out << text.name; }

const std::vector<HostileText>& HostileTexts();

// The characters (code points) of a text; throws std::invalid_argument for a text that is not
// well-formed UTF-8.
std::vector<std::string> Characters(std::string_view text);
bool IsUtf8(std::string_view text);
std::size_t Length(std::string_view text);

// What a column of `width` characters keeps of a text.
std::string Cut(std::string_view text, std::size_t width);

// The text as the import's Trim leaves it: control characters and blanks around it dropped.
std::string Trimmed(std::string_view text);
// And then its UpperCase: the letters a to z in upper case.
std::string TrimmedUpper(std::string_view text);

// The text as a cell the office suite has written holds it: its lines are paragraphs, with no
// carriage return.
std::string AsParagraphs(std::string text);

}  // namespace hostile
