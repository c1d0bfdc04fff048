#include "window/error_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "db/atomic_file.h"
#include "db/error.h"
#include "forms/errors.h"

namespace window {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kInformation =
    "Para mais informações fale com o Administrador do Sistema";

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// The next character of a UTF-8 text, or nothing when the bytes at `at` do not form one;
// moves `at` past what it read (one byte for a bad sequence).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t c = 0;
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1, c = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, c = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, c = lead & 0x07, lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < static_cast<std::size_t>(length)) return std::nullopt;
  for (int i = 0; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at += length;
  return c;
}

// A value of the log in its code page, every line break made CRLF.
std::string LogText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\r' || text[at] == '\n') {
      if (text.substr(at, 2) == "\r\n") ++at;
      ++at;
      out += kLineEnd;
      continue;
    }
    const std::optional<char32_t> c = NextCharacter(text, at);
    out += c ? Cp1252Byte(*c) : '?';
  }
  return out;
}

std::string LocalDateTime(std::chrono::system_clock::time_point time) {
  const time_t seconds = std::chrono::system_clock::to_time_t(time);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::string();
  char text[80];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Once per process, so that a log that stays unwritable does not flood the standard error.
void SayLogLost(const std::filesystem::path& file, int cause) noexcept {
  static std::atomic<bool> said{false};
  if (said.exchange(true)) return;
  std::fprintf(stderr, "Não foi possível gravar o registro de erros %s: %s\n", file.c_str(),
               std::strerror(cause));
}

// Appends the entry, after the separator an existing log needs, whole or not at all: a write
// that stops short is cut back to where the file ended. The lock keeps the processes that
// append in turn from writing between this one's size and its cut. Gives 0 or the cause.
int AppendEntry(const std::filesystem::path& file, std::string_view entry) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int cause = 0;
  struct stat before {};
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  if (::fstat(fd, &before) != 0) {
    cause = errno;
  } else {
    std::string text;
    if (before.st_size > 0) {
      text.append(kLineEnd).append(62, '-').append(kLineEnd).append(kLineEnd);
    } else {
      text.append(62, '=').append(kLineEnd).append(kLineEnd);
    }
    text.append(entry);
    if (!db::WriteAll(fd, text)) {
      cause = errno;
      // What did reach the file would leave the next entry behind half a line.
      while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
      }
    }
  }
  if (::close(fd) != 0 && cause == 0) cause = errno;
  return cause;
}

}  // namespace

std::string ErrorKind(std::exception_ptr error) {
  if (!error) return "UnknownError";
  try {
    std::rethrow_exception(error);
  } catch (const std::nested_exception& wrapper) {
    // A message put before another error's is of that error's kind.
    if (wrapper.nested_ptr()) return ErrorKind(wrapper.nested_ptr());
    return "Error";
  } catch (const db::DatabaseError&) {
    return "DatabaseError";
  } catch (const forms::FormError&) {
    return "FormError";
  } catch (const std::invalid_argument&) {
    return "ConversionError";
  } catch (const std::out_of_range&) {
    return "ConversionError";
  } catch (const std::system_error&) {
    return "SystemError";
  } catch (const std::bad_alloc&) {
    return "OutOfMemory";
  } catch (const std::exception&) {
    return "Error";
  } catch (...) {
    return "UnknownError";
  }
}

std::string ErrorMessage(std::exception_ptr error) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
    }
  }
  return "Erro desconhecido";
}

void LogError(const std::filesystem::path& folder, const ErrorReport& report) noexcept {
  try {
    const std::filesystem::path file = folder / kErrorLogName;
    const std::pair<std::string_view, std::string> lines[] = {
        {"DATA/HORA............: ", LocalDateTime(report.time)},
        {"Tipo de Erro.........: ", report.kind},
        {"Descrição............: ", report.message},
        {"Objeto com foco......: ", report.focused_control},
        {"Módulo...............: ", report.window_caption},
    };
    std::string entry;
    for (const auto& [label, value] : lines) {
      entry.append(LogText(label)).append(LogText(value)).append(kLineEnd);
    }
    entry.append(kLineEnd);
    if (const int cause = AppendEntry(file, entry); cause != 0) SayLogLost(file, cause);
  } catch (...) {
    // The report is lost; the error is still shown to the user.
  }
}

void ReportError(const ErrorContext& context, std::exception_ptr error) {
  const std::string message = ErrorMessage(error);
  if (message.find("deadlock") != std::string::npos) {
    context.connection.Close();
    try {
      context.connection.Open();
    } catch (...) {
      // Left closed: the next statement fails plainly, and this error is reported all the same.
    }
  }
  LogError(context.log_folder, {.message = message,
                                .kind = ErrorKind(error),
                                .focused_control = context.focused_control,
                                .window_caption = context.window_caption,
                                .time = std::chrono::system_clock::now()});
  context.ui.MessageBox(message + "\r\r" + std::string(kInformation), context.window_caption,
                        forms::Icon::Information, forms::Buttons::Ok);
}

}  // namespace window
