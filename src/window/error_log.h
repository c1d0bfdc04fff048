#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>

#include "db/connection.h"
#include "forms/ui.h"

namespace window {

// The name of the error's type written as "Tipo de Erro", one of:
//   "DatabaseError"    a failure reported by Firebird (db::DatabaseError)
//   "ConversionError"  a text or value that does not convert (std::invalid_argument,
//                      std::out_of_range: number parsing, a column read as the wrong kind)
//   "FormError"        the program misusing a form (forms::FormError)
//   "SystemError"      the operating system refusing (std::system_error: files, folders)
//   "OutOfMemory"      std::bad_alloc
//   "Error"            any other std::exception
//   "UnknownError"     anything else, and no error at all
// An error thrown with std::throw_with_nested around another is of the other's kind.
// The names are stable: the log is read by people comparing reports over time.
std::string ErrorKind(std::exception_ptr error);

// The error's own text: what() of a std::exception, "Erro desconhecido" otherwise.
std::string ErrorMessage(std::exception_ptr error);

struct ErrorReport {
  std::string message{};
  std::string kind{};
  std::string focused_control{};
  std::string window_caption{};
  std::chrono::system_clock::time_point time{};
};

// The log file in the folder of the host's executable, shared with the host's other modules.
inline constexpr char kErrorLogName[] = "KOAError.log";

// Appends the report to folder/KOAError.log. A new (or empty) file starts with a line of "="
// signs and an empty line; a report in a file that holds one starts with an empty line, a line of
// "-" signs and an empty line. Then five labelled lines and an empty line:
//
//   DATA/HORA............: 15/03/2024 14:05:09      (local time, dd/mm/yyyy hh:mm:ss)
//   Tipo de Erro.........: DatabaseError
//   Descrição............: <message>
//   Objeto com foco......: <control name, empty for none>
//   Módulo...............: <window caption>
//
// The file is written as the host's Windows modules write it: Windows-1252 (a character with
// no byte there becomes "?", as does a byte that is not UTF-8) and CRLF line ends, also for
// the line breaks inside a value (a database message has several lines). A report is appended
// whole or not at all, also when the disk fills. Never throws: a log that cannot be written
// loses the report, the user still sees the error, and the first such loss of the process is
// told on the standard error with the log's path and the cause.
void LogError(const std::filesystem::path& folder, const ErrorReport& report) noexcept;

// What the main window knows when one of its events fails.
struct ErrorContext {
  forms::Ui& ui;
  db::Connection& connection;
  std::filesystem::path log_folder;
  std::string window_caption;
  std::string focused_control;
};

// The window's handler of the errors that end an event: after a deadlock ("deadlock" in the
// message, in lower case) the connection is closed and opened again on its path, which ends
// every transaction left open (a reopening that fails leaves it closed and does not stop the
// report); then the error is logged and shown in an information box captioned with the
// window's caption.
void ReportError(const ErrorContext& context, std::exception_ptr error);

}  // namespace window
