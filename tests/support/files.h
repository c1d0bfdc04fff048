#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The text as one word of a POSIX shell command line.
std::string ShellQuote(const std::string& text);

struct CommandResult {
  int status = -1;     // the exit status; -1 when the command did not exit normally
  std::string output;  // standard output and error, interleaved
};

// Runs a shell command line to its end.
CommandResult RunCommand(const std::string& command);

}  // namespace testsupport
