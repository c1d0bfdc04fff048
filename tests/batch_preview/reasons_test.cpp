// Why a batch row is "NÃO": each reason from a list made to give it, as the result view shows
// it, as the list file stores it and as the export writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "batch/list_record.h"
#include "batch/spreadsheet.h"
#include "batch_run/batch_run_fixture.h"
#include "window_support/window_session.h"

namespace batchpreview {
namespace {

using batchrun::ListRow;
using batchrun::Options;

struct ReasonCase {
  const char* name;
  ListRow row;
  Options options;
  // Rights granted besides the right to calculate.
  std::vector<const char*> rights;
  const char* outcome;
  std::string reason;
};

// "Não calcular" checked.
Options NotCalculating() {
  Options options;
  options.not_calculate = true;
  return options;
}

// A list of flags and notes only.
Options WithoutPrices() {
  Options options;
  options.has_prices = false;
  return options;
}

// "Permitir Lucro Negavito" unchecked.
Options WithoutNegativeProfit() {
  Options options;
  options.negative_profit = false;
  return options;
}

const ReasonCase kCases[] = {
    {"NotFound",
     {{"Codigo", 1000299.0}, {"NovoPreco1", 150.0}},
     {},
     {},
     "NÃO",
     "Produto não encontrado na loja"},
    {"NotFoundSettingPrices",
     {{"Codigo", 1000299.0},
      {"RegraPrecoCalculo", 1.0},
      {"NovoPreco1", 150.0},
      {"NovoPreco2", 151.0},
      {"NovoPreco3", 152.0},
      {"NovoPreco4", 153.0},
      {"NovoPreco5", 154.0},
      {"NovoPreco6", 155.0}},
     NotCalculating(),
     {},
     "NÃO",
     "Produto não encontrado na loja"},
    // A code of a table with a rule: not there, whatever the rule.
    {"NotFoundDerivingPrices",
     {{"Codigo", 1000299.0}, {"NovoPreco1", 150.0}},
     NotCalculating(),
     {},
     "NÃO",
     "Produto não encontrado na loja"},
    {"NoNewPrice1", {{"Codigo", 1000124.0}}, {}, {}, "NÃO", "Sem novo preço 1"},
    {"NoNewPrice1SettingPrices",
     {{"Codigo", 1000124.0}},
     NotCalculating(),
     {},
     "NÃO",
     "Sem novo preço 1"},
    // The import's mark, with its reason, stays through the run.
    {"BelowItsMinimum",
     {{"Codigo", 1000124.0},
      {"NovoPreco1", 150.0},
      {"Calculado", std::string("NÃO")},
      {"Motivo", std::string("Preço 2 9,00 abaixo do mínimo 2 10,00")}},
     {},
     {},
     "NÃO",
     "Preço 2 9,00 abaixo do mínimo 2 10,00"},
    {"ALossNotAllowedByTheOptions",
     {{"Codigo", 1000125.0}, {"NovoPreco1", 150.0}},
     WithoutNegativeProfit(),
     {},
     "NÃO",
     "Lucro -59,33 sem permissão de lucro negativo"},
    {"IncompletePrices",
     {{"Codigo", 1000124.0},
      {"RegraPrecoCalculo", 1.0},
      {"NovoPreco1", 150.0},
      {"NovoPreco2", 155.0},
      {"NovoPreco4", 160.0}},
     NotCalculating(),
     {},
     "NÃO",
     "Preços incompletos: falta o preço 3"},
    {"NoPriceRule",
     {{"Codigo", 8000123.0}, {"CodRef", 1000123.0}, {"NovoPreco1", 70.0}},
     NotCalculating(),
     {},
     "NÃO",
     "Preços não gravados: código sem regra de preço"},
    {"NothingToWrite",
     {{"Codigo", 1000124.0}},
     WithoutPrices(),
     {},
     "NÃO",
     "Sem flags nem compras a gravar"},
    {"ALossWithoutTheRightToSaveIt",
     {{"Codigo", 1000125.0}, {"NovoPreco1", 150.0}},
     {},
     {},
     "NÃO",
     // The message the save showed, cut to the field's width.
     "Usuário não tem permissão para gravar cálculo com lucro…"},
    {"ALossWithTheRightToSaveIt",
     {{"Codigo", 1000125.0}, {"NovoPreco1", 150.0}},
     {},
     {"PERMISSAO_CALCULO_NEGATIVO"},
     "SIM",
     ""},
    {"The50000TableWithoutTheRight",
     {{"Codigo", 5000123.0},
      {"CodRef", 1000123.0},
      {"RegraPrecoCalculo", 1.0},
      {"NovoPreco1", 80.0}},
     {},
     {},
     "NÃO",
     "Usuário não tem permissão para calcular essa tabela"},
    // A message of two lines on one.
    {"ARetiredTable",
     {{"Codigo", 7000000.0},
      {"CodRef", 1000124.0},
      {"RegraPrecoCalculo", 1.0},
      {"NovoPreco1", 80.0}},
     {},
     {},
     "NÃO",
     "Código de tabela inexistentes.... Tabelas promocionais…"},
    {"AnErrorThatStopsTheRun",
     {{"Codigo", 1000124.0}, {"NovoPreco1", 150.0}, {"Flag1", std::string("abc")}},
     {},
     {},
     "NÃO",
     "Erro: Dynamic SQL Error -SQL error code = -303 -conversion…"},
    // A row done has no reason, also when it had one from an earlier run.
    {"Done",
     {{"Codigo", 1000124.0}, {"NovoPreco1", 150.0}, {"Motivo", std::string("Sem novo preço 1")}},
     {},
     {},
     "SIM",
     ""},
};

struct ReasonRun {
  const ReasonCase* reason;
  bool preview;
};

void PrintTo(const ReasonRun& r, std::ostream* out) {
  *out << r.reason->name << (r.preview ? " previewed" : "");
}

// Every case run, and previewed where "Simular" can be pressed.
std::vector<ReasonRun> Runs() {
  std::vector<ReasonRun> runs;
  for (const ReasonCase& c : kCases) {
    runs.push_back({&c, false});
    if (c.options.has_prices && !c.options.not_calculate) runs.push_back({&c, true});
  }
  return runs;
}

// The last cell of the grid's first row as `rows DBGrid1` printed it: the reason.
std::string ShownReason(const std::string& out) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("DBGrid1[1]: ")) continue;
    const std::size_t at = line.rfind(" | ");
    return at == std::string::npos ? std::string() : line.substr(at + 3);
  }
  ADD_FAILURE() << "no row shown in\n" << out;
  return {};
}

