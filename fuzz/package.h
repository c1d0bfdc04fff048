#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The workbook targets' input as a zip package: bytes that start as a zip archive are taken as
// they are; any other input is parts, each a line "== NAME" followed by its content, stored
// uncompressed so that the fuzzer reaches the XML inside.
std::string PackageOf(std::string_view input);

}  // namespace fuzz
