/*
 * Turns raw fuzz input into a zip package: PackageOf passes bytes starting with "PK" through, and
 * otherwise has Parts cut the input into names and contents that StoredZip packs.
 */
#include "package.h"

#include <algorithm>
#include <vector>

#include "stored_zip.h"

namespace fuzz {
namespace {

// Both views point into the input, which must outlive the part.
struct Part {
  std::string_view name;
  std::string_view content;
};

std::vector<Part> Parts(std::string_view input) {
  std::vector<Part> parts;
  constexpr std::string_view kMark = "== ";
  if (!input.starts_with(kMark)) return parts;
  input.remove_prefix(kMark.size());
  while (true) {
    const std::size_t line_end = std::min(input.find('\n'), input.size());
    const std::string_view name = input.substr(0, line_end);
    input.remove_prefix(std::min(line_end + 1, input.size()));
    // The newline before a mark belongs to neither part: "== a\nx\n== b\ny" gives a the content
    // "x" and b the content "y".
    const std::size_t next = input.find("\n== ");
    parts.push_back({name, input.substr(0, next)});
    if (next == std::string_view::npos) break;
    input.remove_prefix(next + 1 + kMark.size());
  }
  return parts;
}

}  // namespace

std::string PackageOf(std::string_view input) {
  if (input.starts_with("PK")) return std::string(input);
  ZipParts parts;
  for (const Part& part : Parts(input)) parts.emplace_back(part.name, part.content);
  return StoredZip(parts);
}

}  // namespace fuzz
