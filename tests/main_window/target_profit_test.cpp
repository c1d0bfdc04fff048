#include "engine/target_profit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/numbers.h"
#include "forms/numeric_edit.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace {

// The priced product 1000123 at RODAFINA, its last purchase typed by the clerk.
class TargetProfitTest : public testsupport::ChainTest {
 protected:
  void SetUp() override {
    Grant("PERMISSAO_CALCULO", "CAIXA", 1);
    std::vector<double> standard;
    for (int cents = 100; cents <= 100000; cents += 250) standard.push_back(cents / 100.0);
    SetStandardPrices(standard);
    SeedFamily("RODAFINA");
  }

  void LoadWithPurchase() {
    Start("RODAFINA");
    ASSERT_EQ(Load("1000123"), "");
    ASSERT_EQ(Run("type eNF 100\ntype ePedido 100\ntype eIPI_Entrada 10\nfocus eFrete\n"), "");
  }

  // Every field's text and every label's caption of the main window.
  std::map<std::string, std::string> Shown() {
    std::map<std::string, std::string> shown;
    for (const forms::Control* control : session.Window().Controls()) {
      if (const auto* edit = dynamic_cast<const forms::Edit*>(control)) {
        shown[edit->Name()] = edit->Text();
      } else {
        shown[control->Name()] = control->Caption();
      }
    }
    return shown;
  }

  static constexpr char kPrices[] =
      "print VlCalculado1 VlCalculado2 VlCalculado3 VlCalculado4 VlBalcao5 VlBalcao6 eLucro "
      "eCusto\n";
};

// Enter enters the price found as if typed into the cash price and left: the term prices are
// derived and snapped, and the profit beside the target is the one the snapped price gives.
TEST_F(TargetProfitTest, EnterEntersThePriceOfTheTarget) {
  LoadWithPurchase();
  window::TFormPrincipal& main = session.Window();
  const engine::TargetPrice found = engine::FindCashPriceForProfit(main.Sheet(), 25);
  ASSERT_EQ(found.outcome, engine::TargetOutcome::Found);
  EXPECT_NEAR(found.profit, 25, 0.01 + 1e-9);

  const std::string searched =
      Run("type eLucroDesejado 25\nkey Enter\n" + std::string(kPrices) + "print lblLucroObtido\n");
  const std::string profit = main.Sections().results.eLucro.Text();
  EXPECT_NE(main.Sections().prices.VlCalculado1.GetValue(), found.price) << "snapped";
  EXPECT_NE(searched.find("eLucro = " + profit + "\n"), std::string::npos) << searched;
  EXPECT_NE(searched.find("lblLucroObtido = Lucro obtido: " + profit + "%\n"), std::string::npos)
      << searched;
  EXPECT_EQ(Run("state eLucroDesejado\n"),
            "eLucroDesejado: enabled visible editable color=FFFFFF focused\n");
  EXPECT_TRUE(main.SheetEdited);

  // The clerk typing the found price comes to the same sheet.
  const std::string typed = Run("type VlCalculado1 " + forms::FormatFixed(found.price, 2, false) +
                                "\nfocus eNF\n" + kPrices + "print lblLucroObtido\n");
  EXPECT_EQ(typed, searched);
  // Another profit is no longer the one obtained.
  EXPECT_EQ(Run("type VlCalculado1 500\nfocus eNF\nprint lblLucroObtido\n"), "lblLucroObtido = \n");
}

// The headless driver's program reaches the field as a clerk's script does.
TEST_F(TargetProfitTest, TheDriverProgramTypesTheTarget) {
  Configure({"RODAFINA"});
  const std::string script = (Folder() / "lucro.txt").string();
  std::ofstream(script) << Fill(
      "callproc Cálculos {host} CAIXA x\nselect eLojas RODAFINA\n"
      "type eCodigo 1000123\nkey Enter\n"
      "type eNF 100\ntype ePedido 100\ntype eIPI_Entrada 10\nfocus eFrete\n"
      "type eLucroDesejado 25\nkey Enter\nprint VlCalculado1 VlCalculado2 eLucro lblLucroObtido\n");
  EXPECT_EQ(RunDriver(script),
            "VlCalculado1 = 238,50\nVlCalculado2 = 246,00\neLucro = 25,11\n"
            "lblLucroObtido = Lucro obtido: 25,11%\nexit 0\n");
}

