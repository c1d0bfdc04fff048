/*
 * Checks what ArchivePreviousPrices writes to preco_anterior. The fixture derives a product's
 * seeded columns from one base number, and ExpectCopy recomputes the archived columns from that
 * same number, so a test need only name the product. The writer mostly runs on the window's
 * connection, while the results are read over a fresh one, which sees committed rows only. The
 * last test runs the writer on its own connections and measures its cost in page fetches.
 */
#include "publishing/previous_prices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "forms/simple_controls.h"
#include "support/printers.h"
#include "support/rows.h"
#include "writers_fixture.h"

namespace {

// The pages the connection's attachment has fetched so far.
std::int64_t PageFetches(db::Connection& connection) {
  // The counter grows for as long as the attachment lives, so a cost is the difference between two
  // readings on the same connection.
  return connection
      .Query(
          "select i.mon$page_fetches as n from mon$attachments a join mon$io_stats i on "
          "i.mon$stat_id = a.mon$stat_id where a.mon$attachment_id = current_connection")
      .at(0)
      .Int64("n");
}

class PreviousPricesTest : public testsupport::WritersTest {
 protected:
  // The base SetUp must run first: it seeds the store and starts the window on it.
  void SetUp() override {
    WritersTest::SetUp();
    // 3000000 with its 50.000 and 70.000 versions, and a product of its own, stored out of
    // order.
    for (const Product& p :
         {Product{7000000, 3000000, "P7", 30}, Product{3000000, 3000000, "N", 10},
          Product{5000000, 3000000, "P5", 20}, Product{3000001, 3000001, "N", 40}}) {
      // Base 10 gives a stock of 17.5, costs of 5 and 2.5 and a factory price of 1.25. Such
      // fractions are exact in binary, so ExpectCopy can compare with plain equality.
      db::Params columns = {{"Codigo", p.code},           {"Codigo_Referencia", p.reference},
                            {"Tabela", p.mark},           {"Estoque_Atual", p.base + 7.5},
                            {"Custo_Saida", p.base / 2},  {"Custo_Filial", p.base / 4},
                            {"Preco_Fabrica", p.base / 8}};
      for (int i = 1; i <= 6; ++i) columns.push_back({"Mirave" + std::to_string(i), p.base + i});
      SeedProduct("MIRAVE", columns);
    }
  }
  // Inside this class the name hides the fixture's Product(code), which reads a row of Produtos.
  struct Product {
    std::int64_t code;
    std::int64_t reference;
    const char* mark;
    double base;
  };
  // The pages the archive of the family fetches.
  std::int64_t ArchiveFetches() {
    // The first archiving on the new connection pays for loading metadata and is left out; only
    // the second one is counted.
    db::Connection connection = Connect(host);
    publishing::ArchivePreviousPrices(connection, 3000000);
    const std::int64_t warm = PageFetches(connection);
    publishing::ArchivePreviousPrices(connection, 3000000);
    return PageFetches(connection) - warm;
  }
  db::Rows Archive() {
    db::Connection connection = Connect(host);
    return testsupport::ReadRows(connection, "preco_anterior", {}, {}, "codigo_promocional");
  }
  // Data must be today's date and promocao_n 0; neither comes from the product.
  void ExpectCopy(const db::Row& row, const Product& p) {
    const std::vector<db::Param> expected = {{"Data", forms::Today()},
                                             {"produto", p.reference},
                                             {"codigo_promocional", p.code},
                                             {"tabela", p.mark},
                                             {"promocao_n", 0},
                                             {"preco1", p.base + 1},
                                             {"preco2", p.base + 2},
                                             {"preco3", p.base + 3},
                                             {"preco4", p.base + 4},
                                             {"preco5", p.base + 5},
                                             {"preco6", p.base + 6},
                                             {"custo_saida", p.base / 2},
                                             {"custo_filial", p.base / 4},
                                             {"preco_fabrica", p.base / 8},
                                             {"estoque", p.base + 7.5}};
    for (const db::Param& column : expected) {
      EXPECT_EQ(row.Get(column.name), column.value) << column.name;
    }
  }
};

TEST_F(PreviousPricesTest, ANormalCodeIsArchivedWithItsVersionsInTheOrderOfTheirCodes) {
  std::vector<db::Value> archived;
  // The observer holds a reference to the local vector, so it is removed again before the test
  // ends.
  Store().SetObserver([&archived](const db::ConnectionEvent& event) {
    // Matched by the exact opening of the SQL: if the writer's statement began differently,
    // nothing would be collected and the order check would fail.
    if (event.kind != db::ConnectionEvent::Kind::Statement ||
        !event.sql.starts_with("Update or Insert into preco_anterior")) {
      return;
    }
    for (const db::Param& param : event.params) {
      if (param.name == "codigo_promocional") archived.push_back(param.value);
    }
  });
  publishing::ArchivePreviousPrices(Store(), 3000000);
  Store().SetObserver({});
  // The products were seeded as 7000000, 3000000, 5000000, so insertion order would not pass.
  EXPECT_EQ(archived, (std::vector<db::Value>{3000000, 5000000, 7000000}));
  const db::Rows rows = Archive();
  ASSERT_EQ(rows.size(), 3u);
  ExpectCopy(rows[0], {3000000, 3000000, "N", 10});
  ExpectCopy(rows[1], {5000000, 3000000, "P5", 20});
  ExpectCopy(rows[2], {7000000, 3000000, "P7", 30});
}

TEST_F(PreviousPricesTest, AVersionIsArchivedAlone) {
  // The siblings 3000000 and 7000000 share the reference but must not be archived when a version's
  // code is given.
  publishing::ArchivePreviousPrices(Store(), 5000000);
  const db::Rows rows = Archive();
  ASSERT_EQ(rows.size(), 1u);
  ExpectCopy(rows[0], {5000000, 3000000, "P5", 20});
}

TEST_F(PreviousPricesTest, ArchivingAgainReplacesTheRowAndItsDate) {
  // Each seeded value differs from what the product would give: preco1 must go from 999 to 21, and
  // promocao_n from 3 back to 0.
  Seed("MIRAVE", "preco_anterior",
       {{"codigo_promocional", 5000000},
        {"Data", std::chrono::year(2020) / 1 / 2},
        {"produto", 1},
        {"promocao_n", 3},
        {"preco1", 999.0},
        {"estoque", 1.0}});
  publishing::ArchivePreviousPrices(Store(), 5000000);
  const db::Rows rows = Archive();
  ASSERT_EQ(rows.size(), 1u);
  ExpectCopy(rows[0], {5000000, 3000000, "P5", 20});
}

TEST_F(PreviousPricesTest, AFamilyIsReadByItsReferenceWhateverTheNumberOfProducts) {
  // Once before, so that both measures replace archived rows.
  ArchiveFetches();
  const std::int64_t few = ArchiveFetches();
  {
    // The digits 0 to 9 are crossed five times with the first limited to 0 to 4, giving codes
    // 2000000 to 2049999. They lie below the family, so a walk in code order would pass them all
    // first.
    db::Connection connection = Connect(host);
    // 50,000 more products, 2000000 and up.
    connection.Execute(
        "insert into Produtos (Codigo, Codigo_Referencia) "
        "with recursive d (x) as (select 0 from rdb$database union all "
        "select x + 1 from d where x < 9), "
        "n (c) as (select 2000000 + a.x * 10000 + b.x * 1000 + c.x * 100 + e.x * 10 + f.x "
        "from d a, d b, d c, d e, d f where a.x < 5) "
        "select c, c from n");
  }
  const std::int64_t many = ArchiveFetches();
  // Walking the primary key in the codes' order would fetch its every page.
  EXPECT_LT(many - few, 10) << few << " pages before, " << many << " after";
  // Three calls of ArchiveFetches archive the family six times, yet its three rows are replaced
  // and not multiplied.
  EXPECT_EQ(Archive().size(), 3u);
}

}  // namespace
