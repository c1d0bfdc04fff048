#pragma once

#include <filesystem>
#include <string>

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

// Writes what the page cache holds of the file to the disk, so that a copy made before a
// measure costs the measure nothing; std::runtime_error when it cannot.
void FlushToDisk(const std::string& path);

}  // namespace bench
