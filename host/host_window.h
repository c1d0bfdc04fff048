#pragma once

#include <QMainWindow>
#include <cstdint>

#include "login_dialog.h"
#include "plugin_library.h"

class QLabel;
class QTabWidget;

namespace host {

// The host's main window: the plug-in's entry under a menu named by its category, one page
// per window the plug-in opened, and the token the plug-in handed back in the status bar.
class HostWindow : public QMainWindow {
 public:
  HostWindow(const PluginLibrary& plugin, Credentials credentials);
  ~HostWindow() override;

  // The window SetLibOpen reports to; nullptr when there is none.
  static HostWindow* Instance();

  // Asks for what the credentials lack, then opens a plug-in window in a new page. False when
  // the user gave up at the login.
  bool OpenPlugin();
  void ShowLibraryOpened(std::int32_t token);

 private:
  void BuildMenus();

  const PluginLibrary& plugin_;
  Credentials credentials_;
  QTabWidget* pages_;
  QLabel* token_;
  std::int32_t next_token_;
};

}  // namespace host
