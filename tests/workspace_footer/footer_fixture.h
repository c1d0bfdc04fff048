#pragma once

#include <cstdint>
#include <string>

#include "window/main_window.h"
#include "window_support/window_fixture.h"

namespace testsupport {

// The main window on the head store's database (the host's), with the footer stores of the tests
// on databases of their own and every other store on the host's. A product is loaded as the
// user loads it, which fills the head store's footer.
class FooterTest : public MainWindowTest {
 protected:
  static constexpr std::int64_t kCode = 1000123;

  FooterTest();

  // The settings of every store; the two stores given may be pointed at broken databases.
  void WriteStores(const std::string& girobela, const std::string& gbl1);

  // Starts the window and selects the head store.
  void Start();
  // The product's normal row in the head store's database, then its load.
  void Load(std::int64_t code = kCode);
  // Runs the script; a driver fault fails the test. What the user saw.
  std::string Run(const std::string& script);

  // An order of one item `days_ago` days old, of the product `reference`.
  void Sale(const std::string& database, int days_ago, std::int64_t code, double quantity,
            double price, double cost, int payment = 2, const char* type = "VENDA",
            std::int64_t reference = kCode);

  // The window's connection points at the head store's database, open.
  void ExpectOnHeadStore();

  window::TFormPrincipal& Main() { return session.Window(); }
  window::FooterSection& Footer() { return Main().Sections().footer; }

  const std::string belucima = NewHostDatabase("belucima");
  const std::string talvorde = NewHostDatabase("talvorde");
  const std::string sertova = NewHostDatabase("sertova");
  const std::string dunel = NewHostDatabase("dunel");
  const std::string gbp1 = NewHostDatabase("gbp1");
  const std::string verenda = NewHostDatabase("verenda");

 private:
  int next_order_ = 1;
};

// The date `days_ago` days before today.
db::Date DaysAgo(int days_ago);

}  // namespace testsupport
