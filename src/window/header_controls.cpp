/*
 * Declares the header controls as data and binds each one to a typed reference. MainControls first
 * creates the controls from Table() and then constructs HeaderSection, which asks the binder for
 * them by name; building the section before the controls exist would leave nothing to bind. A new
 * control therefore needs matching entries in the table, the struct and the constructor.
 */
#include "window/main_controls.h"

namespace window {
namespace {

using enum forms::ControlKind;

// Static rather than constexpr: a combo box's items are an initializer_list, which GCC does
// not keep in a constant.
const forms::ControlEntry kHeaderTable[] = {
    {.name = "FCaption"},
    // The store keys in the order of the store directory, the head store first.
    {.name = "eLojas",
     .kind = ComboBox,
     .items = {"MIRAVE", "RODAFINA", "BELUÇIMA", "TALVORDE", "ZIVIZIDA", "DUNEL", "GIROBELA",
               "GB-SERTOVA", "GB-LUMEN", "GBP-1", "GBL-1", "RODAGIRO", "VERENDA"},
     .combo_style = forms::ComboStyle::DropDownList},
    {.name = "eCodigo", .kind = Edit, .alignment = forms::Alignment::Right},
    {.name = "eData", .kind = DatePicker, .caption = "Data Atual"},
    {.name = "eDataEntrada", .kind = DatePicker, .caption = "Data Entrada"},
    {.name = "AdvPanel1", .kind = Panel},
    {.name = "lblCodigo", .parent = "AdvPanel1"},
    {.name = "lblProduto", .parent = "AdvPanel1"},
    {.name = "lblItens", .parent = "AdvPanel1"},
    {.name = "eBikeUsada", .parent = "AdvPanel1"},
    {.name = "Label15", .parent = "AdvPanel1"},
    {.name = "Label57"},
    {.name = "LabelLucroMirave"},
    {.name = "Label30", .visible = false},
    {.name = "Label61"},
    {.name = "Grupo", .kind = GroupBox},
    {.name = "panEmbalagem", .kind = Panel, .caption = "Embalagem", .visible = false},
};

}  // namespace

// The span points at the static table and copies nothing, so it stays valid after the call.
std::span<const forms::ControlEntry> HeaderSection::Table() { return kHeaderTable; }

// The name passed to Bind must match the table's text, and the type must suit its kind: eLojas is
// a ComboBox row and binds as forms::ComboBox. Rows without a kind, such as FCaption, bind as
// forms::Label. The members are references, so each must be bound here and cannot be rebound
// later.
HeaderSection::HeaderSection(forms::SectionBinder& b)
    : FCaption(b.Bind<forms::Label>("FCaption")),
      eLojas(b.Bind<forms::ComboBox>("eLojas")),
      eCodigo(b.Bind<forms::Edit>("eCodigo")),
      eData(b.Bind<forms::DatePicker>("eData")),
      eDataEntrada(b.Bind<forms::DatePicker>("eDataEntrada")),
      AdvPanel1(b.Bind<forms::Panel>("AdvPanel1")),
      lblCodigo(b.Bind<forms::Label>("lblCodigo")),
      lblProduto(b.Bind<forms::Label>("lblProduto")),
      lblItens(b.Bind<forms::Label>("lblItens")),
      eBikeUsada(b.Bind<forms::Label>("eBikeUsada")),
      Label15(b.Bind<forms::Label>("Label15")),
      Label57(b.Bind<forms::Label>("Label57")),
      LabelLucroMirave(b.Bind<forms::Label>("LabelLucroMirave")),
      Label30(b.Bind<forms::Label>("Label30")),
      Label61(b.Bind<forms::Label>("Label61")),
      Grupo(b.Bind<forms::GroupBox>("Grupo")),
      panEmbalagem(b.Bind<forms::Panel>("panEmbalagem")) {}

}  // namespace window
