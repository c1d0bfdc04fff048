/*
 * Runs whole scripts through a Session on a headless user interface and compares the output, the
 * error text and the exit code. Run gives the session a factory that builds a TestWindow on
 * callproc, or refuses one particular database path, and Check applies it to a table row with a
 * fresh interface. When a click opens the modal dialog, the script lines that follow drive that
 * dialog, and the rest of the click's handler runs once it has closed. A fault ends the run with
 * code 2 and the number of its line.
 */
#include "cli/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"
#include "forms/ui.h"

namespace cli {
namespace {

using forms::ModalResult;
using namespace std::string_literals;

// A small window with one of each thing the driver reaches, and a dialog it opens modally.
class TestWindow : public forms::Form {
 public:
  // The member initialisers have added the controls before this body runs, so the handlers can
  // refer to all of them.
  explicit TestWindow(forms::Ui& ui) : Form("TTeste"), ui_(ui) {
    // Setting the character to 0 swallows the key. Characters below the space pass through, so
    // control keys such as Backspace keep working; typing 12a3 leaves 123.
    codigo_.OnKeyPress = [](char32_t& c) {
      if (c >= U' ' && (c < U'0' || c > U'9')) c = 0;
    };
    observacao_.SetText("fixo");
    // SetReadOnly leaves the background as it was, whereas the Lock below is expected to give
    // DDDDDD as well. The state case tells the two apart.
    observacao_.SetReadOnly(true);
    margem_.Lock();
    status_.SetCaption("pronto");
    status_.SetColor(forms::kRed);
    aviso_.SetCaption("Linha 1\nLinha 2");
    // The box has already changed when the handler runs, so the first click reports "ativo".
    ativo_.OnClick = [this] { status_.SetCaption(ativo_.Checked() ? "ativo" : "inativo"); };
    lojas_.SetStyle(forms::ComboStyle::DropDownList);
    lojas_.SetItems({"Loja 1", "Loja 2"});
    lojas_.OnChange = [this] { status_.SetCaption("loja " + lojas_.Text()); };
    // A day and month that differ show which one is printed first: 05/03/2024.
    data_.SetDate(std::chrono::year(2024) / 3 / 5);
    travado_.SetEnabled(false);
    // The edit itself is never disabled; it has to be reported as disabled, and to ignore typing,
    // because of its parent. The hidden panel below does the same for visibility.
    no_travado_.SetParent(&travado_);
    oculto_.SetVisible(false);
    no_oculto_.SetParent(&oculto_);
    gravar_.SetCaption("Gravar");
    gravar_.OnClick = [this] { Gravar(); };
    dialogo_button_.OnClick = [this] { AbrirDialogo(); };
    falha_.OnClick = [] { throw std::runtime_error("falha no cálculo"); };
    // A box that nobody answers raises an exception, and this handler catches it on purpose. The
    // session still has to stop at that line, although the exception never gets back to it.
    engole_.OnClick = [this] {
      try {
        ui_.MessageBox("Sair?", "", forms::Icon::Question, forms::Buttons::YesNo);
      } catch (const std::exception&) {
        status_.SetCaption("engolido");
      }
    };
    abrir_.OnClick = [this] {
      // A cancelled dialog gives an empty optional, which is shown as "nenhum".
      const std::optional<std::string> path = ui_.OpenFile({.title = "Abrir"});
      status_.SetCaption(path.value_or("nenhum"));
    };
    // Showing the window activates it once, so the counter reads 1 before the script's first
    // activate and 2 after it.
    OnActivate = [this] { ativacoes_.SetCaption(std::to_string(++activations_)); };
    // An exception pointer cannot be inspected directly, so it is thrown again to reach its
    // message.
    OnError = [this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        ui_.MessageBox(e.what(), "Erro", forms::Icon::Error);
      }
    };
    // With the preview on, the form sees a key before the focused control does, so F5 is handled
    // here while eNome has the focus.
    SetKeyPreview(true);
    OnKeyDown = [this](forms::KeyEvent& event) {
      if (event.key == forms::Key::F5) status_.SetCaption("F5");
    };

