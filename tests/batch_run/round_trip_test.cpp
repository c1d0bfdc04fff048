// A run's result list handed out as a workbook and read back in by the import.
#include <gtest/gtest.h>

#include <fstream>

#include "batch/list_file.h"
#include "batch_run_fixture.h"

namespace batchrun {
namespace {

// The code and the six new prices of every row.
std::vector<std::vector<double>> CodesAndPrices(const forms::Table& list) {
  std::vector<std::vector<double>> rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    std::vector<double> values = {list.Number(row, "Codigo")};
    for (int i = 1; i <= 6; ++i)
      values.push_back(list.Number(row, "NovoPreco" + std::to_string(i)));
    rows.push_back(std::move(values));
  }
  return rows;
}

TEST_F(BatchRunTest, AResultListExportedAndImportedBackGivesTheSameCodesAndPrices) {
  for (const int code : {1000201, 1000202, 1000203}) SeedNormal("MIRAVE", code);
  // The import reads the normal products by their table mark.
  Connect(StorePath("MIRAVE")).Execute("update Produtos set Tabela = 'NR'");
  Start("MIRAVE");
  std::vector<ListRow> rows;
  for (const double code : {1000201.0, 1000202.0, 1000203.0}) {
    rows.push_back({{"Codigo", code},
                    {"CodRef", code},
                    {"RegraPrecoCalculo", 1.0},
                    {"NovoPreco1", code / 10000 + 0.1},
                    {"NovoPreco2", 104.35},
                    {"NovoPreco3", 107.9},
                    {"NovoPreco4", 112.45},
                    {"NovoPreco5", 99.99},
                    {"NovoPreco6", 96.5}});
  }
  std::vector<std::vector<double>> result;
  const std::vector<std::string> formats = {"xlsx", "xls"};
  RunList(rows, Options{}, [&](batch::TFrmLote& view) {
    result = CodesAndPrices(view.List());
    for (const std::string& format : formats) {
      view.ExportListToSpreadsheet((Folder() / ("resultado." + format)).string());
    }
  });
  ASSERT_EQ(result.size(), 3u);

  // The export's columns: A the code, M the store, F to K the six new prices.
  std::ofstream(Folder() / "config_columns.ini")
      << "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=M\n[NORMAL]\n"
         "Preco1=F\nPreco2=G\nPreco3=H\nPreco4=I\nPreco5=J\nPreco6=K\nRegraPrecoCalculo=1\n";
  for (const std::string& format : formats) {
    SCOPED_TRACE(format);
    Run("click Button5\nchoose \"" + (Folder() / ("resultado." + format)).string() +
        "\"\nclick Button1\nclick btOk\nclick btFechar\n");
    EXPECT_EQ(CodesAndPrices(*StoredList()), result);
  }
}

}  // namespace
}  // namespace batchrun
