#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/sheet_fields.h"
#include "forms/buttons.h"
#include "forms/combo_box.h"
#include "forms/control.h"
#include "forms/control_table.h"
#include "forms/edit.h"
#include "forms/numeric_edit.h"
#include "forms/simple_controls.h"

// The controls of the main window, declared as one table per section and bound into section
// structs that the subsystems take by reference.
namespace window {

// The store, the product code and the dates, the product header, the last-calculation lines
// and the window's own caption.
struct HeaderSection {
  explicit HeaderSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::Label& FCaption;
  forms::ComboBox& eLojas;
  forms::Edit& eCodigo;
  forms::DatePicker& eData;
  forms::DatePicker& eDataEntrada;
  forms::Panel& AdvPanel1;
  forms::Label& lblCodigo;
  forms::Label& lblProduto;
  forms::Label& lblItens;
  forms::Label& eBikeUsada;
  forms::Label& Label15;
  forms::Label& Label57;
  forms::Label& LabelLucroMirave;
  forms::Label& Label30;
  forms::Label& Label61;
  forms::GroupBox& Grupo;
  forms::Panel& panEmbalagem;
};

// The options of the calculation and of the load; all checked when the window opens.
struct OptionsSection {
  explicit OptionsSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::CheckBox& chCalculado;
  forms::CheckBox& chPrecoPadrao;
  forms::CheckBox& ePrecoMinimo;
  forms::CheckBox& eRodape;
  forms::CheckBox& ePromocoes;
};

struct ButtonSection {
  explicit ButtonSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::Button& btGravar;
  forms::Button& btRepetir;
  forms::Button& Button5;
  forms::Button& btCalcular;
  forms::Button& btFlags;
  forms::Button& Button7;
  forms::Button& btRede;
};

// The status line, the batch progress, and the history controls that are never shown.
struct StatusSection {
  explicit StatusSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::Panel& Panel1;
  forms::ProgressBar& eProgressBar;
  forms::Label& Label8;
  forms::Panel& Panel2;
  forms::Button& Button8;
  forms::Button& Button1;
  forms::Button& Button2;
};

struct OutOfStateSection {
  explicit OutOfStateSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& vlrFora1;
  forms::NumericEdit& vlrFora2;
  forms::NumericEdit& vlrFora3;
  forms::NumericEdit& vlrFora4;
  forms::CheckBox& chFora;

  // Cash, 30, 30/60 and 30/60/90 days.
  std::array<forms::NumericEdit*, 4> prices;
};

// The stores of the general footer's blocks, in block order.
inline constexpr std::size_t kBlockCount = 5;
inline constexpr std::array<std::string_view, kBlockCount> kBlockStores = {
    "MIRAVE", "BELUÇIMA", "TALVORDE", "ZIVIZIDA", "DUNEL"};

// One store's block of the general footer: its last arrival and its sales rows. The block's
// copy of the promotional panel belongs to PromotionalSection.
struct PurchasesBlock {
  // `store` names the block's controls: gbMirave, lblMiraveChegada, lblMirave30Normal, ...
  PurchasesBlock(forms::SectionBinder& b, std::string_view store);

  forms::GroupBox& box;
  forms::Label& arrival_date;
  forms::Label& stock_before;
  forms::Label& arrival_quantity;
  forms::Label& stock;
  forms::Label& supplier;
  // Rows 30, 90 and 366 days; columns as FooterSection::quantities.
  std::array<std::array<forms::Label*, 7>, 3> quantities;
  std::array<forms::Label*, 3> sales;
  std::array<forms::Label*, 3> profit;
  std::array<forms::Label*, 3> percent;
};

// Sales and stock of one store below the sheet, the store radio buttons, and the general
// footer panel with its five store blocks.
struct FooterSection {
  explicit FooterSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::Label& Label32;
  forms::Label& Label33;
  forms::Label& Label34;
  forms::Label& Label35;
  forms::Label& Label36;
  forms::Label& Label37;
  forms::Label& Label53;
  forms::Label& Label73;
  forms::Label& Label74;
  forms::Label& Label75;
  forms::Label& Label77;
  forms::Label& Label78;
  forms::Label& Label80;
  forms::Label& Label83;
  forms::Label& Label28;
  forms::Label& Label38;
  forms::Label& Label39;
  forms::Label& Label40;
  forms::Label& Label41;
  forms::Label& Label42;
  forms::Label& Label43;
  forms::Label& Label4;
  forms::Label& Label5;
  forms::Label& Label10;
  forms::Label& Label16;
  forms::Label& Label18;
  forms::Label& Label20;
  forms::Label& Label24;
  forms::Label& Label45;
  forms::Label& Label46;
  forms::Label& Label47;
  forms::Label& Label49;
  forms::Label& Label50;
  forms::Label& Label51;
  forms::Label& Label55;
  forms::Label& Label54;
  forms::Label& Label52;
  forms::Label& Label12;
  forms::Label& Label13;
  forms::Label& Label17;
  forms::Label& LblUltimaChegada;
  forms::Label& Label44;
  forms::Label& Label48;
  forms::Label& Label56;
  forms::Label& Label58;
  forms::RadioButton& cMirave;
  forms::RadioButton& cOlvenia;
  forms::RadioButton& cBelucima;
  forms::RadioButton& cTalvorde;
  forms::RadioButton& cSertova;
  forms::RadioButton& cDunel;
  forms::RadioButton& cGirobela;
  forms::RadioButton& cGbSertova;
  forms::RadioButton& cGbLumen;
  forms::RadioButton& cGBP1;
  forms::RadioButton& cGbl1;
  forms::RadioButton& cRodagiro;
  forms::RadioButton& cVerenda;
  forms::RadioButton& cTotal;
  forms::Panel& panCompras;

