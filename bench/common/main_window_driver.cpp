/*
 * Sets up the main window over the generated databases and works it as a clerk would.
 * UseHostFolder writes the settings and clears the shared state, so it comes before StartWindow;
 * Load then enters a code, and LoadFault judges the result from the header label and the message
 * boxes. The other functions open connections, draw product codes and turn timings into figures.
 */
#include "main_window_driver.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "db/installation.h"
#include "db/store_directory.h"
#include "plugin/start_up.h"
#include "window/library_state.h"

namespace bench {

db::Connection Connect(const std::string& path) {
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials(kUser, "");
  connection.Open();
  return connection;
}

void UseHostFolder(const std::filesystem::path& folder, const BenchDatabases& databases,
                   const std::map<std::string, std::string, std::less<>>& own_databases) {
  std::filesystem::create_directories(folder);
  {
    // The enclosing block closes the file before SetHostFolder, so the settings are written out by
    // the time they can be read.
    std::ofstream settings(folder / db::kSettingsFileName, std::ios::binary);
    settings << "[" << db::kSettingsSection << "]\r\n"
             << db::kSupportKey << "=" << databases.support << "\r\n";
    for (const db::StoreEntry& store : db::StoreDirectory) {
      const auto own = own_databases.find(store.key);
      settings << store.ini_key << "="
               << (own != own_databases.end() ? own->second : databases.store) << "\r\n";
    }
  }
  db::SetHostFolder(folder);
  window::Shared() = {};
}

std::vector<std::int64_t> DrawCodes(const std::string& store, std::size_t count) {
  db::Connection connection = Connect(store);
  std::vector<std::int64_t> codes;
  // The shuffle's result depends on the order it starts from, so the sort is needed, beside the
  // fixed seed, for the same store to give the same draw.
  for (const db::Row& row : connection.Query("select Codigo from Produtos order by Codigo")) {
    codes.push_back(row.Int64("Codigo"));
  }
  std::mt19937_64 random(20261222);
  std::shuffle(codes.begin(), codes.end(), random);
  codes.resize(std::min(codes.size(), count));
  return codes;
}

std::unique_ptr<window::TFormPrincipal> StartWindow(forms::HeadlessUi& ui,
                                                    const std::string& store) {
  return plugin::StartMainWindow(ui,
                                 {.caption = "Cálculos de Produtos",
                                  .database_path = store,
                                  .user_name = kUser,
                                  .password = ""},
                                 {});
}

void Load(window::TFormPrincipal& window, std::int64_t code) {
  window::HeaderSection& header = window.Sections().header;
  header.eCodigo.SetText(std::to_string(code));
  // The code field has to hold the focus first, so that the next call takes it away.
  window.SetFocus(header.eCodigo);
  window.SetFocus(header.eData);
}

std::string LoadFault(const window::TFormPrincipal& window, const forms::HeadlessUi& ui,
                      std::size_t boxes_before, std::int64_t code) {
  // A promotional code is expected to show the normal product with the same last six digits:
  // 5000123 gives 1000123. The caption is compared with its trailing space.
  const std::string normal = std::to_string(1000000 + code % 1000000) + " ";
  if (window.Sections().header.lblCodigo.Caption() != normal) {
    return "code " + std::to_string(code) + " did not load";
  }
  for (std::size_t i = boxes_before; i < ui.Messages().size(); ++i) {
    const std::string& text = ui.Messages()[i].message.text;
    if (!text.starts_with("ORIGEM DO PRODUTO")) return "code " + std::to_string(code) + ": " + text;
  }
  return {};
}

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  // For 10, 20, 30, 40 and 0.5, `at` is 1.5, so the result lies halfway between 20 and 30: 25.
  // `values` must not be empty, as size() - 1 would wrap around, and `fraction` runs from 0 to 1.
  const double at = fraction * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

}  // namespace bench
