/*
 * Shows a main window whose menu entry and tool bar button trigger one action, OpenPlugin(), which
 * adds a tab page and lends the plug-in that page's native window to draw in. The credentials live
 * in the window: a login dialog completes them when they are lacking, and later openings reuse
 * them. The plug-in answers through the exported SetLibOpen(), which reaches the window by a
 * file-level pointer that the constructor sets and the destructor clears, so it serves one window
 * at a time.
 */
#include "host_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <array>

namespace host {
namespace {

const QString kCaption = QStringLiteral("Cálculos de Produtos");
// Our own tokens, so that a token the plug-in hands back can be told from another host's.
constexpr std::int32_t kFirstToken = 501;

HostWindow* instance = nullptr;

// The icons a plug-in may ask for by number.
QIcon StandardIcon(int number) {
  static constexpr std::array<QStyle::StandardPixmap, 8> kIcons = {
      QStyle::SP_FileIcon,    QStyle::SP_FileDialogDetailedView,
      QStyle::SP_DirIcon,     QStyle::SP_ComputerIcon,
      QStyle::SP_DriveHDIcon, QStyle::SP_DesktopIcon,
      QStyle::SP_TrashIcon,   QStyle::SP_MessageBoxInformation,
  };
  // The number is the position in the table: 2 gives the directory icon, while -1 or 8 gives an
  // empty icon instead of reading outside the array.
  if (number < 0 || number >= static_cast<int>(kIcons.size())) return {};
  return QApplication::style()->standardIcon(kIcons[static_cast<std::size_t>(number)]);
}

}  // namespace

// The plug-in is kept by reference, so it must outlive the window.
HostWindow::HostWindow(const PluginLibrary& plugin, Credentials credentials)
    : plugin_(plugin),
      credentials_(std::move(credentials)),
      pages_(new QTabWidget),
      token_(new QLabel),
      next_token_(kFirstToken) {
  instance = this;
  setWindowTitle(QStringLiteral("KOA"));
  setObjectName(QStringLiteral("hostWindow"));
  pages_->setObjectName(QStringLiteral("hostPages"));
  pages_->setDocumentMode(true);
  pages_->setTabBarAutoHide(true);
  setCentralWidget(pages_);
  token_->setObjectName(QStringLiteral("hostToken"));
  statusBar()->addPermanentWidget(token_);
  BuildMenus();
  statusBar()->showMessage(
      tr("Escolha %1 no menu %2").arg(plugin_.Description(), plugin_.Category()));
  resize(1366, 768);
}

HostWindow::~HostWindow() { instance = nullptr; }

HostWindow* HostWindow::Instance() { return instance; }

void HostWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&Arquivo"));
  QAction* quit = file->addAction(tr("&Sair"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  // A menu bar shows a menu's icon instead of its title: the category's icon goes on the
  // tool bar's button for the same menu.
  QMenu* category = menuBar()->addMenu(plugin_.Category());
  category->setObjectName(QStringLiteral("hostPluginMenu"));
  category->addAction(StandardIcon(plugin_.SelectIcon()), plugin_.Description(), this,
                      &HostWindow::OpenPlugin);

  auto* button = new QToolButton;
  button->setIcon(StandardIcon(plugin_.CategoryIcon()));
  button->setText(plugin_.Category());
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setPopupMode(QToolButton::InstantPopup);
  // setMenu() takes no ownership: the menu bar still owns the menu, and both places show the same
  // entry.
  button->setMenu(category);
  QToolBar* tools = addToolBar(tr("Módulos"));
  tools->setObjectName(QStringLiteral("hostTools"));
  tools->setMovable(false);
  tools->addWidget(button);
}

bool HostWindow::OpenPlugin() {
  if (!credentials_.Complete()) {
    LoginDialog login(credentials_, this);
    if (login.exec() != QDialog::Accepted) return false;
    credentials_ = login.Entered();
  }
  auto* page = new QWidget;
  // The first page gets 501 and the next 502; a number is used up even when its page is removed
  // below.
  const std::int32_t token = next_token_++;
  page->setObjectName(QStringLiteral("hostPage%1").arg(token));
  // The page joins the tabs before winId() is called, since moving a widget to another parent can
  // change its native handle.
  pages_->setCurrentIndex(
      pages_->addTab(page, StandardIcon(plugin_.SelectIcon()), plugin_.Description()));
  statusBar()->clearMessage();
  plugin_.CallProc(kCaption, static_cast<std::uintptr_t>(page->winId()), token,
                   credentials_.database, credentials_.user, credentials_.password);
  // A call that ended in an error box put nothing on the page.
  if (page->findChildren<QWidget*>().isEmpty()) {
    // removeTab() does not delete the page, so it is deleted separately.
    pages_->removeTab(pages_->indexOf(page));
    page->deleteLater();
  }
  // True even when the page was removed again: false means just a cancelled login.
  return true;
}

void HostWindow::ShowLibraryOpened(std::int32_t token) {
  token_->setText(tr("Módulo aberto (token %1)").arg(token));
}

}  // namespace host

// C linkage keeps the name unmangled for look-up by name; with no window the call does nothing.
extern "C" __attribute__((visibility("default"))) void SetLibOpen(std::int32_t token) {
  if (host::HostWindow* window = host::HostWindow::Instance()) window->ShowLibraryOpened(token);
}
