/*
 * Checks how the import layout is read from its settings file: which keys come from which section,
 * what a missing key or a missing file does, and which tables end up being entered. Most tests
 * start from Filled, whose values differ from the defaults, so that a value kept, cleared or read
 * can be told apart. They then load a small file written by WriteLayout over that layout and
 * compare the fields.
 */
#include "batch/import_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "db/installation.h"
#include "support/database_test.h"

namespace {

namespace fs = std::filesystem;

class ImportLayoutTest : public testsupport::DatabaseTest {
 protected:
  fs::path WriteLayout(const std::string& text) {
    const fs::path path = Folder() / "config_columns.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. A second call replaces the earlier file.
    std::ofstream(path) << text;
    return path;
  }
};

// A layout as a previous load or the configuration form may have left it.
batch::ImportLayout Filled() {
  batch::ImportLayout layout;
  layout.Cabecalho = 5;
  layout.Aba = 3;
  layout.Codigo = "Z";
  layout.Flag[5] = "Y";
  layout.OBS = "X";
  // The same marks go into each table, including both flags set to true, so a load that skips one
  // of them leaves visible traces.
  for (batch::TTabela& table : layout.tables) {
    table.Preco[0] = "W";
    table.EntraSaiTabela = "V";
    table.Quantidade = "U";
    table.RegraPrecoCalculo = 2;
    table.hasPrices = true;
    table.entersTable = true;
  }
  return layout;
}

TEST_F(ImportLayoutTest, AMissingFileKeepsTheValues) {
  batch::ImportLayout layout = Filled();
  db::SetHostFolder(Folder());
  // Asserted rather than expected, because a path outside the test folder could lead the load
  // below to some other file.
  ASSERT_EQ(batch::ImportLayoutPath(), Folder() / "config_columns.ini");
  batch::LoadImportLayout(layout, batch::ImportLayoutPath());
  // A missing file leaves the whole layout alone, unlike a missing key in an existing file, which
  // resets its field.
  EXPECT_EQ(layout.Cabecalho, 5);
  EXPECT_EQ(layout.Aba, 3);
  EXPECT_EQ(layout.Codigo, "Z");
  EXPECT_EQ(layout.Table("NORMAL").EntraSaiTabela, "V");
  EXPECT_TRUE(layout.Table("NORMAL").entersTable);
}

TEST_F(ImportLayoutTest, KeysMissingFromTheFileTakeTheirDefaults) {
  batch::ImportLayout layout = Filled();
  // The file has one usable key. Cabecalho=x is not a number and falls back to 1 like the absent
  // Aba, and only Empresa receives a value.
  batch::LoadImportLayout(layout, WriteLayout("[LINHA]\nCabecalho=x\n[COLUNA]\nEmpresa=B\n"));
  EXPECT_EQ(layout.Cabecalho, 1);
  EXPECT_EQ(layout.Aba, 1);
  EXPECT_EQ(layout.Codigo, "");
  EXPECT_EQ(layout.Empresa, "B");
  EXPECT_EQ(layout.Flag[5], "");
  EXPECT_EQ(layout.OBS, "");
  for (const batch::TTabela& table : layout.tables) {
    EXPECT_EQ(table.Preco[0], "");
    EXPECT_EQ(table.RegraPrecoCalculo, 0);
    EXPECT_FALSE(table.hasPrices);
    EXPECT_FALSE(table.entersTable);
  }
  // Quantidade and EntraSaiTabela are checked on chosen tables only, because not each table has
  // them read from the file; the next test shows the exceptions.
  EXPECT_EQ(layout.Table("50000").EntraSaiTabela, "");
  EXPECT_EQ(layout.Table("80000").Quantidade, "");
}

TEST_F(ImportLayoutTest, EachKeyIsReadFromItsSection) {
  batch::ImportLayout layout = Filled();
  // Aba=9 under LINHA and OBS=wrong under COLUNA are decoys: the values must come from ABA and
  // COMPRAS, giving 2 and "I". Numbered keys count from 1 and the arrays from 0, so Flag6 lands in
  // Flag[5] and Preco6 in Preco[5].
  batch::LoadImportLayout(layout, WriteLayout("[LINHA]\nCabecalho=4\nAba=9\n"
                                              "[ABA]\nAba=2\n"
                                              "[COLUNA]\nCodigo=A\nEmpresa=B\nOrigem=C\n"
                                              "Flag1=D\nFlag6=E\nABC=F\nOBS=wrong\n"
                                              "[COMPRAS]\nCOMPRAS1=G\nCOMPRAS3=H\nOBS=I\n"
                                              "[NORMAL]\nPreco1=J\nQuantidade=K\n"
                                              "EntraSaiTabela=L\nRegraPrecoCalculo=1\n"
                                              "[60000]\nPreco6=M\nQuantidade=N\n"
                                              "EntraSaiTabela=O\nRegraPrecoCalculo=-1\n"
                                              "[90000]\nPreco3=P\nQuantidade=Q\n"
                                              "EntraSaiTabela=R\nRegraPrecoCalculo=2\n"));
  const batch::ImportLayout& l = layout;
  // The rows expecting "U" show a Quantidade that the load leaves untouched although the file has
  // one. An empty expectation means the seeded value was cleared, either for want of a key or, for
  // NORMAL EntraSaiTabela, in spite of one.
  const struct {
    const char* key;
    std::string actual;
    std::string expected;
  } texts[] = {
      {"Codigo", l.Codigo, "A"},
      {"Empresa", l.Empresa, "B"},
      {"Origem", l.Origem, "C"},
      {"Flag1", l.Flag[0], "D"},
      {"Flag2", l.Flag[1], ""},
      {"Flag6", l.Flag[5], "E"},
      {"ABC", l.ABC, "F"},
      {"COMPRAS1", l.COMPRAS[0], "G"},
      {"COMPRAS2", l.COMPRAS[1], ""},
      {"COMPRAS3", l.COMPRAS[2], "H"},
      {"OBS", l.OBS, "I"},
      {"NORMAL Preco1", l.Table("NORMAL").Preco[0], "J"},
      {"NORMAL Quantidade, never read", l.Table("NORMAL").Quantidade, "U"},
      {"NORMAL EntraSaiTabela, always cleared", l.Table("NORMAL").EntraSaiTabela, ""},
      {"60000 Preco6", l.Table("60000").Preco[5], "M"},
      {"60000 Quantidade", l.Table("60000").Quantidade, "N"},
      {"60000 EntraSaiTabela", l.Table("60000").EntraSaiTabela, "O"},
      {"90000 Preco3", l.Table("90000").Preco[2], "P"},
      {"90000 Quantidade, never read", l.Table("90000").Quantidade, "U"},
      {"90000 EntraSaiTabela", l.Table("90000").EntraSaiTabela, "R"},
      {"50000 Preco1", l.Table("50000").Preco[0], ""},
  };
  for (const auto& t : texts) EXPECT_EQ(t.actual, t.expected) << t.key;
  EXPECT_EQ(l.Cabecalho, 4);
  EXPECT_EQ(l.Aba, 2);
  EXPECT_EQ(l.Table("NORMAL").RegraPrecoCalculo, 1);
  // A negative rule is taken as written, not replaced by the default.
  EXPECT_EQ(l.Table("60000").RegraPrecoCalculo, -1);
  EXPECT_EQ(l.Table("90000").RegraPrecoCalculo, 2);
  // This table has no section in the file, so the seeded 2 gives way to 0.
  EXPECT_EQ(l.Table("70000").RegraPrecoCalculo, 0);
}

TEST_F(ImportLayoutTest, OnlyTablesWithAPriceColumnAreEnteredAndNeverTheNormalOne) {
  batch::ImportLayout layout = Filled();
  // A price column in any position is enough, as Preco2 and Preco6 show, and the spaces around E
  // do not matter. 60000 has only blanks, and 70000 has other keys but no price, so neither
  // counts.
  batch::LoadImportLayout(layout, WriteLayout("[NORMAL]\nPreco2=B\n"
                                              "[50000]\nPreco1=C\nEntraSaiTabela=S\n"
                                              "[60000]\nPreco1=  \t \n"
                                              "[70000]\nEntraSaiTabela=S\nQuantidade=D\n"
                                              "[90000]\nPreco6= E \n"));
  // NORMAL is the one case where the two flags differ: it has prices and is still not entered. As
  // both flags start out true, each false here was set by the load.
  const struct {
    std::string_view section;
    bool has_prices;
    bool enters;
  } cases[] = {
      {"NORMAL", true, false}, {"50000", true, true},   {"60000", false, false},
      {"70000", false, false}, {"80000", false, false}, {"90000", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout.Table(c.section).hasPrices, c.has_prices) << c.section;
    EXPECT_EQ(layout.Table(c.section).entersTable, c.enters) << c.section;
  }
}

TEST(ImportLayout, HasPriceColumnsIgnoresBlanks) {
  const struct {
    const char* column;
    bool counts;
  } cases[] = {{"", false}, {" ", false}, {" \t ", false}, {"A", true}, {" AB ", true}};
  for (const auto& c : cases) {
    // Each text is tried in each of the six positions of a fresh table, so the other five columns
    // hold their initial value and cannot affect the result.
    for (std::size_t at = 0; at < 6; ++at) {
      batch::TTabela table;
      table.Preco[at] = c.column;
      EXPECT_EQ(batch::HasPriceColumns(table), c.counts) << '"' << c.column << "\" at " << at;
    }
  }
}

TEST(ImportLayout, TablesAreFoundByTheirSection) {
  batch::ImportLayout layout;
  for (std::size_t i = 0; i < batch::kTableSections.size(); ++i) {
    // Comparing addresses proves that Table returns the stored element itself rather than a copy,
    // and that kTableSections and tables share one order.
    EXPECT_EQ(&layout.Table(batch::kTableSections[i]), &layout.tables[i]);
  }
  // An unknown section throws instead of yielding some default table, and the names are
  // case-sensitive: "normal" is not "NORMAL".
  EXPECT_THROW(layout.Table("40000"), std::invalid_argument);
  EXPECT_THROW(layout.Table("normal"), std::invalid_argument);
}

TEST_F(ImportLayoutTest, AFileThatCannotBeReadIsAnErrorNotAMissingFile) {
  const fs::path path = Folder() / "config_columns.ini";
  // The link points to itself, so the entry exists but opening it cannot succeed. That separates
  // an unreadable file from an absent one.
  fs::create_symlink("config_columns.ini", path);
  batch::ImportLayout layout = Filled();
  EXPECT_THROW(batch::LoadImportLayout(layout, path), std::runtime_error);
  // The failed load leaves the header row number as it was.
  EXPECT_EQ(layout.Cabecalho, 5);
}

}  // namespace
