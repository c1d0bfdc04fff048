/*
 * Drives the promotion flags through the window and through the batch writers, then reads the
 * stored rows back. The window tests seed the store, start the window there, load product 1000123
 * and run a script whose printed lines are compared with the expected text. Rows are read over a
 * connection of their own, so they show what reached the database and not what the window
 * remembers. The last test calls the publishing functions directly, without a window.
 */
#include "publishing/flags.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/calculation_sheet.h"
#include "publishing_flags/flags_fixture.h"
#include "support/printers.h"
#include "window/main_window.h"

namespace {

using testsupport::FlagsTest;
using testsupport::Values;

// "produto" comes first because Columns sorts by the first name. The expected rows below list
// their values in this order.
const std::initializer_list<std::string_view> kFlagColumns = {
    "produto", "flag1", "flag2", "flag3", "flag4", "flag5", "flag6", "flag_abc"};

// The order is the seven current flags, then the two stored ones, which the expected facts in the
// dialog test repeat.
Values StoredFlags(const engine::ProductFacts& f) {
  return {f.Flag1, f.Flag2,   f.Flag3,       f.Flag4,      f.Flag5,
          f.Flag6, f.FlagAbc, f.StoredFlag1, f.StoredFlag2};
}

TEST_F(FlagsTest, TheDialogStoresOnOkOnlyWithAClearedFlagAsZeroAndTheEmptyLetter) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  const struct {
    const char* button;
    Values row;
    Values facts;
  } cases[] = {
      {"btOk", {1000123, 1, 2, 0, 4, 70, 6, ""}, {1, 2, 0, 4, 70, 6, "", 1, 2}},
      {"Button2", {1000123, 1, 2, 3, 4, 5, 6, "C"}, {1, 2, 3, 4, 5, 6, "C", 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    db::Connection store = Connect(StorePath("RODAFINA"));
    // The row is put back for each case, since the "btOk" case has changed it by the time
    // "Button2" runs.
    store.Execute("delete from n_promocao");
    store.Execute("insert into n_promocao values (1000123, 1, 2, 3, 4, 5, 6, 'C')");
    Load("1000123");
    // The script empties flag 3, sets flag 5 to 70 and picks the empty letter. After "btOk" the
    // row goes from 1, 2, 3, 4, 5, 6, C to 1, 2, 0, 4, 70, 6 and an empty letter, so a cleared
    // field is stored as 0 and not as null. "Button2" leaves both the row and the window's facts
    // as they were.
    EXPECT_EQ(Run("click btFlags\n"
                  "print eFlag1 eFlag2 eFlag3 eFlag4 eFlag5 eFlag6 eFlagAbc Label1\n"
                  "focus eFlag3\nkey Backspace\ntype eFlag5 70\nselect eFlagAbc \"\"\n"
                  "click " +
                  std::string(c.button) + "\n"),
              "eFlag1 = 1\neFlag2 = 2\neFlag3 = 3\neFlag4 = 4\neFlag5 = 5\neFlag6 = 6\n"
              "eFlagAbc = C\nLabel1 = Flag ABC\n");
    EXPECT_EQ(Columns("RODAFINA", "n_promocao", kFlagColumns), std::vector<Values>{c.row});
    EXPECT_EQ(StoredFlags(session.Window().Context.Facts), c.facts);
  }
}

TEST_F(FlagsTest, TheDialogTakesThreeDigitsAndEnterMovesOn) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  Load("1000123");
  const struct {
    const char* from;
    const char* to;
    const char* shown;
  } moves[] = {
      {"eFlag1", "eFlag2", "eFlag2: enabled visible editable color=FFFFFF focused\n"},
      {"eFlag6", "eFlagAbc", "eFlagAbc: enabled visible editable color=FFFFFF focused\n"},
      // Enter in the letter's list moves to "Ok" without pressing it.
      {"eFlagAbc", "btOk", "btOk: enabled visible editable color=F0F0F0 focused\n"},
  };
  // The product has no flags row: the dialog shows zeros and the empty letter.
  std::string script = "click btFlags\nprint eFlag1 eFlagAbc\ntype eFlag2 4a.5-67\nprint eFlag2\n";
  // Typing "4a.5-67" gives 456: the letter and the punctuation are dropped, and of the digits 4567
  // only the first three fit.
  std::string shown = "eFlag1 = 0\neFlagAbc = \neFlag2 = 456\n";
  // The script and the expected text grow together, so one opening of the dialog covers all the
  // moves.
  for (const auto& m : moves) {
    script += std::string("focus ") + m.from + "\nkey Enter\nstate " + m.to + "\n";
    shown += m.shown;
  }
  EXPECT_EQ(Run(script + "click btOk\n"), shown);
  // The product had no row, so OK inserts one, with 0 in the number flags nobody touched.
  EXPECT_EQ(Columns("RODAFINA", "n_promocao", kFlagColumns),
            (std::vector<Values>{{1000123, 0, 456, 0, 0, 0, 0, ""}}));
}

TEST_F(FlagsTest, LeavingAPromotionFieldAsksBeforeStoringItsFlag) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  const struct {
    const char* field;
    const char* question;
    Values stored;  // produto, flag1, flag2
    Values facts;   // StoredFlag1, StoredFlag2
  } cases[] = {
      {"ePromoNumerica",
       "Confirma a altaração da promoção numérica?",
       {1000123, nullptr, 5},
       {0, 5}},
      {"ePromoComissao",
       "Confirma a altaração da promoção de comissão?",
       {1000123, 5, nullptr},
       {5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    db::Connection store = Connect(StorePath("RODAFINA"));
    store.Execute("delete from n_promocao");
    Load("1000123");
    const std::string field = c.field;
    const std::string asked = "message [Confirmação] Question YesNo: " + std::string(c.question);
    // Entering and leaving the field without a change must ask nothing.
    EXPECT_EQ(Run("focus " + field + "\nfocus eNF\n"), "") << "no change";
    // Answering "No" stores nothing but leaves the 5 in the field. That is why the next run asks
    // again on leaving, without anything being typed.
    EXPECT_EQ(Run("type " + field + " 5\nanswer No\nfocus eNF\n"), asked + " -> No\n");
    EXPECT_TRUE(Columns("RODAFINA", "n_promocao", {"produto"}).empty());
    EXPECT_EQ(Run("focus " + field + "\nanswer Yes\nfocus eNF\n"), asked + " -> Yes\n");
    // The numeric promotion is kept in flag2 and the commission one in flag1. The new row leaves
    // the other flag null, which the window's facts hold as 0.
    EXPECT_EQ(Columns("RODAFINA", "n_promocao", {"produto", "flag1", "flag2"}),
              std::vector<Values>{c.stored});
    EXPECT_EQ(Run("focus " + field + "\nfocus eNF\n"), "") << "stored";
    const engine::ProductFacts& facts = session.Window().Context.Facts;
    EXPECT_EQ((Values{facts.StoredFlag1, facts.StoredFlag2}), c.facts);
    // The dialog then shows the stored flag, and its OK keeps it.
    Run("click btFlags\nclick btOk\n");
    // OK writes both flags from the facts, so the null of the other flag becomes 0: 1000123, null,
    // 5 turns into 1000123, 0, 5.
    EXPECT_EQ(Columns("RODAFINA", "n_promocao", {"produto", "flag1", "flag2"}),
              (std::vector<Values>{{1000123, c.facts[0], c.facts[1]}}));
  }
}

TEST_F(FlagsTest, EnterAndBackspaceInTheCommissionFieldMoveOneField) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  Load("1000123");
  EXPECT_EQ(Run("type ePromoComissao 7\nanswer No\nkey Enter\nstate ePromoNumerica\n"),
            "message [Confirmação] Question YesNo: Confirma a altaração da promoção de "
            "comissão? -> No\nePromoNumerica: enabled visible editable color=FFFFFF focused\n");
  // The refused 7 is still in the field and differs from the stored flag, so leaving asks once
  // more. Backspace moves to the previous field here and deletes nothing, as the final print of 7
  // shows.
  EXPECT_EQ(Run("focus ePromoComissao\nanswer No\nkey Backspace\nstate eQuantMaxima\n"
                "print ePromoComissao\n"),
            "message [Confirmação] Question YesNo: Confirma a altaração da promoção de "
            "comissão? -> No\neQuantMaxima: enabled visible editable color=FFFFFF focused\n"
            "ePromoComissao = 7\n");
}

TEST_F(FlagsTest, ABadProductLabelWritesNothing) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  const char* actions[] = {
      "select eAutomatico NAO\n",
      "type ePromoNumerica 5\nanswer Yes\nfocus eNF\n",
      "click btFlags\nclick btOk\n",
  };
  for (const char* action : actions) {
    SCOPED_TRACE(action);
    Load("1000123");
    // The caption is spoiled only after the load, so a product is present and just the code text
    // is bad. Each of the three actions must then report the bad code before it writes.
    session.Window().Sections().header.lblCodigo.SetCaption("CODIGO");
    EXPECT_NE(Run(action).find("'CODIGO' não é um código válido"), std::string::npos);
    EXPECT_TRUE(Columns("RODAFINA", "n_promocao", {"produto"}).empty());
    EXPECT_TRUE(Columns("RODAFINA", "Produtos", {"Codigo"}, "Calc_Auto is not null").empty());
  }
}

