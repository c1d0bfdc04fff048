#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/rows.h"
#include "support/server_test.h"

namespace savetest {

// Rows read from the store: by table and key ("Produtos 1000123"), each column's value as text.
using Snapshot = std::map<std::string, std::map<std::string, std::string>>;

// The store database and the support database of a window, both on the test server: the
// family of 1000123 with its four promotional versions in the store, beside promotional rows
// and a calculation of other products, and the right to calculate for both accounts.
class StoreOnServerTest : public testsupport::ServerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The store's file on the server; connection strings are made of it.
  const std::string& StoreFile() const { return store_file_; }
  // Writes the folder's dbconfig.ini: the support database and the head store at `store`.
  void WriteSettings(const std::filesystem::path& folder, const std::string& store) const;

  // Every row of the store's tables that a save or a batch row writes (Produtos, Calculo,
  // Tabela, the flags, the purchase notes and the previous prices) with all their columns,
  // read through a connection of its own.
  Snapshot StoreRows();
  // What a save writes from its prices into the family's rows: the six prices of each
  // version, its calculation's prices, cost, profit and user, and its promotional row.
  Snapshot FamilyPrices();
  // How many database errors KOAError.log holds.
  int ErrorsLogged() const;

 private:
  std::string store_file_;
  std::string support_;
};

// Adds the rows to the snapshot under the table's name and the first column's value, with the
// columns given.
void AddRows(Snapshot& snapshot, std::string_view table, const db::Rows& rows,
             const std::vector<std::string>& columns);

// A line for each row one snapshot has and the other lacks, and for each row in both with
// the columns that differ; empty when they are equal.
std::string Differences(const Snapshot& expected, const Snapshot& found);

// Whether the statement is a plain select, which writes nothing.
bool IsSelect(const std::string& sql);

// The script line that starts the main window on the store as the user.
std::string CallProc(const std::string& store, const std::string& user,
                     const std::string& password);
// The script that loads 1000123 and types its cash price, then leaves the field, which
// recalculates the sheet: F5 saves it then.
std::string PriceScript(const std::string& cash_price);

}  // namespace savetest
