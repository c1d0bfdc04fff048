#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/office.h"

namespace batchsheets {

// Gives each test a folder of its own, and points the system's temporary folder (TMPDIR) at
// an empty one, which must be empty again when the test ends: whatever the code under test
// puts there, conversions that fail or time out included, goes again.
class SheetsTest : public ::testing::Test {
 protected:
  SheetsTest();
  ~SheetsTest() override;
  void TearDown() override;

  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Temporary() const { return temporary_; }

 private:
  batch::TemporaryFolder root_;
  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  std::optional<std::string> saved_;
};

// Sets an environment variable for the scope, restoring it afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value);
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable();

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

void WriteText(const std::filesystem::path& path, std::string_view text);
// An executable shell script.
void WriteScript(const std::filesystem::path& path, std::string_view body);

using ZipEntries = std::vector<std::pair<std::string, std::string>>;
// A zip archive of uncompressed entries, as a spreadsheet package may be.
void WriteZip(const std::filesystem::path& path, const ZipEntries& entries);
// An entry of a zip archive; nullopt when it has none of that name.
std::optional<std::string> ZipEntry(const std::filesystem::path& path, std::string_view name);

}  // namespace batchsheets
