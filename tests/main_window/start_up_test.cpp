/*
 * Opens the main window through text scripts, as a host calling the plugin would, and compares the
 * printed output with the state held by the window and the library. A callproc line gives the
 * title, the database and the user, and opening the window also activates it, which reads the
 * paths, the standard prices and the user's rights. What a test grants or writes therefore has to
 * be in place before the script that should see it. The last tests leave the window aside for the
 * error log and for the driver, which runs a script from a file and ends with an exit code.
 */
#include "plugin/start_up.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/installation.h"
#include "support/files.h"
#include "support/rows.h"
#include "window/library_state.h"
#include "window_support/window_fixture.h"

namespace {

using testsupport::MainWindowTest;
using testsupport::ReadFile;

TEST_F(MainWindowTest, StartUpPreparesTheWindowOnTheHostsDatabase) {
  Grant("PERMISSAO_CALCULO", "CAIXA");
  // The prices are given unsorted and with 10 twice on purpose. Start-up must leave them ascending
  // and without duplicates, so the list checked below is 5, 7.5, 10.
  SetStandardPrices({10, 5, 10, 7.5});
  const auto result = session.Run(
      Fill("callproc \"Cálculos - Loja 1\" {host} CAIXA \"s3nh@ secreta\"\n"
           "print FCaption eLojas lblProduto lblItens lblCodigo Label57 Label8 LabelLucroMirave\n"
           "print ePrecoMinimo chCalculado chPrecoPadrao eRodape ePromocoes\n"
           "state eCodigo\nstate btGravar\nstate btRepetir\nstate Button5\nstate btCalcular\n"
           "state btFlags\nstate Button7\nstate panCompras\nstate Panel1\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "FCaption = Cálculos - Loja 1\n"
            "eLojas = MIRAVE\n"
            "lblProduto = \nlblItens = \nlblCodigo = \nLabel57 = \nLabel8 = \n"
            "LabelLucroMirave = \n"
            "ePrecoMinimo = checked\nchCalculado = checked\nchPrecoPadrao = checked\n"
            "eRodape = checked\nePromocoes = checked\n"
            "eCodigo: enabled visible editable color=FFFFFF focused\n"
            // Entering the code field disabled what needs a product.
            "btGravar: disabled visible editable color=F0F0F0\n"
            "btRepetir: disabled visible editable color=F0F0F0\n"
            "Button5: enabled visible editable color=F0F0F0\n"
            "btCalcular: disabled hidden editable color=F0F0F0\n"
            "btFlags: disabled visible editable color=F0F0F0\n"
            "Button7: disabled visible editable color=F0F0F0\n"
            "panCompras: enabled hidden editable color=F0F0F0\n"
            "Panel1: enabled hidden editable color=F0F0F0\n");

  window::TFormPrincipal& main = session.Window();
  EXPECT_EQ(main.Caption(), "Cálculos - Loja 1");
  EXPECT_TRUE(main.Visible());
  // The head store is selected, but the connection stays on the host's database.
  EXPECT_EQ(main.AIBKOA.Path(), host);
  EXPECT_EQ(OpenFile(main.AIBKOA), host);
  const window::LibraryState& shared = window::Shared();
  EXPECT_EQ(shared.StoreKey, "MIRAVE");
  EXPECT_EQ(shared.CurrentUser, "CAIXA");
  EXPECT_EQ(shared.HomeDatabasePath, host);
  EXPECT_FALSE(shared.BikeStoreGroup);
  EXPECT_FALSE(shared.BatchRunning);
  EXPECT_FALSE(shared.BatchSave);
  EXPECT_EQ(shared.StandardPrices, (std::vector<double>{5, 7.5, 10}));
  // A missing row does not mean the same for every right. Only the calculation right is granted
  // here: the one for 50000 stays off without a row, while the protected promotions are open to
  // everybody.
  EXPECT_TRUE(shared.Rights.CanCalculate);
  EXPECT_FALSE(shared.Rights.CanCalculate50000);
  // Without a row for the protected promotions everybody may edit them.
  EXPECT_TRUE(shared.Rights.CanEditProtectedPromotions);
  EXPECT_FALSE(main.WriteTableRows);
  EXPECT_EQ(session.Tokens(), (std::vector<std::int32_t>{0}));

  window::MainControls& controls = main.Sections();
  EXPECT_EQ(controls.header.eCodigo.TextAlignment(), forms::Alignment::Right);
  const forms::Bounds purchases = controls.footer.panCompras.GetBounds();
  EXPECT_EQ(purchases.left, 7);
  EXPECT_EQ(purchases.top, 2);
  const forms::Bounds group = controls.header.Grupo.GetBounds();
  // Each width is halved separately, and the expected value has to do the same. In integer
  // arithmetic a client width of 800 and a group width of 101 give 400 - 50 = 350, whereas (800 -
  // 101) / 2 would give 349.
  EXPECT_EQ(group.left, main.ClientWidth / 2 - group.width / 2);
  // A start without errors must not even create the log file.
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

TEST_F(MainWindowTest, EveryActivationReadsPathsPricesAndRightsAgain) {
  Grant("PERMISSAO_CALCULO", "CAIXA");
  SetStandardPrices({3});
  ASSERT_EQ(session.Run(Fill("callproc Cálculos {host} CAIXA x\n")).status, 0);
  window::TFormPrincipal& main = session.Window();
  // The hook is installed after the window has opened, so the counter sees only what the second
  // script causes.
  int minimum_price_clicks = 0;
  main.hooks.MinimumPriceClick = [&] { ++minimum_price_clicks; };
  // Set by hand so that finding it false afterwards proves that the activation reset it.
  main.WriteTableRows = true;

  const std::string dunel = NewHostDatabase("dunel");
  // The settings, prices and rights all change while the window is open, and nothing may be taken
  // from the first reading. The new settings name no head store, yet the connection must still be
  // on the host's database at the end, because that path came with the call.
  WriteSettings({{"SUPORTE", support}, {"DUNEL", dunel}});
  SetStandardPrices({4, 2});
  Revoke("PERMISSAO_CALCULO");
  const auto result = session.Run(
      "click ePrecoMinimo\nprint ePrecoMinimo\nactivate\nprint ePrecoMinimo\n"
      "state btGravar\nstate btRepetir\nstate Button5\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "ePrecoMinimo = unchecked\nePrecoMinimo = checked\n"
            "btGravar: disabled hidden editable color=F0F0F0\n"
            "btRepetir: disabled hidden editable color=F0F0F0\n"
            "Button5: enabled hidden editable color=F0F0F0\n");
  // The user's click and the activation's check each ran the option's action.
  EXPECT_EQ(minimum_price_clicks, 2);
  EXPECT_FALSE(main.WriteTableRows);
  const window::LibraryState& shared = window::Shared();
  EXPECT_EQ(shared.StandardPrices, (std::vector<double>{2, 4}));
  // Losing the right hides the buttons but does not disable them, which is why "Button5" is
  // printed as enabled and hidden.
  EXPECT_FALSE(shared.Rights.CanCalculate);
  EXPECT_EQ(shared.Paths.PathOf("DUNEL"), dunel);
  EXPECT_EQ(OpenFile(main.AIBKOA), host);
}

TEST_F(MainWindowTest, TheUsersNamedInARightSeeTheSaveButtons) {
  struct Case {
    const char* name;
    const char* value;  // nullptr: no row
    int id;
    const char* user;
    bool shown;
  };
  // The value is free text in which the user must appear as a whole word. "OP7" is not found in
  // "OP71", while the blank and the comma around "OP9" delimit it. Accented letters have to count
  // as letters: otherwise "JOS" would end before the "É" and match "JOSÉ".
  const Case cases[] = {
      {"first of two names", "OP71;OP9", 1, "OP71", true},
      {"second of two names", "OP71;OP9", 1, "OP9", true},
      {"a name's beginning is no name", "OP71;OP9", 1, "OP7", false},
      {"names compare in their case", "op9", 1, "OP9", false},
      {"a row of ID 0 grants nothing", "OP9", 0, "OP9", false},
      {"no row", nullptr, 1, "OP9", false},
      {"amid other text", "USUARIOS: ANA, OP9 e JOSE", 1, "OP9", true},
      {"an accented name is whole", "JOSÉ;ANA", 1, "JOSÉ", true},
      {"an accented name's beginning is no name", "JOSÉ;ANA", 1, "JOS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the row of the previous case has to go first. Without this
    // the "no row" case would find an old grant.
    Revoke("PERMISSAO_CALCULO");
    if (c.value != nullptr) Grant("PERMISSAO_CALCULO", c.value, c.id);
    // Each user gets a session of their own, so no window or output is carried over from the case
    // before.
    testsupport::WindowSession user;
    const auto result = user.Run(Fill("callproc Cálculos {host} " + std::string(c.user) +
                                      " x\nstate btGravar\nstate btRepetir\nstate Button5\n"));
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string shown = c.shown ? "visible" : "hidden";
    // Whether a button is enabled is the same in both outcomes; the right decides only whether it
    // is shown.
    EXPECT_EQ(result.out, "btGravar: disabled " + shown + " editable color=F0F0F0\n" +
                              "btRepetir: disabled " + shown + " editable color=F0F0F0\n" +
                              "Button5: enabled " + shown + " editable color=F0F0F0\n");
    EXPECT_EQ(window::Shared().Rights.CanCalculate, c.shown);
  }
}

TEST_F(MainWindowTest, AFailingActivationIsReportedAndLeavesTheConnectionAtHome) {
  // Only the head store's key: the support database is looked for on the default server.
  std::ofstream(Folder() / "dbconfig.ini") << "[DB]\nMIRAVE=" << host << "\n";
  const auto result = session.Run(Fill("callproc Cálculos {host} CAIXA x\nstate btGravar\n"));
  EXPECT_EQ(result.status, 0) << result.err;
  // Searching backwards from position 0 can match only at the start, so the message must be the
  // first thing printed. The status is still 0: a failed activation is told to the user and does
  // not end the script.
  EXPECT_EQ(result.out.rfind("message [Cálculos] Information OK: ", 0), 0u) << result.out;
  // The rest of the activation did not run: the buttons keep their state.
  EXPECT_NE(result.out.find("\\n\\nPara mais informações fale com o Administrador do Sistema -> OK"
                            "\nbtGravar: disabled visible"),
            std::string::npos)
      << result.out;

  const window::LibraryState& shared = window::Shared();
  // A key missing from the settings falls back to a path on the local server. For a store the
  // folder is its key in lower case, so "GB-LUMEN" leads to "gb-lumen", while the one key that was
  // written keeps its own path.
  EXPECT_EQ(shared.Paths.support, R"(localhost:d:\koa\dados\koasuporte.fdb)");
  EXPECT_EQ(shared.Paths.PathOf("MIRAVE"), host);
  EXPECT_EQ(shared.Paths.PathOf("GB-LUMEN"), R"(localhost:d:\koa\lojas\gb-lumen\dados\koa.fdb)");
  window::TFormPrincipal& main = session.Window();
  EXPECT_EQ(main.AIBKOA.Path(), host);
  EXPECT_EQ(OpenFile(main.AIBKOA), host);
  EXPECT_FALSE(shared.Rights.CanCalculate);
  // The window is open, and the failure went to the log under its caption.
  EXPECT_TRUE(main.Visible());
  // The log holds one byte per accented letter, F3 for "ó" and E1 for "á", unlike the UTF-8 of
  // this source. The literal is split after F3 because a hexadecimal escape takes in every hex
  // digit that follows, and the "d" of "dulo" is one.
  EXPECT_NE(ReadFile(Log()).find("M\xF3"
                                 "dulo...............: C\xE1lculos\r\n"),
            std::string::npos);
}

TEST_F(MainWindowTest, AnErrorThatEscapesAtThePluginsBoundaryIsLogged) {
  plugin::LogEscapedError("Modulo KOA", std::make_exception_ptr(std::runtime_error("falhou")));
  // Anything can be thrown in C++, and an int carries no message. It must still be logged, under a
  // type name of its own, and the first entry must remain in the file beside it.
  plugin::LogEscapedError("Modulo KOA", std::make_exception_ptr(42));
  const std::string log = testsupport::ReadFile(Log());
  EXPECT_NE(log.find("Tipo de Erro.........: Error\r\nDescri\xE7\xE3o............: falhou"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Tipo de Erro.........: UnknownError"), std::string::npos) << log;
  EXPECT_NE(log.find("dulo...............: Modulo KOA"), std::string::npos) << log;
}

TEST_F(MainWindowTest, ThePluginsDriverRunsAScriptOnTheHostFolder) {
  const std::string script = (Folder() / "sessao.txt").string();
  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // on disk before the driver reads it. It also shows that "#" starts a comment both on its own
  // line and after a command.
  std::ofstream(script) << Fill(
      "# a clerk opens the window\n"
      "callproc \"Loja 1\" {host} CAIXA x\n"
      "print eLojas   # the head store\n"
      "key Esc\n");
  EXPECT_EQ(RunDriver(script), "eLojas = MIRAVE\nexit 0\n");

  std::ofstream(script) << "callproc x y z w\nprint FCaption\n";
  const std::string refused = RunDriver(script);
  EXPECT_NE(refused.find("message [x] Information OK: "), std::string::npos) << refused;
  EXPECT_TRUE(refused.ends_with(script + ":2: no window is open: no callproc has started one\n"
                                         "exit 2\n"))
      << refused;

  // An unknown command ends the script with the same exit code as a command that has no window,
  // and lines are counted from 1.
  std::ofstream(script) << "sing\n";
  EXPECT_EQ(RunDriver(script).ends_with(":1: unknown command 'sing'\nexit 2\n"), true)
      << RunDriver(script);
}

}  // namespace
