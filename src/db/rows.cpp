/*
 * Turns the value stored for a column into the type the caller asks for. The typed getters all
 * reach it through Get, which walks the shared list of names and takes the value at the same
 * index. They then choose a conversion by the kind the value holds, with null handled before any
 * conversion. A kind or content that cannot be converted ends in Refuse, so a getter either
 * returns a usable value or throws.
 */
#include "db/rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "db/text_case.h"

namespace db {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;

[[noreturn]] void Refuse(std::string_view column, std::string_view what) {
  throw std::invalid_argument("column " + std::string(column) + ": " + std::string(what));
}

// Only spaces are cut, not tabs or line breaks, and a text of nothing but spaces becomes empty.
// For "  12 " the first kept position is 2 and the last is 3, which gives a length of 2.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Succeeds only when the whole trimmed text is one number: " 12 " gives 12, while "12x" stops at
// the x and fails, as do an empty text and a number too large for the type. On failure `number`
// may already have been written, so callers must not use it then.
template <class Number>
bool ParseNumber(std::string_view text, Number& number) {
  text = TrimBlanks(text);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return !text.empty() && error == std::errc{} && stop == end;
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Rounding down to the day keeps the time of day from going negative before 1970. 1899-12-30 06:00
// splits into that day and 6 hours; cutting towards zero would give 1899-12-31 and minus 18 hours.
std::string TimestampText(const Timestamp& stamp) {
  const auto day = floor<days>(stamp);
  const std::chrono::hh_mm_ss time{stamp - day};
  char text[32];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d.%06lld", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                static_cast<long long>(time.subseconds().count()));
  return DateText(Date{day}) + text;
}

}  // namespace

// There must be a value for each column name, in the same order, because Get uses the index of the
// name on the values unchecked.
Row::Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const Value& Row::Get(std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i) {
    if (EqualsIgnoringCase((*columns_)[i], column)) return values_[i];
  }
  std::string known;
  for (const auto& name : *columns_) known += (known.empty() ? "" : ", ") + name;
  throw std::out_of_range("no column " + std::string(column) + " in the result (columns: " + known +
                          ")");
}

std::int64_t Row::Int64(std::string_view column) const {
  return std::visit(
      [&](const auto& v) -> std::int64_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return v;
        } else if constexpr (std::is_same_v<T, double>) {
          // The limits are powers of two, exact as doubles; the upper one is excluded.
          const double rounded = std::nearbyint(v);
          // Written as a negated range so that NaN, which fails both comparisons, is refused too.
          // Converting such a double to an integer would be undefined.
          if (!(rounded >= -0x1p63 && rounded < 0x1p63)) Refuse(column, "number out of range");
          return static_cast<std::int64_t>(rounded);
        } else if constexpr (std::is_same_v<T, std::string>) {
          std::int64_t number = 0;
          // A text with a fraction is refused, not rounded: parsing "12.5" as an integer stops at
          // the point. Double accepts the same text.
          if (!ParseNumber(v, number)) Refuse(column, "\"" + v + "\" is not an integer");
          return number;
        } else {
          Refuse(column, "a date is not a number");
        }
      },
      Get(column).data());
}

int Row::Int(std::string_view column) const {
  // Takes over the conversions of Int64 and only narrows the range: 3000000000 passes there and is
  // refused here.
  const std::int64_t value = Int64(column);
  if (!std::in_range<int>(value)) Refuse(column, std::to_string(value) + " does not fit an int");
  return static_cast<int>(value);
}

double Row::Double(std::string_view column) const {
  return std::visit(
      [&](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          // Integers beyond 2^53 may lose their last digits here: 9007199254740993 becomes
          // 9007199254740992.
          return static_cast<double>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          double number = 0;
          if (!ParseNumber(v, number)) Refuse(column, "\"" + v + "\" is not a number");
          return number;
        } else {
          Refuse(column, "a date is not a number");
        }
      },
      Get(column).data());
}

std::string Row::Text(std::string_view column) const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
          // The result's error code can go unchecked because 32 characters hold the longest
          // outcome: 20 for an integer, 24 for a double. A double gets the shortest text that
          // reads back as the same value, so 0.1 gives "0.1".
          char text[32];
          const auto result = std::to_chars(text, text + sizeof text, v);
          return std::string(text, result.ptr);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, db::Date>) {
          return DateText(v);
        } else {
          return TimestampText(v);
        }
      },
      Get(column).data());
}

Date Row::Date(std::string_view column) const {
  const Value& value = Get(column);
  if (value.IsNull()) return kZeroDate;
  // Inside the class, Date alone means this method, so the type needs its namespace. Texts are not
  // parsed: even "2024-01-31" is refused.
  if (const auto* date = std::get_if<db::Date>(&value.data())) return *date;
  if (const auto* stamp = std::get_if<db::Timestamp>(&value.data())) {
    return db::Date{floor<days>(*stamp)};
  }
  Refuse(column, "not a date");
}

Timestamp Row::Timestamp(std::string_view column) const {
  const Value& value = Get(column);
  if (value.IsNull()) return local_days{kZeroDate};
  if (const auto* date = std::get_if<db::Date>(&value.data())) return local_days{*date};
  if (const auto* stamp = std::get_if<db::Timestamp>(&value.data())) return *stamp;
  Refuse(column, "not a date");
}

}  // namespace db
