/*
 * Types a zero or negative cash price, saves with F5, and compares the message box and the codes
 * left in Calculo. The cases share one seeded store, but each starts a new session once its rights
 * are set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/rows.h"
#include "window_support/chain_fixture.h"

namespace {

class CashPriceTest : public testsupport::ChainTest {
 protected:
  void SetUp() override { Grant("PERMISSAO_CALCULO", "CAIXA", 1); }

  std::set<int> Recorded() {
    db::Connection store = Connect(StorePath("RODAFINA"));
    std::set<int> codes;
    for (const db::Row& row : testsupport::ReadRows(store, "Calculo"))
      codes.insert(row.Int("Codigo"));
    return codes;
  }
};

TEST_F(CashPriceTest, ANoneOrNegativeCashPriceIsNotSavedWithoutTheRight) {
  const char* const kNoRight =
      "message [] None OK: Usuário não tem permissão para gravar cálculo com lucro negativo. -> "
      "OK\n";
  const char* const kNegative =
      "message [] Error OK: O preço à vista não pode ser negativo. -> OK\n";
  // The saving case stays last: nothing empties Calculo between cases, and the refused ones expect
  // it empty. The right for a negative result lets a price of 0 through but not -5.
  const struct {
    const char* what;
    const char* price;
    bool negative_right;
    const char* message;  // nullptr: saved
  } cases[] = {
      {"no price without the right", "0", false, kNoRight},
      {"a negative price without the right", "-5", false, kNegative},
      {"a negative price with the right", "-5", true, kNegative},
      {"no price with the right", "0", true, nullptr},
  };
  SeedFamily("RODAFINA");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rights outlive a case, so one granted for an earlier case is taken back first.
    Revoke("PERMISSAO_CALCULO_NEGATIVO");
    if (c.negative_right) Grant("PERMISSAO_CALCULO_NEGATIVO", "CAIXA", 2);
    Start("RODAFINA");
    Load("1000123");
    const std::string shown =
        Run(std::string("type VlCalculado1 ") + c.price + "\nfocus eNF\nkey F5\n");
    if (c.message != nullptr) {
      EXPECT_EQ(shown, c.message);
      EXPECT_TRUE(Recorded().empty());
    } else {
      EXPECT_EQ(shown, "");
      EXPECT_EQ(Recorded().count(1000123), 1u);
    }
  }
}

}  // namespace
