/*
 * Writes a database value as text by the type it holds, so that a failed comparison also shows a
 * difference of type: the integer 5 prints as 5, the double as 5 (double) and the string in
 * quotes.
 */
#include "support/printers.h"

#include <iomanip>
#include <type_traits>

namespace db {

void PrintTo(const Value& value, std::ostream* out) {
  std::visit(
      [out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          *out << "null";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          *out << v;
        } else if constexpr (std::is_same_v<T, double>) {
          *out << std::setprecision(17) << v << " (double)";
        } else if constexpr (std::is_same_v<T, std::string>) {
          *out << std::quoted(v);
        } else if constexpr (std::is_same_v<T, Date>) {
          *out << static_cast<int>(v.year()) << '-' << static_cast<unsigned>(v.month()) << '-'
               << static_cast<unsigned>(v.day());
        } else {
          // floor() rounds towards the past, so the remainder is not negative before 1970 either:
          // one microsecond before 1970-01-01 prints as 1969-12-31 +86399999999us.
          const auto day = std::chrono::floor<std::chrono::days>(v);
          const Date date{day};
          *out << static_cast<int>(date.year()) << '-' << static_cast<unsigned>(date.month()) << '-'
               << static_cast<unsigned>(date.day()) << " +" << (v - day).count() << "us";
        }
      },
      value.data());
}

}  // namespace db
