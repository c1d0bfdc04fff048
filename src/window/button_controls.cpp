#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;

// Until a product is loaded there is nothing to repeat, calculate or flag; "Calcular" shows
// only while the calculated option is off; the chain view needs a product.
constexpr forms::ControlEntry kButtonTable[] = {
    {.name = "btGravar",
     .kind = Button,
     .caption = "Gravar (F5)",
     .hint = "Grava cálculo corrente"},
    {.name = "btRepetir",
     .kind = Button,
     .caption = "Repetir (F6)",
     .hint = "Repetir cálculo",
     .enabled = false},
    {.name = "Button5", .kind = Button, .caption = "Automático", .hint = "Calcular em lote"},
    {.name = "btCalcular",
     .kind = Button,
     .caption = "Calcular",
     .visible = false,
     .enabled = false},
    {.name = "btFlags", .kind = Button, .caption = "Flags", .hint = "Flags", .enabled = false},
    {.name = "Button7", .kind = Button, .caption = "Rodapé Geral"},
    {.name = "btRede",
     .kind = Button,
     .caption = "Rede (F7)",
     .hint = "Produto nas lojas da rede",
     .enabled = false},
};

}  // namespace

std::span<const forms::ControlEntry> ButtonSection::Table() { return kButtonTable; }

ButtonSection::ButtonSection(forms::SectionBinder& b)
    : btGravar(b.Bind<forms::Button>("btGravar")),
      btRepetir(b.Bind<forms::Button>("btRepetir")),
      Button5(b.Bind<forms::Button>("Button5")),
      btCalcular(b.Bind<forms::Button>("btCalcular")),
      btFlags(b.Bind<forms::Button>("btFlags")),
      Button7(b.Bind<forms::Button>("Button7")),
      btRede(b.Bind<forms::Button>("btRede")) {}

}  // namespace window
