/*
 * Describes the price fields for buyers outside the state and the box that shows them, then binds
 * the table's names to typed members. The fields can also be reached as a list, in the order of
 * the payment terms.
 */
#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;
using enum forms::NumberKind;

// The column "Valor p/ fora": read-only and passed by the keyboard until a load opens it.
constexpr forms::ControlEntry kOutOfStateTable[] = {
    {.name = "vlrFora1",
     .kind = NumericEdit,
     .caption = "A Vista",
     .number = Money,
     .read_only = true,
     .tab_stop = false},
    {.name = "vlrFora2",
     .kind = NumericEdit,
     .caption = "30 dias",
     .number = Money,
     .read_only = true,
     .tab_stop = false},
    {.name = "vlrFora3",
     .kind = NumericEdit,
     .caption = "30 60 dias",
     .number = Money,
     .read_only = true,
     .tab_stop = false},
    {.name = "vlrFora4",
     .kind = NumericEdit,
     .caption = "30 60 90 dias",
     .number = Money,
     .read_only = true,
     .tab_stop = false},
    {.name = "chFora", .kind = CheckBox, .caption = "Exibir valores para fora do Estado"},
};

}  // namespace

std::span<const forms::ControlEntry> OutOfStateSection::Table() { return kOutOfStateTable; }

// `prices` takes the addresses of the four fields, and C++ initializes members in the order the
// class declares them, not in the order of this list. The fields therefore have to stay declared
// ahead of it.
OutOfStateSection::OutOfStateSection(forms::SectionBinder& b)
    : vlrFora1(b.Bind<forms::NumericEdit>("vlrFora1")),
      vlrFora2(b.Bind<forms::NumericEdit>("vlrFora2")),
      vlrFora3(b.Bind<forms::NumericEdit>("vlrFora3")),
      vlrFora4(b.Bind<forms::NumericEdit>("vlrFora4")),
      chFora(b.Bind<forms::CheckBox>("chFora")),
      prices{&vlrFora1, &vlrFora2, &vlrFora3, &vlrFora4} {}

}  // namespace window
