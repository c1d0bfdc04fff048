#include "batch/workbook_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "batch/office.h"
#include "batch/spreadsheet.h"

namespace batch {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, const std::string& cause) {
  throw SpreadsheetError("Não foi possível gravar a planilha " + path.string() + ": " + cause);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A name of its own beside `path`, hidden, for the file that is renamed over it.
fs::path TemporaryBeside(const fs::path& path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  fs::path temporary;
  std::error_code error;
  do {
    std::string name = "." + path.filename().string() + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    temporary = path.parent_path() / name;
  } while (fs::exists(fs::symlink_status(temporary, error)));
  return temporary;
}

// The workbook's XML writes characters it cannot hold as _xHHHH_, which every reader decodes,
// and libxlsxwriter leaves a text that already looks like one as it is: its underscore is
// escaped (_x005F_) so that the text reads back the same.
std::string Escaped(std::string_view text) {
  const auto hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '_' && at + 6 < text.size() && text[at + 1] == 'x' && hex(text[at + 2]) &&
        hex(text[at + 3]) && hex(text[at + 4]) && hex(text[at + 5]) && text[at + 6] == '_') {
      result += "_x005F";
    }
    result += text[at];
  }
  return result;
}

// Renames the finished file over the path, or removes it.
void Replace(const fs::path& temporary, const fs::path& path) {
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Fail(path, error.message());
  }
}

}  // namespace

struct WorkbookWriter::Impl {
  Impl(fs::path destination, std::string extension)
      : path(std::move(destination)),
        format(std::move(extension)),
        work_path(work.Path().string()),
        written(format == "xlsx" ? TemporaryBeside(path) : work.Path() / "planilha.xlsx") {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (workbook) lxw_workbook_free(workbook);
  }

  // Refuses a cell before the last one, as the rows are streamed out in order.
  void Place(int next_row, int next_column) {
    if (!workbook) throw std::logic_error("The workbook was saved already");
    if (next_row < 1 || next_column < 1 || next_row > LXW_ROW_MAX || next_column > LXW_COL_MAX) {
      throw std::out_of_range("No sheet has the cell at row " + std::to_string(next_row) +
                              ", column " + std::to_string(next_column));
    }
    if (next_row < row || (next_row == row && next_column < column)) {
      throw std::logic_error("The cell at row " + std::to_string(next_row) + ", column " +
                             std::to_string(next_column) + " comes before the last one written");
    }
    row = next_row;
    column = next_column;
  }

  // The first failure is reported by Save, which then writes nothing.
  void Keep(lxw_error result) {
    if (result == LXW_NO_ERROR || error != LXW_NO_ERROR) return;
    error = result;
    error_cell =
        "a célula da linha " + std::to_string(row) + ", coluna " + std::to_string(column) + ": ";
  }

  const fs::path path;
  const std::string format;  // "xlsx", "xls" or "ods"
  // libxlsxwriter's temporary files, and the .xlsx a conversion starts from.
  const TemporaryFolder work;
  std::string work_path;
  const fs::path written;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* money = nullptr;
  lxw_format* integer = nullptr;
  int row = 0;
  int column = 0;
  lxw_error error = LXW_NO_ERROR;
  std::string error_cell;
};

WorkbookWriter::WorkbookWriter(fs::path path) {
  std::string extension = Lower(path.extension().string());
  if (extension != ".xlsx" && extension != ".xls" && extension != ".ods") {
    throw SpreadsheetError("A planilha " + path.string() +
                           " não pode ser gravada: são gravados arquivos .xlsx, .xls e .ods");
  }
  impl_ = std::make_unique<Impl>(std::move(path), extension.substr(1));
  Impl& impl = *impl_;
  lxw_workbook_options options{};
  // Each row goes to a temporary file once the next one starts, so that a long list does not
  // stay in memory.
  options.constant_memory = LXW_TRUE;
  options.tmpdir = impl.work_path.data();
  impl.workbook = workbook_new_opt(impl.written.c_str(), &options);
  if (impl.workbook) {
    impl.sheet = workbook_add_worksheet(impl.workbook, "Planilha1");
    impl.money = workbook_add_format(impl.workbook);
    impl.integer = workbook_add_format(impl.workbook);
  }
  if (!impl.sheet || !impl.money || !impl.integer) {
    throw SpreadsheetError("Não foi possível começar a planilha " + impl.path.string());
  }
  format_set_num_format(impl.money, "0.00");
  format_set_num_format(impl.integer, "0");
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::Text(int row, int column, std::string_view text) {
  impl_->Place(row, column);
  const std::string escaped = Escaped(text);
  impl_->Keep(worksheet_write_string(impl_->sheet, static_cast<lxw_row_t>(row - 1),
                                     static_cast<lxw_col_t>(column - 1), escaped.c_str(), nullptr));
}

void WorkbookWriter::Number(int row, int column, double value, NumberFormat format) {
  impl_->Place(row, column);
  impl_->Keep(worksheet_write_number(
      impl_->sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), value,
      format == NumberFormat::Money ? impl_->money : impl_->integer));
}

void WorkbookWriter::Save() {
  Impl& impl = *impl_;
  if (!impl.workbook) throw std::logic_error("The workbook was saved already");
  lxw_workbook* workbook = std::exchange(impl.workbook, nullptr);
  if (impl.error != LXW_NO_ERROR) {
    lxw_workbook_free(workbook);
    Fail(impl.path, impl.error_cell + lxw_strerror(impl.error));
  }
  // Made here, so that a folder that cannot take it is told by its cause; libxlsxwriter only
  // truncates it.
  if (impl.format == "xlsx") {
    const int fd = ::open(impl.written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int cause = errno;
      lxw_workbook_free(workbook);
      Fail(impl.path, std::generic_category().message(cause));
    }
    ::close(fd);
  }
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    std::error_code ignored;
    fs::remove(impl.written, ignored);
    Fail(impl.path, lxw_strerror(closed));
  }
  if (impl.format == "xlsx") {
    Replace(impl.written, impl.path);
    return;
  }
  fs::path converted;
  try {
    converted = ConvertWithOffice(impl.written, impl.format, impl.work.Path());
  } catch (const SpreadsheetError& error) {
    Fail(impl.path, error.what());
  }
  // The temporary folder may be on another file system: the copy goes beside the path first.
  const fs::path temporary = TemporaryBeside(impl.path);
  std::error_code error;
  fs::copy_file(converted, temporary, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Fail(impl.path, error.message());
  }
  Replace(temporary, impl.path);
}

}  // namespace batch
