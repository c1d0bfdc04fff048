/*
 * Gives tests their folders and environment variables, and makes the small files, scripts and zip
 * archives they work on. The fixture and ScopedVariable both save a variable through Variable and
 * put it back through Restore, so one that was unset is unset again rather than left empty.
 * WriteScript and WriteZip build their bytes first and pass them to WriteText.
 */
#include "batch_sheets/sheets_test.h"

#include <cstdlib>
#include <fstream>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "batch_core/write_failures.h"
#include "stored_zip.h"

namespace batchsheets {
namespace {

namespace fs = std::filesystem;

// Copied into a string, because a later setenv may invalidate the pointer that getenv returned.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

// root_ is made before TMPDIR changes, so it lies outside the folder that TearDown expects to be
// empty.
SheetsTest::SheetsTest()
    : folder_(root_.Path() / "files"),
      temporary_(root_.Path() / "tmp"),
      saved_(Variable("TMPDIR")) {
  fs::create_directory(folder_);
  fs::create_directory(temporary_);
  ::setenv("TMPDIR", temporary_.c_str(), 1);
}

SheetsTest::~SheetsTest() { Restore("TMPDIR", saved_); }

void SheetsTest::TearDown() { EXPECT_TRUE(batchcore::Entries(temporary_).empty()); }

// Just the pointer to the name is kept, so the name must outlive this object.
ScopedVariable::ScopedVariable(const char* name, const std::string& value)
    : name_(name), saved_(Variable(name)) {
  ::setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() { Restore(name_, saved_); }

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteScript(const fs::path& path, std::string_view body) {
  WriteText(path, "#!/bin/sh\n" + std::string(body) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

void WriteZip(const fs::path& path, const ZipEntries& entries) {
  fuzz::ZipParts parts;
  for (const auto& [name, content] : entries) parts.emplace_back(name, content);
  WriteText(path, fuzz::StoredZip(parts));
}

std::optional<std::string> ZipEntry(const fs::path& path, std::string_view name) {
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::vector<unsigned char> content;
  if (!archive.read_file_entry(name, content)) return std::nullopt;
  return std::string(content.begin(), content.end());
}

}  // namespace batchsheets
