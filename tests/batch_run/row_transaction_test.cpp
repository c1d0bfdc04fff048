// Each row of a run is written whole or not at all.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch_run_fixture.h"
#include "window/main_window.h"

namespace batchrun {
namespace {

struct RowCase {
  const char* name;
  bool not_calculate;
  // The write refused for the second row's code: its calculation record in a calculation,
  // its table mark, the row's last write, when only its prices are set.
  const char* refused;
  double new_price;
  // The first row's prices: a calculation's cash price, or the six set.
  std::vector<double> first_prices;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class RowTransactionTest : public BatchRunTest, public ::testing::WithParamInterface<RowCase> {};

// The rows of a table as their code names them, where another row may be written.
bool OutsideTheFirstFamily(std::string_view table, const db::Row& row) {
  static const std::map<std::string_view, std::string_view> kCodeColumn = {
      {"PRODUTOS", "Codigo"},   {"CALCULO", "Codigo"},
      {"TABELA", "codigo"},     {"N_PROMOCAO", "produto"},
      {"N_COMPRAS", "produto"}, {"PRECO_ANTERIOR", "codigo_promocional"}};
  return row.Int64(kCodeColumn.at(table)) % 1000000 != 123;
}

TEST_P(RowTransactionTest, ARunStoppedInARowLeavesTheRowsBeforeWrittenAndThatRowUntouched) {
  const RowCase& c = GetParam();
  SeedFamily("RODAFINA");
  SeedNormal("RODAFINA", 1000124);
  SeedNormal("RODAFINA", 1000125);
  AddRefusals("RODAFINA");
  Refuse("RODAFINA", c.refused, 1000124);
  Start("RODAFINA");
  Options options;
  options.not_calculate = c.not_calculate;
  options.save_previous = true;
  // Every write a row can make before its last: flags, a note, the origin, the quantity, the
  // table mark and the archive.
  const auto row = [&c](double code, const char* flag, const char* quantity) -> ListRow {
    return {{"Codigo", code},
            {"CodRef", code},
            {"NovoPreco1", c.new_price},
            {"Tabela", std::string("S")},
            {"Quantidade", quantity},
            {"Flag1", std::string(flag)},
            {"Obs", std::string("NOVA")},
            {"Origem", 1.0}};
  };
  const auto others = Snapshot("RODAFINA", OutsideTheFirstFamily);
  db::Connection& connection = session.Window().AIBKOA;
  std::vector<std::string> archive_status;
  connection.SetObserver([&](const db::ConnectionEvent& event) {
    if (event.kind == db::ConnectionEvent::Kind::Statement &&
        event.sql.starts_with("Update or Insert into preco_anterior")) {
      archive_status.push_back(session.Window().Sections().status.Panel1.Caption());
    }
  });
  const std::string shown =
      RunList({row(1000123, "4", "7"), row(1000124, "5", "9"), row(1000125, "6", "3")}, options);
  connection.SetObserver({});

  EXPECT_NE(shown.find("message [Cálculos] Information OK: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Recusado pelo teste"), std::string::npos) << shown;
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"SIM", "NÃO", ""}));
  EXPECT_EQ(Snapshot("RODAFINA", OutsideTheFirstFamily), others);

  // Each archive shown as it is made: the family's five and the second row's own, undone.
  EXPECT_EQ(archive_status, std::vector<std::string>(6, "Salvando preço anterior"));
  // The first row whole.
  const std::array<double, 6> prices = Prices("RODAFINA", 1000123);
  for (std::size_t i = 0; i < c.first_prices.size(); ++i) {
    EXPECT_NEAR(prices[i], c.first_prices[i], 5e-5) << "price " << i + 1;
  }
  const db::Row product = Product("RODAFINA", 1000123);
  // Also through a calculation's save, which stores the quantity that its load read back.
  for (const char* column : {"quant1", "quant2", "quant3", "quant4"}) {
    EXPECT_EQ(product.Int(column), 7) << column;
  }
  EXPECT_EQ(product.Int("origem_produto"), 1);
  const db::Rows flags = Rows("RODAFINA", "n_promocao");
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Int("flag1"), 4);
  const db::Rows notes = Rows("RODAFINA", "n_compras");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Text("observacao"), "NOVA");
  std::map<int, std::string> listed;
  for (const db::Row& row : Rows("RODAFINA", "Tabela")) {
    listed.emplace(row.Int("codigo"), row.Text("promocao"));
  }
  EXPECT_EQ(listed.at(1000123), "INDICAR");
  EXPECT_EQ(Codes(Rows("RODAFINA", "preco_anterior"), "codigo_promocional"),
            (std::set<int>{1000123, 5000123, 6000123, 7000123, 8000123}));
  const std::set<int> calculated = Codes(Rows("RODAFINA", "Calculo"), "Codigo");
  if (c.not_calculate) {
    EXPECT_TRUE(calculated.empty());
  } else {
    EXPECT_EQ(calculated, (std::set<int>{1000123, 5000123, 6000123, 7000123, 8000123}));
  }
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RowTransactionTest,
    ::testing::Values(RowCase{"Calculate", false, "Calculo", 150, {150}},
                      RowCase{
                          "PricesOnly", true, "Tabela", 120, {114.6, 120, 123, 126, 126, 132.3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace batchrun