std::string CellText(const batch::CellValue& cell) {
  return std::holds_alternative<std::monostate>(cell) ? std::string() : batch::CellText(cell);
}

class ReasonTest : public batchrun::BatchRunTest, public ::testing::WithParamInterface<ReasonRun> {
 protected:
  void SetUp() override {
    BatchRunTest::SetUp();
    SeedFamily("RODAFINA");
    SeedNormal("RODAFINA", 1000124);
    SeedNormal("RODAFINA", 1000125);
    SeedProduct("RODAFINA", {{"Codigo", 7000000}, {"Codigo_Referencia", 1000124}});
    // A purchase price above the new cash price: a loss.
    Seed("RODAFINA", "Calculo", {{"Codigo", 1000125}, {"Pedido", 200.0}});
  }
};

TEST_P(ReasonTest, TheRowsReasonIsShownStoredAndExported) {
  const ReasonCase& c = *GetParam().reason;
  for (const char* right : c.rights) Grant(right, "CAIXA", 2);
  Start("RODAFINA");
  Options options = c.options;
  options.preview = GetParam().preview;
  const std::filesystem::path exported = Folder() / "motivos.xlsx";
  const std::string shown =
      RunList({c.row}, options,
              "rows DBGrid1\nchoose " + testsupport::ScriptToken(exported.string()) +
                  "\nclick Button3\nclick btFechar\n");
  EXPECT_EQ(ShownReason(shown), c.reason) << shown;

  const batch::Workbook workbook = batch::Workbook::Open(exported);
  const batch::Worksheet& sheet = workbook.Sheet(1);
  EXPECT_EQ(CellText(sheet.Cell("AT", 1)), "Motivo");
  EXPECT_EQ(CellText(sheet.Cell("AT", 2)), c.reason);
  EXPECT_EQ(CellText(sheet.Cell("AU", 1)), "");

  // What the preview made of the list is not stored: the list file keeps the list as given.
  if (GetParam().preview) return;
  const std::shared_ptr<forms::Table> stored = StoredList();
  ASSERT_EQ(stored->RowCount(), 1);
  EXPECT_EQ(stored->Text(0, "Calculado"), c.outcome);
  EXPECT_EQ(stored->Text(0, "Motivo"), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReasonTest, ::testing::ValuesIn(Runs()), [](const auto& info) {
  return std::string(info.param.reason->name) + (info.param.preview ? "Previewed" : "");
});

}  // namespace
}  // namespace batchpreview
