/*
 * Reads an Office Open XML workbook by following the package's relationships instead of fixed part
 * names. ReadXlsx finds the workbook part from the package's own relationships and takes from it
 * the order of the tabs and the date origin. It then loads the shared strings, which have to be
 * there before the sheets because cells refer to them by index. Each worksheet is parsed by its
 * own SheetHandler, which puts a cell into the common WorkbookBuilder when the cell ends. RichText
 * gathers the runs of shared and inline strings alike. Malformed input leaves as
 * std::runtime_error.
 */
#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/workbook_cells.h"
#include "forms/utf8.h"

// Office Open XML workbooks, in their transitional and strict namespaces.
namespace batch {
namespace {

using orcus::sax_ns_parser_element;

constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kStrictMain[] = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr char kRelation[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kStrictRelation[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr char kPackage[] = "http://schemas.openxmlformats.org/package/2006/relationships";
// Ids are pointers and are compared as such, so a namespace tested below has to be in this list,
// which ends with the null.
const orcus::xmlns_id_t kNamespaces[] = {kMain,           kStrictMain, kRelation,
                                         kStrictRelation, kPackage,    nullptr};

bool IsMain(const sax_ns_parser_element& element, std::string_view name) {
  return (element.ns == kMain || element.ns == kStrictMain) && element.name == name;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The code unit of an _xHHHH_ escape at `at`, if one starts there.
std::optional<char32_t> EscapeAt(std::string_view text, std::size_t at) {
  // An escape takes seven characters. from_chars must stop right after the fourth hexadecimal
  // digit, so _x00G1_ is no escape.
  unsigned code = 0;
  if (at + 6 < text.size() && text[at] == '_' && text[at + 1] == 'x' && text[at + 6] == '_' &&
      std::from_chars(text.data() + at + 2, text.data() + at + 6, code, 16).ptr ==
          text.data() + at + 6) {
    return code;
  }
  return std::nullopt;
}

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Characters the XML cannot hold are written as _xHHHH_, and an underscore before such a
// pattern as _x005F_. The escapes are UTF-16 code units: a character beyond 0xFFFF comes as a
// pair, and half a pair, which is no character, stays as it is written.
std::string Unescaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::optional<char32_t> code = EscapeAt(text, at);
    std::size_t length = 7;
    if (code && *code >= 0xD800 && *code <= 0xDBFF) {
      const std::optional<char32_t> low = EscapeAt(text, at + 7);
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        // _xD83D__xDE00_ gives 0x10000 + 0xF400 + 0x200, which is 0x1F600, and takes up 14
        // characters.
        code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        length = 14;
      }
    }
    // The loop itself makes the last step, hence length - 1. _x005F_x000D_ gives _x000D_: the
    // first escape yields the underscore, and the rest, lacking one of its own, is copied.
    if (code && !IsSurrogate(*code)) {
      forms::AppendUtf8(result, *code);
      at += length - 1;
    } else {
      result += text[at];
    }
  }
  return result;
}

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // a part's name in the package
};

// A target relative to the folder of `part`, or absolute, as a part's name.
std::string PartName(std::string_view part, std::string_view target) {
  std::string path;
  if (target.starts_with('/')) {
    target.remove_prefix(1);
  } else {
    path = part.substr(0, part.rfind('/') + 1);
  }
  while (!target.empty()) {
    const std::string_view segment = target.substr(0, target.find('/'));
    target.remove_prefix(std::min(segment.size() + 1, target.size()));
    if (segment == "..") {
      if (!path.empty()) path.erase(path.rfind('/', path.size() - 2) + 1);
    } else if (!segment.empty() && segment != ".") {
      path.append(segment).append(target.empty() ? "" : "/");
    }
  }
  return path;
}

class RelationshipsHandler : public XmlHandler<RelationshipsHandler> {
 public:
  explicit RelationshipsHandler(std::string_view part) : part_(part) {}

