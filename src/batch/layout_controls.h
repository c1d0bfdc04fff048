#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/control_table.h"
#include "forms/edit.h"
#include "forms/simple_controls.h"

namespace batch {

// One column of the form's price grid: a table's rule, its price columns and what else the
// table reads from the sheet.
struct PriceColumn {
  std::string_view section;  // of the layout file
  std::size_t table = 0;     // in ImportLayout::tables
  forms::Label* heading = nullptr;
  forms::ComboBox* rule = nullptr;
  std::array<forms::Edit*, 6> prices{};
  forms::Edit* quantity = nullptr;    // none for the normal and the 90.000 table
  forms::Edit* entry = nullptr;       // none for the normal table
  forms::CheckBox* enters = nullptr;  // none for the normal table
  forms::Button* clear = nullptr;
};

// Every control of the import layout form, created on `form` from one table, with typed access.
struct LayoutControls {
  explicit LayoutControls(forms::Form& form);
  static std::span<const forms::ControlEntry> Table();

  // The column of a section of the layout file ("NORMAL", "50000", ...).
  PriceColumn& Column(std::string_view section);

  forms::Label& lblColunas;
  forms::Edit& eCabecalho;
  forms::Edit& eAba;
  forms::Edit& eCodigo;
  forms::Edit& eEmpresa;
  forms::Edit& eOrigem;
  // eFlag1 .. eFlag6.
  std::array<forms::Edit*, 6> eFlag;
  forms::Edit& eFlagAbc;
  // eCompras1 .. eCompras3.
  std::array<forms::Edit*, 3> eCompras;
  forms::Edit& eObs;
  // As the form shows them: Normal, 70.000, 50.000, 60.000, 80.000, 90.000.
  std::array<PriceColumn, 6> columns;
  forms::Button& btOk;
  forms::Button& Button2;
};

}  // namespace batch
