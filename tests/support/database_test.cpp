/*
 * Gives a test its databases inside a temporary folder that the fixture's constructor makes and
 * its destructor deletes. A database is a copy of a ready file: the template whose path is
 * compiled in, or an empty one created on first use. Connect() then opens the copy by path.
 */
#include "support/database_test.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

fs::path NewFolder(std::string_view prefix) {
  // mkdtemp() overwrites the X's in place, so it needs a writable string, which afterwards holds
  // the real folder name.
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  return pattern;
}

// Creating a database takes far longer than copying one, so one empty database is made per
// process and copied; it goes when the process ends.
struct EmptyTemplate {
  EmptyTemplate() : file(NewFolder("calcprod-empty") / "empty.fdb") {
    db::CreateDatabase(file.string(), "SYSDBA", "");
  }
  ~EmptyTemplate() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(file.parent_path(), ignored);
  }
  fs::path file;
};

}  // namespace

DatabaseTest::DatabaseTest() : folder_(NewFolder("calcprod-test")) {}

DatabaseTest::~DatabaseTest() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string DatabaseTest::NewHostDatabase(std::string_view name) {
  const fs::path source = CALCPROD_TEMPLATE_DB;
  if (!fs::exists(source)) {
    throw std::runtime_error(source.string() +
                             " is missing: declare the test NEEDS_DB in its CMakeLists.txt");
  }
  const fs::path target = folder_ / (std::string(name) + ".fdb");
  // copy_file() throws when the target exists, so a name serves once per test, also across the two
  // New... methods.
  fs::copy_file(source, target);
  return target.string();
}

std::string DatabaseTest::NewEmptyDatabase(std::string_view name) {
  const fs::path target = folder_ / (std::string(name) + ".fdb");
  static const EmptyTemplate empty;
  fs::copy_file(empty.file, target);
  return target.string();
}

db::Connection DatabaseTest::Connect(const std::string& path) {
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials("SYSDBA", "");
  connection.Open();
  return connection;
}

}  // namespace testsupport
