#pragma once

// The memory a piece of work needs, as the kernel counts the process's resident pages.
namespace bench {

// The resident memory of the process and its peak since the last reset, in KiB.
struct Resident {
  double now = -1;
  double peak = -1;
};

Resident ReadResident();

// Makes the peak start again from the memory now resident; false where the kernel cannot. The
// memory the allocator kept from earlier work goes back first, so that the work measured cannot
// reuse it unseen.
bool ResetPeak();

}  // namespace bench
