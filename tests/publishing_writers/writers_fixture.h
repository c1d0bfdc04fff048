#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "db/rows.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace testsupport {

// The family 1000123 seeded at the head store and loaded there without the recalculation, so
// that the fields hold what a test puts in them; the writers are called on the window's
// connection with the values the window gives them.
class WritersTest : public ChainTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  window::TFormPrincipal& Main() { return session.Window(); }
  // The window's connection, on the store it has selected.
  db::Connection& Store() { return Main().AIBKOA; }
  // Sets numeric fields of the main window by name.
  void Set(std::initializer_list<std::pair<const char*, double>> fields);
  // The one row of `table` whose `key` column is `code`, at a store.
  db::Row RowOf(const std::string& table, const std::string& key, std::int64_t code,
                const std::string& store = "MIRAVE");
  db::Row Product(std::int64_t code, const std::string& store = "MIRAVE") {
    return RowOf("Produtos", "Codigo", code, store);
  }
  // Runs a statement on a store's database from outside the window.
  void Execute(const std::string& sql, const db::Params& params = {},
               const std::string& store = "MIRAVE");

  // Further stores configured at the start, each with the family seeded; set before SetUp.
  std::vector<std::string> other_stores;
};

}  // namespace testsupport
