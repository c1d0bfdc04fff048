#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "db/executor.h"
#include "publishing/flags_dialog.h"

namespace window {
class TFormPrincipal;
}

// The promotion flags of a normal product (n_promocao) and its purchase flags and note
// (n_compras).
namespace publishing {

// "Flags", the two promotion fields' leave handlers.
void AttachFlags(window::TFormPrincipal& window);

// The dialog's six flags and letter.
void WritePromotionFlags(db::Executor& executor, std::int64_t product, const PromotionFlags& flags);
// The numeric promotion (flag2) and the commission promotion (flag1) alone.
void WriteNumericPromotion(db::Executor& executor, std::int64_t product, int value);
void WriteCommissionPromotion(db::Executor& executor, std::int64_t product, int value);

// The batch run's writers: empty flags (and an abc or note of "-") keep what is stored.
void WritePromotionFlags(db::Executor& executor, std::int64_t code,
                         const std::array<std::string, 6>& flags, const std::string& abc);
void WritePurchaseNotes(db::Executor& executor, std::int64_t code,
                        const std::array<std::string, 3>& flags, const std::string& note);

}  // namespace publishing
