#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "db/connection.h"
#include "engine/calculation_sheet.h"
#include "forms/forms.h"
#include "window/main_controls.h"

namespace window {

// How long a database the window has left keeps its attachment: long enough that a load's
// switches to the head store and the footer's store, the general footer's ten stores and the
// clerk's next product find theirs open, short enough that an embedded file is free for
// another program a few seconds after the window has left it.
inline constexpr std::chrono::seconds kIdleAttachmentTime{5};

// What the subsystems attach to the main window when it is created; each runs at its place in
// the window's own workflow and may stay empty.
struct MainWindowHooks {
  // Unchecks and disables the promotional tables' boxes and fields (at creation).
  std::function<void()> ResetPromotionalTables;
  // Empties the sales and stock footer (at start-up).
  std::function<void()> ClearFooter;
  // Entering the code field: the sheet is cleared for the next code.
  std::function<void()> EnterCodeField;
  // F5 with the right, an edited sheet and the save button shown.
  std::function<void()> SaveCalculation;
  // A click on "Preço Mínimo".
  std::function<void()> MinimumPriceClick;
  // "Rede" or F7 with a product loaded: the product at every store of the chain.
  std::function<void()> ShowChainView;
};

// The main window: owns its controls and its single connection, and wires the window-wide
// workflow (keys, button states, store box, options, status line, history controls).
class TFormPrincipal : public forms::Form {
 public:
  // `attach` lets the subsystems set their hooks and handlers once the window has wired its
  // own, before the window is prepared.
  TFormPrincipal(forms::Ui& ui, const std::function<void(TFormPrincipal&)>& attach = {});
  ~TFormPrincipal() override;

  forms::Ui& UserInterface() const { return ui_; }
  MainControls& Sections() { return sections_; }
  const MainControls& Sections() const { return sections_; }
  engine::CalculationSheet& Sheet() { return sheet_; }

  // The window's one connection; every statement goes to the database it points at.
  db::Connection AIBKOA;
  MainWindowHooks hooks;

  // The loaded product as the calculation sees it, and the rates the user typed over the rules.
  engine::CalculationContext Context;
  engine::OverrideMemories Memories;

  // Window-wide flags.
  bool SheetEdited = false;
  // The save's out-of-state pass ran since the entry date was last entered.
  bool OutOfStatePassDone = false;
  bool TableClicksEnabled = false;
  // The entry ICMS of a product without a calculation record.
  double DefaultEntryIcms = 0;
  bool WriteTableRows = false;
  // The last load found its product; a load that finds none leaves the previous one's header.
  bool ProductLoaded = false;
  std::int32_t HostToken = 0;
  // The width the window is laid out for; the view reports the real one.
  int ClientWidth = 1016;

  // Reads the paths, the standard prices and the rights, and shows the save buttons.
  void FormActivate();
  void FormClose();

  // Points the connection at the store of the store box's text.
  void ConnectStore();
  // The status line: shows the text at once, letting pending events run.
  void ShowStatus(const std::string& text);
  // The handler of every error that escapes an event of the window.
  void ReportError(std::exception_ptr error);

  // The load of a product began / found its product. Until found, the header shows no
  // product: one whose load failed must not look loaded under the previous one's name.
  void ProductLoadStarted();
  void ProductFound();

 private:
  void ClearProductHeader();
  void WireKeys();
  void WireButtons();
  void WireOptions();
  void WireStoreBox();
  void OnKey(forms::KeyEvent& event);
  void CalculatedOptionClick();

  forms::Ui& ui_;
  MainControls sections_;
  engine::CalculationSheet sheet_;
};

}  // namespace window
