/*
 * Turns one sheet row into list rows: it reads the code and store, queries the product family,
 * takes each member's prices from the sheet or from the previous-price archive, and appends a row
 * for each member that has something to write. The query text and the choice of price source are
 * fixed from the layout at construction, so the layout's rules must not change during an import. A
 * price that does not parse throws out of ProcessRow, and family members appended before it stay
 * in the list.
 */
#include "batch/sheet_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "batch/row_reasons.h"
#include "db/text_case.h"

namespace batch {
namespace {

// The table marks of the promotional tables, in the order of kTableSections after the normal.
constexpr std::array<std::string_view, 5> kTableMarks = {"50", "60", "70", "80", "90"};

// Blanks and control characters around a text go, as the classic Trim drops them.
std::string_view Trimmed(std::string_view text) {
  // Compared as unsigned, since where char is signed the bytes of an accented UTF-8 letter are
  // negative and would be trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TrimmedUpper(std::string_view text) { return db::UpperCase(Trimmed(text)); }

// Decides whether a promotional table's products are queried at all. A quantity column alone does
// not bring a table in.
bool TakesPart(const TTabela& table) {
  return HasPriceColumns(table) || !Trimmed(table.EntraSaiTabela).empty() ||
         table.RegraPrecoCalculo == 2;
}

// A whole-number field's text: empty leaves the field empty.
forms::Value WholeNumber(const std::string& text) {
  if (Trimmed(text).empty()) return {};
  return static_cast<double>(CellInteger(CellValue(text)));
}

// An empty text becomes a value without content rather than an empty string.
forms::Value TextOrEmpty(std::string text) {
  if (text.empty()) return {};
  return text;
}

}  // namespace

// Codes from 1000000 to 4999999 belong to table 0, and from there each million has its own:
// 5123456 gives 5 - 4 = 1 and 9999999 gives 5. Any other code, 0 included, has no table.
std::optional<std::size_t> TableOfCode(std::int64_t code) {
  if (code >= 1000000 && code <= 4999999) return 0;
  if (code >= 5000000 && code <= 9999999) return static_cast<std::size_t>(code / 1000000 - 4);
  return std::nullopt;
}

// One such rule is enough to switch the whole import: ProcessRow then reads no price columns from
// the sheet for any member.
bool AnyPreviousPrice(const ImportLayout& layout) {
  return std::ranges::any_of(layout.tables,
                             [](const TTabela& table) { return table.RegraPrecoCalculo == 2; });
}

bool ImportHasPrices(const ImportLayout& layout) {
  return AnyPreviousPrice(layout) || std::ranges::any_of(layout.tables, HasPriceColumns);
}

// The parameter is matched with the reference code, so one code brings its whole family. The left
// joins keep products without archived prices or minimums, and a missing minimum arrives as 0,
// which ProcessRow takes as none.
std::string FamilyStatement(const ImportLayout& layout) {
  std::string sql =
      "Select p.Codigo, p.Nome, p.Tipo, p.Cor, p.Fabricante, "
      "p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, p.Mirave6, "
      "a.preco1 as p_ant1, a.preco2 as p_ant2, a.preco3 as p_ant3, "
      "a.preco4 as p_ant4, a.preco5 as p_ant5, a.preco6 as p_ant6, "
      "coalesce(pm.valor, 0) as preco_minimo, coalesce(pm.valor2, 0) as preco_minimo2 "
      "From Produtos p "
      "left join preco_anterior a on a.codigo_promocional = p.codigo "
      "left join produtos_preco_minimo pm on pm.produto = p.codigo_referencia "
      " Where p.codigo_referencia = :Codigo  and (( p.tabela = 'NR' )              ";
  // Table 0 is the normal one and is always in the query, hence the offset of one. The parenthesis
  // opened above is closed only by the ordering text below, which keeps these alternatives inside
  // the family condition.
  for (std::size_t i = 0; i < kTableMarks.size(); ++i) {
    if (TakesPart(layout.tables[i + 1])) {
      sql += "or p.tabela = '";
      sql += kTableMarks[i];
      sql += "' ";
    }
  }
  // Ordered by an expression of the code: by the column itself, the database walks the whole
  // primary key in its order to find the family's few rows.
  sql += ") order by p.Codigo + 0";
  return sql;
}

// "-12,50" loses its sign, becomes "12.50" and returns -12.5, while "1.234,56" is refused for its
// point. Empty text throws too, so callers must leave out blank cells first.
double ParseSheetPrice(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  std::string_view digits = trimmed;
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  // Digits and one decimal comma: a point could be read either way.
  const bool well_formed =
      !digits.empty() && digits != "," &&
      std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || c == ','; }) &&
      std::ranges::count(digits, ',') <= 1;
  if (well_formed) {
    std::string number(digits);
    std::ranges::replace(number, ',', '.');
    double value = 0;
    const char* end = number.data() + number.size();
    // This conversion ignores the locale, so the decimal mark must be a point by now. A number out
    // of range, or one not consumed to its end, falls through to the throw.
    const auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::fixed);
    if (error == std::errc() && stop == end) return negative ? -value : value;
  }
  throw std::invalid_argument("'" + std::string(trimmed) + "' não é um número válido");
}