    dialogo_.SetCaption("Valor");
    // A button with a modal result closes the dialog with that result. The cancel button is also
    // the one that Esc presses.
    ok_.SetModalResult(ModalResult::Ok);
    cancelar_.SetModalResult(ModalResult::Cancel);
    cancelar_.SetCancel(true);
    quebra_.OnClick = [] { throw std::runtime_error("quebrou"); };
    // Asks from inside the modal dialog and writes the answer to the dialog's own eNome, where the
    // script can print it while the dialog stays open.
    pergunta_.OnClick = [this] {
      const ModalResult answer =
          ui_.MessageBox("Descartar?", "Valor", forms::Icon::Warning, forms::Buttons::OkCancel);
      dialogo_nome_.SetText(std::string(forms::ModalResultName(answer)));
    };
    // Appears at each opening of the dialog. With OK as its only button it needs no answer from
    // the script.
    dialogo_.OnShow = [this] { ui_.MessageBox("Informe o valor", "Valor"); };
  }

 private:
  void Gravar() {
    // Anything but Yes ends here. The notice after a Yes has only an OK button, so one queued
    // answer is enough for both boxes.
    if (ui_.MessageBox("Confirma gravar?", "Confirmação", forms::Icon::Question,
                       forms::Buttons::YesNo) != ModalResult::Yes) {
      status_.SetCaption("cancelado");
      return;
    }
    // The carriage return and line feed are printed together as a single \n.
    ui_.MessageBox("Produto gravado\r\ncom sucesso", "Aviso", forms::Icon::Information);
    status_.SetCaption("gravado");
  }

  void AbrirDialogo() {
    // The dialog is a member and is shown again by later clicks, so text from an earlier opening
    // has to go.
    valor_.SetText("");
    // Returns only when the dialog closes. Until then the script's next lines run and lblStatus
    // keeps its old caption.
    const ModalResult result = ui_.ShowModal(dialogo_);
    status_.SetCaption("dialogo " + std::string(forms::ModalResultName(result)) + " [" +
                       valor_.Text() + "]");
  }

  forms::Ui& ui_;
  int activations_ = 0;
  // The order of these members matters, because Tab from eNome is expected to land on eCodigo.
  forms::Edit& nome_ = Add<forms::Edit>("eNome");
  forms::Edit& codigo_ = Add<forms::Edit>("eCodigo");
  forms::Edit& observacao_ = Add<forms::Edit>("eObs");
  forms::NumericEdit& custo_ = Add<forms::NumericEdit>("eCusto", forms::NumberKind::Money);
  forms::NumericEdit& margem_ = Add<forms::NumericEdit>("eMargem", forms::NumberKind::Rate);
  forms::CheckBox& ativo_ = Add<forms::CheckBox>("cbAtivo");
  forms::RadioButton& vista_ = Add<forms::RadioButton>("rbVista");
  forms::RadioButton& prazo_ = Add<forms::RadioButton>("rbPrazo");
  forms::ComboBox& lojas_ = Add<forms::ComboBox>("eLojas");
  forms::DatePicker& data_ = Add<forms::DatePicker>("dtData");
  forms::Label& status_ = Add<forms::Label>("lblStatus");
  forms::Label& aviso_ = Add<forms::Label>("lblAviso");
  forms::Label& ativacoes_ = Add<forms::Label>("lblAtivacoes");
  forms::Panel& travado_ = Add<forms::Panel>("pnlTravado");
  forms::Edit& no_travado_ = Add<forms::Edit>("eTravado");
  forms::Panel& oculto_ = Add<forms::Panel>("pnlOculto");
  forms::Button& no_oculto_ = Add<forms::Button>("bOculto");
  forms::Button& gravar_ = Add<forms::Button>("bGravar");
  forms::Button& dialogo_button_ = Add<forms::Button>("bDialogo");
  forms::Button& falha_ = Add<forms::Button>("bFalha");
  forms::Button& engole_ = Add<forms::Button>("bEngole");
  forms::Button& abrir_ = Add<forms::Button>("bAbrir");

