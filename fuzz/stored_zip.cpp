/*
 * Builds a zip archive in memory without compressing anything. StoredZip makes one pass over the
 * parts, appending header, name and content to one string while collecting the matching central
 * directory entries in a second; the directory and the end record then follow the last part. Put16
 * and Put32 write the numbers low byte first, as the format requires.
 */
#include "stored_zip.h"

#include <zlib.h>

#include <cstdint>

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

}  // namespace

std::string StoredZip(const ZipParts& parts) {
  std::string zip;
  std::string directory;
  for (const auto& [name, content] : parts) {
    const auto crc = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    const auto size = static_cast<std::uint32_t>(content.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    // Taken before this part's header is appended, because the directory entry points at that
    // header. A first part named "a" with content "xyz" takes 30 + 1 + 3 bytes, so the next offset
    // is 34.
    const auto offset = static_cast<std::uint32_t>(zip.size());
    // The fields both headers share: version, flags, stored, a time in 1980, sizes and name.
    std::string common;
    Put16(common, 20);
    Put16(common, 0);
    Put16(common, 0);
    Put16(common, 0);
    Put16(common, 0x21);
    Put32(common, crc);
    // Stored data has the same compressed and uncompressed size, so one value fills both fields.
    Put32(common, size);
    Put32(common, size);
    Put16(common, name_size);
    Put16(common, 0);

    Put32(zip, 0x04034b50);
    zip += common;
    zip += name;
    zip += content;

    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    directory += common;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  // The entry count goes in twice: for this disk and for the whole archive.
  Put16(zip, static_cast<std::uint32_t>(parts.size()));
  Put16(zip, static_cast<std::uint32_t>(parts.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directory_offset);
  Put16(zip, 0);
  return zip;
}

}  // namespace fuzz
