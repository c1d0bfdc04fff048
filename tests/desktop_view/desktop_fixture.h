#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "desktop/qt_ui.h"
#include "window/main_window.h"
#include "window_support/chain_fixture.h"

namespace desktoptest {

// A seeded chain and the main window started on the desktop as the plug-in's entry starts it,
// in a window of its own.
class DesktopChain : public testsupport::ChainTest {
 protected:
  DesktopChain();
  ~DesktopChain() override;

  // Starts the window on the host's database, shown and active.
  window::TFormPrincipal& StartOnDesktop();
  QWidget& Root() const;
  QWidget* WidgetNamed(const char* name) const;
  // Tab presses that take the focus from where the model has it to the control.
  int TabsTo(const forms::Form& form, const std::string& name) const;
  // Every row a save may write at the store, each column but the clock's, as text.
  std::vector<std::string> Snapshot(const std::string& path);

  desktop::QtUi ui;
  std::unique_ptr<window::TFormPrincipal> desktop_window;
};

}  // namespace desktoptest