  void Start(const sax_ns_parser_element& element) {
    if (element.ns != kPackage || element.name != "Relationship") return;
    const std::string* id = Attribute(orcus::XMLNS_UNKNOWN_ID, "Id");
    const std::string* type = Attribute(orcus::XMLNS_UNKNOWN_ID, "Type");
    const std::string* target = Attribute(orcus::XMLNS_UNKNOWN_ID, "Target");
    const std::string* mode = Attribute(orcus::XMLNS_UNKNOWN_ID, "TargetMode");
    // An external target is an address outside the package, not a part's name, so it must not go
    // through PartName.
    if (id && type && target && (!mode || *mode != "External")) {
      relationships.push_back({*id, *type, PartName(part_, *target)});
    }
  }

  std::vector<Relationship> relationships;

 private:
  std::string_view part_;
};

class WorkbookHandler : public XmlHandler<WorkbookHandler> {
 public:
  void Start(const sax_ns_parser_element& element) {
    if (IsMain(element, "sheet")) {
      const std::string* id = Attribute(kRelation, "id");
      if (!id) id = Attribute(kStrictRelation, "id");
      if (!id) throw std::runtime_error("uma aba da pasta de trabalho não diz onde está");
      sheets.push_back(*id);
    } else if (IsMain(element, "workbookPr")) {
      const std::string* date1904 = Attribute(orcus::XMLNS_UNKNOWN_ID, "date1904");
      if (date1904 && (*date1904 == "1" || *date1904 == "true")) {
        origin = std::chrono::year(1904) / 1 / 1;
      }
    }
  }

  std::vector<std::string> sheets;  // the relationship of each, in the tabs' order
  // The day the workbook's date serial numbers count from.
  std::chrono::sys_days origin = std::chrono::year(1899) / 12 / 30;
};

// The text of a string item (<si>) or an inline string (<is>): its runs one after the other,
// without the phonetic guides.
class RichText {
 public:
  void Start(const sax_ns_parser_element& element) {
    if (IsMain(element, "rPh")) ++phonetic_;
    if (IsMain(element, "t") && phonetic_ == 0) in_text_ = true;
  }
  void End(const sax_ns_parser_element& element) {
    if (IsMain(element, "rPh")) --phonetic_;
    if (IsMain(element, "t")) in_text_ = false;
  }
  void Characters(std::string_view text) {
    if (in_text_) text_ += text;
  }
  // The escapes are resolved on the whole text, as one may come split over several Characters
  // calls. The exchange leaves the text empty for the next item.
  std::string Take() { return Unescaped(std::exchange(text_, {})); }

 private:
  std::string text_;
  int phonetic_ = 0;
  bool in_text_ = false;
};

class SharedStringsHandler : public XmlHandler<SharedStringsHandler> {
 public:
  explicit SharedStringsHandler(WorkbookBuilder& builder) : builder_(builder) {}

  void Start(const sax_ns_parser_element& element) { text_.Start(element); }
  void end_element(const sax_ns_parser_element& element) {
    text_.End(element);
    // Adds one entry for each item, even when its text is empty or repeated, as cells refer to
    // items by position. AddText gives a repeated text the same id.
    if (IsMain(element, "si")) texts.push_back(builder_.AddText(text_.Take()));
  }
  void characters(std::string_view text, bool) { text_.Characters(text); }

  std::vector<std::uint32_t> texts;  // by the index the cells give

 private:
  WorkbookBuilder& builder_;
  RichText text_;
};

// Puts one worksheet's cells into the builder's last sheet. A cell is judged when it ends, from
// what Start and characters left in the members. The builder and the shared texts are held by
// reference and have to outlive the handler.
class SheetHandler : public XmlHandler<SheetHandler> {
 public:
  SheetHandler(WorkbookBuilder& builder, const std::vector<std::uint32_t>& shared,
               std::chrono::sys_days origin)
      : builder_(builder), shared_(shared), origin_(origin) {}

