#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are UTF-8 inside the program; typing and length limits work in characters.
namespace forms {

// Throws std::invalid_argument on a malformed sequence.
std::u32string DecodeUtf8(std::string_view text);

// Whether the text is well-formed UTF-8, as DecodeUtf8 takes it.
bool IsUtf8(std::string_view text);

// Throws std::invalid_argument for a value that is not a Unicode scalar value.
void AppendUtf8(std::string& text, char32_t character);

// Characters (code points), not bytes.
std::size_t Utf8Length(std::string_view text);

// The first `max_characters` characters of the text.
std::string Utf8Truncate(std::string_view text, std::size_t max_characters);

// Removes the last character; nothing for an empty text.
void PopUtf8(std::string& text);

}  // namespace forms
