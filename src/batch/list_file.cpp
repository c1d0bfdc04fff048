/*
 * Stores the batch list as an XML data packet and reads it back. WriteListFile declares the
 * fields, adds one ROW element per row with an attribute for each filled cell, and replaces the
 * file once the whole text is built in memory. ReadListFile goes the other way: ReadFields checks
 * the declared fields and maps them to columns, ReadValue converts each attribute, and the new
 * table is returned only when every row was accepted. Both directions take the type names from
 * TypeName, so the reader demands what the writer produces. Unreadable or malformed files reach
 * the caller as ListFileError.
 */
#include "batch/list_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "batch/list_record.h"
#include "db/atomic_file.h"
#include "db/installation.h"
#include "forms/utf8.h"

namespace batch {
namespace {

namespace fs = std::filesystem;
using forms::ColumnType;

// The views returned must be of literals, because WriteListFile passes their data() on as a C
// string.
constexpr std::string_view TypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Integer:
      return "i4";
    case ColumnType::Number:
      return "r8";
    case ColumnType::Text:
      break;
  }
  return "string";
}

// Shortest form that reads back to the same double, "." as decimal point.
std::string NumberText(double value, ColumnType type) {
  // The result's error code needs no check: a long long takes at most 20 characters and the
  // shortest form of a double at most 24.
  std::array<char, 32> buffer;
  // Without the cast, a whole number such as 1000000 would come out as "1e+06", its shortest form
  // as a double. The cast would also cut off a fraction.
  const auto result = type == ColumnType::Integer
                          ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          static_cast<long long>(value))
                          : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// Collects the document's text, to be written in one go.
class StringWriter : public pugi::xml_writer {
 public:
  // pugixml may deliver the text in several pieces, so each one is appended.
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// Because this never returns, callers can go on after a check as if it had passed, for example
// using a column number once it is known not to be negative.
[[noreturn]] void NotAList(const fs::path& path, const std::string& cause) {
  throw ListFileError("O arquivo " + path.string() + " não é uma lista de cálculo: " + cause);
}

// Translates a read failure into the error type of this module, with the system's own text as the
// cause.
std::string ReadWhole(const fs::path& path) {
  try {
    return db::ReadWholeFile(path);
  } catch (const std::system_error& error) {
    throw ListFileError("Não foi possível ler o arquivo " + path.string() + ": " +
                        error.code().message());
  }
}

// A text without any element gets its own message, as a position would tell the user nothing.
// Otherwise the offset is the parser's, counted in bytes from the start of the text.
std::string ParseProblem(const pugi::xml_parse_result& result) {
  if (result.status == pugi::status_no_document_element) return "não há nenhum elemento XML";
  return "XML inválido ou incompleto na posição " + std::to_string(result.offset);
}

// Maps each FIELD of the packet to the list's column, checking that the fields are exactly
// the record's.
std::unordered_map<std::string_view, int> ReadFields(const pugi::xml_node& metadata,
                                                     const forms::Table& list,
                                                     const fs::path& path) {
  const pugi::xml_node fields = metadata.child("FIELDS");
  if (!fields) NotAList(path, "falta o elemento FIELDS");
  // The keys are views of text held by the parsed document, so the map must not outlive the
  // document or the buffer it was parsed in.
  std::unordered_map<std::string_view, int> columns;
  for (const pugi::xml_node& field : fields.children("FIELD")) {
    const std::string_view name = field.attribute("attrname").value();
    const int column = list.FindColumn(name);
    // This has to come before the column number is used as an index below.
    if (column < 0) NotAList(path, "campo '" + std::string(name) + "' desconhecido");
    const std::string_view expected =
        TypeName(list.Columns()[static_cast<std::size_t>(column)].type);
    const std::string_view type = field.attribute("fieldtype").value();
    // A FIELD without a fieldtype reads as an empty text and is refused here as well.
    if (type != expected) {
      NotAList(path, "o campo '" + std::string(name) + "' é do tipo '" + std::string(type) +
                         "', não '" + std::string(expected) + "'");
    }
    // emplace reports false for a name already in the map, so a field declared twice is caught.
    if (!columns.emplace(name, column).second) {
      NotAList(path, "campo '" + std::string(name) + "' repetido");
    }
  }
  // Unknown names were refused above, so only absent ones remain to be found. "Motivo" alone may
  // be missing; its cells then stay empty in every row.
  for (const ListField& field : ListFields()) {
    if (!columns.contains(field.name) && field.name != "Motivo") {
      NotAList(path, "falta o campo '" + std::string(field.name) + "'");
    }
  }
  return columns;
}

forms::Value ReadValue(std::string_view text, ColumnType type, std::string_view name, int row,
                       const fs::path& path) {
  // An empty attribute gives an empty cell for every type. As the writer leaves out empty texts
  // too, an empty text and an empty cell are the same after a round trip.
  if (text.empty()) return {};
  if (type == ColumnType::Text) {
    // The text itself stays out of the message, which would not be UTF-8 either.
    if (!forms::IsUtf8(text)) {
      NotAList(path, "o valor do campo '" + std::string(name) + "' na linha " +
                         std::to_string(row + 1) + " não é um texto UTF-8");
    }
    return std::string(text);
  }
  double number = 0;
  // from_chars ignores the locale and must reach the end of the text: "1.5" is read as 1.5
  // everywhere, while "1,5" stops at the comma and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const auto refuse = [&](std::string_view what) {
    NotAList(path, "o valor '" + std::string(text) + "' do campo '" + std::string(name) +
                       "' na linha " + std::to_string(row + 1) + " não é " + std::string(what));
  };
  // No field can show an infinity or NaN, which the parser would take.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
    refuse("um número");
  }
  // "12.0" passes as 12 and "12.5" is refused. The limit is 2^53, up to which a double holds every
  // whole number exactly; it also keeps the value within the long long that NumberText casts to.
  if (type == ColumnType::Integer &&
      (std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)) {
    refuse("um número inteiro");
  }
  return number;
}

}  // namespace

