/*
 * Turns the content.xml of an OpenDocument package into the builder's sheets in one pass over the
 * XML. ReadOds runs ContentHandler over the part, and its Start and end_element keep a stack of
 * element kinds so that a step can see what encloses it. A cell's attributes are taken when it
 * starts, its paragraphs gather in text_ through Append, and its value is decided when it ends.
 * The cells then wait in cells_ until the row ends, because a repeated row puts them again. The
 * null date has to come before the cells with dates, since origin_ is applied as each cell ends.
 */
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/workbook_cells.h"

// OpenDocument spreadsheets: the cells of content.xml.
namespace batch {
namespace {

using orcus::sax_ns_parser_element;

constexpr char kOffice[] = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr char kTable[] = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr char kText[] = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
// LibreOffice's extension, which tells a formula's error result from its number.
constexpr char kCalc[] = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
// Namespace ids are pointers and KindOf compares them as such, so a namespace it tests has to be
// in this list, which ends with the null.
const orcus::xmlns_id_t kNamespaces[] = {kOffice, kTable, kText, kCalc, nullptr};

// "PT12H30M15.5S", a duration, as days.
std::optional<double> DurationDays(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (!text.starts_with('P')) return std::nullopt;
  text.remove_prefix(1);
  // PT12H30M15.5S adds 43200, 1800 and 15.5 seconds, and 45015.5 / 86400 is about 0.521 days.
  double seconds = 0;
  bool in_time = false;
  while (!text.empty()) {
    if (text.front() == 'T' && !in_time) {
      in_time = true;
      text.remove_prefix(1);
      continue;
    }
    double amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (error != std::errc() || end == text.data() + text.size()) return std::nullopt;
    const char unit = *end;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    // M counts minutes and needs the T before it. As months, ahead of the T, it is refused, and so
    // are years: neither has a fixed number of days.
    if (!in_time && unit == 'D') {
      seconds += amount * 86400;
    } else if (in_time && (unit == 'H' || unit == 'M' || unit == 'S')) {
      seconds += amount * (unit == 'H' ? 3600 : unit == 'M' ? 60 : 1);
    } else {
      return std::nullopt;
    }
  }
  return (negative ? -seconds : seconds) / 86400;
}

// The office attribute that holds a cell's value of the type.
const char* ValueAttribute(std::string_view type) {
  if (type == "float" || type == "percentage" || type == "currency") return "value";
  if (type == "date") return "date-value";
  if (type == "time") return "time-value";
  if (type == "boolean") return "boolean-value";
  return "string-value";
}

class ContentHandler : public XmlHandler<ContentHandler> {
 public:
  explicit ContentHandler(WorkbookBuilder& builder) : builder_(builder) {}

  void Start(const sax_ns_parser_element& element) {
    const Kind parent = stack_.empty() ? Kind::Other : stack_.back();
    stack_.push_back(KindOf(element));
    switch (stack_.back()) {
      case Kind::NullDate:
        if (const std::string* date = Attribute(kTable, "date-value")) {
          // The serial is counted from the present origin, so adding it lands on the date:
          // 1904-01-01 is 1462 days after 1899-12-30. The cast cuts off a time of day.
          const std::optional<double> days = DateSerial(*date, origin_);
          if (!days) throw std::runtime_error("a data base '" + *date + "' é inválida");
          origin_ += std::chrono::days(static_cast<int>(*days));
        }
        break;
      case Kind::Table:
        // A table of a DDE link is no sheet.
        in_sheet_ = parent == Kind::Spreadsheet;
        if (in_sheet_) builder_.AddSheet();
        row_ = 0;
        break;
      case Kind::Row:
        // A repetition past the largest sheet adds nothing; capped, no count moves the
        // position beyond what it can hold.
        repeat_rows_ = std::min(Count(kTable, "number-rows-repeated"), kSheetRows);
        column_ = 0;
        cells_.clear();
        break;
      case Kind::Cell:
        StartCell();
        break;
      case Kind::Paragraph:
        if (parent != Kind::Cell) break;
        // The line break goes between paragraphs, so an empty first one still counts and leaves a
        // break at the start.
        if (paragraphs_++ > 0) text_ += '\n';
        in_paragraph_ = true;
        space_pending_ = false;
        break;
      case Kind::Space:
        // As many as a cell may hold, whatever the count says.
        Append(std::string(
            static_cast<std::size_t>(std::min<std::int64_t>(Count(kText, "c"), 32767)), ' '));
        break;
      case Kind::Tab:
        Append("\t");
        break;
      case Kind::LineBreak:
        Append("\n");
        break;
      case Kind::Skipped:
        ++skipped_;
        break;
      case Kind::Spreadsheet:
      case Kind::Other:
        break;
    }
  }

