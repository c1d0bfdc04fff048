/*
 * Describes the batch window's controls in one constexpr table and binds each of them to a typed
 * reference. The constructor first passes the table to forms::AddControls, then looks every
 * control up on the form by name and type. The name therefore links a row to its member's
 * initializer, while no lookup here uses the captions. Names do not always follow captions:
 * N500001 shows "50.000", but N801 shows "80.000". Rows also set the starting state, such as the
 * hidden Panel2, the disabled btCalcular and the checked eLucroNegativo.
 */
#include "batch/batch_controls.h"

namespace batch {
namespace {

using enum forms::ControlKind;

// The list first, then the code panel, the list's buttons, the increase, the file and table
// buttons, the run options and the window's own buttons.
constexpr forms::ControlEntry kTable[] = {
    {.name = "DBGrid1", .kind = Grid},
    {.name = "Panel2", .kind = Panel, .visible = false},
    {.name = "Label1",
     .kind = Label,
     .parent = "Panel2",
     .caption = "Digite o código e tecle ENTER   "},
    {.name = "Label2", .kind = Label, .parent = "Panel2", .caption = "Código "},
    {.name = "eCodigo", .kind = Edit, .parent = "Panel2", .alignment = forms::Alignment::Right},
    {.name = "Button9", .kind = Button, .parent = "Panel2", .caption = "Fechar (esc)"},
    {.name = "Button8", .kind = Button, .caption = "Inserir Item"},
    {.name = "Button6", .kind = Button, .caption = "Deletar Item"},
    {.name = "Button2", .kind = Button, .caption = "Limpar Lista"},
    {.name = "Label3", .kind = Label, .caption = "Aumentar"},
    {.name = "eValor", .kind = NumericEdit, .number = forms::NumberKind::Integer},
    {.name = "Label4", .kind = Label, .caption = "%"},
    {.name = "Button1111", .kind = Button, .caption = "Todos"},
    {.name = "Button4", .kind = Button, .caption = "Abrir"},
    {.name = "Button3", .kind = Button, .caption = "Salvar"},
    {.name = "Button1", .kind = Button, .caption = "Importar Excel"},
    {.name = "btnPromo", .kind = Button, .caption = "Tirar Tabela"},
    {.name = "PopupMenu1", .kind = PopupMenu},
    {.name = "ODAS1", .kind = MenuItem, .parent = "PopupMenu1", .caption = "TODAS"},
    {.name = "N500001", .kind = MenuItem, .parent = "PopupMenu1", .caption = "50.000"},
    {.name = "N600001", .kind = MenuItem, .parent = "PopupMenu1", .caption = "60.000"},
    {.name = "N700001", .kind = MenuItem, .parent = "PopupMenu1", .caption = "70.000"},
    {.name = "N801", .kind = MenuItem, .parent = "PopupMenu1", .caption = "80.000"},
    {.name = "N900001", .kind = MenuItem, .parent = "PopupMenu1", .caption = "90.000"},
    {.name = "btFiltro", .kind = Button, .caption = "Filtrar"},
    {.name = "pmFiltro", .kind = PopupMenu},
    {.name = "Exibirtodos1", .kind = MenuItem, .parent = "pmFiltro", .caption = "Exibir todos"},
    {.name = "Nocalculado1", .kind = MenuItem, .parent = "pmFiltro", .caption = "Não calculado"},
    {.name = "LucroNegativo1", .kind = MenuItem, .parent = "pmFiltro", .caption = "Lucro Negativo"},
    {.name = "eNaoCalcular", .kind = CheckBox, .caption = "Não calcular", .enabled = false},
    {.name = "eLucroNegativo",
     .kind = CheckBox,
     .caption = "Permitir Lucro Negavito",
     .checked = true},
    {.name = "eSalvarPrecos", .kind = CheckBox, .caption = "Guardar Preço Anterior"},
    {.name = "eMaiorValor", .kind = CheckBox, .caption = "Considerar o maior valor (P3 / P4)"},
    {.name = "eValorMinimo", .kind = CheckBox, .caption = "Obedecer Valor Mínimo"},
    // Runs the list as "Executar" would and writes nothing.
    {.name = "btSimular", .kind = Button, .caption = "Simular", .enabled = false},
    {.name = "btCalcular", .kind = Button, .caption = "Executar", .enabled = false},
    {.name = "btFechar", .kind = Button, .caption = "Fechar"},
    {.name = "eQtd", .kind = Label, .caption = "Qtd.: 0"},
    // Shown while a spreadsheet is read.
    {.name = "lbImportacao", .kind = Label, .visible = false},
    {.name = "pbImportacao", .kind = ProgressBar, .visible = false},
};

// Creates the controls before the struct binds them.
forms::Form& Created(forms::Form& form) {
  // Each call adds the whole table, so a form should pass through here once; a second
  // BatchControls built on the same form would add every name again. In the table, a row that
  // names a parent comes after that parent's row, as Label1 does after Panel2.
  forms::AddControls(form, kTable);
  // Handing the form back lets the creation sit inside the first member's initializer, ahead of
  // its Get.
  return form;
}

}  // namespace

// The span points at an array that lives as long as the program, so a caller may keep it, and no
// form is needed to read the rows.
std::span<const forms::ControlEntry> BatchControls::Table() { return kTable; }

// Reference members must be bound in the initializer list, before the constructor body runs, so
// the first initializer goes through Created to have the controls exist in time. C++ initializes
// members in the order the struct declares them, not the order written here, so DBGrid1 must stay
// the first member: with Panel2 declared ahead of it, Get would look for "Panel2" before the table
// had been added. A new control takes a row, a member and an initializer whose name and type
// agree; the compiler does not compare the name strings.
BatchControls::BatchControls(forms::Form& form)
    : DBGrid1(Created(form).Get<forms::Grid>("DBGrid1")),
      Panel2(form.Get<forms::Panel>("Panel2")),
      Label1(form.Get<forms::Label>("Label1")),
      Label2(form.Get<forms::Label>("Label2")),
      eCodigo(form.Get<forms::Edit>("eCodigo")),
      Button9(form.Get<forms::Button>("Button9")),
      Button8(form.Get<forms::Button>("Button8")),
      Button6(form.Get<forms::Button>("Button6")),
      Button2(form.Get<forms::Button>("Button2")),
      Label3(form.Get<forms::Label>("Label3")),
      eValor(form.Get<forms::NumericEdit>("eValor")),
      Label4(form.Get<forms::Label>("Label4")),
      Button1111(form.Get<forms::Button>("Button1111")),
      Button4(form.Get<forms::Button>("Button4")),
      Button3(form.Get<forms::Button>("Button3")),
      Button1(form.Get<forms::Button>("Button1")),
      btnPromo(form.Get<forms::Button>("btnPromo")),
      PopupMenu1(form.Get<forms::PopupMenu>("PopupMenu1")),
      ODAS1(form.Get<forms::MenuItem>("ODAS1")),
      N500001(form.Get<forms::MenuItem>("N500001")),
      N600001(form.Get<forms::MenuItem>("N600001")),
      N700001(form.Get<forms::MenuItem>("N700001")),
      N801(form.Get<forms::MenuItem>("N801")),
      N900001(form.Get<forms::MenuItem>("N900001")),
      btFiltro(form.Get<forms::Button>("btFiltro")),
      pmFiltro(form.Get<forms::PopupMenu>("pmFiltro")),
      Exibirtodos1(form.Get<forms::MenuItem>("Exibirtodos1")),
      Nocalculado1(form.Get<forms::MenuItem>("Nocalculado1")),
      LucroNegativo1(form.Get<forms::MenuItem>("LucroNegativo1")),
      eNaoCalcular(form.Get<forms::CheckBox>("eNaoCalcular")),
      eLucroNegativo(form.Get<forms::CheckBox>("eLucroNegativo")),
      eSalvarPrecos(form.Get<forms::CheckBox>("eSalvarPrecos")),
      eMaiorValor(form.Get<forms::CheckBox>("eMaiorValor")),
      eValorMinimo(form.Get<forms::CheckBox>("eValorMinimo")),
      btSimular(form.Get<forms::Button>("btSimular")),
      btCalcular(form.Get<forms::Button>("btCalcular")),
      btFechar(form.Get<forms::Button>("btFechar")),
      eQtd(form.Get<forms::Label>("eQtd")),
      lbImportacao(form.Get<forms::Label>("lbImportacao")),
      pbImportacao(form.Get<forms::ProgressBar>("pbImportacao")) {}

}  // namespace batch
