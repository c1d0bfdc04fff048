/*
 * Chooses the host folder and the list folder, each in the same order: a folder set by the
 * program, an environment variable, then a default. Nothing is remembered but the folders set, so
 * each call decides afresh and a setter counts from the next call on.
 */
#include "db/installation.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace db {
namespace {

std::optional<std::filesystem::path>& HostOverride() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::optional<std::filesystem::path>& ListOverride() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as not set.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path HostFolder() {
  if (HostOverride()) return *HostOverride();
  if (auto folder = FromEnvironment("CALCPROD_HOST_DIR")) return *folder;
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable link the current folder stands in; if that fails too, the path is empty.
  if (error) return std::filesystem::current_path(error);
  return executable.parent_path();
}

void SetHostFolder(std::filesystem::path folder) { HostOverride() = std::move(folder); }

std::filesystem::path ListFolder() {
  if (ListOverride()) return *ListOverride();
  if (auto folder = FromEnvironment("CALCPROD_LIST_DIR")) return *folder;
  const char* home = std::getenv("HOME");
  // The path is only composed here, not created.
  return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/tmp") / "ListaCalculo";
}

void SetListFolder(std::filesystem::path folder) { ListOverride() = std::move(folder); }

}  // namespace db
