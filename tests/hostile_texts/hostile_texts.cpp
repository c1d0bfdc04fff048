/*
 * Holds the table of texts the tests share and the rules for what should be left of them after a
 * cut, a trim or a conversion. Characters is the base: it decodes strictly and throws, IsUtf8
 * turns that into an answer, and Length and Cut count in its characters, not in bytes. The
 * expected values thus come from here and not from the code under test.
 */
#include "hostile_texts.h"

#include <stdexcept>

namespace hostile {
namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

const std::vector<HostileText>& HostileTexts() {
  // Built once, so references to its entries stay valid. The names become test names and must be
  // unique and of letters, digits or underscores. Long must stay last, as the list file test takes
  // it by back().
  static const std::vector<HostileText> texts = {
      {"Quotes", "O'Brien \"10\" ''"},
      {"Statement", "x'); DELETE FROM Produtos; --"},
      {"Comments", "a /* b */ c -- d"},
      {"Markup", "<b>R&D</b> &amp; &#10; <![CDATA[x]]> >"},
      {"Parameters", ":Codigo ? @p $1"},
      {"Backslashes", "d:\\koa\\dados\\ \\n \\"},
      {"LineFeed", "one\ntwo\n"},
      {"CarriageReturnLineFeed", "one\r\ntwo\r\n"},
      {"Tab", "a\tb\t"},
      {"Accents", "ação çé ÃÇÉ"},
      {"FourByte", "🚲 𝄞 😀"},
      {"OnlyFourByte", "𝄞😀🚲"},
      {"Blanks", "  around  "},
      {"EscapePattern", "_x0041_ _x005F_ _xD83D_"},
      // Longer than every text column; each width ends inside another kind of sequence.
      {"Long", Repeated("açé€😀", 300)},
  };
  return texts;
}

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // C0 and C1 could only start overlong forms and F5 upwards lies past 0x10FFFF, so they get
    // size 0, as does a continuation byte in the lead's place.
    const std::size_t size = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
    if (size == 0 || at + size > text.size()) throw std::invalid_argument("not UTF-8");
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t code = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
      const auto byte = static_cast<unsigned char>(text[at + k]);
      if ((byte & 0xC0) != 0x80) throw std::invalid_argument("not UTF-8");
      code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by size, the smallest code that needs that many bytes. E0 80 AF decodes to 0x2F,
    // below 0x800, and is refused as overlong.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      throw std::invalid_argument("not UTF-8");
    }
    characters.emplace_back(text.substr(at, size));
    at += size;
  }
  return characters;
}

bool IsUtf8(std::string_view text) {
  try {
    Characters(text);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

std::size_t Length(std::string_view text) { return Characters(text).size(); }

std::string Cut(std::string_view text, std::size_t width) {
  const std::vector<std::string> characters = Characters(text);
  std::string kept;
  for (std::size_t i = 0; i < characters.size() && i < width; ++i) kept += characters[i];
  return kept;
}

// The casts matter: where char is signed, the bytes of "ç" would be negative and be trimmed as
// blanks.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string TrimmedUpper(std::string_view text) {
  std::string upper = Trimmed(text);
  // Bytes of accented letters are outside a to z and stay: "ação" becomes "AçãO".
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string AsParagraphs(std::string text) {
  // After the erase, `at` stands on the line feed, so the search goes on from there.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

}  // namespace hostile
