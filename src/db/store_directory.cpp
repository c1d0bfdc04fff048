/*
 * Finds stores by key, fills in the database paths and reads the standard prices from the support
 * database. A path belongs to the store at the same index in StoreDirectory, both when the paths
 * are filled and when PathOf looks one up, so the two arrays must keep one order.
 */
#include "db/store_directory.h"

#include <stdexcept>

#include "db/ini_file.h"
#include "db/temporary_switch.h"

namespace db {

const StoreEntry* FindStore(std::string_view key) {
  for (const StoreEntry& store : StoreDirectory) {
    if (store.key == key) return &store;
  }
  return nullptr;
}

bool IsBikeStoreGroup(std::string_view store_key) {
  // The keys are listed one by one because the prefix does not decide: GB-SERTOVA and GBL-1 are
  // not in the group.
  return store_key == "GIROBELA" || store_key == "GBP-1" || store_key == "GB-LUMEN";
}

const std::string& DatabasePaths::PathOf(std::string_view store_key) const {
  for (std::size_t i = 0; i < kStoreCount; ++i) {
    if (StoreDirectory[i].key == store_key) return stores[i];
  }
  throw std::out_of_range("Loja desconhecida: " + std::string(store_key));
}

void ReadDatabasePaths(const std::filesystem::path& folder, DatabasePaths& paths) {
  const std::filesystem::path file = folder / kSettingsFileName;
  if (!std::filesystem::exists(file)) return;
  const IniFile settings = IniFile::Load(file);
  // Read first because the defaults are built on it; a path found in the file is taken without it.
  // With neither key present, MIRAVE gets "localhost:d:\koa\dados\koa.fdb".
  const std::string server = settings.Read(kSettingsSection, kServerKey, kDefaultServer);
  auto read = [&](std::string_view key, std::string_view default_path) {
    return settings.Read(kSettingsSection, key, server + std::string(default_path));
  };
  for (std::size_t i = 0; i < kStoreCount; ++i) {
    paths.stores[i] = read(StoreDirectory[i].ini_key, StoreDirectory[i].default_path);
  }
  paths.support = read(kSupportKey, kSupportDefaultPath);
}

std::vector<double> LoadStandardPrices(Connection& connection, const std::string& support_path,
                                       const std::string& home_path) {
  TemporarySwitch to_support(connection, support_path, home_path);
  std::vector<double> prices;
  for (const Row& row :
       connection.Query("SELECT DISTINCT VALOR FROM VALORES_PADRAO ORDER BY VALOR")) {
    // A null VALOR would come out as a price of 0.
    prices.push_back(row.Double("VALOR"));
  }
  to_support.Return();
  return prices;
}

}  // namespace db