  // No error handler: an exception escaping its controls reaches the driver.
  forms::Form dialogo_{"TDialogo"};
  // Members are initialised in the order of their declaration, so the dialog has to stand before
  // the controls that are added to it.
  forms::Edit& valor_ = dialogo_.Add<forms::Edit>("eValor");
  // Shares its name with an edit of the main window, to show which of the two a command finds.
  forms::Edit& dialogo_nome_ = dialogo_.Add<forms::Edit>("eNome");
  forms::Button& ok_ = dialogo_.Add<forms::Button>("bOK");
  forms::Button& cancelar_ = dialogo_.Add<forms::Button>("bCancelar");
  forms::Button& quebra_ = dialogo_.Add<forms::Button>("bQuebra");
  forms::Button& pergunta_ = dialogo_.Add<forms::Button>("bPergunta");
};

struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

struct Case {
  const char* what;
  std::string script;
  std::string out;
  // Rows that leave out the code and the error text expect a successful run with nothing on the
  // error stream.
  int code = 0;
  std::string err = {};
};

const std::string kStart = "callproc \"Cálculos de Produtos\" koa.fdb SYSDBA \"se nha\"\n";

class SessionTest : public ::testing::Test {
 protected:
  Outcome Run(const std::string& script, forms::HeadlessUi& on) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    Session session(
        on,
        [this](forms::HeadlessUi& ui, const StartRequest& request) -> std::unique_ptr<forms::Form> {
          // Recorded before the outcome is decided, so a refused start is kept as well.
          requests.push_back(request);
          if (request.database_path == "ausente.fdb") {
            ui.MessageBox("Banco de dados não encontrado", "Erro", forms::Icon::Error);
            // A null window means that the start failed. This does not end the script, and a later
            // callproc may still succeed.
            return nullptr;
          }
          auto window = std::make_unique<TestWindow>(ui);
          window->SetCaption(request.caption);
          // Shown before it is handed over, which accounts for the first activation.
          window->Show();
          return window;
        },
        out, err);
    // The name is used only as the prefix of warnings and errors; the script itself comes from the
    // stream.
    const int code = session.Run(in, "t.txt");
    return {code, out.str(), err.str()};
  }

  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    // A new interface for each case, so that answers left over from one cannot serve the next.
    forms::HeadlessUi ui;
    const Outcome outcome = Run(c.script, ui);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.err, c.err);
  }

  std::vector<StartRequest> requests;
};

TEST_F(SessionTest, CallProcStartsTheWindowWithTheScriptsCredentials) {
  forms::HeadlessUi ui;
  // The script begins with a UTF-8 byte order mark and mixes line endings, blank lines and
  // comments, none of which may reach the commands. The quoted password keeps its space.
  const Outcome outcome = Run("\xEF\xBB\xBF# a session\r\n\r\n" + kStart +
                                  "   \t\n"
                                  "print lblStatus   # the window is up\r\n",
                              ui);
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(outcome.out, "lblStatus = pronto\n");
  EXPECT_EQ(outcome.err, "");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].caption, "Cálculos de Produtos");
  EXPECT_EQ(requests[0].database_path, "koa.fdb");
  EXPECT_EQ(requests[0].user, "SYSDBA");
  EXPECT_EQ(requests[0].password, "se nha");
}

