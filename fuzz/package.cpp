#include "package.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace fuzz {
namespace {

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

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
  std::string zip;
  std::string directory;
  const std::vector<Part> parts = Parts(input);
  for (const Part& part : parts) {
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.content.data()),
                                         static_cast<uInt>(part.content.size())));
    const auto size = static_cast<std::uint32_t>(part.content.size());
    const auto name_size = static_cast<std::uint32_t>(part.name.size());
    const auto offset = static_cast<std::uint32_t>(zip.size());
    // The fields both headers share: version, flags, stored, a time in 1980, sizes and name.
    std::string common;
    Put16(common, 20);
    Put16(common, 0);
    Put16(common, 0);
    Put16(common, 0);
    Put16(common, 0x21);
    Put32(common, crc);
    Put32(common, size);
    Put32(common, size);
    Put16(common, name_size);
    Put16(common, 0);

    Put32(zip, 0x04034b50);
    zip += common;
    zip += part.name;
    zip += part.content;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    directory += common;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += part.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint32_t>(parts.size()));
  Put16(zip, static_cast<std::uint32_t>(parts.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directory_offset);
  Put16(zip, 0);
  return zip;
}

}  // namespace fuzz
