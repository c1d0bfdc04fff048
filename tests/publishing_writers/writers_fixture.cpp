/*
 * Prepares the window and the stores for the writers' tests. SetUp seeds the stores before the
 * window starts on them, then loads the product; the helpers read and change data over separate,
 * short-lived connections.
 */
#include "writers_fixture.h"

#include "forms/numeric_edit.h"
#include "support/rows.h"
#include "window/library_state.h"

namespace testsupport {

void WritersTest::SetUp() {
  SeedFamily("MIRAVE");
  for (const std::string& store : other_stores) SeedFamily(store);
  Start("MIRAVE", other_stores);
  // Clicked before the load, so that loading does not recalculate the fields.
  Run("click chCalculado\n");
  Load("1000123");
}

void WritersTest::TearDown() {
  // This state is shared beyond one window, so a batch save left on would reach the next test.
  window::LibraryState& shared = window::Shared();
  shared.BatchSave = false;
  shared.BatchFileName.clear();
}

void WritersTest::Set(std::initializer_list<std::pair<const char*, double>> fields) {
  for (const auto& [name, value] : fields) Main().Get<forms::NumericEdit>(name).SetValue(value);
}

db::Row WritersTest::RowOf(const std::string& table, const std::string& key, std::int64_t code,
                           const std::string& store) {
  db::Connection connection = Connect(StorePath(store));
  return ReadRow(connection, table, key + " = :code", {{"code", code}});
}

void WritersTest::Execute(const std::string& sql, const db::Params& params,
                          const std::string& store) {
  db::Connection connection = Connect(StorePath(store));
  connection.Execute(sql, params);
}

}  // namespace testsupport