TEST_F(SessionTest, CommandsActAsTheUserAndPrintWhatTheUserSees) {
  // In the first case the point of 1234.5x becomes a comma and the x is dropped. The cost reads
  // 1234,5 while it has the focus, and 1.234,50 once typing in eObs has moved the focus away. In
  // the key case a, b, Backspace and a space leave "a " in eNome, after ShiftTab has brought the
  // focus back from eCodigo.
  const Case cases[] = {
      {"typing runs the key filters and the numeric rules",
       kStart + "type eNome \"Pneu aro 18\"\n"
                "type eCodigo 12a3\n"
                "type eCusto 1234.5x\n"
                "print eNome eCodigo eCusto\n"
                "type eObs abc\n"
                "print eCusto eObs\n",
       "eNome = Pneu aro 18\neCodigo = 123\neCusto = 1234,5\n"
       "eCusto = 1.234,50\neObs = fixo\n"},
      {"typing replaces the whole text", kStart + "type eNome abc\ntype eNome xy\nprint eNome\n",
       "eNome = xy\n"},
      {"clicks, selections and the printed forms of each kind",
       kStart + "click cbAtivo\nprint lblStatus\nclick rbPrazo\nselect eLojas \"Loja 2\"\n"
                "print cbAtivo rbVista rbPrazo eLojas dtData lblStatus lblAviso bGravar "
                "pnlTravado\n",
       "lblStatus = ativo\ncbAtivo = checked\nrbVista = unchecked\nrbPrazo = checked\n"
       "eLojas = Loja 2\ndtData = 05/03/2024\nlblStatus = loja Loja 2\n"
       "lblAviso = Linha 1\\nLinha 2\nbGravar = Gravar\npnlTravado = \n"},
      {"state",
       kStart + "focus eNome\nstate eNome\nstate eMargem\nstate eObs\nstate lblStatus\n"
                "state eTravado\nstate bOculto\nstate bGravar\nstate eLojas\n",
       "eNome: enabled visible editable color=FFFFFF focused\n"
       "eMargem: enabled visible readonly color=DDDDDD\n"
       "eObs: enabled visible readonly color=FFFFFF\n"
       "lblStatus: enabled visible editable color=FF0000\n"
       "eTravado: disabled visible editable color=FFFFFF\n"
       "bOculto: enabled hidden editable color=F0F0F0\n"
       "bGravar: enabled visible editable color=F0F0F0\n"
       "eLojas: enabled visible editable color=FFFFFF\n"},
      {"keys go through the key preview, move the focus and type",
       kStart + "focus eNome\nkey F5\nprint lblStatus\nkey Tab\nstate eCodigo\n"
                "key ShiftTab\nkey a\nkey b\nkey Backspace\nkey \" \"\nprint eNome\n",
       "lblStatus = F5\neCodigo: enabled visible editable color=FFFFFF focused\neNome = a \n"},
      {"a click on a disabled control does nothing",
       kStart + "type eTravado abc\nclick bOculto\nprint eTravado\n", "eTravado = \n"},
      {"activate", kStart + "print lblAtivacoes\nactivate\nprint lblAtivacoes\n",
       "lblAtivacoes = 1\nlblAtivacoes = 2\n"},
      {"an exception goes to the window's error handler",
       kStart + "click bFalha\nprint lblStatus\n",
       "message [Erro] Error OK: falha no cálculo -> OK\nlblStatus = pronto\n"},
      {"file dialogs",
       kStart + "choose /tmp/lista.xlsx\nclick bAbrir\nprint lblStatus\n"
                "choose cancel\nclick bAbrir\nprint lblStatus\n",
       "lblStatus = /tmp/lista.xlsx\nlblStatus = nenhum\n"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(SessionTest, MessageBoxesPrintInTheOrderShownWithTheirAnswers) {
  // An answer is given before the command that brings up the question, and its case does not
  // matter. A leftover answer only causes a warning and the code stays 0, whereas a question
  // without an answer stops the run.
  const Case cases[] = {
      {"answered before the question", kStart + "answer Yes\nclick bGravar\nprint lblStatus\n",
       "message [Confirmação] Question YesNo: Confirma gravar? -> Yes\n"
       "message [Aviso] Information OK: Produto gravado\\ncom sucesso -> OK\n"
       "lblStatus = gravado\n"},
      {"a button pressed with Enter",
       kStart + "focus bGravar\nanswer no\nkey Enter\nprint lblStatus\n",
       "message [Confirmação] Question YesNo: Confirma gravar? -> No\nlblStatus = cancelado\n"},
      {"a failed start shows its own box",
       "callproc Teste ausente.fdb SYSDBA x\n" + kStart + "print lblStatus\n",
       "message [Erro] Error OK: Banco de dados não encontrado -> OK\nlblStatus = pronto\n"},
      {"an answer nobody asked for is a warning", kStart + "answer Yes\n", "", 0,
       "t.txt: warning: answers the script gave were never asked for\n"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(SessionTest, AModalFormIsDrivenByTheLinesThatFollow) {
  const Case cases[] = {
      {"OK closes it; the topmost form's controls come first",
       kStart + "click bDialogo\n"
                "type eValor 42\n"
                "type eNome \"no dialogo\"\n"
                "print eNome eValor lblStatus\n"
                "click bOK\n"
                "print eNome lblStatus\n",
       "message [Valor] None OK: Informe o valor -> OK\n"
       "eNome = no dialogo\neValor = 42\nlblStatus = pronto\n"
       "eNome = \nlblStatus = dialogo OK [42]\n"},
      {"Esc, close and a question inside the dialog",
       kStart + "click bDialogo\nkey Esc\nprint lblStatus\n"
                "click bDialogo\nanswer Cancel\nclick bPergunta\nprint eNome\nclose\n"
                "print lblStatus\n",
       "message [Valor] None OK: Informe o valor -> OK\nlblStatus = dialogo Cancel []\n"
       "message [Valor] Warning OKCancel: Descartar? -> Cancel\neNome = Cancel\n"
       "lblStatus = dialogo Cancel []\n"},
      {"the window beneath cannot be used", kStart + "click bDialogo\nclick bGravar\n",
       "message [Valor] None OK: Informe o valor -> OK\n", 2,
       "t.txt:3: control 'bGravar' of form 'TTeste' is behind the modal form 'TDialogo'\n"},
      {"nor activated", kStart + "click bDialogo\nactivate\n",
       "message [Valor] None OK: Informe o valor -> OK\n", 2,
       "t.txt:3: the modal form 'TDialogo' is open\n"},
      {"the script ends while it is open", kStart + "click bDialogo\ntype eValor 1\n",
       "message [Valor] None OK: Informe o valor -> OK\n", 2,
       "t.txt:3: the script ends while the modal form 'TDialogo' is open\n"},
      {"an unanswered question inside it names its own line",
       kStart + "click bDialogo\nclick bPergunta\nclick bOK\n",
       "message [Valor] None OK: Informe o valor -> OK\n", 2,
       "t.txt:3: Nobody answers the message box \"Valor\" (OK/Cancel): \"Descartar?\"\n"},
      {"an exception escaping a form without an error handler",
       kStart + "click bDialogo\nclick bQuebra\nclick bOK\n",
       "message [Valor] None OK: Informe o valor -> OK\n", 2,
       "t.txt:3: unhandled exception: quebrou\n"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(SessionTest, ScriptFaultsStopTheRunNamingTheLine) {
  const Case cases[] = {
      {"a command before any window", "print eNome\n", "", 2,
       "t.txt:1: no window is open: no callproc has started one\n"},
      {"a command after a failed start", "callproc Teste ausente.fdb SYSDBA x\nclick bGravar\n",
       "message [Erro] Error OK: Banco de dados não encontrado -> OK\n", 2,
       "t.txt:2: no window is open: no callproc has started one\n"},
      {"a command after the window closed", kStart + "close\nprint eNome\n", "", 2,
       "t.txt:3: no window is open: the main window was closed\n"},
      {"an unknown command", kStart + "print eNome\n\nclik bGravar\nprint eNome\n", "eNome = \n", 2,
       "t.txt:4: unknown command 'clik'\n"},
      {"an unknown control", kStart + "click eNada\n", "", 2,
       "t.txt:2: form 'TTeste' has no control 'eNada'\n"},
      {"an unknown control among those printed", kStart + "print eNome eNada\n", "", 2,
       "t.txt:2: no control 'eNada' in form 'TTeste'\n"},
      {"an unknown key", kStart + "key Ctrl\n", "", 2, "t.txt:2: unknown key 'Ctrl'\n"},
      {"an unknown answer", kStart + "answer Talvez\n", "", 2,
       "t.txt:2: unknown answer 'Talvez' (Yes, No, OK, Cancel, Abort, Retry or Ignore)\n"},
      {"a selection in something else", kStart + "select eNome x\n", "", 2,
       "t.txt:2: control 'eNome' is not a combo box\n"},
      {"an entry that is not in the list", kStart + "select eLojas \"Loja 9\"\n", "", 2,
       "t.txt:2: combo box 'eLojas' has no entry 'Loja 9'\n"},
      {"a wrong argument count", kStart + "type eNome\n", "", 2,
       "t.txt:2: 'type' takes 2 arguments (type CONTROL TEXT), not 1\n"},
      {"an unterminated quote", kStart + "type eNome \"Pneu\n", "", 2,
       "t.txt:2: unterminated quote\n"},
      {"a NUL byte", kStart + "type eNome \"Pn\0eu\"\nprint eNome\n"s, "", 2,
       "t.txt:2: the line holds a NUL byte\n"},
      {"an unanswered question", kStart + "click bGravar\nprint lblStatus\n", "", 2,
       "t.txt:2: Nobody answers the message box \"Confirmação\" (Yes/No): \"Confirma "
       "gravar?\"\n"},
      {"an unanswered question that the window swallows", kStart + "click bEngole\n", "", 2,
       "t.txt:2: Nobody answers the message box \"\" (Yes/No): \"Sair?\"\n"},
      {"a file dialog nobody answers", kStart + "click bAbrir\n", "", 2,
       "t.txt:2: Nobody answers the open-file dialog \"Abrir\" ()\n"},
      {"an answer that is no button of the box", kStart + "answer OK\nclick bGravar\n", "", 2,
       "t.txt:3: The answer OK is no button of the message box \"Confirmação\" (Yes/No): "
       "\"Confirma gravar?\"\n"},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace cli
