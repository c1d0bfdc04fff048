/*
 * Edits a product's promotion flags from the main window and stores them, along with its purchase
 * flags and note, by update-or-insert statements keyed on the product. AttachFlags wires the
 * dialog button and the leave events of two price fields; the handlers write to the database and
 * copy the result into the window's ProductFacts. Those facts fill the dialog and also hold the
 * last stored flag1 and flag2, against which the two fields are compared, so a handler has to
 * bring both copies up to date. The text-based writers take their code and values from the caller
 * and touch no window.
 */
#include "publishing/flags.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "publishing/flags_dialog.h"
#include "publishing/upsert.h"
#include "window/main_window.h"
#include "workspace/product_codes.h"

namespace publishing {
namespace {

constexpr char kConfirmation[] = "Confirmação";

// An integer field's value as a flag. A value beyond the integer column is refused before it
// reaches a cast that could not hold it.
int FlagOf(const forms::NumericEdit& field) {
  const double value = field.GetValue();
  // The test is negated so that a NaN, which fails the comparison, is refused too. 2147483647
  // passes, 2147483648 throws.
  if (!(std::fabs(value) <= std::numeric_limits<int>::max())) {
    throw std::out_of_range("'" + field.Text() + "' não é uma promoção válida");
  }
  return static_cast<int>(value);
}

void btFlagsClick(window::TFormPrincipal& window) {
  engine::ProductFacts& facts = window.Context.Facts;
  TFormFlags dialog;
  dialog.SetFlags({{facts.Flag1, facts.Flag2, facts.Flag3, facts.Flag4, facts.Flag5, facts.Flag6},
                   facts.FlagAbc});
  // Leaving the dialog in another way than by Ok changes neither the database nor the facts.
  if (window.UserInterface().ShowModal(dialog) != forms::ModalResult::Ok) return;
  const PromotionFlags chosen = dialog.Flags();
  const auto& f = chosen.flags;
  // The write comes before the facts are touched, so a write that throws leaves them as they were.
  WritePromotionFlags(window.AIBKOA, workspace::NormalCode(window), chosen);
  facts.Flag1 = f[0];
  facts.Flag2 = f[1];
  facts.Flag3 = f[2];
  facts.Flag4 = f[3];
  facts.Flag5 = f[4];
  facts.Flag6 = f[5];
  facts.FlagAbc = chosen.abc;
  // The two fields' leave handlers compare with these copies; left stale, they would ask to
  // confirm a flag the dialog has just stored.
  facts.StoredFlag2 = f[1];
  facts.StoredFlag1 = f[0];
}

bool Confirmed(window::TFormPrincipal& window, const char* question) {
  return window.UserInterface().MessageBox(question, kConfirmation, forms::Icon::Question,
                                           forms::Buttons::YesNo) == forms::ModalResult::Yes;
}

void ePromoNumericaExit(window::TFormPrincipal& window) {
  engine::ProductFacts& facts = window.Context.Facts;
  const int value = FlagOf(window.Sections().prices.ePromoNumerica);
  // Leaving the field with the stored number asks nothing and writes nothing. After a refusal the
  // stored value still differs, so leaving again with the same number asks again.
  if (value == facts.StoredFlag2 ||
      !Confirmed(window, "Confirma a altaração da promoção numérica?")) {
    return;
  }
  facts.StoredFlag2 = value;
  WriteNumericPromotion(window.AIBKOA, workspace::NormalCode(window), value);
  // The flags dialog shows what is stored, so that its OK does not write the old flag back.
  facts.Flag2 = value;
}

void ePromoComissaoExit(window::TFormPrincipal& window) {
  engine::ProductFacts& facts = window.Context.Facts;
  const int value = FlagOf(window.Sections().prices.ePromoComissao);
  if (value == facts.StoredFlag1 ||
      !Confirmed(window, "Confirma a altaração da promoção de comissão?")) {
    return;
  }
  WriteCommissionPromotion(window.AIBKOA, workspace::NormalCode(window), value);
  // Reached only once the write has returned, so after a write that throws the next leave of the
  // field still sees a difference and asks again.
  facts.StoredFlag1 = value;
  facts.Flag1 = value;
}

// The batch writers: only the columns given a value, each bound as text, on the row of a code
// of the normal or promotional ranges; a flag left empty and a last column of "-" keep what is
// stored.
template <std::size_t N>
void WriteGivenTexts(db::Executor& executor, std::string_view table, std::int64_t code,
                     const std::array<std::string, N>& flags, std::string_view last_column,
                     const std::string& last) {
  if (code < 1000000 || code > 9999999) return;
  // The same list names the statement's columns and binds their values. Flags "", "5", "" with a
  // last column of "-" leave only produto and flag2.
  db::Params params = {{"produto", code}};
  for (std::size_t i = 0; i < N; ++i) {
    if (!flags[i].empty()) params.push_back({"flag" + std::to_string(i + 1), flags[i]});
  }
  // Only "-" means keep: an empty text is bound and stored.
  if (last != "-") params.push_back({std::string(last_column), last});
  // Only the key is left, so there is nothing to store and no row is created for the product.
  if (params.size() == 1) return;
  executor.Execute(UpsertStatement(table, params, "Produto"), params);
}

}  // namespace

void AttachFlags(window::TFormPrincipal& window) {
  window.Sections().buttons.btFlags.OnClick = [&window] { btFlagsClick(window); };
  engine::PriceSection& prices = window.Sections().prices;
  // Enter and Backspace in the two fields are the sheet's and the window's keys.
  prices.ePromoNumerica.OnExit = [&window] { ePromoNumericaExit(window); };
  prices.ePromoComissao.OnExit = [&window] { ePromoComissaoExit(window); };
}

void WritePromotionFlags(db::Executor& executor, std::int64_t product,
                         const PromotionFlags& flags) {
  const auto& f = flags.flags;
  executor.Execute(
      "Update or Insert into n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag6, "
      "flag_Abc) Values (:produto, :flag1, :flag2, :flag3, :flag4, :flag5, :flag6, :flagAbc) "
      "Matching (Produto) ",
      {{"produto", product},
       {"flag1", f[0]},
       {"flag2", f[1]},
       {"flag3", f[2]},
       {"flag4", f[3]},
       {"flag5", f[4]},
       {"flag6", f[5]},
       {"flagAbc", flags.abc}});
}

// Names flag2 alone, so the other flags of an existing row keep their values.
void WriteNumericPromotion(db::Executor& executor, std::int64_t product, int value) {
  executor.Execute(
      "Update or Insert into n_promocao (produto, flag2) Values (:produto, :promocao ) "
      "Matching (Produto) ",
      {{"produto", product}, {"promocao", value}});
}

void WriteCommissionPromotion(db::Executor& executor, std::int64_t product, int value) {
  executor.Execute(
      "Update or Insert into n_promocao (produto, flag1) Values (:produto, :promocao ) "
      "Matching (Produto) ",
      {{"produto", product}, {"promocao", value}});
}

void WritePromotionFlags(db::Executor& executor, std::int64_t code,
                         const std::array<std::string, 6>& flags, const std::string& abc) {
  WriteGivenTexts(executor, "n_promocao", code, flags, "flag_abc", abc);
}

void WritePurchaseNotes(db::Executor& executor, std::int64_t code,
                        const std::array<std::string, 3>& flags, const std::string& note) {
  WriteGivenTexts(executor, "n_compras", code, flags, "observacao", note);
}

}  // namespace publishing
