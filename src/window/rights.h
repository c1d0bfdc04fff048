#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "forms/form.h"

namespace window {

// `name` occurs in `text` bounded on each side by the text's start or end or by a character
// other than [A-Za-z0-9_]; case-sensitive; an empty name never occurs.
bool ContainsWholeName(std::string_view text, std::string_view name);

// What the user may do, read from the rows of Propriedade in the support database at each
// activation of the main window.
struct UserRights {
  bool CanCalculate50000 = false;
  bool CanCalculate = false;
  bool CanEditProtectedPromotions = false;
  bool CanSaveNegativeProfit = false;
  // Promotion numbers whose prices only CanEditProtectedPromotions may change.
  std::vector<std::string> ProtectedPromotionNumbers;
};

// Whether `user` holds the yes/no right named `right`: a row of that NOME with an ID above 0
// whose VALOR names the user as a whole name. Runs on the support database and returns the
// connection to `home_path` on every way out.
bool HasPermission(db::Connection& connection, const std::string& support_path,
                   const std::string& home_path, std::string_view right, std::string_view user);

// Reads "PERMISSAO_CALCULO_PROMOCOES", whose VALOR reads like
//   NUMEROS: (15;20;31), USUARIOS: OP9 OP12
// The protected numbers stand between the first ":" and the first ",", less the two characters
// after the colon and the one before the comma, separated by ";" (empty pieces name nothing);
// the users stand after the first ",". Without a ":" or a "," there is no list, and without a
// "," nobody is named. No row: everybody may edit every promotion and the list stays as it
// was. The row with the lowest ID counts; an ID of 0 or less still protects its numbers but lets
// nobody edit them. Both rights change only when the read succeeds. Runs on the support
// database and returns the connection to `home_path` on every way out.
void ReadPromotionRight(UserRights& rights, db::Connection& connection,
                        const std::string& support_path, const std::string& home_path,
                        std::string_view user);

// The four rights in their order ("PERMISSAO_CALCULO_50000", "PERMISSAO_CALCULO",
// "PERMISSAO_CALCULO_PROMOCOES", "PERMISSAO_CALCULO_NEGATIVO"). A failure propagates: the
// rights read before keep their new values, the later ones their old values.
void ReadUserRights(UserRights& rights, db::Connection& connection, const std::string& support_path,
                    const std::string& home_path, std::string_view user);

// Whether the prices of a product with this promotion number may be changed; the numbers
// compare without regard to ASCII case.
bool PromotionFieldsEditable(const UserRights& rights, std::string_view promotion_number);

// Enables or disables VlCalculado1..4, VlBalcao5, VlBalcao6, ePromoNumerica and ePromoComissao
// of `form` from the promotion number in ePromoNumerica.
void ApplyPromotionLock(const UserRights& rights, forms::Form& form);

}  // namespace window