struct RefusedCase {
  const char* name;
  const char* purchase;  // typed before the target
  const char* target;
  const char* message;
};

class RefusedTargetTest : public TargetProfitTest,
                          public testing::WithParamInterface<RefusedCase> {};

// A target no price reaches shows why and leaves every field and caption as it was.
TEST_P(RefusedTargetTest, ChangesNothing) {
  const RefusedCase& c = GetParam();
  Start("RODAFINA");
  ASSERT_EQ(Load("1000123"), "");
  ASSERT_EQ(Run(std::string(c.purchase) + "type eLucroDesejado " + c.target + "\n"), "");
  const auto before = Shown();
  EXPECT_EQ(Run("key Enter\n"), std::string("message [] Warning OK: ") + c.message + " -> OK\n");
  for (const auto& [name, text] : Shown()) EXPECT_EQ(text, before.at(name)) << name;
}

// RODAFINA charges 9 % of ICMS and 17 % of expenses on every price: 74 % is its limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTargetTest,
    testing::Values(RefusedCase{"AboveEveryPrice", "type ePedido 100\nfocus eFrete\n", "74,01",
                                "Lucro desejado de 74,01% inalcançável: nenhum preço à vista até "
                                "100.000.000,00 dá um lucro tão alto."},
                    RefusedCase{
                        "NothingBought", "", "25",
                        "O produto está com custo zero: o lucro não depende do preço, e o lucro "
                        "desejado não pode ser calculado."}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A protected promotion locks the cash price against the clerk, and so against the search.
TEST_F(TargetProfitTest, AProtectedPromotionKeepsItsPrice) {
  Grant("PERMISSAO_CALCULO_PROMOCOES", "NUMEROS: (15;20), USUARIOS: OP9", 2);
  SeedProduct("RODAFINA",
              {{"Codigo", 1000200}, {"Codigo_Referencia", 1000200}, {"Mirave1", 100.0}});
  Seed("RODAFINA", "N_Promocao", {{"produto", 1000200}, {"flag2", 15}});
  Start("RODAFINA");
  ASSERT_EQ(Load("1000200"), "");
  ASSERT_EQ(Run("type ePedido 60\nfocus eFrete\ntype eLucroDesejado 25\n"), "");
  EXPECT_EQ(Run("key Enter\nprint VlCalculado1\n"),
            "message [] Warning OK: O preço à vista deste produto não pode ser alterado. -> OK\n"
            "VlCalculado1 = 100,00\n");
}

// The field takes a target only while a product is loaded for a user who may calculate, and
// starts empty with every product.
TEST_F(TargetProfitTest, FollowsTheProductAndTheRight) {
  Start("RODAFINA");
  EXPECT_EQ(Run("type eLucroDesejado 25\nkey Enter\nstate eLucroDesejado\n"),
            "eLucroDesejado: disabled visible editable color=FFFFFF\n");
  ASSERT_EQ(Load("1000123"), "");
  EXPECT_EQ(Run("type ePedido 100\nfocus eFrete\ntype eLucroDesejado 25\nkey Enter\n"
                "state eLucroDesejado\n"),
            "eLucroDesejado: enabled visible editable color=FFFFFF focused\n");
  EXPECT_EQ(Run("focus eCodigo\nprint eLucroDesejado lblLucroObtido\nstate eLucroDesejado\n"),
            "eLucroDesejado = 0,00\nlblLucroObtido = \n"
            "eLucroDesejado: disabled visible editable color=FFFFFF\n");
  EXPECT_EQ(Run("type eCodigo 999\nkey Enter\nstate eLucroDesejado\n"),
            "message [] Error OK: Código não encontrado -> OK\n"
            "eLucroDesejado: disabled visible editable color=FFFFFF\n");

  Revoke("PERMISSAO_CALCULO");
  Start("RODAFINA");
  ASSERT_EQ(Load("1000123"), "");
  EXPECT_EQ(Run("state eLucroDesejado\n"),
            "eLucroDesejado: disabled visible editable color=FFFFFF\n");
}

}  // namespace
