/*
 * Checks the rewriting of SQL with :name parameters into SQL with ? markers plus the list of names
 * to bind. Names inside quotes and comments must be left alone, and a ? that is already in the
 * statement is refused.
 */
#include "db/named_parameters.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The names are in upper case, with one entry for each ? in the same order, so a repeated name is
// listed again.
struct Case {
  const char* sql;
  const char* positional;
  std::vector<std::string> names;
};

// The quote forms decide where a name counts. In q'{it's :nao}' the inner apostrophe does not end
// the text, yet the q in faq'x' belongs to a longer word and starts no such quote. A digit or a
// blank after the colon makes no parameter, and an unclosed quote runs to the end.
const Case kCases[] = {
    {"select * from t where a = :Codigo", "select * from t where a = ?", {"CODIGO"}},
    {"Update Produtos Set Quant1 = :Quantidade, Quant2 = :Quantidade Where Codigo = :Codigo",
     "Update Produtos Set Quant1 = ?, Quant2 = ? Where Codigo = ?",
     {"QUANTIDADE", "QUANTIDADE", "CODIGO"}},
    {"values (:produto, :flag_abc, :p$1)", "values (?, ?, ?)", {"PRODUTO", "FLAG_ABC", "P$1"}},
    {"(:promocao )", "(? )", {"PROMOCAO"}},
    {"x = ':nao' and y = :sim", "x = ':nao' and y = ?", {"SIM"}},
    {"x = 'it''s :nao' || :sim", "x = 'it''s :nao' || ?", {"SIM"}},
    {"select \"a:nao\" from t where b = :sim", "select \"a:nao\" from t where b = ?", {"SIM"}},
    {"select 1 -- :nao\n, :sim", "select 1 -- :nao\n, ?", {"SIM"}},
    {"select /* :nao\n :nao */ :sim", "select /* :nao\n :nao */ ?", {"SIM"}},
    {"select q'{it's :nao}' || :sim", "select q'{it's :nao}' || ?", {"SIM"}},
    {"select Q'#:nao#', :sim", "select Q'#:nao#', ?", {"SIM"}},
    {"select faq'x' from t", "select faq'x' from t", {}},
    {"a = :1 or b = : c or c = 'x:y'", "a = :1 or b = : c or c = 'x:y'", {}},
    {"select ':nao", "select ':nao", {}},
    {"Update Produtos Set Calc_Auto = 'S''IM'Where Codigo_Referencia = 1",
     "Update Produtos Set Calc_Auto = 'S''IM'Where Codigo_Referencia = 1",
     {}},
};

TEST(NamedParameters, ReplacesNamesOutsideQuotesAndComments) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    const db::PositionalSql result = db::ToPositional(c.sql);
    EXPECT_EQ(result.sql, c.positional);
    EXPECT_EQ(result.names, c.names);
  }
}

TEST(NamedParameters, RefusesPositionalMarkers) {
  // A marker written by the caller would have no entry in the list of names, and the two would no
  // longer line up.
  EXPECT_THROW(db::ToPositional("select * from t where a = ?"), std::invalid_argument);
  EXPECT_NO_THROW(db::ToPositional("select '?' from t"));
}

}  // namespace
