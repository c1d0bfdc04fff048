#include "db/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace db {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, int error) {
  throw std::runtime_error("Não foi possível gravar " + path.string() + ": " +
                           std::generic_category().message(error));
}

// Opened as mkstemp does, but with the permissions a new file gets from the umask rather than
// mkstemp's 0600, which would lock other users out of a shared settings file.
int CreateUnique(fs::path& temporary, const fs::path& target) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // The bounds are inclusive and sizeof counts the closing null: 62 letters give a sizeof of 63,
  // so the last index is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + target.filename().string() + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    temporary = target.parent_path() / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL reports a taken name as EEXIST, which another name can cure; other errors go straight
    // back to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The rename is made durable by syncing the folder; the new content is already in place when
// this fails, so a failure here is not reported.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void ReplaceFile(const fs::path& path, std::string_view content) {
  std::error_code ignored;
  // Renaming over a link would replace the link itself, so its target is resolved first; when that
  // fails the result is empty and `path` is used.
  const fs::path target =
      fs::is_symlink(path, ignored) ? fs::weakly_canonical(path, ignored) : path;
  const fs::path& written = target.empty() ? path : target;

  fs::path temporary;
  const int fd = CreateUnique(temporary, written);
  if (fd < 0) Fail(path, errno);

  int cause = 0;
  // The replaced file keeps its permissions.
  struct stat previous {};
  // When stat finds no earlier file, the permissions from the umask stay. The mask 07777 drops the
  // file type from st_mode.
  if (!WriteAll(fd, content)) {
    cause = errno;
  } else if (::stat(written.c_str(), &previous) == 0 &&
             ::fchmod(fd, previous.st_mode & 07777) != 0) {
    cause = errno;
  } else if (::fsync(fd) != 0) {
    cause = errno;
  }
  if (::close(fd) != 0 && cause == 0) cause = errno;
  if (cause == 0 && ::rename(temporary.c_str(), written.c_str()) != 0) cause = errno;
  if (cause != 0) {
    ::unlink(temporary.c_str());
    Fail(path, cause);
  }
  SyncFolder(written.parent_path());
}

std::string ReadWholeFile(const fs::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  int error = errno;
  std::string content;
  if (file) {
    std::array<char, 65536> buffer;
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
      content.append(buffer.data(), read);
    }
    error = errno;
    // fread returns 0 both at the end and on an error, and ferror tells them apart.
    if (!std::ferror(file.get())) return content;
  }
  throw std::system_error(error, std::generic_category());
}

}  // namespace db
