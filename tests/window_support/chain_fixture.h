#pragma once

#include <map>
#include <string>
#include <vector>

#include "db/value.h"
#include "window_support/window_fixture.h"

namespace testsupport {

// Inserts a product row into a store's database: a few defaults, then `columns`.
void SeedProduct(db::Connection& store, const db::Params& columns);
// A product of a family of its own, of the kind and with the prices, costs and taxes of 1000123.
void SeedPricedProduct(db::Connection& store, int code);
// The normal product 1000123 "PEDAL ALUMINIO WELLGO" with its versions 5000123, 6000123,
// 7000123 and 8000123.
void SeedFamily(db::Connection& store);

// The main window on a chain whose head store is the host's database, with further store
// databases made on demand, and a product family to load.
class ChainTest : public MainWindowTest {
 protected:
  // The database of a store key ("MIRAVE" is the host's); made on first use.
  std::string StorePath(const std::string& store);
  // Writes dbconfig.ini with the support database, the head store and these stores.
  void Configure(const std::vector<std::string>& stores);
  // The seeding above, at a store.
  void SeedProduct(const std::string& store, const db::Params& columns);
  void SeedFamily(const std::string& store);
  void Seed(const std::string& store, const std::string& table, const db::Params& columns);

  // Refusals a test switches on at a store, made before the window prepares its statements (a
  // statement prepared earlier runs without them): the insert or update of one code in
  // Produtos, Calculo or Tabela, or any delete from Tabela ("expurgo"). They raise "Recusado
  // pelo teste".
  void AddRefusals(const std::string& store);
  // Switches on the refusal of `target` for `code` alone; an empty target refuses nothing.
  void Refuse(const std::string& store, const std::string& target, int code = 0);

  // Starts the window at the store (the stores named are configured) and returns what showed.
  std::string Start(const std::string& store, std::vector<std::string> stores = {});
  // Types the code and presses Enter, which loads it.
  std::string Load(const std::string& code) {
    return Run("type eCodigo " + code + "\nkey Enter\n");
  }
  std::string Run(const std::string& script);

  // The head store's database: the host's unless a test names another before Start.
  std::string head = host;

 private:
  std::map<std::string, std::string> stores_;
};

}  // namespace testsupport
