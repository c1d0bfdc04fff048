/*
 * Checks what loading a product brings back from its last calculation. Rows go into the Calculo
 * and log_calculo tables, the product is loaded with the recalculation switched off, and the
 * sheet's fields are then printed and compared. The cases run from a product with no record,
 * through a full record, to one record rewritten between loads. The main store's own rows fill the
 * sheet, while the profit line comes from MIRAVE's database.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "forms/dates.h"
#include "forms/simple_controls.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

using testsupport::ChainTest;

// Builds the timestamp from local calendar time, with no time zone conversion, so the hour given
// is the hour the label shows.
db::Timestamp At(int y, unsigned m, unsigned d, int hours, int minutes, int seconds) {
  return std::chrono::local_days(std::chrono::year(y) / m / d) + std::chrono::hours(hours) +
         std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

class RecallTest : public ChainTest {
 protected:
  void SetUp() override {
    SeedFamily("RODAFINA");
    SeedFamily("MIRAVE");
  }
  // Loads without the recalculation, which would rewrite the recalled amounts.
  std::string LoadAtRodafina(const std::string& code) {
    Start("RODAFINA");
    // The click has to come before Load, because the load is what would recalculate.
    Run("click chCalculado\n");
    return Load(code);
  }
};

TEST_F(RecallTest, ANeverCalculatedProductGetsTheDefaultEntryIcms) {
  // An empty result means the load raised no message, even with no calculation to recall.
  EXPECT_EQ(LoadAtRodafina("1000123"), "");
  EXPECT_EQ(Run("print Label57 LabelLucroMirave eICMS_Entrada vlMirave1 eFilial\n"
                "state Label30\n"),
            "Label57 = Último Cálculo:  em \n"
            "LabelLucroMirave = Produtos não calculado na Mirave\neICMS_Entrada = 6,00\n"
            "vlMirave1 = 0,00\neFilial = 0,00\n"
            "Label30: enabled hidden editable color=F0F0F0\n");
  EXPECT_EQ(session.Window().Sections().header.eDataEntrada.Date(), forms::Today());
}

TEST_F(RecallTest, TheLastCalculationComesBackIntoTheSheet) {
  Seed("RODAFINA", "log_calculo",
       {{"codigo", 1000123}, {"usuario", "BIA"}, {"data_hora", At(2025, 1, 2, 8, 0, 0)}});
  // Of the two log rows the sheet shows this one, with the later time.
  Seed("RODAFINA", "log_calculo",
       {{"codigo", 1000123}, {"usuario", "ANA"}, {"data_hora", At(2026, 3, 15, 14, 5, 9)}});
  // The profit is rounded to two decimals for display: 31.456 becomes 31,46.
  Seed("MIRAVE", "Calculo", {{"Codigo", 1000123}, {"Lucro", 31.456}});
  // The amounts all differ, so a column recalled into the wrong field shows up. PIS, for example,
  // is 1.5, Vlr_PIS 1.6 and Pis_Saida 1.7. Two expectations are not copies of their columns:
  // eFilial shows 55,00 for a stored 0, and eCAT shows 100,00 for a stored 7.
  Seed("RODAFINA", "Calculo",
       {{"Codigo", 1000123},
        {"Nota_Fiscal", 1001.0},
        {"Pedido", 1002.0},
        {"IPI", 3.0},
        {"Substituicao", 4.0},
        {"PIS", 1.5},
        {"Cofins", 7.5},
        {"Frete", 2.0},
        {"ICM_Entrada", 12.0},
        {"Valor_Fabrica", 88.5},
        {"Vlr_Filial", 0.0},
        {"ICM_Saida", 17.0},
        {"Vlr_Financeiro", 4.1},
        {"Vlr_PIS", 1.6},
        {"Pis_Saida", 1.7},
        {"Vlr_Cofins", 7.6},
        {"Cofins_Saida", 7.7},
        {"Vlr_IPI", 3.1},
        {"Vlr_Frete", 2.1},
        {"Vlr_ICME", 12.1},
        {"Vlr_ICMS", 17.1},
        {"Vlr_IPI_Saida", 0.5},
        {"CAT", 7},
        {"novo_calculo", "S"},
        {"calculo_lote", "S"}});
  LoadAtRodafina("1000123");
  EXPECT_EQ(Run("print Label57 Label30 LabelLucroMirave vlMirave1 VlMirave6\n"
                "print eNF ePedido eIPI_Entrada eSubstituicao ePIS_Entrada eCofins_Entrada eFrete\n"
                "print eICMS_Entrada eValorFabrica eFilial eICMS_Saida vSubstituicao vPIS_Entrada\n"
                "print vPIS_Saida vCofins_Entrada vCofins_Saida vIPI_Entrada vFrete vICMS_Entrada\n"
                "print vICMS_Saida vIPI_Saida vDespesas eCAT\nstate Label30\n"),
            "Label57 = Último Cálculo: ANA em 15/03/2026 14:05:09\n"
            "Label30 = NOVO CÁLCULO - CÁLCULO EM LOTE\n"
            "LabelLucroMirave = Lucro Mirave: 31,46\nvlMirave1 = 100,00\nVlMirave6 = 95,00\n"
            "eNF = 1.001,00\nePedido = 1.002,00\neIPI_Entrada = 3,00\neSubstituicao = 4,00\n"
            "ePIS_Entrada = 1,50\neCofins_Entrada = 7,50\neFrete = 2,00\n"
            "eICMS_Entrada = 12,00\neValorFabrica = 88,500\neFilial = 55,00\n"
            "eICMS_Saida = 17,00\nvSubstituicao = 4,1000\nvPIS_Entrada = 1,6000\n"
            "vPIS_Saida = 1,7000\nvCofins_Entrada = 7,6000\nvCofins_Saida = 7,7000\n"
            "vIPI_Entrada = 3,1000\nvFrete = 2,1000\nvICMS_Entrada = 12,1000\n"
            "vICMS_Saida = 17,1000\nvIPI_Saida = 0,5000\nvDespesas = 17,0000\neCAT = 100,00\n"
            "Label30: enabled visible editable color=F0F0F0\n");
}

TEST_F(RecallTest, TheMarksTheBranchValueAndAVersionsRecord) {
  Seed("RODAFINA", "Calculo", {{"Codigo", 1000123}, {"Nota_Fiscal", 500.0}});
  struct Case {
    const char* fresh;
    const char* batch;
    // Zero stands for no stored branch value, and the load then falls back to 55.
    double branch;
    const char* shown;
  };
  LoadAtRodafina("1000123");
  db::Connection store = Connect(StorePath("RODAFINA"));
  // Only S sets a mark in these rows; N and the empty text both leave it out. The joining dash
  // appears only when both marks are set, as in the test above.
  for (const Case& c : {Case{"S", "N", 0, "Label30 = NOVO CÁLCULO\neFilial = 55,00\n"},
                        Case{"", "S", 70, "Label30 = CÁLCULO EM LOTE\neFilial = 70,00\n"},
                        Case{"N", "", 0, "Label30 = \neFilial = 55,00\n"}}) {
    SCOPED_TRACE(c.shown);
    // There is no where clause, so every row of Calculo changes; this test seeds just one.
    store.Execute(
        "update Calculo set novo_calculo = :fresh, calculo_lote = :batch, Vlr_Filial = :branch",
        {{"fresh", c.fresh}, {"batch", c.batch}, {"branch", c.branch}});
    // The update goes through a separate connection, so the product must be loaded again before
    // the window shows it.
    Load("1000123");
    EXPECT_EQ(Run("print Label30 eFilial\n"), c.shown);
    // The window's context must hold the same branch value as the field, 70 when stored and 55
    // otherwise.
    EXPECT_EQ(session.Window().Context.Facts.Custo_Filial, c.branch != 0 ? c.branch : 55);
  }
  // A version recalls its normal product's record.
  Load("5000123");
  // The record was seeded under 1000123 only, so 500,00 can only have come from there.
  EXPECT_EQ(Run("print eNF\n"), "eNF = 500,00\n");
}

}  // namespace
