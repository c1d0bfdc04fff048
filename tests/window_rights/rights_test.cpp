/*
 * Reads users' rights from the Propriedade table of a support database and checks what they allow
 * in the window. The window has one connection, which moves to the support database for a read and
 * must be back at its home database afterwards, even when the read fails; ExpectAtHome checks this
 * after the reads. Seed sets the rows for a test through a second connection. The tests build up
 * from the matching of a user's name in a text, through single rights and the promotion right with
 * its list of numbers, to the full set of rights and the locking of form fields.
 */
#include "window/rights.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/error.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/numeric_edit.h"
#include "support/database_test.h"
#include "support/rows.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One row of Propriedade. The value is a db::Value and not a string, so that a row can hold null.
struct Right {
  int id;
  const char* name;
  db::Value value;
};

class RightsTest : public testsupport::DatabaseTest {
 protected:
  // The rows go in by a connection of their own, so that the window's connection is the only
  // one that switches.
  void Seed(const std::vector<Right>& rights) {
    db::Connection seeding = Connect(support);
    // Empties the table first, so that a loop can seed a new case without rows left from the one
    // before.
    seeding.Execute("delete from Propriedade");
    for (const Right& right : rights) {
      testsupport::InsertRow(seeding, "Propriedade",
                             {{"ID", right.id}, {"NOME", right.name}, {"VALOR", right.value}});
    }
  }

  // The file the connection has open.
  static std::string OpenFile(db::Connection& connection) {
    // Asks the server which file is attached, which does not depend on what the connection object
    // says about itself.
    return connection.Query("select mon$database_name as name from mon$database")[0].Text("name");
  }

  // Compares both the path the connection reports and the file the server has attached. A failed
  // ASSERT leaves just this helper, so the calling test goes on with its next check.
  void ExpectAtHome() {
    EXPECT_EQ(connection.Path(), home);
    ASSERT_TRUE(connection.IsOpen());
    EXPECT_EQ(OpenFile(connection), home);
  }

  // Both names must be set before connection, which is initialized last and opens home.
  const std::string support = NewHostDatabase("support");
  const std::string home = NewHostDatabase("home");
  db::Connection connection = Connect(home);
};

// A name counts when neither neighbour is a letter, a digit or an underscore, and case matters. An
// empty name is found nowhere; otherwise a user without a name would hold every right.
TEST(ContainsWholeNameTest, FindsOnlyWholeNames) {
  // In "OP9A OP9" the first hit is followed by a letter, so the search has to go on to the second.
  // The neighbours must be judged as whole characters and not as bytes: É, ª and the Arabic digit
  // join a name, while the dash and the quotation marks, also several bytes long, end it.
  const struct {
    const char* text;
    const char* name;
    bool found;
  } cases[] = {
      {"OP71;OP9", "OP71", true},
      {"OP71;OP9", "OP9", true},
      {"OP71;OP9", "OP7", false},
      {"OP71;OP9", "op9", false},
      {"OP71;OP9", "", false},
      {"", "OP9", false},
      {"OP9", "OP9", true},
      {"USUARIOS: OP9, OP12", "OP9", true},
      {"XOP9 OP9_ OP9A 1OP9", "OP9", false},
      {"OP9A OP9", "OP9", true},
      {"(OP9)", "OP9", true},
      {"ANA MARIA", "ANA MARIA", true},
      {"OP99", "OP9", false},
      // Letters and digits of every script are part of a name.
      {"JOSÉ", "JOS", false},
      {"JOSÉ;ANA", "JOSÉ", true},
      {"ÉOP9", "OP9", false},
      {"OP9ª", "OP9", false},
      {"OP9٣", "OP9", false},
      {"ÂNGELO; JOÃO", "JOÃO", true},
      {"OP9—OP71", "OP9", true},
      {"«OP9»", "OP9", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.name);
    EXPECT_EQ(window::ContainsWholeName(c.text, c.name), c.found);
  }
}

