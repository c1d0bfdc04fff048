#include "window/rights.h"

#include <algorithm>
#include <utility>

#include "db/temporary_switch.h"
#include "db/text_case.h"
#include "forms/control.h"
#include "forms/edit.h"

namespace window {
namespace {

constexpr std::string_view kPromotionRight = "PERMISSAO_CALCULO_PROMOCOES";

constexpr std::string_view kPromotionFields[] = {
    "VlCalculado1", "VlCalculado2", "VlCalculado3",   "VlCalculado4",
    "VlBalcao5",    "VlBalcao6",    "ePromoNumerica", "ePromoComissao",
};

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The rows of a right on the support database, the lowest ID first.
db::Rows ReadRight(db::Connection& connection, const std::string& support_path,
                   const std::string& home_path, std::string_view right) {
  db::TemporarySwitch to_support(connection, support_path, home_path);
  db::Rows rows = connection.Query(
      "SELECT ID, VALOR FROM Propriedade WHERE NOME = :Nome ORDER BY ID", {{"Nome", right}});
  to_support.Return();
  return rows;
}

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
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    const bool bounded_before = at == 0 || !IsNameCharacter(text[at - 1]);
    const bool bounded_after = end == text.size() || !IsNameCharacter(text[end]);
    if (bounded_before && bounded_after) return true;
  }
  return false;
}

bool HasPermission(db::Connection& connection, const std::string& support_path,
                   const std::string& home_path, std::string_view right, std::string_view user) {
  const db::Rows rows = ReadRight(connection, support_path, home_path, right);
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
