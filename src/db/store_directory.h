#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace db {

// One store of the chain: its key (the entry of the store box, compared as exact text), the
// radio button that shows its sales, the key of its path in "dbconfig.ini", and the rest of its
// connection string after the server when that key is missing.
struct StoreEntry {
  std::string_view key;
  std::string_view radio;
  std::string_view radio_caption;
  std::string_view ini_key;
  std::string_view default_path;
};

inline constexpr std::size_t kStoreCount = 13;

// In the order of the store box and of every loop over the stores; the head store first.
inline constexpr std::array<StoreEntry, kStoreCount> StoreDirectory = {{
    {"MIRAVE", "cMirave", "Mirave", "MIRAVE", R"(:d:\koa\dados\koa.fdb)"},
    {"RODAFINA", "cOlvenia", "Rodafina", "RODAFINA", R"(:d:\koa\lojas\palmiroi\dados\koa.fdb)"},
    {"BELUÇIMA", "cBelucima", "Beluçima", "BELUCIMA", R"(:d:\koa\lojas\belucima\dados\koa.fdb)"},
    {"TALVORDE", "cTalvorde", "Talvorde", "TALVORDE", R"(:d:\koa\lojas\talvorde\dados\koa.fdb)"},
    {"ZIVIZIDA", "cSertova", "Sert. Gde.", "SERTOVA", R"(:d:\koa\lojas\zivizida\dados\koa.fdb)"},
    {"DUNEL", "cDunel", "Dunél", "DUNEL", R"(:d:\koa\lojas\dunel\dados\koa.fdb)"},
    {"GIROBELA", "cGirobela", "Giro Bela", "GIROBELA", R"(:d:\koa\lojas\girobela\dados\koa.fdb)"},
    {"GB-SERTOVA", "cGbSertova", "GB-Sertova", "GB-SERTOVA",
     R"(:d:\koa\lojas\gb-sertova\dados\koa.fdb)"},
    {"GB-LUMEN", "cGbLumen", "GB-Lumen", "GB-LUMEN", R"(:d:\koa\lojas\gb-lumen\dados\koa.fdb)"},
    {"GBP-1", "cGBP1", "GBP-1", "GBP-1", R"(:d:\koa\lojas\gbp-1\dados\koa.fdb)"},
    {"GBL-1", "cGbl1", "GBL-1", "GBL-1", R"(:d:\koa\lojas\gbl-1\dados\koa.fdb)"},
    {"RODAGIRO", "cRodagiro", "Rodagiro", "RODAGIRO", R"(:d:\koa\lojas\rodagiro\dados\koa.fdb)"},
    {"VERENDA", "cVerenda", "Verenda", "VERENDA", R"(:d:\koa\lojas\verenda\dados\koa.fdb)"},
}};

inline constexpr std::string_view kHeadStore = "MIRAVE";
inline constexpr std::string_view kSettingsFileName = "dbconfig.ini";
inline constexpr std::string_view kSettingsSection = "DB";
inline constexpr std::string_view kSupportKey = "SUPORTE";
inline constexpr std::string_view kSupportDefaultPath = R"(:d:\koa\dados\koasuporte.fdb)";
// The database server of the installation: a key of the same section, for the default paths.
inline constexpr std::string_view kServerKey = "SERVIDOR";
inline constexpr std::string_view kDefaultServer = "localhost";

// The store of that exact key; nullptr for none.
const StoreEntry* FindStore(std::string_view key);
// The stores whose prices follow the bicycle stores' multipliers.
bool IsBikeStoreGroup(std::string_view store_key);

// The connection strings of the stores (in directory order) and of the support database.
struct DatabasePaths {
  std::array<std::string, kStoreCount> stores;
  std::string support;

  // The path of the store of that key; std::out_of_range for a key that is no store.
  const std::string& PathOf(std::string_view store_key) const;
};

// Reads "dbconfig.ini" from `folder`: each missing key gives its default. Without the file
// nothing is read and every path keeps its value.
void ReadDatabasePaths(const std::filesystem::path& folder, DatabasePaths& paths);

// The standard sale prices of the support database, ascending, without repeats. The connection
// is switched to `support_path` and back to `home_path`, also when the read fails.
std::vector<double> LoadStandardPrices(Connection& connection, const std::string& support_path,
                                       const std::string& home_path);

}  // namespace db