SheetImport::SheetImport(const ImportLayout& layout, const Worksheet& sheet,
                         db::Connection& connection, ImportOptions options)
    : layout_(layout),
      sheet_(sheet),
      connection_(connection),
      options_(std::move(options)),
      statement_(FamilyStatement(layout)),
      any_previous_(AnyPreviousPrice(layout)) {}

// No value means that the layout assigns no column, which differs from an assigned column whose
// cell is empty. TextOf gives up that difference and returns an empty text for the former.
std::optional<CellValue> SheetImport::CellOf(const std::string& column, int row) const {
  const std::string_view letters = Trimmed(column);
  if (letters.empty()) return std::nullopt;
  return sheet_.Cell(letters, row);
}

std::string SheetImport::TextOf(const std::string& column, int row) const {
  const std::optional<CellValue> cell = CellOf(column, row);
  return cell ? CellText(*cell) : std::string();
}

bool SheetImport::HasCode(int row) const { return !Trimmed(TextOf(layout_.Codigo, row)).empty(); }

SheetImport::Outcome SheetImport::ProcessRow(int row, forms::Table& list, std::int64_t& code) {
  // A code cell of blanks is as empty as one without a value.
  const std::optional<CellValue> code_cell = CellOf(layout_.Codigo, row);
  // Set before any return, so the caller has the code for every outcome. A blank cell gives 0
  // without going through the conversion.
  code = !code_cell || Trimmed(CellText(*code_cell)).empty() ? 0 : CellInteger(*code_cell);
  const std::string store = TrimmedUpper(TextOf(layout_.Empresa, row));
  // The sheet's store is trimmed and in upper case here, so the key in the options must be too.
  // Testing it before the query spares the database the rows of other stores.
  if (store != options_.store_key) return Outcome::OtherStore;

  const db::Rows family = connection_.Query(statement_, {{"Codigo", code}});
  if (family.empty()) return Outcome::NotFound;

  const auto index = [&list](std::string_view field) { return list.ColumnIndex(field); };
  // Once a member breaks its minimum, the rest of the family is held back with it.
  bool family_broke = false;
  // Members come in ascending code order, and that order matters: a broken minimum holds back only
  // the members after it.
  for (const db::Row& record : family) {
    const std::int64_t member = record.Int64("Codigo");
    const bool reference = member == code;
    // Zero stands for "no price" from here on, both when deciding whether to skip the member and
    // in the minimum check.
    std::array<double, 6> prices{};
    const double minimum = record.Double("preco_minimo");
    const double minimum2 = record.Double("preco_minimo2");

    // The rule follows from the member's own code, not the sheet's, so one sheet row can feed
    // several tables through different columns. It is null for a code outside the known ranges.
    const std::optional<std::size_t> table = TableOfCode(member);
    const TTabela* rule = table ? &layout_.tables[*table] : nullptr;
    const bool has_prices = rule != nullptr && HasPriceColumns(*rule);
    // The two price sources exclude each other: the sheet is read only when no rule asks for
    // previous prices, the archive only when one does.
    if (has_prices && !any_previous_) {
      for (std::size_t i = 0; i < prices.size(); ++i) {
        const std::optional<CellValue> cell = CellOf(rule->Preco[i], row);
        if (cell && !IsBlankCell(*cell)) prices[i] = ParseSheetPrice(CellText(*cell));
      }
    }
    if (!has_prices && any_previous_) {
      for (std::size_t i = 0; i < prices.size(); ++i) {
        const double previous = record.Double("p_ant" + std::to_string(i + 1));
        if (previous > 0) prices[i] = previous;
      }
    }
    std::string entry;
    if (rule != nullptr && !reference) entry = TrimmedUpper(TextOf(rule->EntraSaiTabela, row));

    // The product's own values travel on its reference row only.
    struct SheetValue {
      std::string_view field;
      const std::string& column;
    };
    const SheetValue own[] = {
        {"Origem", layout_.Origem},       {"Flag1", layout_.Flag[0]},
        {"Flag2", layout_.Flag[1]},       {"Flag3", layout_.Flag[2]},
        {"Flag4", layout_.Flag[3]},       {"Flag5", layout_.Flag[4]},
        {"Flag6", layout_.Flag[5]},       {"ABC", layout_.ABC},
        {"Compras1", layout_.COMPRAS[0]}, {"Compras2", layout_.COMPRAS[1]},
        {"Compras3", layout_.COMPRAS[2]}, {"Obs", layout_.OBS},
    };
    std::vector<std::pair<std::string_view, std::string>> texts;
    if (reference) {
      for (const SheetValue& value : own) {
        // Only fields with an assigned column are collected, so that an unassigned one can keep
        // its default further down.
        if (!Trimmed(value.column).empty())
          texts.emplace_back(value.field, TextOf(value.column, row));
      }
    }
    const bool no_price = std::ranges::all_of(prices, [](double p) { return p == 0; });
    const bool no_text = std::ranges::all_of(texts, [](const auto& t) { return t.second.empty(); });
    // A member without a price, mark or text adds no row. For members other than the reference the
    // text list is empty, so price and mark alone decide.
    if (no_price && entry.empty() && no_text) continue;

    // One cell per column of the list, empty until set, so fields not named below, such as Lucro,
    // stay empty. The list must have the record's columns, as these are found by name.
    std::vector<forms::Value> cells(list.Columns().size());
    const auto set = [&](std::string_view field, forms::Value value) {
      cells[static_cast<std::size_t>(index(field))] = std::move(value);
    };
    set("CodRef", static_cast<double>(code));
    set("Codigo", static_cast<double>(member));
    set("Produto", record.Text("Nome") + " " + record.Text("Tipo") + " " + record.Text("Cor"));
    for (std::size_t i = 0; i < prices.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      set("Preco" + n, record.Double("Mirave" + n));
      set("NovoPreco" + n, prices[i]);
    }
    set("PrecoMinimo", minimum);
    set("PrecoMinimo2", minimum2);
    set("Perc", options_.percent);
    set("Empresa", TextOrEmpty(store));
    set("ABC", std::string("-"));
    set("Obs", std::string("-"));
    // Must run after the defaults above: an assigned ABC column with an empty cell replaces the
    // "-" with an empty value, while an unassigned one leaves it. Flag1 to Flag5 keep their text
    // as typed; ABC, Obs and the Compras fields are trimmed and put in upper case.
    for (auto& [field, text] : texts) {
      if (field == "Origem" || field == "Flag6") {
        set(field, WholeNumber(text));
      } else if (field.starts_with("Flag")) {
        set(field, TextOrEmpty(std::move(text)));
      } else {
        set(field, TextOrEmpty(TrimmedUpper(text)));
      }
    }
    set("Tabela", TextOrEmpty(entry));
    if (rule != nullptr) {
      set("RegraPrecoCalculo", static_cast<double>(rule->RegraPrecoCalculo));
      if (!reference) set("Quantidade", TextOrEmpty(TextOf(rule->Quantidade, row)));
    }

    // Both minimums must be above 0 for either to count. Prices from the archive are not checked,
    // since they go only to members whose table has no price columns.
    if (has_prices && minimum > 0 && minimum2 > 0 && options_.obey_minimum) {
      // The first price below its floor is the reason; the family's later rows follow it.
      std::string reason;
      for (std::size_t i = 0; i < prices.size() && reason.empty(); ++i) {
        const double floor = i == 0 ? minimum : minimum2;
        // With minimums 10 and 8 and prices 12 and 7,50, price 1 passes and price 2 gives the
        // reason, which ends the loop. A price equal to its floor passes, and 0 is no price at
        // all.
        if (prices[i] > 0 && prices[i] < floor) {
          reason = reasons::BelowMinimum(static_cast<int>(i) + 1, prices[i], floor);
        }
      }
      // A member's own broken price takes precedence over the family's reason.
      if (reason.empty() && family_broke) reason = reasons::kFamilyBelowMinimum;
      if (!reason.empty()) {
        family_broke = true;
        set("Calculado", std::string("NÃO"));
        set("Motivo", reason);
      }
    }
    list.AppendRow(std::move(cells));
  }
  // Says that the family was found, not that the list grew: the outcome is the same when every
  // member was skipped.
  return Outcome::Appended;
}

}  // namespace batch
