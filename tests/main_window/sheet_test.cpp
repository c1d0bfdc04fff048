#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "forms/simple_controls.h"
#include "window/library_state.h"
#include "window_support/window_fixture.h"

namespace {

using testsupport::MainWindowTest;

// The main window on the host's database with a product in the sheet as a load leaves it.
class SheetTest : public MainWindowTest {
 protected:
  void Start(const std::string& store, const std::string& label, const std::string& filo) {
    WriteSettings({{"SUPORTE", support},
                   {"MIRAVE", host},
                   {"VERENDA", host},
                   {"GB-LUMEN", host},
                   {"RODAFINA", host}});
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
  // The invoice and the rate show what a recalled calculation leaves, and the user comes in
  // from the code (entering it cleared the sheet).
  Run("focus eNF\nfocus eCodigo\n");
  main.Sections().purchase.eNF.SetValue(100);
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

  // Unchecking the option goes back to the code field, which clears the sheet.
  Run("click chCalculado\ntype eIPI_Entrada 10\nfocus vlAtual1\n");
  purchase.eNF.SetValue(200);
  EXPECT_EQ(Run("focus vlMirave1\nprint vIPI_Entrada\n"), "vIPI_Entrada = 0,0000\n");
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

TEST_F(SheetTest, LeavingTheCashPriceDerivesTheTermAndCounterPrices) {
  Start("VERENDA", "PEDAL", "B");
  // Unchecking "Preço Padrão" goes back to the code field, as the option's action does.
  EXPECT_EQ(Run("click chPrecoPadrao\ntype VlCalculado1 97\nkey Enter\n"
                "print VlCalculado1 VlCalculado2 VlCalculado3 VlCalculado4 VlBalcao5 VlBalcao6\n"
                "print eCusto eDifBalcao1 eDifBalcao2\n"),
            "VlCalculado1 = 97,00\nVlCalculado2 = 100,00\nVlCalculado3 = 105,26\n"
            "VlCalculado4 = 105,26\nVlBalcao5 = 108,42\nVlBalcao6 = 113,68\n"
            // The margins follow the cost the recalculation wrote.
            "eCusto = 28,75\neDifBalcao1 = 73,48\neDifBalcao2 = 74,71\n");
  EXPECT_TRUE(session.Window().SheetEdited);
}

TEST_F(SheetTest, ALaterTermsPriceIsSnappedAboveThePreviousOne) {
  SetStandardPrices({10, 15, 20, 25});
  Start("VERENDA", "PEDAL", "B");
  window::TFormPrincipal& main = session.Window();
  EXPECT_EQ(Run("type VlCalculado1 16\nfocus eNF\nprint VlCalculado1 VlCalculado2\n"),
            "VlCalculado1 = 15,00\nVlCalculado2 = 20,00\n");
  main.SheetEdited = false;
  // 16 would snap to 15, the cash price, so it goes one standard price further up.
  EXPECT_EQ(Run("type VlCalculado2 16\ntype VlCalculado3 12\ntype VlCalculado4 9\nfocus eNF\n"
                "print VlCalculado2 VlCalculado3 VlCalculado4 eLucro\n"),
            "VlCalculado2 = 20,00\nVlCalculado3 = 25,00\nVlCalculado4 = 9,00\n"
            "eLucro = " +
                main.Sections().results.eLucro.Text() + "\n");
  EXPECT_TRUE(main.SheetEdited);
}

TEST_F(SheetTest, TheExitIcmsTheUserTypedIsShownOnlyInItsField) {
  // The store rewrites 9 at every run without locking the field.
  Start("RODAFINA", "PEDAL", "B");
  EXPECT_EQ(Run("type VlCalculado1 100\ntype eICMS_Saida 12\nfocus eNF\n"
                "print eICMS_Saida vICMS_Saida\nfocus eICMS_Saida\nprint eICMS_Saida\n"),
            "eICMS_Saida = 9,00\nvICMS_Saida = 9,0000\neICMS_Saida = 12,00\n");
}

TEST_F(SheetTest, EnteringTheFreightDropsTheEntryIcmsOfASubstitution) {
  Start("VERENDA", "PEDAL", "B");
  // As a recalled calculation leaves them, with the focus coming from the code.
  engine::PurchaseSection& purchase = session.Window().Sections().purchase;
  purchase.eNF.SetValue(100);
  purchase.eICMS_Entrada.SetValue(5);
  purchase.eSubstituicao.SetValue(8);
  EXPECT_EQ(Run("focus eFrete\nprint eICMS_Entrada vICMS_Entrada vSubstituicao\n"),
            "eICMS_Entrada = 0,00\nvICMS_Entrada = 0,0000\nvSubstituicao = 8,0000\n");
}

TEST_F(SheetTest, AChangedDollarQuoteDatesItselfToday) {
  Start("VERENDA", "PEDAL", "B");
  engine::PurchaseSection& purchase = session.Window().Sections().purchase;
  purchase.eDolar.SetVisible(true);
  const auto old = std::chrono::year(2020) / 1 / 2;
  for (forms::DatePicker* date : purchase.quote_dates) date->SetDate(old);
  Run("type eDolarNegociado 5,25\nfocus eDtDolarNegociado\nfocus eDolarPago\n"
      "focus eDtDolarPago\n");
  EXPECT_EQ(purchase.eDtDolarNegociado.Date(), forms::Today());
  EXPECT_EQ(purchase.eDtDolarPago.Date(), old);
}
