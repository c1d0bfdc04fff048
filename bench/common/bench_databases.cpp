/*
 * Makes the Firebird database files that the benchmarks run on and hands back their paths.
 * PrepareDatabases hashes the sources into a stamp, puts it in each file name and generates only
 * what the folder lacks, so the name alone decides reuse. StoreCopies clones the store file under
 * names that contain the generated file's name, so a new stamp also leads to new copies. Both
 * delete outdated files first, then write under a ".partial" name and rename. Failures come out as
 * exceptions.
 */
#include "bench_databases.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "db/store_directory.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = CALCPROD_SOURCE_DIR;
const fs::path kFillStore = kSourceDir / "bench/common/fill_store.sql";
const fs::path kFillSupport = kSourceDir / "bench/common/fill_support.sql";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// FNV-1a over the schema files in name order and the fill scripts, as 16 hex digits.
std::string SourcesStamp() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "schema")) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; without the sort the same sources could give different
  // stamps and the databases would be generated again.
  std::sort(files.begin(), files.end());
  files.push_back(kSourceDir / "scripts/make-db");
  files.push_back(kFillStore);
  files.push_back(kFillSupport);
  std::uint64_t hash = 14695981039346656037ull;
  for (const fs::path& file : files) {
    // The bytes have to be unsigned: a negative char would be sign-extended and flip the high bits
    // of the hash. The multiplication wraps at 64 bits, which is defined for unsigned types.
    for (unsigned char c : ReadFile(file)) hash = (hash ^ c) * 1099511628211ull;
  }
  // Sixteen digits and the terminating null; leading zeros are kept, so that every stamp has the
  // same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Inside single quotes the shell takes everything literally but the quote itself, so each one
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
  // again. `from` must not be empty, as an empty string matches at every position.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Builds the database under a temporary name and renames it once filled, so that a run that
// stops halfway leaves nothing to be reused.
void Generate(const fs::path& target, const std::string& fill_sql) {
  const fs::path partial = fs::path(target).concat(".partial");
  const fs::path script = fs::path(target).concat(".sql");
  // Clears what a halted run left under this name; a missing file is no error.
  fs::remove(partial);
  { std::ofstream(script, std::ios::binary) << fill_sql; }
  Run(ShellQuoted((kSourceDir / "scripts/make-db").string()) + " " + ShellQuoted(partial.string()));
  // With -bail isql stops at the first SQL error and exits with a failure, which Run throws. The
  // rename below is then skipped, and the script left behind starts with the prefix that Prepared
  // cleans up on the next run.
  Run("isql-fb -q -bail -user SYSDBA -charset UTF8 -i " + ShellQuoted(script.string()) + " " +
      ShellQuoted(partial.string()));
  fs::remove(script);
  fs::rename(partial, target);
}

// The database `prefix` + stamp + ".fdb", generated when missing; other stamps of the same
// prefix are removed.
std::string Prepared(const fs::path& folder, const std::string& prefix, const std::string& stamp,
                     const std::string& fill_sql) {
  const fs::path target = folder / (prefix + stamp + ".fdb");
  if (!fs::exists(target)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // The prefix ends in a dash after the product count, so databases of other sizes stay:
      // "store-1000-" does not match "store-100000-...".
      if (name.starts_with(prefix) && entry.path() != target) fs::remove(entry.path());
    }
    std::fprintf(stderr, "Generating %s\n", target.c_str());
    Generate(target, fill_sql);
  }
  return target.string();
}

}  // namespace

fs::path DataFolder() { return CALCPROD_BENCH_DATA; }

BenchDatabases PrepareDatabases(const fs::path& folder, int products, const std::string& user) {
  fs::create_directories(folder);
  const std::string stamp = SourcesStamp();
  return {
      .store = Prepared(folder, "store-" + std::to_string(products) + "-", stamp,
                        Replaced(ReadFile(kFillStore), "{products}", std::to_string(products))),
      .support =
          Prepared(folder, "support-", stamp, Replaced(ReadFile(kFillSupport), "{user}", user)),
  };
}

void FlushToDisk(const std::string& path) {
  // fsync writes out the file's dirty pages whichever descriptor wrote them, so opening for
  // reading is enough. The descriptor is closed before a failure is thrown.
  const int file = ::open(path.c_str(), O_RDONLY);
  const bool flushed = file >= 0 && ::fsync(file) == 0;
  if (file >= 0) ::close(file);
  if (!flushed) throw std::runtime_error("cannot flush " + path);
}

std::map<std::string, std::string, std::less<>> StoreCopies(
    const std::string& generated, const std::filesystem::path& folder,
    const std::vector<std::string_view>& keys) {
  fs::create_directories(folder);
  const fs::path file = fs::path(generated).filename();
  std::map<std::string, std::string, std::less<>> copies;
  for (const std::string_view key : keys) {
    // Every key has to be one that FindStore knows, since its result is dereferenced unchecked.
    const fs::path name = fs::path(db::FindStore(key)->ini_key).concat("-").concat(file.string());
    copies.emplace(key, (folder / name).string());
  }
  // This runs before the copying, so that the disk need not hold the old set and the new one
  // together.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    bool kept = false;
    for (const auto& [key, copy] : copies) kept = kept || entry.path() == copy;
    if (!kept) fs::remove(entry.path());
  }
  for (const auto& [key, copy] : copies) {
    if (fs::exists(copy)) continue;
    const fs::path partial = fs::path(copy).concat(".partial");
    fs::copy_file(generated, partial, fs::copy_options::overwrite_existing);
    // Flushed before the rename, so that the final name is given only to data already written to
    // the disk.
    FlushToDisk(partial.string());
    fs::rename(partial, copy);
  }
  return copies;
}

}  // namespace bench
