/*
 * Starts the main window for a test through the plug-in's own entry, and lets tests find its
 * widgets, count Tab presses and compare what a database holds. StartOnDesktop has to come first
 * for Root and WidgetNamed, which go through desktop_window. Snapshot needs no window, as it opens
 * its own connection by path.
 */
#include "desktop_view/desktop_fixture.h"

#include <algorithm>

#include "desktop/form_view.h"
#include "desktop/host_window.h"
#include "desktop_view/qt_driver.h"
#include "plugin/start_up.h"

namespace desktoptest {

DesktopChain::DesktopChain() { Grant("PERMISSAO_CALCULO", "CAIXA", 1); }

// Releases the window while ui, which it was started with, and the base fixture still exist.
DesktopChain::~DesktopChain() { desktop_window.reset(); }

window::TFormPrincipal& DesktopChain::StartOnDesktop() {
  desktop_window =
      plugin::StartMainWindow(ui,
                              {.caption = "Cálculos de Produtos",
                               .database_path = host,
                               .user_name = "CAIXA",
                               .password = "x"},
                              {}, [](forms::Form& form) { desktop::PlaceInHostWindow(form, 0); });
  if (!desktop_window) throw std::runtime_error("the main window did not start");
  Root().resize(1366, 768);
  Activate(Root());
  return *desktop_window;
}

QWidget& DesktopChain::Root() const {
  return static_cast<desktop::FormView*>(desktop_window->GetView())->Root();
}

QWidget* DesktopChain::WidgetNamed(const char* name) const {
  return Root().findChild<QWidget*>(name);
}

int DesktopChain::TabsTo(const forms::Form& form, const std::string& name) const {
  const forms::Control* at = form.Focused();
  // Follows the model's own Tab order without pressing a key. A control that already has the focus
  // gives 0, and the limit ends the walk when the name never turns up.
  for (int tabs = 0; tabs < 1000; ++tabs) {
    if (at != nullptr && at->Name() == name) return tabs;
    at = form.FindNext(at, true);
  }
  throw std::runtime_error(name + " is not reached by Tab");
}

std::vector<std::string> DesktopChain::Snapshot(const std::string& path) {
  db::Connection store = Connect(path);
  std::vector<std::string> lines;
  for (const char* table : {"PRODUTOS", "PRODUTOS_PRECO_MINIMO", "CALCULO", "LOG_CALCULO", "TABELA",
                            "N_PROMOCAO", "N_COMPRAS", "PRECO_ANTERIOR"}) {
    const db::Rows columns = store.Query(
        "select trim(rdb$field_name) as name from rdb$relation_fields "
        "where rdb$relation_name = :t order by rdb$field_position",
        {{"t", table}});
    std::vector<std::string> names;
    for (const db::Row& column : columns) {
      const std::string name = column.Text("name");
      // These columns can differ between two runs that save the same thing, so they are left out
      // of the comparison.
      if (name != "HORA" && name != "DATA_HORA" && name != "ID") names.push_back(name);
    }
    for (const db::Row& row : store.Query(std::string("select * from ") + table)) {
      std::string line = table;
      for (const std::string& name : names) line += " " + name + "=" + row.Text(name);
      lines.push_back(line);
    }
  }
  // The rows are selected without an order, so sorting is what makes two snapshots comparable.
  std::ranges::sort(lines);
  return lines;
}

}  // namespace desktoptest
