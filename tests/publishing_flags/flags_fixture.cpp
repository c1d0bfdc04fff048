/*
 * Gives the flag and quantity tests their start, a plain view of stored rows and a database whose
 * path has no capital letters. That database lies in a temporary folder made on first use and
 * remembered in lower_case_folder_; the destructor closes the window's connection before it
 * deletes the folder.
 */
#include "publishing_flags/flags_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "support/rows.h"

namespace testsupport {
namespace fs = std::filesystem;

FlagsTest::~FlagsTest() {
  if (lower_case_folder_.empty()) return;
  // The window may still have the file open.
  if (session.HasWindow()) session.Window().AIBKOA.Close();
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(lower_case_folder_, ignored);
}

void FlagsTest::StartAt(const std::string& store, std::vector<std::string> stores) {
  Start(store, std::move(stores));
}

std::string FlagsTest::LowerCaseDatabase() {
  // The test's own folder has a random name of either case.
  if (lower_case_folder_.empty()) {
    lower_case_folder_ = fs::temp_directory_path() / ("calcprod-flags-" + std::to_string(getpid()));
    const std::string path = lower_case_folder_.string();
    EXPECT_TRUE(std::none_of(path.begin(), path.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << path << " has upper-case letters";
    fs::create_directories(lower_case_folder_);
  }
  const fs::path target = lower_case_folder_ / "head.fdb";
  // A second call in the same test returns the same path with its data reset to the template.
  fs::copy_file(CALCPROD_TEMPLATE_DB, target, fs::copy_options::overwrite_existing);
  return target.string();
}

std::vector<Values> FlagsTest::Columns(const std::string& store, std::string_view table,
                                       std::initializer_list<std::string_view> columns,
                                       std::string_view where, const db::Params& params) {
  db::Connection connection = Connect(StorePath(store));
  std::vector<Values> rows;
  // The first column is also the sort key, so the list of columns must not be empty.
  for (const db::Row& row : ReadRows(connection, table, where, params, *columns.begin())) {
    Values values;
    for (std::string_view column : columns) values.push_back(row.Get(column));
    rows.push_back(std::move(values));
  }
  return rows;
}

}  // namespace testsupport
