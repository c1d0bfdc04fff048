/*
 * Holds the table that pairs each target's name with its function, and two helpers for the
 * targets: a check that aborts and a scratch folder.
 */
#include "targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "batch/office.h"

namespace fuzz {

std::span<const Target> Targets() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<Target, 8> kTargets = {{
      {"list_file", ListFile},
      {"settings", Settings},
      {"script", Script},
      {"numbers", Numbers},
      {"field_keys", FieldKeys},
      {"sheet_cells", SheetCells},
      {"xlsx", Xlsx},
      {"ods", Ods},
  }};
  return kTargets;
}

void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

const std::filesystem::path& Scratch() {
  // Created on the first call and shared by later ones.
  static const batch::TemporaryFolder folder;
  return folder.Path();
}

}  // namespace fuzz
