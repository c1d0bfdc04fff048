#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace filefaults {

// A small tmpfs mounted on a folder for the length of a test, the only way to make a disk fill
// or a folder refuse writes when the tests run as root, whom permissions do not stop. Where
// the system does not let the test mount, Refusal() says why and the test skips.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path folder, std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& Refusal() const { return refusal_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Writes kFiller until the disk has no block left; Free() removes it again.
  void Fill();
  void Free();
  // Remounts the disk read-only: what is on it stays readable, nothing can be written.
  void MakeReadOnly();

  static constexpr char kFiller[] = "enchimento";

 private:
  std::filesystem::path folder_;
  std::string refusal_;
  bool mounted_ = false;
};

// Why the tests cannot mount a disk here; empty when they can.
std::string MountRefusal();

}  // namespace filefaults

// Skips the test when the disk could not be mounted.
#define SKIP_WITHOUT_DISK(disk)                                      \
  do {                                                               \
    if (!(disk).Refusal().empty()) GTEST_SKIP() << (disk).Refusal(); \
  } while (false)
