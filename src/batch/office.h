#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "batch/spreadsheet.h"

// The office suite (LibreOffice, headless) as the converter between workbook formats that no
// library here both reads and writes.
namespace batch {

// A folder of its own under the system's temporary folder, removed with all it holds when the
// object goes.
class TemporaryFolder {
 public:
  // Throws SpreadsheetError when the folder cannot be made.
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Converts `source` into `folder` as `format` ("xlsx", "xls" or "ods") and returns the path of
// the new file. Every conversion runs with a user profile of its own, so that two never share
// one, and is stopped after `limit`. Throws SpreadsheetError naming the source and the cause
// (the suite missing, its exit status and output, the time limit).
std::filesystem::path ConvertWithOffice(const std::filesystem::path& source,
                                        std::string_view format,
                                        const std::filesystem::path& folder,
                                        std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace batch
