#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;

// Beside the profit; enabled while a product is loaded for a user who may calculate.
constexpr forms::ControlEntry kTargetProfitTable[] = {
    {.name = "eLucroDesejado",
     .kind = NumericEdit,
     .caption = "Lucro desejado",
     .number = forms::NumberKind::Rate,
     .enabled = false},
    {.name = "lblLucroObtido", .kind = Label},
};

}  // namespace

std::span<const forms::ControlEntry> TargetProfitSection::Table() { return kTargetProfitTable; }

TargetProfitSection::TargetProfitSection(forms::SectionBinder& b)
    : eLucroDesejado(b.Bind<forms::NumericEdit>("eLucroDesejado")),
      lblLucroObtido(b.Bind<forms::Label>("lblLucroObtido")) {}

}  // namespace window
