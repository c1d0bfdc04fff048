#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace db {

// Writes `content` to a new file beside `path` and renames it over `path`, so that a reader
// sees the old file or the new one, never a part of either; a failure leaves the old file
// as it was and no temporary file behind. A symbolic link at `path` keeps pointing at the
// file it names, which is the one replaced. Throws std::runtime_error naming the path and the
// cause.
void ReplaceFile(const std::filesystem::path& path, std::string_view content);

// Writes all of `content` to the open file, going on after a write cut short by a signal or by
// the system; false with errno set (ENOSPC when the system wrote nothing) when it cannot.
bool WriteAll(int fd, std::string_view content);

// The whole content of a file; std::system_error with the system's cause when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace db
