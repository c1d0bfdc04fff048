#pragma once

#include <filesystem>
#include <string>

#include "support/server_test.h"

namespace savetest {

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

  // Every row of the store's Produtos, Calculo and Tabela with all their columns, a line
  // each in key order, read through a connection of its own.
  std::string StoreRows();
  // What a save writes from its prices into the family's rows: the six prices of each
  // version, its calculation's prices, cost, profit and user, and its promotional row.
  std::string FamilyPrices();

 private:
  std::string store_file_;
  std::string support_;
};

// The lines of one text missing from the other, each marked with the text it is in: empty
// when both hold the same lines.
std::string Differences(const std::string& expected, const std::string& found);

// The script line that starts the main window on the store as the user.
std::string CallProc(const std::string& store, const std::string& user,
                     const std::string& password);
// The script that loads 1000123 and types its cash price, then leaves the field, which
// recalculates the sheet: F5 saves it then.
std::string PriceScript(const std::string& cash_price);

}  // namespace savetest