TEST_F(RightsTest, GrantsAYesNoRightToTheUsersItNames) {
  // The same right appears with ID 0 for one user and ID -4 for another: a row grants something
  // only when its ID is above zero. The null value names nobody.
  Seed({{1, "PERMISSAO_CALCULO", "OP71;OP9"},
        {2, "PERMISSAO_CALCULO_NEGATIVO", "OP9"},
        {0, "PERMISSAO_CALCULO_50000", "OP9"},
        {-4, "PERMISSAO_CALCULO_50000", "OP71"},
        {3, "O'BRIEN", "OP9"},
        {4, "PERMISSAO_VAZIA", nullptr}});
  // Names of rights are compared with regard to case. A quote in a name must reach the database as
  // data: O'BRIEN finds its row, and the last name finds none instead of changing the condition.
  const struct {
    const char* right;
    const char* user;
    bool granted;
  } cases[] = {
      {"PERMISSAO_CALCULO", "OP71", true},
      {"PERMISSAO_CALCULO", "OP9", true},
      {"PERMISSAO_CALCULO", "OP7", false},
      {"PERMISSAO_CALCULO", "", false},
      {"PERMISSAO_CALCULO_NEGATIVO", "OP9", true},
      {"PERMISSAO_CALCULO_NEGATIVO", "OP71", false},
      {"PERMISSAO_CALCULO_50000", "OP9", false},   // ID 0
      {"PERMISSAO_CALCULO_50000", "OP71", false},  // ID below 0
      {"permissao_calculo", "OP9", false},
      {"PERMISSAO_INEXISTENTE", "OP9", false},
      {"PERMISSAO_VAZIA", "OP9", false},
      {"O'BRIEN", "OP9", true},
      {"X' OR '1'='1", "OP9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.right) + " / " + c.user);
    EXPECT_EQ(window::HasPermission(connection, support, home, c.right, c.user), c.granted);
    ExpectAtHome();
  }
}

// The value holds a list of numbers between the colon and the first comma, and the users who may
// edit after that comma. Without a row there is nothing to protect against, so everybody may edit
// and the list stays as it was.
TEST_F(RightsTest, ReadsTheProtectedPromotionsAndWhoMayEditThem) {
  // The list before each read. It may survive only in the case without a row; the others replace
  // it, if need be with an empty list.
  const std::vector<std::string> kept = {"99"};
  // The list starts two characters after the colon's end and stops one before the comma, whatever
  // those characters are. "NUMEROS: (15;20;31)," loses the space and both brackets, but
  // "NUMEROS:(15;20)," loses the bracket and the 1, which leaves 5 and 20. The two parts fail
  // separately: without a colon the users still count, and without a comma nobody may edit. In the
  // case with two rows, ID 7 is inserted first, so insertion order cannot pass for the lowest ID.
  const struct {
    const char* name;
    std::vector<Right> rows;
    const char* user;
    bool can_edit;
    std::vector<std::string> numbers;
  } cases[] = {
      {"user named",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP9"}},
       "OP9",
       true,
       {"15", "20", "31"}},
      {"other user",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP9"}},
       "OP7",
       false,
       {"15", "20", "31"}},
      {"empty user",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP9"}},
       "",
       false,
       {"15", "20", "31"}},
      {"no row", {{1, "PERMISSAO_CALCULO", "OP9"}}, "OP7", true, kept},
      {"ID 0 protects and lets nobody edit",
       {{0, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP9"}},
       "OP9",
       false,
       {"15", "20", "31"}},
      {"the lowest ID counts",
       {{7, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (40), USUARIOS: OP7"},
        {2, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15), USUARIOS: OP9"}},
       "OP9",
       true,
       {"15"}},
      {"the name only after the comma",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS OP9: (15), USUARIOS: OP1"}},
       "OP9",
       false,
       {"15"}},
      {"empty pieces name nothing",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (;15;;20;), USUARIOS: OP9"}},
       "OP9",
       true,
       {"15", "20"}},
      {"empty list",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (), USUARIOS: OP9"}},
       "OP9",
       true,
       {}},
      {"the list is framed by position",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS:(15;20),OP9"}},
       "OP9",
       true,
       {"5", "20"}},
      {"no colon", {{1, "PERMISSAO_CALCULO_PROMOCOES", "15;20, OP9"}}, "OP9", true, {}},
      {"no comma", {{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20) OP9"}}, "OP9", false, {}},
      {"colon after the comma",
       {{1, "PERMISSAO_CALCULO_PROMOCOES", "OP1, NUMEROS: (15) OP9"}},
       "OP9",
       true,
       {}},
      {"too short", {{1, "PERMISSAO_CALCULO_PROMOCOES", ":,"}}, "OP9", false, {}},
      {"null", {{1, "PERMISSAO_CALCULO_PROMOCOES", nullptr}}, "OP9", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seed(c.rows);
    window::UserRights rights;
    // Starts from the opposite of the expected answer, so that a read which leaves the flag alone
    // is noticed.
    rights.CanEditProtectedPromotions = !c.can_edit;
    rights.ProtectedPromotionNumbers = kept;
    window::ReadPromotionRight(rights, connection, support, home, c.user);
    EXPECT_EQ(rights.CanEditProtectedPromotions, c.can_edit);
    EXPECT_EQ(rights.ProtectedPromotionNumbers, c.numbers);
    ExpectAtHome();
  }
}

// The failure comes after the switch to the support database, so the way home has to be taken on
// the exception path as well. The exception must still reach the caller.
TEST_F(RightsTest, AFailingReadReturnsHomeAndChangesNothing) {
  const std::string without_table = NewEmptyDatabase("support-empty");
  window::UserRights rights;
  // Values that a reset to false or to an empty list would visibly change.
  rights.CanEditProtectedPromotions = true;
  rights.ProtectedPromotionNumbers = {"99"};
  EXPECT_THROW(window::HasPermission(connection, without_table, home, "PERMISSAO_CALCULO", "OP9"),
               db::DatabaseError);
  ExpectAtHome();
  EXPECT_THROW(window::ReadPromotionRight(rights, connection, without_table, home, "OP9"),
               db::DatabaseError);
  ExpectAtHome();
  EXPECT_TRUE(rights.CanEditProtectedPromotions);
  EXPECT_THAT(rights.ProtectedPromotionNumbers, ElementsAre("99"));
}

TEST_F(RightsTest, ReadsTheFourRights) {
  Seed({{1, "PERMISSAO_CALCULO_50000", "OP9"},
        {2, "PERMISSAO_CALCULO", "OP71;OP9"},
        {3, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP1"},
        {4, "PERMISSAO_CALCULO_NEGATIVO", "OP9 OP10"}});
  window::UserRights rights;
  // The promotion row names OP1 alone, so its numbers are read while OP9 may not edit them.
  window::ReadUserRights(rights, connection, support, home, "OP9");
  EXPECT_TRUE(rights.CanCalculate50000);
  EXPECT_TRUE(rights.CanCalculate);
  EXPECT_FALSE(rights.CanEditProtectedPromotions);
  EXPECT_TRUE(rights.CanSaveNegativeProfit);
  EXPECT_THAT(rights.ProtectedPromotionNumbers, ElementsAre("15", "20", "31"));
  ExpectAtHome();

  // Uses the same object again: the rights that OP9 held must be withdrawn for OP10, not merely
  // left unset. OP10 appears only in the last row, after a space.
  window::ReadUserRights(rights, connection, support, home, "OP10");
  EXPECT_FALSE(rights.CanCalculate50000);
  EXPECT_FALSE(rights.CanCalculate);
  EXPECT_FALSE(rights.CanEditProtectedPromotions);
  EXPECT_TRUE(rights.CanSaveNegativeProfit);
}

TEST_F(RightsTest, AFailureInTheMiddleKeepsTheRightsReadBeforeAndTheOldOnesAfter) {
  // A support database whose promotion row cannot be read: its VALOR is computed, and the
  // computation fails for that row only.
  const std::string failing = NewEmptyDatabase("support-failing");
  {
    // Lives in a block of its own, so that this connection is closed before the window's
    // connection reads the database.
    db::Connection setup = Connect(failing);
    // A computed column is worked out when it is read, not when the row is stored. The insert of
    // the promotion row therefore succeeds, and the cast of its text "OP9" to an integer fails
    // only later, when its VALOR is selected.
    setup.Execute(
        "create table Propriedade (ID integer not null, NOME varchar(60), TEXTO varchar(2000), "
        "VALOR computed by (iif(NOME = 'PERMISSAO_CALCULO_PROMOCOES', "
        "cast(cast(TEXTO as integer) as varchar(20)), TEXTO)))");
    for (const Right& right : std::vector<Right>{{1, "PERMISSAO_CALCULO_50000", "OP9"},
                                                 {2, "PERMISSAO_CALCULO", "OP1"},
                                                 {3, "PERMISSAO_CALCULO_PROMOCOES", "OP9"},
                                                 {4, "PERMISSAO_CALCULO_NEGATIVO", "OP9"}}) {
      // Fills TEXTO, since a computed column such as VALOR cannot be written.
      testsupport::InsertRow(setup, "Propriedade",
                             {{"ID", right.id}, {"NOME", right.name}, {"TEXTO", right.value}});
    }
  }
  window::UserRights rights;
  // Starts as true although the row names OP1 alone, so the false expected below proves that this
  // right was read and stored before the failure.
  rights.CanCalculate = true;
  rights.CanEditProtectedPromotions = true;
  rights.ProtectedPromotionNumbers = {"99"};
  EXPECT_THROW(window::ReadUserRights(rights, connection, failing, home, "OP9"), db::DatabaseError);
  ExpectAtHome();
  EXPECT_TRUE(rights.CanCalculate50000);
  EXPECT_FALSE(rights.CanCalculate);
  EXPECT_TRUE(rights.CanEditProtectedPromotions);
  EXPECT_THAT(rights.ProtectedPromotionNumbers, ElementsAre("99"));
  // The last row does name OP9, so false here shows that the reading stopped at the promotion row
  // and did not go on to this right.
  EXPECT_FALSE(rights.CanSaveNegativeProfit);
}

// The number must equal an entry as a whole, so 150 is not held back by 15, and an empty number is
// not protected. The right to edit overrides the list.
TEST(PromotionFieldsEditableTest, ComparesNumbersWithoutRegardToCase) {
  window::UserRights rights;
  rights.ProtectedPromotionNumbers = {"15", "Natal"};
  EXPECT_FALSE(window::PromotionFieldsEditable(rights, "15"));
  EXPECT_FALSE(window::PromotionFieldsEditable(rights, "NATAL"));
  EXPECT_TRUE(window::PromotionFieldsEditable(rights, "150"));
  EXPECT_TRUE(window::PromotionFieldsEditable(rights, ""));
  rights.CanEditProtectedPromotions = true;
  EXPECT_TRUE(window::PromotionFieldsEditable(rights, "15"));
}

TEST_F(RightsTest, LocksThePricesOfAProtectedPromotionForOtherUsers) {
  Seed({{1, "PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20;31), USUARIOS: OP9"}});
  forms::Form form("TFormPrincipal");
  const std::vector<std::string> fields = {"VlCalculado1", "VlCalculado2", "VlCalculado3",
                                           "VlCalculado4", "VlBalcao5",    "VlBalcao6"};
  for (const std::string& name : fields)
    form.Add<forms::NumericEdit>(name, forms::NumberKind::Money);
  auto& number = form.Add<forms::Edit>("ePromoNumerica");
  form.Add<forms::Edit>("ePromoComissao");
  // A field outside the lock, which must stay enabled throughout.
  auto& other = form.Add<forms::NumericEdit>("vlAtual1", forms::NumberKind::Money);
  // Collects eight states in a fixed order, the six prices and then the two promotion fields, to
  // match the vectors of eight below.
  const auto enabled = [&] {
    std::vector<bool> states;
    for (const std::string& name : fields) states.push_back(form.Get(name).Enabled());
    states.push_back(number.Enabled());
    states.push_back(form.Get("ePromoComissao").Enabled());
    return states;
  };
  // Named variables and not temporaries, because the table keeps references to them.
  const std::vector<bool> all_enabled(8, true);
  const std::vector<bool> all_disabled(8, false);

  // The loads run on one form, so 21 after 20 shows that a lock is lifted again, and 31 that it
  // returns. OP9 may edit, so the protected 20 leaves the fields enabled for that user.
  const struct {
    const char* user;
    const char* number;
    const std::vector<bool>& expected;
  } loads[] = {
      {"OP7", "20", all_disabled}, {"OP7", "21", all_enabled}, {"OP7", "31", all_disabled},
      {"OP7", "", all_enabled},    {"OP9", "20", all_enabled},
  };
  for (const auto& load : loads) {
    SCOPED_TRACE(std::string(load.user) + " / " + load.number);
    window::UserRights rights;
    window::ReadPromotionRight(rights, connection, support, home, load.user);
    // Must come before the lock is applied: ApplyPromotionLock gets no number, so it has to find
    // it in the form. The text can be set even while the field is disabled by the load before.
    number.SetText(load.number);
    window::ApplyPromotionLock(rights, form);
    EXPECT_EQ(enabled(), load.expected);
    EXPECT_TRUE(other.Enabled());
  }
}

}  // namespace
