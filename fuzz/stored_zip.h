#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// A zip archive holding the parts, each stored uncompressed under its name: a package made by
// hand, for the workbook fuzzers and the tests that write workbooks part by part.
using ZipParts = std::vector<std::pair<std::string_view, std::string_view>>;
std::string StoredZip(const ZipParts& parts);

}  // namespace fuzz