  void Start(const sax_ns_parser_element& element) {
    if (IsMain(element, "row")) {
      const std::string* number = Attribute(orcus::XMLNS_UNKNOWN_ID, "r");
      // A row without its number follows the last; past the sheet, its cells are refused.
      row_ = number ? RowNumber(*number) - 1 : std::min(row_ + 1, kSheetRows);
      // StartCell adds one first, so a first cell without a reference lands on column 0.
      column_ = -1;
    } else if (IsMain(element, "c")) {
      StartCell();
    } else if (IsMain(element, "v")) {
      in_value_ = has_value_ = true;
    } else if (IsMain(element, "is")) {
      in_inline_ = has_inline_ = true;
    } else if (in_inline_) {
      inline_.Start(element);
    }
  }
  void end_element(const sax_ns_parser_element& element) {
    if (IsMain(element, "c")) {
      EndCell();
    } else if (IsMain(element, "v")) {
      in_value_ = false;
    } else if (IsMain(element, "is")) {
      in_inline_ = false;
    } else if (in_inline_) {
      inline_.End(element);
    }
  }
  void characters(std::string_view text, bool) {
    // A formula's own text, in its f element, belongs to neither and is dropped; the cached result
    // comes in the v element.
    if (in_value_) value_ += text;
    if (in_inline_) inline_.Characters(text);
  }

 private:
  [[noreturn]] void Refuse(const std::string& what) const {
    throw std::runtime_error("a célula da linha " + std::to_string(row_ + 1) + ", coluna " +
                             std::to_string(column_ + 1) + " " + what);
  }

  static std::int64_t RowNumber(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1) {
      throw std::runtime_error("o número de linha '" + std::string(text) + "' é inválido");
    }
    return number;
  }

  void StartCell() {
    const std::string* reference = Attribute(orcus::XMLNS_UNKNOWN_ID, "r");
    const std::string* type = Attribute(orcus::XMLNS_UNKNOWN_ID, "t");
    type_ = type ? *type : "n";
    ++column_;
    if (reference) {
      // Letters, then the row's number.
      std::string_view text = *reference;
      std::int64_t column = 0;
      // AC gives 1 * 26 + 3 = 29, so column_ becomes 28. The bound keeps a long run of letters
      // from overflowing the number; letters left over make RowNumber throw.
      while (!text.empty() && text.front() >= 'A' && text.front() <= 'Z' &&
             column <= kSheetColumns) {
        column = column * 26 + (text.front() - 'A' + 1);
        text.remove_prefix(1);
      }
      if (column == 0) throw std::runtime_error("a referência '" + *reference + "' é inválida");
      column_ = column - 1;
      row_ = RowNumber(text) - 1;
    }
    value_.clear();
    has_value_ = has_inline_ = false;
  }

  void EndCell() {
    // Tested before has_value_, since an inline text comes in the is element and needs no v.
    if (type_ == "inlineStr") {
      if (has_inline_) builder_.Put(row_, column_, builder_.AddText(inline_.Take()), 0);
      return;
    }
    // A cell with formatting alone leaves nothing in the sheet. An empty v does count as a value
    // here: for a formula's text it stores "", while for a number it is passed over further down.
    if (!has_value_) return;
    if (type_ == "s") {
      // The whole of the value has to be an index: "3x", "-1" and "" are refused, and so is every
      // index when the workbook has no shared strings.
      std::size_t index = 0;
      const auto [end, error] =
          std::from_chars(value_.data(), value_.data() + value_.size(), index);
      if (error != std::errc() || end != value_.data() + value_.size() || index >= shared_.size()) {
        Refuse("se refere a um texto que não existe ('" + value_ + "')");
      }
      builder_.Put(row_, column_, shared_[index], 0);
    } else if (type_ == "str" || type_ == "e") {
      // A formula's text, or an error as the cell shows it ("#N/A").
      builder_.Put(row_, column_, builder_.AddText(Unescaped(value_)), 0);
    } else if (value_.empty()) {
      // A number cell without its cached value.
    } else if (type_ == "d") {
      // Turns a date written out in ISO form into a serial number. Cells of type n are stored as
      // they stand, so the origin does not shift them.
      const std::optional<double> serial = DateSerial(value_, origin_);
      if (!serial) Refuse("tem a data inválida '" + value_ + "'");
      builder_.Put(row_, column_, StoredCell::kNumber, *serial);
    } else if (type_ == "n" || type_ == "b") {
      const std::optional<double> number = ParseNumber(value_);
      if (!number) Refuse("tem o número inválido '" + value_ + "'");
      builder_.Put(row_, column_, StoredCell::kNumber,
                   type_ == "b" ? (*number != 0 ? 1 : 0) : *number);
    } else {
      Refuse("tem o tipo desconhecido '" + type_ + "'");
    }
  }

