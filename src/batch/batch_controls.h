/*
 * Gives the batch window's code its controls as typed references instead of lookups by name.
 * Constructing the struct creates the controls on a form and binds the members to them. The struct
 * owns none of them, so it is usable only while those controls exist, and a copy refers to the
 * same controls without creating more.
 */
#pragma once

#include <span>

#include "forms/buttons.h"
#include "forms/control_table.h"
#include "forms/edit.h"
#include "forms/grid.h"
#include "forms/menu.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"

namespace batch {

// Every control of the batch window, created on `form` from one table, with typed access.
struct BatchControls {
  explicit BatchControls(forms::Form& form);
  static std::span<const forms::ControlEntry> Table();

  // Must stay the first member: its initializer creates the controls that the others look up.
  forms::Grid& DBGrid1;
  forms::Panel& Panel2;
  forms::Label& Label1;
  forms::Label& Label2;
  forms::Edit& eCodigo;
  // Captioned "Fechar (esc)" and placed in Panel2; btFechar is the separate "Fechar" button
  // outside that panel.
  forms::Button& Button9;
  forms::Button& Button8;
  forms::Button& Button6;
  forms::Button& Button2;
  forms::Label& Label3;
  forms::NumericEdit& eValor;
  forms::Label& Label4;
  forms::Button& Button1111;
  forms::Button& Button4;
  forms::Button& Button3;
  forms::Button& Button1;
  forms::Button& btnPromo;
  forms::PopupMenu& PopupMenu1;
  forms::MenuItem& ODAS1;
  forms::MenuItem& N500001;
  forms::MenuItem& N600001;
  forms::MenuItem& N700001;
  forms::MenuItem& N801;
  forms::MenuItem& N900001;
  forms::Button& btFiltro;
  forms::PopupMenu& pmFiltro;
  forms::MenuItem& Exibirtodos1;
  forms::MenuItem& Nocalculado1;
  forms::MenuItem& LucroNegativo1;
  forms::CheckBox& eNaoCalcular;
  forms::CheckBox& eLucroNegativo;
  forms::CheckBox& eSalvarPrecos;
  forms::CheckBox& eMaiorValor;
  forms::CheckBox& eValorMinimo;
  forms::Button& btSimular;
  forms::Button& btCalcular;
  forms::Button& btFechar;
  forms::Label& eQtd;
  forms::Label& lbImportacao;
  forms::ProgressBar& pbImportacao;
};

}  // namespace batch
