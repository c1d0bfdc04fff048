#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"
#include "window_support/chain_fixture.h"

namespace testsupport {

using Values = std::vector<db::Value>;

// The chain's window with the flags and the automatic flag attached.
class FlagsTest : public ChainTest {
 protected:
  ~FlagsTest() override;

  // Starts at the store and attaches the writers under test.
  void StartAt(const std::string& store, std::vector<std::string> stores = {});
  // A copy of the empty host database at a path without upper-case letters.
  std::string LowerCaseDatabase();
  // The columns of the table's rows at the store, in order, the rows ordered by the first.
  std::vector<Values> Columns(const std::string& store, std::string_view table,
                              std::initializer_list<std::string_view> columns,
                              std::string_view where = {}, const db::Params& params = {});

 private:
  std::filesystem::path lower_case_folder_;
};

}  // namespace testsupport