  WorkbookBuilder& builder_;
  const std::vector<std::uint32_t>& shared_;
  const std::chrono::sys_days origin_;
  std::int64_t row_ = -1;
  std::int64_t column_ = -1;
  std::string type_;
  std::string value_;
  bool in_value_ = false;
  bool has_value_ = false;
  bool in_inline_ = false;
  bool has_inline_ = false;
  RichText inline_;
};

std::vector<unsigned char> NeedPart(const Package& package, const std::string& name) {
  std::optional<std::vector<unsigned char>> part = package.Read(name);
  if (!part) throw std::runtime_error("falta a parte " + name);
  return std::move(*part);
}

// The relationships of `part` ("" for the package's own).
std::vector<Relationship> Relationships(const Package& package, std::string_view part) {
  // xl/workbook.xml gives xl/_rels/workbook.xml.rels. For "" rfind finds nothing, npos + 1 is 0,
  // and the name is _rels/.rels.
  const std::size_t slash = part.rfind('/') + 1;
  const std::string name =
      std::string(part.substr(0, slash)) + "_rels/" + std::string(part.substr(slash)) + ".rels";
  RelationshipsHandler handler(part);
  // A part without relationships need not have this one, so its absence gives an empty list and
  // not an error.
  if (auto xml = package.Read(name)) ParseXml(std::move(*xml), kNamespaces, handler);
  return std::move(handler.relationships);
}

const Relationship* FindType(const std::vector<Relationship>& relationships,
                             std::string_view type) {
  for (const Relationship& relationship : relationships) {
    // The transitional and strict types differ in their beginning, so the end is compared. The
    // pointer is into the caller's vector and holds as long as that vector is unchanged.
    if (EndsWith(relationship.type, type)) return &relationship;
  }
  return nullptr;
}

}  // namespace

ImportedWorkbook ReadXlsx(std::string_view content) {
  const Package package(content);
  const std::vector<Relationship> package_parts = Relationships(package, "");
  const Relationship* document = FindType(package_parts, "/officeDocument");
  if (!document) throw std::runtime_error("não há uma pasta de trabalho no pacote");
  const std::string workbook_part = document->target;
  WorkbookHandler workbook;
  ParseXml(NeedPart(package, workbook_part), kNamespaces, workbook);

  const std::vector<Relationship> parts = Relationships(package, workbook_part);
  WorkbookBuilder builder;
  SharedStringsHandler shared(builder);
  // Has to run before the sheets, whose cells take their texts by index. A workbook without shared
  // strings may lack the part.
  if (const Relationship* strings = FindType(parts, "/sharedStrings")) {
    ParseXml(NeedPart(package, strings->target), kNamespaces, shared);
  }
  for (const std::string& id : workbook.sheets) {
    // Added before the type is looked at, so that a chart sheet keeps its number and the sheets
    // after it keep theirs. Put needs it too, as it writes to the last sheet.
    builder.AddSheet();
    const Relationship* sheet = nullptr;
    for (const Relationship& relationship : parts) {
      if (relationship.id == id) sheet = &relationship;
    }
    if (!sheet) throw std::runtime_error("falta a aba de referência " + id);
    // A chart sheet is a tab without cells.
    if (!EndsWith(sheet->type, "/worksheet")) continue;
    SheetHandler handler(builder, shared.texts, workbook.origin);
    ParseXml(NeedPart(package, sheet->target), kNamespaces, handler);
  }
  return builder.Finish();
}

}  // namespace batch
