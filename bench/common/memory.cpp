/*
 * Reads the resident set and its peak from Linux's /proc/self/status and resets the peak through
 * /proc/self/clear_refs.
 */
#include "memory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

Resident ReadResident() {
  Resident resident;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) resident.now = std::stod(line.substr(6));
    if (line.starts_with("VmHWM:")) resident.peak = std::stod(line.substr(6));
  }
  return resident;
}

bool ResetPeak() {
  ::malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The stream buffers the write; only after the flush does its state tell whether the kernel
  // accepted it.
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace bench