fs::path ListFilePath() { return db::ListFolder() / "CalcTemp.xml"; }

void WriteListFile(const forms::Table& list, const fs::path& path) {
  // A table of the wrong shape is the caller's mistake and not a problem with the file, hence a
  // different exception type. Checking first also ensures that the column lookups below find their
  // fields.
  if (!HasListFields(list)) {
    throw std::invalid_argument("The table to write is not a batch list");
  }
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  pugi::xml_node packet = document.append_child("DATAPACKET");
  packet.append_attribute("Version") = "2.0";
  pugi::xml_node fields = packet.append_child("METADATA").append_child("FIELDS");

  struct Field {
    const char* name;
    ColumnType type;
    int column;
  };
  // Each field's column is looked up once here and not for every cell. The file follows the
  // record's order, whatever the order of the table's columns.
  std::vector<Field> order;
  for (const ListField& field : ListFields()) {
    // The record's names are literals, so data() is NUL-terminated.
    order.push_back({field.name.data(), field.type, list.ColumnIndex(field.name)});
    pugi::xml_node node = fields.append_child("FIELD");
    node.append_attribute("attrname") = field.name.data();
    node.append_attribute("fieldtype") = TypeName(field.type).data();
    // The width is written for text fields only, and ReadListFile does not check it.
    if (field.type == ColumnType::Text) node.append_attribute("WIDTH") = field.width;
  }

  pugi::xml_node rows = packet.append_child("ROWDATA");
  for (int row = 0; row < list.RowCount(); ++row) {
    pugi::xml_node node = rows.append_child("ROW");
    // A cell that is neither text nor number gets no attribute. A wholly empty row still leaves a
    // ROW element, so the number of rows survives.
    for (const Field& field : order) {
      const forms::Value& value = list.Get(row, field.column);
      if (const auto* text = std::get_if<std::string>(&value)) {
        if (!text->empty()) node.append_attribute(field.name).set_value(text->data(), text->size());
      } else if (const auto* number = std::get_if<double>(&value)) {
        // The temporary string may go at the end of the statement, because pugixml copies the
        // value.
        node.append_attribute(field.name) = NumberText(*number, field.type).c_str();
      }
    }
  }

  StringWriter writer;
  // pugixml writes line breaks and other control characters in values as character
  // references, which a reader keeps; raw ones would be read back as blanks.
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  try {
    // A bare file name has no parent folder to create.
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
    db::ReplaceFile(path, writer.text);
  } catch (const fs::filesystem_error& error) {
    // filesystem_error derives from runtime_error, so it has to be caught first; the handler below
    // would otherwise take it and show only its what() text.
    throw ListFileError("Não foi possível gravar " + path.string() + ": " + error.code().message());
  } catch (const std::runtime_error& error) {
    throw ListFileError(error.what());
  }
}

std::shared_ptr<forms::Table> ReadListFile(const fs::path& path) {
  // Parsing happens in place: the document's names and values point into this buffer, so it must
  // stay alive and unchanged until the last row has been read.
  std::string content = ReadWhole(path);
  if (content.empty()) NotAList(path, "o arquivo está vazio");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(content.data(), content.size(), pugi::parse_default);
  if (!parsed) NotAList(path, ParseProblem(parsed));
  const pugi::xml_node packet = document.document_element();
  if (std::string_view(packet.name()) != "DATAPACKET") {
    NotAList(path, "o elemento principal é '" + std::string(packet.name()) + "', não DATAPACKET");
  }
  const pugi::xml_node metadata = packet.child("METADATA");
  if (!metadata) NotAList(path, "falta o elemento METADATA");
  const pugi::xml_node rows = packet.child("ROWDATA");
  if (!rows) NotAList(path, "falta o elemento ROWDATA");

  std::shared_ptr<forms::Table> list = NewList();
  const std::unordered_map<std::string_view, int> columns = ReadFields(metadata, *list, path);
  const std::vector<forms::Column>& definitions = list->Columns();
  std::vector<bool> seen(definitions.size());
  for (const pugi::xml_node& node : rows.children("ROW")) {
    // The count before appending is the index of the row being read; messages add 1, so the first
    // row is called 1.
    const int row = list->RowCount();
    std::vector<forms::Value> cells(definitions.size());
    // Cleared for each row, as the flags tell which columns this row has already filled.
    seen.assign(definitions.size(), false);
    for (const pugi::xml_attribute& attribute : node.attributes()) {
      const std::string_view name = attribute.name();
      const auto found = columns.find(name);
      if (found == columns.end()) {
        NotAList(path, "campo '" + std::string(name) + "' desconhecido na linha " +
                           std::to_string(row + 1));
      }
      const auto column = static_cast<std::size_t>(found->second);
      // pugixml accepts an element with the same attribute twice, so the repetition has to be
      // caught here; the later value would otherwise replace the earlier one.
      if (seen[column]) {
        NotAList(path,
                 "campo '" + std::string(name) + "' repetido na linha " + std::to_string(row + 1));
      }
      seen[column] = true;
      cells[column] = ReadValue(attribute.value(), definitions[column].type, name, row, path);
    }
    // Columns without an attribute in this row go in with their empty value.
    list->AppendRow(std::move(cells));
  }
  // An empty list is valid but has no row 0 to make current.
  if (list->RowCount() > 0) list->SetCurrentRow(0);
  return list;
}

}  // namespace batch
