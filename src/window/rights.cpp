/*
 * Reads what a user may do from rows of the support database and applies the promotion part of it
 * to a form. Each read switches the connection to the support database, fetches the rows of one
 * right and switches back before the text is examined. Yes/no rights come down to finding the user
 * as a whole name in a row's VALOR; the promotion right also yields a list of protected numbers.
 * That list and its flag later decide whether a form's promotional fields are enabled, so the
 * rights have to be read before the lock is applied.
 */
#include "window/rights.h"

#include <algorithm>
#include <locale>
#include <stdexcept>
#include <utility>

#include "db/temporary_switch.h"
#include "db/text_case.h"
#include "forms/control.h"
#include "forms/edit.h"
#include "forms/utf8.h"

namespace window {
namespace {

constexpr std::string_view kPromotionRight = "PERMISSAO_CALCULO_PROMOCOES";

// ePromoNumerica is both the source of the decision and one of the fields it locks.
constexpr std::string_view kPromotionFields[] = {
    "VlCalculado1", "VlCalculado2", "VlCalculado3",   "VlCalculado4",
    "VlBalcao5",    "VlBalcao6",    "ePromoNumerica", "ePromoComissao",
};

// Letters and digits of any script, and "_", make up a name: "JOS" is not "JOSÉ". The
// classification is Unicode's, from the C.UTF-8 locale; without it every character beyond ASCII
// counts as a letter, which errs on the side of granting less.
bool IsNameCharacter(char32_t c) {
  // ASCII is settled here without the locale, so plain names compare the same whether or not
  // C.UTF-8 is installed.
  if (c < 0x80) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  // Looked up once, on the first character beyond ASCII. The locale is static as well because the
  // facet pointer stays valid only while a locale that holds the facet exists.
  static const std::ctype<wchar_t>* const unicode = []() -> const std::ctype<wchar_t>* {
    try {
      static const std::locale locale("C.UTF-8");
      return &std::use_facet<std::ctype<wchar_t>>(locale);
    } catch (const std::runtime_error&) {
      return nullptr;
    }
  }();
  return unicode == nullptr || unicode->is(std::ctype_base::alnum, static_cast<wchar_t>(c));
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The one character of text[start, end); a malformed one counts as a name character, so that
// it bounds nothing.
char32_t CharacterOf(std::string_view text, std::size_t start, std::size_t end) {
  try {
    const std::u32string decoded = forms::DecodeUtf8(text.substr(start, end - start));
    return decoded.size() == 1 ? decoded.front() : U'A';
  } catch (const std::invalid_argument&) {
    return U'A';
  }
}

// The rows of a right on the support database, the lowest ID first.
db::Rows ReadRight(db::Connection& connection, const std::string& support_path,
                   const std::string& home_path, std::string_view right) {
  // Return() covers the normal way out; when the query throws, the switch itself takes the
  // connection home.
  db::TemporarySwitch to_support(connection, support_path, home_path);
  db::Rows rows = connection.Query(
      "SELECT ID, VALOR FROM Propriedade WHERE NOME = :Nome ORDER BY ID", {{"Nome", right}});
  to_support.Return();
  return rows;
}

// Empty pieces are dropped but blanks are kept: "15;;20;" gives "15" and "20", while "15; 20"
// gives "15" and " 20", which will not equal a promotion number "20".
std::vector<std::string> SplitNumbers(std::string_view list) {
  std::vector<std::string> numbers;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    if (end > 0) numbers.emplace_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return numbers;
}

}  // namespace

bool ContainsWholeName(std::string_view text, std::string_view name) {
  if (name.empty()) return false;
  // A hit inside a longer name does not end the search. For "OP1" in "OP12 OP1" the hit at 0 is
  // followed by "2" and fails; the one at 5 ends with the text and counts.
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    std::size_t before = at;
    // Steps back over continuation bytes to the first byte of the preceding character, so that a
    // multi-byte letter is judged whole. The scan after the name does the same forwards: in "JOSÉ"
    // the two bytes of "É" are decoded together.
    while (before > 0 && IsContinuation(text[--before])) {
    }
    std::size_t after = end + (end < text.size() ? 1 : 0);
    while (after < text.size() && IsContinuation(text[after])) ++after;
    const bool bounded_before = at == 0 || !IsNameCharacter(CharacterOf(text, before, at));
    const bool bounded_after =
        end == text.size() || !IsNameCharacter(CharacterOf(text, end, after));
    if (bounded_before && bounded_after) return true;
  }
  return false;
}

bool HasPermission(db::Connection& connection, const std::string& support_path,
                   const std::string& home_path, std::string_view right, std::string_view user) {
  const db::Rows rows = ReadRight(connection, support_path, home_path, right);
  // One matching row is enough here, unlike the promotion right, where only the first row counts.
  return std::ranges::any_of(rows, [user](const db::Row& row) {
    return row.Int("ID") > 0 && ContainsWholeName(row.Text("VALOR"), user);
  });
}

void ReadPromotionRight(UserRights& rights, db::Connection& connection,
                        const std::string& support_path, const std::string& home_path,
                        std::string_view user) {
  const db::Rows rows = ReadRight(connection, support_path, home_path, kPromotionRight);
  if (rows.empty()) {
    rights.CanEditProtectedPromotions = true;
    return;
  }
  const int id = rows.front().Int("ID");
  const std::string value = rows.front().Text("VALOR");
  const std::size_t colon = value.find(':');
  const std::size_t comma = value.find(',');
  std::vector<std::string> numbers;
  std::string_view users;
  if (comma != std::string::npos) {
    users = std::string_view(value).substr(comma + 1);
    // Two characters after the colon and one before the comma frame the list.
    if (colon != std::string::npos && comma > colon + 4) {
      // In "NUMEROS: (15;20;31), USUARIOS: OP9" the colon is at 7 and the comma at 19, so 8
      // characters are taken from 10: "15;20;31". The test above also keeps the unsigned length
      // from wrapping when the comma stands close to the colon or before it.
      numbers = SplitNumbers(std::string_view(value).substr(colon + 3, comma - colon - 4));
    }
  }
  rights.ProtectedPromotionNumbers = std::move(numbers);
  rights.CanEditProtectedPromotions = id > 0 && ContainsWholeName(users, user);
}

void ReadUserRights(UserRights& rights, db::Connection& connection, const std::string& support_path,
                    const std::string& home_path, std::string_view user) {
  rights.CanCalculate50000 =
      HasPermission(connection, support_path, home_path, "PERMISSAO_CALCULO_50000", user);
  rights.CanCalculate =
      HasPermission(connection, support_path, home_path, "PERMISSAO_CALCULO", user);
  ReadPromotionRight(rights, connection, support_path, home_path, user);
  rights.CanSaveNegativeProfit =
      HasPermission(connection, support_path, home_path, "PERMISSAO_CALCULO_NEGATIVO", user);
}

// An empty promotion number matches nothing, because the split list holds no empty piece; such a
// product stays editable.
bool PromotionFieldsEditable(const UserRights& rights, std::string_view promotion_number) {
  if (rights.CanEditProtectedPromotions) return true;
  return std::ranges::none_of(rights.ProtectedPromotionNumbers, [&](const std::string& number) {
    return db::EqualsIgnoringCase(number, promotion_number);
  });
}

void ApplyPromotionLock(const UserRights& rights, forms::Form& form) {
  // Every field is found before any changes, so that a form without one is left as it was.
  std::vector<forms::Control*> fields;
  for (const std::string_view name : kPromotionFields) fields.push_back(&form.Get(name));
  const bool editable =
      PromotionFieldsEditable(rights, form.Get<forms::Edit>("ePromoNumerica").Text());
  for (forms::Control* field : fields) field->SetEnabled(editable);
}

}  // namespace window
