#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A generated store database and a support database beside it, made from schema/ and the fill
// scripts of this folder.
struct BenchDatabases {
  std::string store;
  std::string support;
};

// The folder of this build where the generated databases are kept, shared by the benchmarks.
std::filesystem::path DataFolder();

// The databases for `products` normal products in `folder`, generated when missing. Each file
// name carries a stamp of the schema and the fill scripts, so that a change of either makes new
// files (and removes the old ones) while a run on the same sources reuses them.
BenchDatabases PrepareDatabases(const std::filesystem::path& folder, int products,
                                const std::string& user);

// A copy of the generated store `generated` in `folder` for each store of `keys`, by key, named by
// its key in "dbconfig.ini" (plain ASCII, as a connection string has to be). For work that only
// reads, the copies are made once and reused while the generated store keeps its name (its stamp
// of the sources); the folder's other files are removed. A copy is made under a temporary name
// and renamed once complete, so that a run that stops halfway leaves nothing to be reused.
std::map<std::string, std::string, std::less<>> StoreCopies(
    const std::string& generated, const std::filesystem::path& folder,
    const std::vector<std::string_view>& keys);

// Writes what the page cache holds of the file to the disk, so that a copy made before a
// measure costs the measure nothing; std::runtime_error when it cannot.
void FlushToDisk(const std::string& path);

}  // namespace bench
