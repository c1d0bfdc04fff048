#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "db/connection.h"
#include "forms/headless_ui.h"
#include "window/main_window.h"

namespace bench {

// The user of the benchmarks, who holds every right in the generated support database.
inline const std::string kUser = "SYSDBA";

// A plain connection of the benchmarks' user, open on `path`.
db::Connection Connect(const std::string& path);

// Makes `folder` the host's folder, with a "dbconfig.ini" that points the support database at
// `databases`, each store of `own_databases` (by key) at the database given there and every other
// store at `databases` (so that a store picked by mistake still finds its data), and forgets what
// an earlier window left in the library's state.
void UseHostFolder(const std::filesystem::path& folder, const BenchDatabases& databases,
                   const std::map<std::string, std::string, std::less<>>& own_databases = {});

// A fixed draw of `count` distinct codes, normal and promotional, from the store's products.
std::vector<std::int64_t> DrawCodes(const std::string& store, std::size_t count);

// The main window started as the host starts it, on `store` as the host's database; nullptr
// when the start-up failed (it showed why in `ui`).
std::unique_ptr<window::TFormPrincipal> StartWindow(forms::HeadlessUi& ui,
                                                    const std::string& store);

// As the clerk loads a product: the code typed into the code field, then on to the date.
void Load(window::TFormPrincipal& window, std::int64_t code);

// Empty when the load of `code` found its product and the boxes shown since `boxes_before` are
// only the origin boxes, which need no answer; else what went wrong.
std::string LoadFault(const window::TFormPrincipal& window, const forms::HeadlessUi& ui,
                      std::size_t boxes_before, std::int64_t code);

double Milliseconds(std::chrono::steady_clock::duration elapsed);

// The value at `fraction` (0.5: the median) of `values`, interpolated between neighbours.
double Percentile(std::vector<double> values, double fraction);

}  // namespace bench