  // Rows 30, 90, 366 days and transfers; columns Normal, 50 000, 60 000, 70 000, 80 000,
  // À VISTA, Total.
  std::array<std::array<forms::Label*, 7>, 4> quantities;
  // Rows 30, 90 and 366 days.
  std::array<forms::Label*, 3> sales;
  std::array<forms::Label*, 3> profit;
  std::array<forms::Label*, 3> percent;
  // The stores' radio buttons in the order of the store directory; cTotal is not among them.
  std::array<forms::RadioButton*, 13> store_radios;
  // In the order of kBlockStores.
  std::array<PurchasesBlock, kBlockCount> blocks;
};

// The panel's fields mirrored in one block of the general footer, in the panel's order.
struct PromotionalMirror {
  // `store` names the fields as PurchasesBlock names its controls: eMiraveVlr50, ...
  PromotionalMirror(forms::SectionBinder& b, std::string_view store,
                    const std::array<forms::Label*, 5>& code_labels);

  std::array<forms::Label*, 5> codes;
  std::array<forms::NumericEdit*, 6> values;
  std::array<forms::NumericEdit*, 9> quantities;
};

// The promotional tables 50.000 to 90.000: per table a check box, the version's code label,
// its prices and quantities; the automatic-calculation flag; and the copies of the panel in the
// blocks of the general footer, whose code labels act as the panel's.
struct PromotionalSection {
  explicit PromotionalSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::Panel& panPromocoes;
  forms::CheckBox& cb50000;
  forms::Label& Label84;
  forms::NumericEdit& eVlr50;
  forms::NumericEdit& eQde501;
  forms::NumericEdit& eQde502;
  forms::NumericEdit& eQde503;
  forms::CheckBox& cb60000;
  forms::Label& Label90;
  forms::NumericEdit& eVlr60;
  forms::NumericEdit& eVlr602;
  forms::NumericEdit& eQde60;
  forms::CheckBox& cb70000;
  forms::Label& Label106;
  forms::NumericEdit& eVlr70;
  forms::NumericEdit& eQde701;
  forms::NumericEdit& eQde702;
  forms::NumericEdit& eQde703;
  forms::NumericEdit& eQde704;
  forms::CheckBox& cb80000;
  forms::Label& Label118;
  forms::NumericEdit& eVlr80;
  forms::NumericEdit& eQde80;
  forms::CheckBox& cb90000;
  forms::Label& Label121;
  forms::NumericEdit& eVlr90;
  forms::ComboBox& eAutomatico;
  forms::Label& Label211;
  forms::Label& Label212;
  forms::Label& Label224;
  forms::Label& Label258;
  forms::Label& Label257;
  forms::Label& Label378;
  forms::Label& Label377;
  forms::Label& Label376;
  forms::Label& Label375;
  forms::Label& Label374;
  forms::Label& Label386;
  forms::Label& Label391;
  forms::Label& Label407;
  forms::Label& Label423;
  forms::Label& Label432;
  forms::Label& Label194;
  forms::Label& Label195;
  forms::Label& Label196;
  forms::Label& Label197;
  forms::Label& Label198;
  forms::Label& Label318;
  forms::Label& Label317;
  forms::Label& Label316;
  forms::Label& Label315;
  forms::Label& Label314;

  // Per table, 50.000 to 90.000.
  std::array<forms::CheckBox*, 5> boxes;
  std::array<forms::Label*, 5> code_labels;
  // eVlr50, eVlr60, eVlr602, eVlr70, eVlr80, eVlr90.
  std::array<forms::NumericEdit*, 6> values;
  // eQde501, eQde502, eQde503, eQde60, eQde701 .. eQde704, eQde80.
  std::array<forms::NumericEdit*, 9> quantities;
  // In the order of kBlockStores.
  std::array<PromotionalMirror, kBlockCount> mirrors;
};

// The profit the clerk wants, from which the cash price is found, and the profit the price
// finally gives.
struct TargetProfitSection {
  explicit TargetProfitSection(forms::SectionBinder& b);
  static std::span<const forms::ControlEntry> Table();

  forms::NumericEdit& eLucroDesejado;
  forms::Label& lblLucroObtido;
};

// Every control of the main window, created on `form` from the tables, with typed access.
struct MainControls {
  explicit MainControls(forms::Form& form);

  forms::SectionBinder binder;  // first member: the sections bind through it
  engine::PurchaseSection purchase;
  engine::SaleTaxSection taxes;
  engine::ResultSection results;
  engine::PriceSection prices;
  HeaderSection header;
  OptionsSection options;
  ButtonSection buttons;
  StatusSection status;
  PromotionalSection promo;
  FooterSection footer;
  OutOfStateSection out_of_state;
  TargetProfitSection target_profit;
};

// The tables in creation order (containers before their children), for views and tests.
std::vector<std::span<const forms::ControlEntry>> MainControlTables();

}  // namespace window
