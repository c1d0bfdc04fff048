#pragma once

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace db {

using Date = std::chrono::year_month_day;
// A wall-clock date and time, without a zone, as Firebird's TIMESTAMP keeps it. The database
// keeps a tenth of a millisecond; finer parts are cut off when written.
using Timestamp = std::chrono::local_time<std::chrono::microseconds>;

// A statement parameter or a column value: null, integer, double, UTF-8 text, date or
// timestamp. A local_days is a timestamp at midnight; a DATE takes a year_month_day. The
// server converts a parameter to the type of its column by its own rules (an integer into a
// DOUBLE PRECISION, a text "2024-03-15" into a DATE, a timestamp into a TIME).
class Value {
 public:
  using Data = std::variant<std::monostate, std::int64_t, double, std::string, Date, Timestamp>;

  Value() = default;
  Value(std::nullptr_t) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Value(T value) : data_(Checked(value)) {}
  Value(double value) : data_(value) {}
  Value(std::string value) : data_(std::move(value)) {}
  Value(std::string_view value) : data_(std::string(value)) {}
  Value(const char* value) : data_(std::string(value)) {}
  Value(Date value) : data_(value) {}
  template <class Duration>
  Value(std::chrono::local_time<Duration> value)
      : data_(std::chrono::floor<std::chrono::microseconds>(value)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
  const Data& data() const { return data_; }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  template <std::integral T>
  static std::int64_t Checked(T value) {
    if (!std::in_range<std::int64_t>(value)) ThrowOutOfRange();
    return static_cast<std::int64_t>(value);
  }
  [[noreturn]] static void ThrowOutOfRange();

  Data data_;
};

// A named parameter of a statement (`:Codigo` in the text, "Codigo" here; case is ignored).
struct Param {
  std::string name;
  Value value;
};
using Params = std::vector<Param>;

}  // namespace db
