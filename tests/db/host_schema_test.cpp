/*
 * Runs statements in the host program's own style against a database with the host's schema, to
 * show that its tables and stored procedure work through db::Connection. Each test writes by SQL
 * with named parameters and reads the row back to compare it.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/connection.h"
#include "support/database_test.h"
#include "support/rows.h"

namespace {

using testsupport::InsertRow;
using testsupport::ReadRow;

class HostSchemaTest : public testsupport::DatabaseTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so each one asks for its own database
  // and connection.
  db::Connection conn = Connect(NewHostDatabase());
};

TEST_F(HostSchemaTest, CalculationRecordIsInsertedThenUpdatedMatchingItsCode) {
  const char* sql =
      "Update or Insert into Calculo (codigo, loja, usuario, lucro, arquivo) "
      "Values (:codigo, :loja, :usuario, :lucro, :arquivo) Matching (codigo)";
  conn.Execute(sql, {{"codigo", 1000001}, {"loja", "BELUÇIMA"}, {"lucro", 12.5}});
  // The same code makes this an update. The statement still names loja and lucro, and parameters
  // without a value are written as null, so "BELUÇIMA" and 12.5 are wiped instead of kept.
  conn.Execute(sql, {{"codigo", 1000001}, {"usuario", "ANA"}, {"arquivo", ""}});
  const db::Rows rows = testsupport::ReadRows(conn, "Calculo");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].IsNull("loja"));
  EXPECT_TRUE(rows[0].IsNull("lucro"));
  EXPECT_EQ(rows[0].Text("usuario"), "ANA");
  // Empty text is stored as empty text and must not turn into null.
  EXPECT_FALSE(rows[0].IsNull("arquivo"));
}

TEST_F(HostSchemaTest, QuantityProcedureAndUniformQuantityWriteTheProduct) {
  InsertRow(conn, "Produtos",
            {{"Codigo", 1000001}, {"Codigo_Referencia", 1000001}, {"Tabela", "NR"}});
  // Four different quantities, so that two swapped columns would show up.
  conn.Execute("execute procedure produtos_atualiza_quant(1000001, 1, 2, 3, 4)");
  db::Row row = ReadRow(conn, "Produtos", "Codigo = :codigo", {{"codigo", 1000001}});
  const char* const columns[] = {"Quant1", "Quant2", "Quant3", "Quant4"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row.Int(columns[i]), i + 1) << columns[i];

  // One given value has to fill all four places where its name stands.
  conn.Execute(
      "Update Produtos Set Quant1 = :Quantidade, Quant2 = :Quantidade, Quant3 = :Quantidade, "
      "Quant4 = :Quantidade Where Codigo = :Codigo",
      {{"Quantidade", 6}, {"Codigo", 1000001}});
  row = ReadRow(conn, "Produtos", "Codigo = :codigo", {{"codigo", 1000001}});
  for (const char* column : columns) EXPECT_EQ(row.Int(column), 6) << column;
}

}  // namespace
