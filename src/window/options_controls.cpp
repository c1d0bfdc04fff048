/*
 * Declares the window's option check boxes as one static table and ties each to a typed member by
 * name, so the rest of the window reads them without a lookup.
 */
#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;

// The constructor below asks for these boxes by the same strings. The compiler does not compare
// the two, so a rename has to be made in both places.
constexpr forms::ControlEntry kOptionsTable[] = {
    {.name = "chCalculado", .kind = CheckBox, .caption = "Exibir calculado", .checked = true},
    {.name = "chPrecoPadrao", .kind = CheckBox, .caption = "Preço Padrão", .checked = true},
    {.name = "ePrecoMinimo", .kind = CheckBox, .caption = "Preço Mínimo", .checked = true},
    {.name = "eRodape", .kind = CheckBox, .caption = "Exibir rodapé", .checked = true},
    {.name = "ePromocoes",
     .kind = CheckBox,
     .caption = "Calcular Promoções Automático",
     .checked = true},
};

}  // namespace

std::span<const forms::ControlEntry> OptionsSection::Table() { return kOptionsTable; }

OptionsSection::OptionsSection(forms::SectionBinder& b)
    : chCalculado(b.Bind<forms::CheckBox>("chCalculado")),
      chPrecoPadrao(b.Bind<forms::CheckBox>("chPrecoPadrao")),
      ePrecoMinimo(b.Bind<forms::CheckBox>("ePrecoMinimo")),
      eRodape(b.Bind<forms::CheckBox>("eRodape")),
      ePromocoes(b.Bind<forms::CheckBox>("ePromocoes")) {}

}  // namespace window
