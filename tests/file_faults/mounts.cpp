/*
 * Mounts a tmpfs of a chosen size on a folder and takes it down with the object. The constructor
 * records a refused mount as text and leaves the disk unmounted, so callers read that text before
 * they fill the disk or remount it.
 */
#include "file_faults/mounts.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace filefaults {

SmallDisk::SmallDisk(std::filesystem::path folder, std::size_t bytes) : folder_(std::move(folder)) {
  // Checked before the folder is touched: without root nothing is created.
  if (::geteuid() != 0) {
    refusal_ =
        "mounting a small disk needs root; the tests run as user " + std::to_string(::geteuid());
    return;
  }
  std::filesystem::create_directories(folder_);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("calcprod-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
      0) {
    refusal_ = "cannot mount a tmpfs on " + folder_.string() + ": " + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (!mounted_) return;
  // A file still open on the disk would keep it busy; detached, it goes once that closes.
  if (::umount(folder_.c_str()) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const std::filesystem::path filler = folder_ / kFiller;
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), filler.string());
  // Big blocks first, then single bytes for the rest of the last page.
  static const std::string block(65536, 'x');
  // The sizes run 65536, 4096, 256, 16, 1, and the conditional turns 1 into 0 to end the loop.
  // Each size repeats until a write fails; a short write counts as progress.
  for (std::size_t size = block.size(); size > 0; size = size > 1 ? size / 16 : 0) {
    while (::write(fd, block.data(), size) > 0) {
    }
  }
  ::close(fd);
}

void SmallDisk::Free() { std::filesystem::remove(folder_ / kFiller); }

void SmallDisk::MakeReadOnly() {
  // A remount sets the flags anew, so nosuid and nodev are given again.
  if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              nullptr) != 0) {
    throw std::system_error(errno, std::generic_category(), "remount " + folder_.string());
  }
}

std::string MountRefusal() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("calcprod-mount-" + std::to_string(::getpid()));
  // The temporary disk is unmounted at the end of this statement, after its refusal is copied, so
  // remove_all meets a plain folder.
  std::string refusal = SmallDisk(folder, 4096).Refusal();
  std::filesystem::remove_all(folder);
  return refusal;
}

}  // namespace filefaults
