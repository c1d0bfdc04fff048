/*
 * Converts between UTF-8 bytes and code points, and measures or cuts texts by character.
 * DecodeUtf8 is strict and IsUtf8 rests on it, while the length, truncation and pop functions
 * check nothing: they only tell continuation bytes from the others, so they count true characters
 * just in well-formed text.
 */
#include "forms/utf8.h"

#include <stdexcept>

namespace forms {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The surrogates D800 to DFFF are not characters, so neither decoding nor appending accepts them.
bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes; anything below it is an overlong form. C1 81
    // decodes to 0x41, under 0x80, and is refused.
    char32_t lowest = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, lowest = 0x10000;
    } else {
      throw std::invalid_argument("Malformed UTF-8 text");
    }
    // The last byte of the sequence is at i + extra, which must lie inside the text.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      throw std::invalid_argument("Truncated UTF-8 text");
    }
    for (int k = 1; k <= extra; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if (!IsContinuation(byte)) throw std::invalid_argument("Malformed UTF-8 text");
      // Each byte appends six bits: for C3 A9, 3 << 6 is 0xC0, and with 0x29 it gives 0xE9.
      c = (c << 6) | (byte & 0x3F);
    }
    if (c < lowest || !IsScalar(c)) throw std::invalid_argument("Malformed UTF-8 text");
    result.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return result;
}

bool IsUtf8(std::string_view text) {
  try {
    DecodeUtf8(text);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

void AppendUtf8(std::string& text, char32_t c) {
  if (!IsScalar(c)) throw std::invalid_argument("Not a Unicode character");
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t length = 0;
  for (const char byte : text) {
    if (!IsContinuation(static_cast<unsigned char>(byte))) ++length;
  }
  return length;
}

std::string Utf8Truncate(std::string_view text, std::size_t max_characters) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Here i is the first byte of the character past the limit, so the cut does not split a
    // character.
    if (characters == max_characters) return std::string(text.substr(0, i));
    ++characters;
  }
  return std::string(text);
}

void PopUtf8(std::string& text) {
  // Drops the trailing continuation bytes; the lead byte goes below.
  while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) {
    text.pop_back();
  }
  if (!text.empty()) text.pop_back();
}

}  // namespace forms