TEST_F(FlagsTest, APromotionBeyondTheFlagsRangeIsRefusedWithoutAsking) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  Load("1000123");
  for (const char* field : {"ePromoNumerica", "ePromoComissao"}) {
    SCOPED_TRACE(field);
    // 99999999999 is beyond what a 32-bit integer holds, 2147483647. The error must appear without
    // the question, which would show up through its title "Confirmação".
    const std::string shown = Run(std::string("type ") + field + " 99999999999\nfocus eNF\n");
    EXPECT_NE(shown.find("não é uma promoção válida"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Confirmação"), std::string::npos) << shown;
    // Puts a valid value back, so the refused one is not left behind when the next field is tried.
    Run(std::string("type ") + field + " 0\nfocus eNF\n");
  }
  EXPECT_TRUE(Columns("RODAFINA", "n_promocao", {"produto"}).empty());
}

TEST_F(FlagsTest, TheBatchWritersStoreOnlyTheColumnsGiven) {
  Seed("RODAFINA", "n_promocao",
       {{"produto", 3000001}, {"flag1", 1}, {"flag2", 9}, {"flag3", 3}, {"flag_abc", "C"}});
  Seed("RODAFINA", "n_compras",
       {{"produto", 3000001}, {"flag1", "A"}, {"flag2", "B"}, {"observacao", "VELHA"}});
  db::Connection store = Connect(StorePath("RODAFINA"));
  using Flags6 = std::array<std::string, 6>;
  using Flags3 = std::array<std::string, 3>;
  // An empty flag text leaves its column alone, and "-" does the same for the letter, while an
  // empty letter is stored as such. Product 3000001 thus goes from 1, 9, 3, C to 1, 2, 3 with
  // flag6 at 7 and an empty letter. Product 3000002 brings nothing to store and gets no row. Codes
  // 999999 and 10000000 are passed over, but 9999999 is still written.
  publishing::WritePromotionFlags(store, 3000000, Flags6{"", "2", "", "", "", ""}, "-");
  publishing::WritePromotionFlags(store, 3000001, Flags6{"", "2", "", "", "", "7"}, "");
  publishing::WritePromotionFlags(store, 3000002, Flags6{}, "-");
  publishing::WritePromotionFlags(store, 999999, Flags6{"1", "1", "1", "1", "1", "1"}, "A");
  publishing::WritePromotionFlags(store, 10000000, Flags6{"1", "1", "1", "1", "1", "1"}, "A");
  publishing::WritePromotionFlags(store, 9999999, Flags6{}, "Z");
  EXPECT_EQ(
      Columns("RODAFINA", "n_promocao", kFlagColumns),
      (std::vector<Values>{{3000000, nullptr, 2, nullptr, nullptr, nullptr, nullptr, nullptr},
                           {3000001, 1, 2, 3, nullptr, nullptr, 7, ""},
                           {9999999, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Z"}}));

  // The same conventions hold for the notes: "-" keeps "VELHA", and only flag2 changes, from B to
  // X. The quote, semicolon and dashes in the other note must arrive as plain text. Code 1000000
  // is accepted and 999999 is not.
  publishing::WritePurchaseNotes(store, 3000001, Flags3{"", "X", ""}, "-");
  publishing::WritePurchaseNotes(store, 1000000, Flags3{}, "D'AGUA; --");
  publishing::WritePurchaseNotes(store, 1000001, Flags3{}, "-");
  publishing::WritePurchaseNotes(store, 999999, Flags3{"1", "2", "3"}, "NOTA");
  EXPECT_EQ(Columns("RODAFINA", "n_compras", {"produto", "flag1", "flag2", "flag3", "observacao"}),
            (std::vector<Values>{{1000000, nullptr, nullptr, nullptr, "D'AGUA; --"},
                                 {3000001, "A", "X", nullptr, "VELHA"}}));
}

}  // namespace
