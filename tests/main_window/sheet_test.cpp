#include <gtest/gtest.h>

#include <string>

#include "main_window/window_fixture.h"
#include "window/library_state.h"

namespace {

using testsupport::MainWindowTest;

// The main window on the host's database with a product in the sheet as a load leaves it.
class SheetTest : public MainWindowTest {
 protected:
  void Start(const std::string& store, const std::string& label, const std::string& filo) {
    WriteSettings({{"SUPORTE", support}, {"VERENDA", host}, {"GB-LUMEN", host}});
    std::string script = Fill("callproc Cálculos {host} CAIXA x\n");
    if (store != "MIRAVE") script += "select eLojas " + store + "\n";
    ASSERT_EQ(session.Run(script + "type eCodigo 1234567\n").status, 0);
    window::TFormPrincipal& main = session.Window();
    main.Sections().header.lblProduto.SetCaption(label);
    main.Context.Facts.Filo = filo;
  }
  std::string Run(const std::string& script) {
    const auto result = session.Run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  }
};

TEST_F(SheetTest, TheWorkedExampleComesOutOfTypingTheInputs) {
  Start("VERENDA", "PEDAL ALUMINIO WELLGO", "B");
  EXPECT_EQ(Run("type eNF 100\ntype ePedido 100\ntype eIPI_Entrada 10\ntype eFrete 2\n"
                "type eICMS_Entrada 5\ntype VlCalculado1 250\nkey Enter\n"
                "print vIPI_Entrada vSubstituicao vFrete vICMS_Entrada eValorFabrica eCAT\n"
                "print eICMS_Saida vICMS_Saida eIRPJ vIRPJ eCSLL vCSLL ePREVIDENCIA vPrevidencia\n"
                "print eDespesas vDespesas eCusto eFilial eLucro VlCalculado1\n"
                "state eLucro\nstate VlCalculado2\n"),
            "vIPI_Entrada = 10,0000\nvSubstituicao = 0,0000\nvFrete = 2,2000\n"
            "vICMS_Entrada = 5,5000\neValorFabrica = 117,700\neCAT = 50,00\n"
            "eICMS_Saida = 10,00\nvICMS_Saida = 25,0000\neIRPJ = 1,20\nvIRPJ = 1,5000\n"
            "eCSLL = 1,08\nvCSLL = 1,3500\nePREVIDENCIA = 3,00\nvPrevidencia = 3,7500\n"
            "eDespesas = 17,00\nvDespesas = 42,5000\neCusto = 191,80\neFilial = 133,50\n"
            "eLucro = 23,28\nVlCalculado1 = 250,00\n"
            "eLucro: enabled visible readonly color=DDDDDD\n"
            "VlCalculado2: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(session.Window().Sections().results.eLucro.FontColor(), forms::kBlue);
  EXPECT_TRUE(session.Window().SheetEdited);
}

TEST_F(SheetTest, ATypedEntryIcmsWinsOnlyWhenTheUserChangedIt) {
  // At the head store a positive entry ICMS of a product not of Filo "M" becomes 3,5.
  Start("MIRAVE", "PEDAL ALUMINIO WELLGO", "B");
  window::TFormPrincipal& main = session.Window();
  // The rate shows 4,00 as a recalled calculation leaves it, and the user comes in from the code.
  Run("type eNF 100\nfocus eCodigo\n");
  main.Sections().purchase.eICMS_Entrada.SetValue(4);
  EXPECT_EQ(Run("type eICMS_Entrada 4\nfocus eNF\nprint eICMS_Entrada\n"),
            "eICMS_Entrada = 3,50\n");
  EXPECT_EQ(Run("type eICMS_Entrada 5\nfocus eNF\nprint eICMS_Entrada vICMS_Entrada\n"
                "type ePedido 90\nprint eICMS_Entrada\n"),
            "eICMS_Entrada = 5,00\nvICMS_Entrada = 5,0000\neICMS_Entrada = 5,00\n");
  EXPECT_EQ(Run("focus eICMS_Entrada\nfocus eNF\nprint eICMS_Entrada\n"), "eICMS_Entrada = 3,50\n");
}

TEST_F(SheetTest, TheSecondCounterPriceFollowsTheFirstWhenEntered) {
  struct Case {
    const char* store;
    const char* expected;
  };
  for (const Case& c :
       {Case{"MIRAVE", "VlBalcao6 = 105,00\n"}, Case{"GB-LUMEN", "VlBalcao6 = 110,00\n"}}) {
    SCOPED_TRACE(c.store);
    Start(c.store, "PEDAL", "B");
    EXPECT_EQ(Run("type VlBalcao5 100\nfocus VlBalcao6\nprint VlBalcao6\n"), c.expected);
  }
}

TEST_F(SheetTest, LeavingACurrentPriceRecalculatesOnlyWhileTheCalculationIsShown) {
  Start("VERENDA", "PEDAL", "B");
  window::TFormPrincipal& main = session.Window();
  engine::PurchaseSection& purchase = main.Sections().purchase;
  Run("type eIPI_Entrada 10\nfocus vlAtual1\n");
  purchase.eNF.SetValue(100);
  EXPECT_EQ(Run("focus vlMirave1\nprint vIPI_Entrada\n"), "vIPI_Entrada = 10,0000\n");

  Run("click chCalculado\n");
  purchase.eNF.SetValue(200);
  EXPECT_EQ(Run("focus vlAtual1\nfocus vlMirave1\nprint vIPI_Entrada\n"),
            "vIPI_Entrada = 10,0000\n");
  // "Calcular" recalculates by hand once a product is loaded.
  main.ProductLoadStarted();
  EXPECT_EQ(Run("click btCalcular\nprint vIPI_Entrada\n"), "vIPI_Entrada = 20,0000\n");
}

TEST_F(SheetTest, KeysMoveThroughTheSheet) {
  Start("VERENDA", "PEDAL", "B");
  // The point key enters the decimal comma; Enter goes on, Backspace one field back.
  EXPECT_EQ(Run("type eIPI_Entrada 12.5\nkey Enter\nstate vIPI_Entrada\nstate eSubstituicao\n"
                "key Backspace\nprint eIPI_Entrada\nstate eIPI_Entrada\n"),
            "vIPI_Entrada: enabled visible readonly color=FFFFFF\n"
            "eSubstituicao: enabled visible editable color=FFFFFF focused\n"
            "eIPI_Entrada = 12,50\n"
            "eIPI_Entrada: enabled visible editable color=FFFFFF focused\n");
}

}  // namespace
