/*
 * Checks that CodeOf trims blanks and tabs at both ends and then accepts digits only, up to
 * 2147483647, throwing std::invalid_argument for the rest. Text such as 12A34 is refused whole,
 * not read as 12.
 */
#include "workspace/product_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

TEST(CodeOfTest, ReadsTheTrimmedTextAsAWholeCode) {
  const struct {
    const char* text;
    // Wider than the accepted range: 2147483648 would fit the type but must still be refused.
    std::optional<std::int64_t> code;  // nothing: refused
  } cases[] = {
      {"1000123", 1000123},       {"3000000 ", 3000000},   {" \t9000001\t", 9000001},
      {"2147483647", 2147483647}, {"12A34", std::nullopt}, {"1.000.123", std::nullopt},
      {"10 00", std::nullopt},    {"-5", std::nullopt},    {"+5", std::nullopt},
      {"", std::nullopt},         {"  ", std::nullopt},    {"2147483648", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.code) {
      EXPECT_EQ(workspace::CodeOf(c.text), *c.code);
    } else {
      EXPECT_THROW(workspace::CodeOf(c.text), std::invalid_argument);
    }
  }
}

}  // namespace
