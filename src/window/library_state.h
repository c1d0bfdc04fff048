#pragma once

#include <string>
#include <vector>

#include "db/store_directory.h"
#include "window/rights.h"

namespace window {

// What every main window of the process shares: the host user, the store, the database paths
// and the batch flags. Each start-up and activation refreshes what it owns.
struct LibraryState {
  std::string CurrentUser;
  // Read again at every activation of a main window.
  UserRights Rights;
  // The entry of the store box that the store rules compare, as exact text.
  std::string StoreKey;
  bool BikeStoreGroup = false;
  db::DatabasePaths Paths;
  // Where the short switches to the support and head-store databases return to.
  std::string HomeDatabasePath;
  // Ascending, without repeats: the first is the smallest and the last the largest.
  std::vector<double> StandardPrices;
  bool BatchRunning = false;
  bool BatchSave = false;
  std::string BatchFileName;
  // Set by the batch window's "Executar", cleared by its "Fechar".
  bool BatchRunRequested = false;
  // The batch list carries prices for the run to apply.
  bool BatchHasPrices = false;
  // The spreadsheet imported last; empty until the first import.
  std::string LastImportFile;
};

LibraryState& Shared();

}  // namespace window
