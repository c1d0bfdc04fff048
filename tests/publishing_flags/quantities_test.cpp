/*
 * Tests how quantities and the automatic flag get from the window to the product table. The first
 * test watches the statements the window sends, to tell the stored procedure from a direct write,
 * and compares the rows afterwards. The automatic flag is switched by choosing "SIM" or "NAO" in
 * eAutomatico, and its effects are followed in the panel, in Tabela and in the products of the
 * family. Data must be seeded before the window starts or loads, except where a test wants the
 * window to be out of date.
 */
#include "publishing/quantities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/numeric_edit.h"
#include "publishing_flags/flags_fixture.h"
#include "support/printers.h"
#include "window/library_state.h"
#include "window/main_window.h"

namespace {

using testsupport::FlagsTest;
using testsupport::Values;

constexpr char kProcedure[] = "execute procedure produtos_atualiza_quant";

TEST_F(FlagsTest, QuantitiesGoThroughTheProcedureOnlyAtTheHeadStoreAsConfigured) {
  const std::string lower_head = LowerCaseDatabase();
  const std::string upper_head = NewHostDatabase("HEAD");
  // SeedFamily runs once with head set to each file, so both databases hold the family when the
  // cases switch between them.
  for (const std::string& path : {lower_head, upper_head}) {
    head = path;
    SeedFamily("MIRAVE");
  }
  SeedFamily("RODAFINA");
  head = lower_head;
  StartAt("RODAFINA");
  // Only the first case meets both conditions, the store MIRAVE and a head path without capitals.
  // The other two each break one of them and must use another statement.
  const struct {
    std::string head;
    const char* store;
    bool procedure;
  } cases[] = {
      {lower_head, "MIRAVE", true},
      {lower_head, "RODAFINA", false},
      {upper_head, "MIRAVE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " at " + c.head);
    head = c.head;
    Configure({"RODAFINA"});
    Run("activate\nselect eLojas " + std::string(c.store) + "\n");
    window::TFormPrincipal& window = session.Window();
    std::vector<std::string> statements;
    std::string shown;
    // The status text is copied while the statement is being reported, because the label is empty
    // again by the time OnExit returns.
    window.AIBKOA.SetObserver([&](const db::ConnectionEvent& event) {
      if (event.kind != db::ConnectionEvent::Kind::Statement) return;
      statements.emplace_back(event.sql);
      shown = window.Sections().status.Label8.Caption();
    });
    // Leaving the 70.000 table's last quantity stores the table's quantities.
    window::PromotionalSection& p = window.Sections().promo;
    // The code to be stored is taken from this label, not from a loaded product.
    p.Label106.SetCaption("7000123");
    int quantity = 11;
    // The fields receive 11, 12, 13 and 14, which are expected in Quant1 to Quant4 in that order.
    for (forms::NumericEdit* field : {&p.eQde701, &p.eQde702, &p.eQde703, &p.eQde704}) {
      field->SetValue(quantity++);
    }
    p.eQde704.OnExit();
    // The observer refers to variables of this loop round, so it has to be removed before they go
    // out of scope while the window lives on.
    window.AIBKOA.SetObserver({});
    // An assertion that stops the test is needed here, since the next line reads statements[0].
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].starts_with(kProcedure), c.procedure) << statements[0];
    EXPECT_EQ(shown, "Atualizando o Código:  7000123");
    EXPECT_EQ(window.Sections().status.Label8.Caption(), "");
    EXPECT_EQ(window::Shared().HomeDatabasePath, window.AIBKOA.Path());
    EXPECT_EQ(window.AIBKOA.Path(), StorePath(c.store));
    // Both ways of writing must give the same rows. Product 6000123 keeps its seeded 4, 8, 12 and
    // 16, so only the code on the label was touched.
    EXPECT_EQ(Columns(c.store, "Produtos", {"Codigo", "Quant1", "Quant2", "Quant3", "Quant4"},
                      "Codigo in (6000123, 7000123)"),
              (std::vector<Values>{{6000123, 4, 8, 12, 16}, {7000123, 11, 12, 13, 14}}));
  }
}

