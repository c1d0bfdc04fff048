/*
 * Keeps the dated change notes in one constant array and builds the dialog that lists them. The
 * constructor reads the array directly, while ChangeNotes gives other callers a view of the same
 * data, so an added note reaches both without further edits.
 */
#include "window/change_log.h"

#include <array>
#include <string>

namespace window {
namespace {

// Nothing sorts these entries, so a new note goes at the top to keep the promised order.
constexpr std::array kNotes = {
    ChangeNote{"22/12/2026",
               "Lojas, direitos dos usuários e registro de erros lidos a cada ativação da "
               "janela; F5 grava somente após alteração do cálculo."},
    ChangeNote{"15/12/2026",
               "Preços padrão lidos do banco de suporte, sem valores repetidos, em ordem "
               "crescente."},
    ChangeNote{"01/12/2026",
               "Promoções protegidas: somente usuários autorizados alteram os preços de "
               "promoções numeradas."},
    ChangeNote{"20/11/2026",
               "Grupo das lojas de bicicletas (Giro Bela, GBP-1 e GB-Lumen) com multiplicadores "
               "próprios nos preços a prazo."},
};

}  // namespace

std::span<const ChangeNote> ChangeNotes() { return kNotes; }

TFrmLog::TFrmLog() : forms::Form("TFrmLog") {
  SetCaption("Atualizações do Sistema de Cálculo");
  auto& notes = Add<forms::Panel>("ScrollBox1");
  int index = 0;
  for (const ChangeNote& note : kNotes) {
    // Counting starts at one: the first note's labels are lblData1 and lblNota1.
    ++index;
    auto& date = Add<forms::Label>("lblData" + std::to_string(index));
    date.SetParent(&notes);
    date.SetCaption(std::string(note.date));
    auto& text = Add<forms::Label>("lblNota" + std::to_string(index));
    text.SetParent(&notes);
    text.SetCaption(std::string(note.text));
  }
  auto& ok = Add<forms::Button>("btOk");
  ok.SetCaption("Ok");
  ok.SetModalResult(forms::ModalResult::Ok);
  ok.SetDefault(true);
  ok.SetCancel(true);
}

}  // namespace window