  void end_element(const sax_ns_parser_element&) {
    // Start pushed a kind for each element, Other included, so the top belongs to the element that
    // ends. It is popped last, as the paragraph case looks at the kind below it.
    switch (stack_.back()) {
      case Kind::Row:
        EndRow();
        break;
      case Kind::Cell:
        EndCell();
        break;
      case Kind::Paragraph:
        // Not one of a note's, within the cell's paragraph.
        if (stack_.size() > 1 && stack_[stack_.size() - 2] == Kind::Cell) {
          // Writes out a blank still pending, so "a " keeps one space at its end. It must come
          // before in_paragraph_ is cleared, or Append would drop it.
          Append("");
          in_paragraph_ = false;
        }
        break;
      case Kind::Skipped:
        --skipped_;
        break;
      default:
        break;
    }
    stack_.pop_back();
  }

  void characters(std::string_view text, bool) {
    // As LibreOffice reads them: a run of blanks is one space, and none at the paragraph's
    // start; the spaces of a text:s element are kept.
    for (const char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        space_pending_ = true;
      } else {
        Append(std::string_view(&c, 1));
      }
    }
  }

 private:
  enum class Kind {
    Spreadsheet,
    NullDate,
    Table,
    Row,
    Cell,
    Paragraph,
    Space,
    Tab,
    LineBreak,
    Skipped,
    Other
  };

  static Kind KindOf(const sax_ns_parser_element& element) {
    const std::string_view name = element.name;
    if (element.ns == kOffice) {
      if (name == "spreadsheet") return Kind::Spreadsheet;
      // A comment on the cell, not its text.
      if (name == "annotation") return Kind::Skipped;
    } else if (element.ns == kTable) {
      if (name == "null-date") return Kind::NullDate;
      if (name == "table") return Kind::Table;
      if (name == "table-row") return Kind::Row;
      // A cell hidden under a merged one still takes its column; left out, the cells after it
      // would shift to the left.
      if (name == "table-cell" || name == "covered-table-cell") return Kind::Cell;
    } else if (element.ns == kText) {
      if (name == "p") return Kind::Paragraph;
      if (name == "s") return Kind::Space;
      if (name == "tab") return Kind::Tab;
      if (name == "line-break") return Kind::LineBreak;
      if (name == "note") return Kind::Skipped;
    }
    return Kind::Other;
  }

  // A repetition count, 1 when the element has none.
  std::int64_t Count(orcus::xmlns_id_t ns, std::string_view name) const {
    const std::string* text = Attribute(ns, name);
    if (!text) return 1;
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
    // Zero is refused too: it would leave the position where it is, and the next cell or row would
    // land on the same place.
    if (error != std::errc() || end != text->data() + text->size() || count < 1) {
      throw std::runtime_error("a contagem '" + *text + "' é inválida");
    }
    return count;
  }

  void Append(std::string_view text) {
    if (!in_paragraph_ || skipped_ > 0) return;
    // At the start of the text or of a line the pending blank is dropped; elsewhere "a", blanks
    // and "b" become "a b".
    if (space_pending_ && !text_.empty() && text_.back() != '\n') text_ += ' ';
    space_pending_ = false;
    text_ += text;
  }

