/*
 * Prepares stores with known sales and drives the footer as a user would. The settings map store
 * names to database files, so a test seeds a store by writing to its file, then starts the window,
 * loads a product and clicks a store button. Sales have to be inserted before the load or click
 * that is to sum them.
 */
#include "footer_fixture.h"

#include <chrono>

#include "forms/simple_controls.h"
#include "support/rows.h"

namespace testsupport {

db::Date DaysAgo(int days_ago) {
  return db::Date{std::chrono::sys_days{forms::Today()} - std::chrono::days{days_ago}};
}

FooterTest::FooterTest() { WriteStores(host, host); }

void FooterTest::WriteStores(const std::string& girobela, const std::string& gbl1) {
  WriteSettings({{"SUPORTE", support},
                 {"MIRAVE", host},
                 {"RODAFINA", host},
                 {"BELUCIMA", belucima},
                 {"TALVORDE", talvorde},
                 {"SERTOVA", sertova},
                 {"DUNEL", dunel},
                 {"GIROBELA", girobela},
                 {"GB-SERTOVA", host},
                 {"GB-LUMEN", host},
                 {"GBP-1", gbp1},
                 {"GBL-1", gbl1},
                 {"RODAGIRO", host},
                 {"VERENDA", verenda}});
}

void FooterTest::Start() {
  Grant("PERMISSAO_CALCULO", "CAIXA");
  Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas MIRAVE\n"));
}

void FooterTest::Load(std::int64_t code) {
  {
    // The inner scope closes this connection before the window looks the product up.
    db::Connection seeding = Connect(host);
    InsertRow(seeding, "Produtos",
              {{"Codigo", code}, {"Codigo_Referencia", code}, {"Nome", "PRODUTO"}});
  }
  Run("type eCodigo " + std::to_string(code) + "\nkey Enter\n");
  // The header's caption carries a trailing blank. A failed ASSERT leaves this helper only; the
  // calling test goes on.
  ASSERT_EQ(Main().Sections().header.lblCodigo.Caption(), std::to_string(code) + " ");
}

std::string FooterTest::Run(const std::string& script) {
  const WindowSession::Result result = session.Run(script);
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

void FooterTest::Sale(const std::string& database, int days_ago, std::int64_t code, double quantity,
                      double price, double cost, int payment, const char* type,
                      std::int64_t reference) {
  db::Connection seeding = Connect(database);
  // One number ties the master row to its item row, and counting on across databases keeps it
  // unique within a test.
  const int order = next_order_++;
  InsertRow(seeding, "pedidos_mestre",
            {{"pedido", order}, {"data", DaysAgo(days_ago)}, {"tipo_pedido", type}});
  InsertRow(seeding, "pedidos_produtos",
            {{"cod_pedido", order},
             {"codigo", code},
             {"codigo_referencia", reference},
             {"quantidade", quantity},
             {"valor_unitario", price},
             {"custo", cost},
             {"tipo_pagamento", payment}});
}

void FooterTest::ExpectOnHeadStore() {
  EXPECT_TRUE(Main().AIBKOA.IsOpen());
  // Path() is what the connection was told to open; the next check asks the database itself.
  EXPECT_EQ(Main().AIBKOA.Path(), host);
  EXPECT_EQ(OpenFile(Main().AIBKOA), host);
}

}  // namespace testsupport
