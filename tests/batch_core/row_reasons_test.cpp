/*
 * Runs raw message texts through batch::reasons::Fit and checks the exact result, that it is valid
 * UTF-8, and that it has at most kWidth characters.
 */
#include "batch/row_reasons.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/utf8.h"

namespace {

struct FitCase {
  const char* name;
  std::string text;
  std::string reason;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, AReasonIsOneLineOfUtf8WithinTheField) {
  const std::string reason = batch::reasons::Fit(GetParam().text);
  EXPECT_EQ(reason, GetParam().reason);
  EXPECT_TRUE(forms::IsUtf8(reason));
  EXPECT_LE(forms::Utf8Length(reason), static_cast<std::size_t>(batch::reasons::kWidth));
}

// The limit counts characters, not bytes: 59 letters and "é" are 60 characters in 61 bytes and
// stay whole. The ellipsis counts too, so 70 letters become 59 and "…". A byte that is not UTF-8
// turns into "?".
INSTANTIATE_TEST_SUITE_P(
    Texts, FitTest,
    ::testing::Values(
        FitCase{"LineBreaksAndBlanks", " Código de tabela inexistentes....\r\n\tTabelas  70000 \n",
                "Código de tabela inexistentes.... Tabelas 70000"},
        FitCase{"JustWithin", std::string(59, 'a') + "é", std::string(59, 'a') + "é"},
        // The cut keeps whole words and says there was more.
        FitCase{"CutAtAWord", "Usuário não tem permissão para gravar cálculo com lucro negativo.",
                "Usuário não tem permissão para gravar cálculo com lucro…"},
        FitCase{"OneLongWord", std::string(70, 'x'), std::string(59, 'x') + "…"},
        // A server's or the system's message in another encoding.
        FitCase{"NotUtf8", "Erro: arquivo n\xE3o encontrado", "Erro: arquivo n?o encontrado"}));

}  // namespace