  void StartCell() {
    repeat_columns_ = std::min(Count(kTable, "number-columns-repeated"), kSheetColumns);
    // LibreOffice gives a formula's error as a number, telling it in its own attribute.
    const std::string* error = Attribute(kCalc, "value-type");
    const std::string* type = Attribute(kOffice, "value-type");
    type_ = error && *error == "error" ? *error : type ? *type : "";
    const std::string* value = Attribute(kOffice, ValueAttribute(type_));
    // A missing attribute is kept apart from an empty one: a string cell whose string-value is ""
    // holds "", while one without it takes its paragraphs.
    value_ = value ? std::optional<std::string>(*value) : std::nullopt;
    has_formula_ = Attribute(kTable, "formula") != nullptr;
    text_.clear();
    paragraphs_ = 0;
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    throw std::runtime_error("a célula da linha " + std::to_string(row_ + 1) + ", coluna " +
                             std::to_string(column_ + 1) + " " + what);
  }

  // The cell's value as the cell shows it; nullopt for an empty cell.
  std::optional<StoredCell> Value() {
    const std::string value = value_.value_or("");
    std::optional<double> number;
    if (type_ == "float" || type_ == "percentage" || type_ == "currency") {
      number = ParseNumber(value);
    } else if (type_ == "date") {
      number = DateSerial(value, origin_);
    } else if (type_ == "time") {
      number = DurationDays(value);
    } else if (type_ == "boolean") {
      if (value == "true" || value == "false") number = value == "true" ? 1 : 0;
    } else if (type_ == "string" || type_ == "error" || has_formula_ || !text_.empty()) {
      // A formula without a type of result has its text, "" included.
      return StoredCell{0, 0, builder_.AddText(type_ == "string" && value_ ? *value_ : text_), 0};
    } else {
      return std::nullopt;
    }
    if (!number) Refuse("tem o valor inválido '" + value + "'");
    return StoredCell{0, 0, StoredCell::kNumber, *number};
  }

  void EndCell() {
    // Put writes to the last sheet added, so a table that is no sheet must leave cells_ empty.
    // Past the last column a cell's value is not even parsed.
    if (in_sheet_ && column_ < kSheetColumns) {
      if (std::optional<StoredCell> cell = Value()) {
        const std::int64_t last = std::min(column_ + repeat_columns_, kSheetColumns);
        for (std::int64_t column = column_; column < last; ++column) {
          cell->column = static_cast<std::int32_t>(column);
          cells_.push_back(*cell);
        }
      }
    }
    // Empty cells move the position as well. With column_ at 2 and a repetition of 3, a value goes
    // to columns 2, 3 and 4 and the next cell starts at 5.
    column_ += repeat_columns_;
  }

  void EndRow() {
    // A row without values costs nothing however often it repeats. One with values is put cell by
    // cell, and Put throws once the workbook passes kWorkbookCells.
    if (!cells_.empty()) {
      const std::int64_t last = std::min(row_ + repeat_rows_, kSheetRows);
      for (std::int64_t row = row_; row < last; ++row) {
        for (const StoredCell& cell : cells_)
          builder_.Put(row, cell.column, cell.text, cell.number);
      }
    }
    row_ += repeat_rows_;
  }

  WorkbookBuilder& builder_;
  std::vector<Kind> stack_;
  // Day 0 of the serial numbers unless the document names another; 1900-01-01 is then 2.
  std::chrono::sys_days origin_ = std::chrono::year(1899) / 12 / 30;
  bool in_sheet_ = false;
  std::int64_t row_ = 0;
  std::int64_t repeat_rows_ = 1;
  std::int64_t column_ = 0;
  std::int64_t repeat_columns_ = 1;
  std::vector<StoredCell> cells_;  // the row's, to be repeated
  std::string type_;
  std::optional<std::string> value_;
  bool has_formula_ = false;
  std::string text_;
  int paragraphs_ = 0;
  bool in_paragraph_ = false;
  bool space_pending_ = false;
  int skipped_ = 0;
};

}  // namespace

ImportedWorkbook ReadOds(std::string_view content) {
  const Package package(content);
  std::optional<std::vector<unsigned char>> xml = package.Read("content.xml");
  if (!xml) throw std::runtime_error("falta a parte content.xml");
  WorkbookBuilder builder;
  ContentHandler handler(builder);
  ParseXml(std::move(*xml), kNamespaces, handler);
  return builder.Finish();
}

}  // namespace batch
