#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream_blob;
}  // namespace orcus

// The cells of a workbook read from its package: the zip archive and the XML parser are the
// library's, what the cells hold is read here. The library's own spreadsheet filters (0.17) drop
// values that real files have (inline and plain strings, the cached results of boolean
// formulas, currency, percentage, time and boolean cells, repeated rows, texts of several
// paragraphs), so they are not used.
namespace batch {

// The largest sheet the spreadsheet applications make.
constexpr std::int64_t kSheetRows = 1048576;
constexpr std::int64_t kSheetColumns = 16384;
// The most cells with a value a workbook may hold (some 200 MB): a few bytes of repeated rows
// and columns would otherwise ask for more memory than any machine has.
constexpr std::size_t kWorkbookCells = std::size_t{1} << 23;

// One cell holding a value; rows and columns count from 0.
struct StoredCell {
  static constexpr std::uint32_t kNumber = UINT32_MAX;

  std::int32_t row;
  std::int32_t column;
  std::uint32_t text;  // the index of the text in the workbook's texts, kNumber for a number
  double number;
};

// A deque, so that adding a text never moves the others.
using WorkbookTexts = std::deque<std::string>;

struct ImportedWorkbook {
  std::shared_ptr<const WorkbookTexts> texts;
  // Per sheet, its cells sorted by row and column, one per position.
  std::vector<std::vector<StoredCell>> sheets;
};

// Parses a whole file's content. Throws std::exception with the cause when it is no workbook of
// that format.
ImportedWorkbook ReadXlsx(std::string_view content);
ImportedWorkbook ReadOds(std::string_view content);

// Collects the cells as a reader finds them, each text kept once.
class WorkbookBuilder {
 public:
  // The cells that follow go to a new sheet.
  void AddSheet() { sheets_.emplace_back(); }
  std::uint32_t AddText(std::string_view text);
  // A cell given twice keeps the last value. Throws std::runtime_error outside the largest
  // sheet and past kWorkbookCells.
  void Put(std::int64_t row, std::int64_t column, std::uint32_t text, double number);
  ImportedWorkbook Finish();

 private:
  std::shared_ptr<WorkbookTexts> texts_ = std::make_shared<WorkbookTexts>();
  // Views of the texts above, which never move.
  std::unordered_map<std::string_view, std::uint32_t> index_;
  std::vector<std::vector<StoredCell>> sheets_;
  std::size_t cells_ = 0;
};

// The largest part read from a package, room for a sheet of kWorkbookCells: a few hundred bytes
// declaring gigabytes would otherwise have them reserved.
constexpr std::uint64_t kPartBytes = std::uint64_t{512} << 20;

// The parts of a zip package (.xlsx, .ods), which must outlive it.
class Package {
 public:
  // Throws std::runtime_error when the content is no zip archive.
  explicit Package(std::string_view content);
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
  ~Package();

  // The part's bytes; nullopt when the package has no part of that name. Throws
  // std::runtime_error for a damaged part or one declared larger than kPartBytes.
  std::optional<std::vector<unsigned char>> Read(std::string_view name) const;

 private:
  std::string_view content_;
  std::unique_ptr<orcus::zip_archive_stream_blob> stream_;
  std::unique_ptr<orcus::zip_archive> archive_;
};

// Runs `handler` (an orcus::sax_ns_handler) over the XML; `namespaces` is a null-terminated
// array of URIs, which the handler may then compare as pointers with the element's and
// attributes' namespaces.
template <typename Handler>
void ParseXml(std::vector<unsigned char> xml, const orcus::xmlns_id_t* namespaces,
              Handler& handler) {
  orcus::xmlns_repository repository;
  repository.add_predefined_values(namespaces);
  orcus::xmlns_context context = repository.create_context();
  const std::size_t size = xml.size();
  // The parser looks at the character after the last one of a document cut short in a tag
  // (orcus 0.17); there it finds this NUL, refuses the document and reads nothing beyond.
  xml.push_back('\0');
  orcus::sax_ns_parser<Handler>(reinterpret_cast<const char*>(xml.data()), size, context, handler)
      .parse();
}

// Keeps the attributes of each element, which the parser reports before the element itself,
// for the handler's Start(element).
template <typename Derived>
class XmlHandler : public orcus::sax_ns_handler {
 public:
  using orcus::sax_ns_handler::attribute;
  void attribute(const orcus::sax_ns_parser_attribute& attribute) {
    attributes_.push_back({attribute.ns, attribute.name, std::string(attribute.value)});
  }
  void start_element(const orcus::sax_ns_parser_element& element) {
    static_cast<Derived&>(*this).Start(element);
    attributes_.clear();
  }

 protected:
  // The element's attribute; nullptr when it has none of that name. Attributes without a
  // prefix have the namespace orcus::XMLNS_UNKNOWN_ID.
  const std::string* Attribute(orcus::xmlns_id_t ns, std::string_view name) const {
    for (const Buffered& attribute : attributes_) {
      if (attribute.ns == ns && attribute.name == name) return &attribute.value;
    }
    return nullptr;
  }

 private:
  struct Buffered {
    orcus::xmlns_id_t ns;
    std::string_view name;  // names point into the XML, values may not
    std::string value;
  };
  std::vector<Buffered> attributes_;
};

// The whole text as a number, nullopt otherwise.
std::optional<double> ParseNumber(std::string_view text);
// "2024-01-15" or "2024-01-15T12:30:00.5" as the days since `origin`, nullopt otherwise.
std::optional<double> DateSerial(std::string_view text, std::chrono::sys_days origin);

}  // namespace batch
