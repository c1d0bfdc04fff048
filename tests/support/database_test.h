#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "db/connection.h"

namespace testsupport {

// Gives each test a folder of its own, removed afterwards, and fresh databases in it.
// Connections a test opens must be closed (destroyed) before the test ends.
class DatabaseTest : public ::testing::Test {
 protected:
  DatabaseTest();
  ~DatabaseTest() override;

  const std::filesystem::path& Folder() const { return folder_; }

  // A copy of the empty host database made from schema/ (the test is declared NEEDS_DB);
  // returns its path. Use other names for more databases in one test ("store", "support").
  std::string NewHostDatabase(std::string_view name = "host");
  // A database without tables, for tests that bring their own.
  std::string NewEmptyDatabase(std::string_view name = "empty");
  // An open embedded connection as SYSDBA, who owns the databases above.
  db::Connection Connect(const std::string& path);

 private:
  std::filesystem::path folder_;
};

}  // namespace testsupport
