#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

// The files of a folder in name order; none when it does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

// Every seed and every input that once broke the target runs through it again: a crash, a
// broken invariant (an abort) or an exception escaping fails the test.
TEST_P(FuzzReplay, SeedsAndRegressionsPass) {
  const fuzz::Target& target = GetParam();
  const std::string name(target.name);
  std::vector<fs::path> inputs = FilesIn(fs::path(CALCPROD_FUZZ_SEEDS) / name);
  EXPECT_FALSE(inputs.empty()) << "the target has seeds";
  for (const fs::path& file : FilesIn(fs::path(CALCPROD_FUZZ_REGRESSIONS) / name)) {
    inputs.push_back(file);
  }
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    const std::string bytes = testsupport::ReadFile(input);
    EXPECT_EQ(target.function(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
