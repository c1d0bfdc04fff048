#include "batch/workbook_cells.h"

#include <algorithm>
#include <charconv>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <stdexcept>
#include <utility>

#include "forms/utf8.h"

namespace batch {
namespace {

// The number that fills the whole of `text`.
template <typename Number>
bool ParseWhole(std::string_view text, Number& number) {
  // from_chars ignores the locale and skips no blanks, so "12,5", " 1" and "" all fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

bool Before(const StoredCell& a, const StoredCell& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// A little-endian field of the zip format; 0 past the end of the bytes.
std::uint32_t Field(std::string_view zip, std::size_t at, std::size_t bytes) {
  if (at > zip.size() || zip.size() - at < bytes) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = bytes; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(zip[at + i]);
  return value;
}

// The largest size the package declares for the part, in its central directory entry and in
// its local header; 0 for a part the directory does not list, which the zip reader then
// refuses. The zip reader reserves what they say before it inflates, and offers no look at
// them, so they are read here.
std::uint64_t DeclaredSize(std::string_view zip, std::string_view name) {
  constexpr std::size_t kEndRecord = 22;
  if (zip.size() < kEndRecord) return 0;
  // The end record comes last, after a comment of up to 65,535 bytes.
  std::size_t end = zip.size() - kEndRecord;
  const std::size_t earliest = end > 65535 ? end - 65535 : 0;
  while (Field(zip, end, 4) != 0x06054b50) {
    if (end == earliest) return 0;
    --end;
  }
  std::size_t entry = Field(zip, end + 16, 4);
  for (std::uint32_t left = Field(zip, end + 10, 2); left > 0; --left) {
    if (Field(zip, entry, 4) != 0x02014b50) return 0;
    const std::uint32_t name_size = Field(zip, entry + 28, 2);
    if (zip.substr(std::min(entry + 46, zip.size()), name_size) == name) {
      const std::size_t local = Field(zip, entry + 42, 4);
      const bool local_header = Field(zip, local, 4) == 0x04034b50;
      return std::max(Field(zip, entry + 24, 4), local_header ? Field(zip, local + 22, 4) : 0u);
    }
    entry += 46 + name_size + Field(zip, entry + 30, 2) + Field(zip, entry + 32, 2);
  }
  return 0;
}

}  // namespace

std::uint32_t WorkbookBuilder::AddText(std::string_view text) {
  if (const auto found = index_.find(text); found != index_.end()) return found->second;
  // Every text of the program is UTF-8; the list, its file and the database rely on it.
  if (!forms::IsUtf8(text)) throw std::runtime_error("uma célula tem um texto que não é UTF-8");
  const auto id = static_cast<std::uint32_t>(texts_->size());
  index_.emplace(texts_->emplace_back(text), id);
  return id;
}

void WorkbookBuilder::Put(std::int64_t row, std::int64_t column, std::uint32_t text,
                          double number) {
  if (row < 0 || column < 0 || row >= kSheetRows || column >= kSheetColumns) {
    throw std::runtime_error("a célula da linha " + std::to_string(row + 1) + ", coluna " +
                             std::to_string(column + 1) + " está fora da planilha");
  }
  if (++cells_ > kWorkbookCells) {
    throw std::runtime_error("a pasta de trabalho tem mais de " + std::to_string(kWorkbookCells) +
                             " células com valor");
  }
  sheets_.back().push_back(
      {static_cast<std::int32_t>(row), static_cast<std::int32_t>(column), text, number});
}

ImportedWorkbook WorkbookBuilder::Finish() {
  for (std::vector<StoredCell>& cells : sheets_) {
    if (!std::is_sorted(cells.begin(), cells.end(), Before)) {
      // Stable, so cells of one address stay in the order they were put, which the pass below
      // relies on.
      std::stable_sort(cells.begin(), cells.end(), Before);
    }
    std::size_t kept = 0;
    for (const StoredCell& cell : cells) {
      // A cell at the address kept last takes its place, so the last one put wins: A1 = 1, A1 = 2,
      // B1 = 3 leaves A1 = 2 and B1 = 3.
      if (kept > 0 && !Before(cells[kept - 1], cell)) --kept;
      cells[kept++] = cell;
    }
    cells.resize(kept);
    cells.shrink_to_fit();
  }
  index_.clear();
  return {std::move(texts_), std::move(sheets_)};
}

Package::Package(std::string_view content)
    : content_(content),
      stream_(std::make_unique<orcus::zip_archive_stream_blob>(
          reinterpret_cast<const std::uint8_t*>(content.data()), content.size())),
      archive_(std::make_unique<orcus::zip_archive>(stream_.get())) {
  try {
    archive_->load();
  } catch (const orcus::zip_error&) {
    // Its message is empty.
    throw std::runtime_error("não é um arquivo zip");
  }
}

Package::~Package() = default;

std::optional<std::vector<unsigned char>> Package::Read(std::string_view name) const {
  if (DeclaredSize(content_, name) > kPartBytes) {
    throw std::runtime_error("a parte " + std::string(name) + " do arquivo zip é grande demais");
  }
  std::vector<unsigned char> part;
  try {
    if (!archive_->read_file_entry(name, part)) return std::nullopt;
  } catch (const orcus::zip_error&) {
    throw std::runtime_error("a parte " + std::string(name) + " do arquivo zip está danificada");
  }
  return part;
}

std::optional<double> ParseNumber(std::string_view text) {
  double number = 0;
  if (!ParseWhole(text, number)) return std::nullopt;
  return number;
}

std::optional<double> DateSerial(std::string_view text, std::chrono::sys_days origin) {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  double second = 0;
  const std::string_view date = text.substr(0, text.find('T'));
  const std::string_view time = text.substr(std::min(date.size() + 1, text.size()));
  // The year may have a sign and more digits than four.
  const std::size_t dash = date.find('-', 1);
  if (dash == std::string_view::npos || date.size() != dash + 6 || date[dash + 3] != '-' ||
      !ParseWhole(date.substr(0, dash), year) || !ParseWhole(date.substr(dash + 1, 2), month) ||
      !ParseWhole(date.substr(dash + 4, 2), day)) {
    return std::nullopt;
  }
  if (date.size() < text.size() &&
      (time.size() < 5 || time[2] != ':' || !ParseWhole(time.substr(0, 2), hour) ||
       !ParseWhole(time.substr(3, 2), minute) ||
       (time.size() > 5 && (time[5] != ':' || !ParseWhole(time.substr(6), second))))) {
    return std::nullopt;
  }
  // A time of the day, not one that runs into another day ("T24:30", "T-1:00", "T12:99").
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !(second >= 0 && second < 60)) {
    return std::nullopt;
  }
  const std::chrono::year_month_day calendar{std::chrono::year(year), std::chrono::month(month),
                                             std::chrono::day(day)};
  if (!calendar.ok()) return std::nullopt;
  const auto days = static_cast<double>((std::chrono::sys_days(calendar) - origin).count());
  return days + (hour * 3600 + minute * 60 + second) / 86400;
}

}  // namespace batch
