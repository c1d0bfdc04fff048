/*
 * Checks the two ways a row of Tabela is written, and its deletion. WriteTableRow replaces prices,
 * quantities and the product's description but keeps an existing title; WriteBatchTableRow does
 * the reverse, setting the mark, reference and title while leaving existing prices alone. The
 * tests seed a conflicting row or none, call the writer on the window's connection, and read the
 * row back over another connection.
 */
#include "publishing/table_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "publishing/sheet_values.h"
#include "support/printers.h"
#include "support/rows.h"
#include "writers_fixture.h"

namespace {

class TableRowsTest : public testsupport::WritersTest {
 protected:
  db::Row TableRow(std::int64_t code) { return RowOf("Tabela", "codigo", code); }
  // Reads a list of rows, so that a missing row is an ordinary answer.
  bool HasTableRow(std::int64_t code) {
    db::Connection connection = Connect(host);
    return !testsupport::ReadRows(connection, "Tabela", "codigo = :code", {{"code", code}}).empty();
  }
  // Columns that are not listed go unchecked.
  void ExpectColumns(const db::Row& row, const std::vector<db::Param>& expected) {
    for (const db::Param& column : expected) {
      EXPECT_EQ(row.Get(column.name), column.value) << column.name;
    }
  }
};

TEST_F(TableRowsTest, WriteTableRowReplacesTheRowAndKeepsItsTitle) {
  Execute("update Produtos set Classe = 'PEDAIS' where Codigo = 1000123");
  // The window took the product's data when SetUp loaded it, so it must load again to pick up the
  // new class.
  Load("1000123");
  // Apart from codigo, only titulo may survive the call; the other values differ from what is
  // expected afterwards.
  Seed("MIRAVE", "Tabela",
       {{"codigo", 5000123},
        {"promocao", "NULO"},
        {"loja", "OUTRA"},
        {"valor1", 1.0},
        {"valor2", 2.0},
        {"valor3", 3.0},
        {"valor4", 4.0},
        {"quant1", 1},
        {"quant2", 2},
        {"quant3", 3},
        {"quant4", 4},
        {"classe", "VELHA"},
        {"nome", "VELHO"},
        {"filo", "Z"},
        {"codref", 999},
        {"titulo", "CALCULO EM LOTE"}});
  struct Case {
    std::int64_t code;
    const char* key;
    db::Value title;
  };
  // 7000123 has no row yet, so the write inserts one and its title stays null.
  for (const Case& c : {Case{5000123, "50000", "CALCULO EM LOTE"}, Case{7000123, "70000", {}}}) {
    SCOPED_TRACE(c.code);
    // classe, nome, filo and codref come from the product loaded in the window, not from the
    // version's code.
    publishing::WriteTableRow(Store(), c.code, c.key, {3, 6, 9, 12}, {90.5, 91, 92, 93},
                              publishing::ListedProductOf(Main()));
    ExpectColumns(TableRow(c.code), {{"promocao", c.key},
                                     {"loja", "PALMIRO"},
                                     {"valor1", 90.5},
                                     {"valor2", 91.0},
                                     {"valor3", 92.0},
                                     {"valor4", 93.0},
                                     {"quant1", 3},
                                     {"quant2", 6},
                                     {"quant3", 9},
                                     {"quant4", 12},
                                     {"classe", "PEDAIS"},
                                     {"nome", "PEDAL ALUMINIO"},
                                     {"filo", "B"},
                                     {"codref", 1000123},
                                     {"titulo", c.title}});
  }
}

TEST_F(TableRowsTest, WriteTableRowNeedsTheProductsCode) {
  for (const char* caption : {"", "abc"}) {
    SCOPED_TRACE(caption);
    Main().Sections().header.lblCodigo.SetCaption(caption);
    // ListedProductOf is evaluated inside the expectation, so the refusal may come from it or from
    // the writer; either way no row may appear.
    EXPECT_THROW(publishing::WriteTableRow(Store(), 8000123, "80000", {1, 1, 1, 1}, {1, 1, 1, 1},
                                           publishing::ListedProductOf(Main())),
                 std::invalid_argument);
    EXPECT_FALSE(HasTableRow(8000123));
  }
}

// The code equal to the reference gets INDICAR, and a version gets its table's key: 5000123 gives
// 50000 and 9000123 gives 90000.
TEST_F(TableRowsTest, WriteBatchTableRowMarksTheCodeByItsRange) {
  struct Case {
    std::int64_t code;
    const char* promotion;
  };
  for (const Case& c : {Case{1000123, "INDICAR"}, Case{5000123, "50000"}, Case{9000123, "90000"},
                        Case{123, ""}, Case{1000124, ""}}) {
    SCOPED_TRACE(c.code);
    publishing::WriteBatchTableRow(Store(), c.code, 1000123);
    const db::Row row = TableRow(c.code);
    ExpectColumns(row, {{"promocao", c.promotion},
                        {"loja", "PALMIRO"},
                        {"codref", 1000123},
                        {"titulo", "CALCULO EM LOTE"}});
    // A row the batch inserts carries no prices, quantities or description; these stay null, not
    // 0.
    for (const char* column : {"valor1", "valor2", "valor3", "valor4", "quant1", "quant2", "quant3",
                               "quant4", "classe", "nome", "filo"}) {
      EXPECT_TRUE(row.IsNull(column)) << column;
    }
  }
}

// The mark, reference and title are overwritten even where they held other values; valor1, quant1
// and nome stay.
TEST_F(TableRowsTest, WriteBatchTableRowKeepsAnExistingRowsPrices) {
  Seed("MIRAVE", "Tabela",
       {{"codigo", 6000123},
        {"promocao", "NULO"},
        {"valor1", 85.0},
        {"quant1", 4},
        {"nome", "PEDAL"},
        {"codref", 999},
        {"titulo", "MANUAL"}});
  publishing::WriteBatchTableRow(Store(), 6000123, 1000123);
  ExpectColumns(TableRow(6000123), {{"promocao", "60000"},
                                    {"valor1", 85.0},
                                    {"quant1", 4},
                                    {"nome", "PEDAL"},
                                    {"codref", 1000123},
                                    {"titulo", "CALCULO EM LOTE"}});
}

TEST_F(TableRowsTest, DeleteTableRowRemovesThatCodesRowOnly) {
  Seed("MIRAVE", "Tabela", {{"codigo", 5000123}, {"promocao", "50000"}});
  // The second row would reveal a delete that is not limited to the code.
  Seed("MIRAVE", "Tabela", {{"codigo", 7000123}, {"promocao", "70000"}});
  publishing::DeleteTableRow(Store(), 5000123);
  EXPECT_FALSE(HasTableRow(5000123));
  EXPECT_TRUE(HasTableRow(7000123));
}

}  // namespace
