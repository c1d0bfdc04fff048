#pragma once

#include <string>
#include <string_view>

namespace db {

// SQL names compare without regard to ASCII case (unquoted Firebird names are ASCII).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view text);

}  // namespace db
