#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

// One row of a result. Columns are found by their name in the select list (the alias when
// one is given), without regard to case; the first of two equal names wins. A name the
// result does not have throws std::out_of_range.
//
// Values come as the server sends them, with two exceptions: CHAR values lose their trailing
// blanks (the server pads them to their length in bytes, so the padding says nothing; this
// also holds for text literals and iif results, which are CHAR), and a TIME is read as a
// timestamp on kZeroDate. VARCHAR and BLOB texts are exactly as stored; NUMERIC and DECIMAL
// read as doubles.
//
// The typed getters read null as 0, "" or the zero date 1899-12-30, as the windows expect,
// and convert between the kinds where the conversion is plain: integers and doubles both
// ways (a double read as an integer is rounded to nearest, halves to even), numbers and
// decimal texts both ways (a '.' decimal point, no formatting for display), a date read as a
// timestamp is its midnight and a timestamp read as a date its day. Anything else throws
// std::invalid_argument naming the column.
class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values);

  const Value& Get(std::string_view column) const;
  bool IsNull(std::string_view column) const { return Get(column).IsNull(); }
  int Int(std::string_view column) const;
  std::int64_t Int64(std::string_view column) const;
  double Double(std::string_view column) const;
  std::string Text(std::string_view column) const;
  db::Date Date(std::string_view column) const;
  db::Timestamp Timestamp(std::string_view column) const;

 private:
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<Value> values_;
};

using Rows = std::vector<Row>;

// The date Firebird's TIME values are read on, and what a null date reads as.
inline constexpr Date kZeroDate{std::chrono::year{1899}, std::chrono::December,
                                std::chrono::day{30}};

}  // namespace db
