/*
 * Declares the window's status line, its progress bar, the history controls and the out-of-state
 * panel, and binds them by name to typed members. The panels and the progress bar start hidden,
 * and other code shows them when needed.
 */
#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;

// Button8 names Panel2 as its parent, so it appears only together with that panel. Label8 gives no
// kind and relies on the entry's default, which has to agree with the Label the constructor binds.
constexpr forms::ControlEntry kStatusTable[] = {
    {.name = "Panel1",
     .kind = Panel,
     .caption = "Valores para fora do Estado (UF)",
     .visible = false},
    {.name = "eProgressBar", .kind = ProgressBar, .visible = false},
    {.name = "Label8"},
    {.name = "Panel2", .kind = Panel, .caption = "Histórico", .visible = false},
    {.name = "Button8", .kind = Button, .parent = "Panel2", .caption = "&Fechar"},
    // The history buttons are kept but never shown.
    {.name = "Button1",
     .kind = Button,
     .caption = "Histórico de",
     .hint = "Calcular em lote",
     .visible = false},
    {.name = "Button2", .kind = Button, .caption = "Historico", .visible = false},
};

}  // namespace

std::span<const forms::ControlEntry> StatusSection::Table() { return kStatusTable; }

StatusSection::StatusSection(forms::SectionBinder& b)
    : Panel1(b.Bind<forms::Panel>("Panel1")),
      eProgressBar(b.Bind<forms::ProgressBar>("eProgressBar")),
      Label8(b.Bind<forms::Label>("Label8")),
      Panel2(b.Bind<forms::Panel>("Panel2")),
      Button8(b.Bind<forms::Button>("Button8")),
      Button1(b.Bind<forms::Button>("Button1")),
      Button2(b.Bind<forms::Button>("Button2")) {}

}  // namespace window