TEST_F(FlagsTest, AUniformQuantityFillsTheFourOfOneCode) {
  SeedFamily("RODAFINA");
  db::Connection store = Connect(StorePath("RODAFINA"));
  publishing::WriteUniformQuantity(store, 5000123, 9);
  // The single 9 is repeated in all four columns of 5000123, and its neighbour 6000123 stays as
  // seeded.
  EXPECT_EQ(Columns("RODAFINA", "Produtos", {"Codigo", "Quant1", "Quant2", "Quant3", "Quant4"},
                    "Codigo in (5000123, 6000123)"),
            (std::vector<Values>{{5000123, 9, 9, 9, 9}, {6000123, 4, 8, 12, 16}}));
}

TEST_F(FlagsTest, TheAutomaticFlagIsWrittenForTheWholeProductAndSwitchesThePanel) {
  SeedFamily("RODAFINA");
  // This product has a reference code of its own, so it lies outside the family of 1000123 and its
  // Calc_Auto must stay null in both cases.
  SeedProduct("RODAFINA", {{"Codigo", 1000124}, {"Codigo_Referencia", 1000124}});
  Seed("RODAFINA", "Tabela", {{"codigo", 5000123}, {"promocao", "50000"}});
  Seed("RODAFINA", "Tabela", {{"codigo", 7000123}, {"promocao", "70000"}});
  StartAt("RODAFINA");
  Load("1000123");
  const struct {
    const char* choice;
    const char* status;  // the last text of the status line
    const char* panel;   // the state of cb50000 and eVlr70
    const char* checked;
    bool clicks_armed;
    std::vector<Values> listed;
  } cases[] = {
      // "SIM" comes first, while the product is in its tables.
      {"SIM",
       "Gravando informação na loja RODAFINA",
       "enabled",
       "checked",
       false,
       {{5000123}, {7000123}}},
      // "NAO" runs every box's withdrawal, the 90.000 one last.
      {"NAO",
       "Gravando dados na loja RODAFINA da tabela 90 000",
       "disabled",
       "unchecked",
       true,
       {}},
  };
  // The order of the cases matters: "SIM" leaves the two Tabela rows in place, and "NAO" then
  // needs them there to show that it removes them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::string panel = c.panel;
    EXPECT_EQ(Run(std::string("select eAutomatico ") + c.choice +
                  "\nprint Panel1 cb70000\nstate cb50000\nstate eVlr70\nstate eDataEntrada\n"
                  "state Panel1\n"),
              "Panel1 = " + std::string(c.status) + "\ncb70000 = " + std::string(c.checked) +
                  "\ncb50000: " + panel + " visible editable color=F0F0F0\neVlr70: " + panel +
                  " visible editable color=FFFFFF\n"
                  "eDataEntrada: enabled visible editable color=FFFFFF focused\n"
                  "Panel1: enabled hidden editable color=F0F0F0\n");
    EXPECT_EQ(session.Window().TableClicksEnabled, c.clicks_armed);
    EXPECT_EQ(Columns("RODAFINA", "Tabela", {"codigo"}), c.listed);
    // The choice made on 1000123 is written to the five codes that share its last digits, 1000123
    // and 5000123 to 8000123.
    EXPECT_EQ(Columns("RODAFINA", "Produtos", {"Codigo", "Calc_Auto"}),
              (std::vector<Values>{{1000123, c.choice},
                                   {1000124, nullptr},
                                   {5000123, c.choice},
                                   {6000123, c.choice},
                                   {7000123, c.choice},
                                   {8000123, c.choice}}));
  }
}

TEST_F(FlagsTest, NaoWithdrawsAlsoTheVersionsWhoseBoxWasUnchecked) {
  SeedFamily("RODAFINA");
  StartAt("RODAFINA");
  Load("1000123");
  // Listed by another station after the load: the panel shows the box unchecked.
  Seed("RODAFINA", "Tabela", {{"codigo", 5000123}, {"promocao", "50000"}});
  Seed("RODAFINA", "Tabela", {{"codigo", 8000123}, {"promocao", "80000"}});
  // The boxes are printed in the same script just before the choice, which proves they were
  // unchecked when "NAO" ran. The withdrawal therefore cannot depend on what the panel shows.
  EXPECT_EQ(Run("print cb50000 cb80000\nselect eAutomatico NAO\n"),
            "cb50000 = unchecked\ncb80000 = unchecked\n");
  EXPECT_EQ(Columns("RODAFINA", "Tabela", {"codigo"}), std::vector<Values>{});
}

}  // namespace
