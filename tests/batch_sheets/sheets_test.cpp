/*
 * Gives the spreadsheet tests their surroundings: a fixture with a folder for files and a separate
 * one that TMPDIR points to, a guard for environment variables, and writers for text, scripts and
 * zip archives. Variables are saved before they are changed and put back on destruction. The zip
 * writer builds archives byte by byte without compression, and ZipEntry reads entries back through
 * orcus.
 */
#include "batch_sheets/sheets_test.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "batch_core/write_failures.h"

namespace batchsheets {
namespace {

namespace fs = std::filesystem;

// Returns a copy, since a later setenv may invalidate the pointer from getenv. Unset and empty
// stay distinct: nullopt against an empty string.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was not set before is removed again, not left empty.
void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// The checksum that zip stores for each entry, worked out bit by bit without a table. Empty data
// gives 0.
std::uint32_t Crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    // The subtraction gives all ones when the lowest bit is set and 0 otherwise, so the polynomial
    // is applied only in the first case.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Little-endian, as zip archives store their numbers.
void Put(std::string& out, std::uint32_t value, int bytes) {
  // The lowest byte goes first: 20 in two bytes becomes 14 00 in hexadecimal.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

SheetsTest::SheetsTest()
    : folder_(root_.Path() / "files"),
      temporary_(root_.Path() / "tmp"),
      saved_(Variable("TMPDIR")) {
  // The root exists already, and both folders must be there before TMPDIR is pointed at one of
  // them.
  fs::create_directory(folder_);
  fs::create_directory(temporary_);
  ::setenv("TMPDIR", temporary_.c_str(), 1);
}

SheetsTest::~SheetsTest() { Restore("TMPDIR", saved_); }

// Runs before the destructor, while the folder still exists and TMPDIR still names it.
void SheetsTest::TearDown() { EXPECT_TRUE(batchcore::Entries(temporary_).empty()); }

ScopedVariable::ScopedVariable(const char* name, const std::string& value)
    : name_(name), saved_(Variable(name)) {
  ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() { Restore(name_, saved_); }

// Binary mode and an explicit length keep every byte, zeros included, as archives need. The stream
// closes at the end of the statement, so the file is complete on return.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteScript(const fs::path& path, std::string_view body) {
  WriteText(path, "#!/bin/sh\n" + std::string(body) + "\n");
  // Makes the script executable, which a newly written file is not.
  fs::permissions(path, fs::perms::owner_all);
}

// Entries and directory grow in two strings side by side, because the directory comes after all
// entries but needs the offset of each.
void WriteZip(const fs::path& path, const ZipEntries& entries) {
  std::string archive;
  std::string directory;
  for (const auto& [name, content] : entries) {
    const std::uint32_t crc = Crc32(content);
    const auto size = static_cast<std::uint32_t>(content.size());
    // Taken before the header is added, so it points at the header's start. After a first entry
    // named "a" with 3 bytes, the second starts at 30 + 1 + 3 = 34.
    const auto offset = static_cast<std::uint32_t>(archive.size());
    // The local header: version 2.0, no flags, stored, no date.
    Put(archive, 0x04034b50, 4);
    Put(archive, 20, 2);
    Put(archive, 0, 2);
    Put(archive, 0, 2);
    Put(archive, 0, 4);
    Put(archive, crc, 4);
    // The size is written twice, compressed and plain, which are equal for stored data.
    Put(archive, size, 4);
    Put(archive, size, 4);
    Put(archive, static_cast<std::uint32_t>(name.size()), 2);
    Put(archive, 0, 2);
    archive += name;
    archive += content;
    // Its central directory entry.
    Put(directory, 0x02014b50, 4);
    Put(directory, 20, 2);
    Put(directory, 20, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 4);
    Put(directory, crc, 4);
    Put(directory, size, 4);
    Put(directory, size, 4);
    Put(directory, static_cast<std::uint32_t>(name.size()), 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 4);
    Put(directory, offset, 4);
    directory += name;
  }
  // Taken before the directory is appended, since the closing record must say where it begins.
  const auto directory_offset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put(archive, 0x06054b50, 4);
  Put(archive, 0, 4);
  Put(archive, static_cast<std::uint32_t>(entries.size()), 2);
  Put(archive, static_cast<std::uint32_t>(entries.size()), 2);
  Put(archive, static_cast<std::uint32_t>(directory.size()), 4);
  Put(archive, directory_offset, 4);
  Put(archive, 0, 2);
  WriteText(path, archive);
}

std::optional<std::string> ZipEntry(const fs::path& path, std::string_view name) {
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::vector<unsigned char> content;
  // A missing entry gives nullopt, while one that is there but empty gives an empty string.
  if (!archive.read_file_entry(name, content)) return std::nullopt;
  return std::string(content.begin(), content.end());
}

}  // namespace batchsheets
