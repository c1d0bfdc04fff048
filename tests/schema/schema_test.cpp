// Builds a database with scripts/make-db and checks, through isql-fb, that it carries every
// table, column, key and procedure the windows use, and that their statements run on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CommandResult;
using testsupport::RunCommand;
using testsupport::ShellQuote;

// Firebird stores unquoted identifiers in upper case, so the mixed-case names in the tables below
// go through here before they are looked up: "Produtos" becomes "PRODUTOS". Letters outside a to
// z, including the bytes of UTF-8 sequences, stay as they are, and the result does not depend on
// the locale.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Turns isql output into lines that can be compared exactly. isql pads a column to its width and
// prints blank lines around results, so trailing blanks are cut and lines with nothing else are
// dropped: "PRODUTOS.CODIGO   " followed by an empty line gives the single entry
// "PRODUTOS.CODIGO". Leading blanks are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto end = line.find_last_not_of(" \r");
    // A line of blanks alone, or an empty one, has no last character to keep, and npos + 1 would
    // wrap to 0 and add an empty entry.
    if (end != std::string::npos) lines.push_back(line.substr(0, end + 1));
  }
  return lines;
}

// One database serves the whole suite, because building it runs an external script. Isql commits
// what it runs, so rows written by one test are still there for the next; a test that inserts must
// therefore cope with rows already present or use codes that no other test inserts.
class HostSchema : public testing::Test {
 protected:
  // GoogleTest calls this once, before the first test of the suite. The assertions are fatal
  // because nothing after them can work without the folder or the database.
  static void SetUpTestSuite() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and afterwards it holds the name of the folder that was created.
    std::string pattern = (fs::temp_directory_path() / "schema_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Stored before make-db runs, so that TearDownTestSuite also removes the folder when building
    // the database fails.
    folder_ = pattern;
    database_ = (fs::path(folder_) / "host.fdb").string();
    CommandResult made =
        RunCommand(std::string(CALCPROD_SOURCE_DIR) + "/scripts/make-db " + ShellQuote(database_));
    ASSERT_EQ(made.status, 0) << made.output;
  }

  static void TearDownTestSuite() {
    // The error_code overload of remove_all reports a failure through its argument instead of
    // throwing, so a leftover file does not turn into a test error.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runs a script in one isql session that stops at the first failing statement.
  static CommandResult Isql(const std::string& script) {
    // Each call overwrites the same file, so scripts have to run one after another.
    fs::path file = fs::path(folder_) / "script.sql";
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // complete on disk before isql opens it. Without headings the output holds just the data,
    // which Lines can compare. The COMMIT keeps the changes for later calls, since each one is a
    // new session with its own transaction.
    std::ofstream(file) << "SET HEADING OFF;\n" << script << "\nCOMMIT;\n";
    // With -bail a failing statement ends the session with a nonzero status, which is what the
    // callers check. The UTF8 character set makes isql take the accented literals of the scripts
    // as the UTF-8 bytes they are written in.
    return RunCommand("isql-fb -q -bail -user SYSDBA -charset UTF8 -i " +
                      ShellQuote(file.string()) + " " + ShellQuote(database_));
  }

  // Takes a select without its semicolon, which is added here. A failing select is recorded as a
  // test failure but does not stop the caller, which then gets the lines of whatever output there
  // was.
  static std::vector<std::string> Query(const std::string& select) {
    CommandResult result = Isql(select + ";");
    EXPECT_EQ(result.status, 0) << result.output;
    return Lines(result.output);
  }

  // TABLE.COLUMN of every primary-key column.
  static std::set<std::string> PrimaryKeyColumns() {
    // A primary key is backed by an index, and the index segments name its columns, hence the join
    // on the index name. A key of two columns gives two entries. The names are trimmed because the
    // catalog pads them with blanks, and they come in upper case, so callers compare them with
    // names passed through Upper.
    std::set<std::string> columns;
    for (const std::string& line :
         Query("select trim(rc.rdb$relation_name) || '.' || trim(s.rdb$field_name) "
               "from rdb$relation_constraints rc "
               "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
               "where rc.rdb$constraint_type = 'PRIMARY KEY'"))
      columns.insert(line);
    return columns;
  }

  // Static because GoogleTest makes a new fixture object for each test, while the folder and the
  // database have to outlive them all; the suite's setup and teardown are static as well.
  static inline std::string folder_;
  static inline std::string database_;
};

// RDB$FIELDS.RDB$FIELD_TYPE codes.
enum FieldType { kInteger = 8, kDouble = 27, kText = 37, kDate = 12, kTime = 13, kTimestamp = 35 };

// The id that Firebird's catalog gives the UTF8 character set, compared with RDB$CHARACTER_SET_ID
// of the text columns.
constexpr int kUtf8 = 4;

// Columns of one table and type, separated by blanks.
struct ColumnGroup {
  // May be written in any case, as the test converts it and the column names with Upper.
  const char* table;
  // Compared for equality with the catalog's code, so kText stands for VARCHAR alone and a CHAR
  // column fails; in the same way a SMALLINT or BIGINT column does not pass as kInteger.
  FieldType type;
  const char* columns;
};

// A table has one group for each type among its columns. Adjacent literals are joined by the
// compiler, so a piece that is continued on the next line needs its trailing blank: without it
// "Quant3" and "Quant4" would become the one name "Quant3Quant4" and be reported missing. A column
// that exists in the database but not here is no failure of the type check.
const ColumnGroup kExpectedColumns[] = {
    {"Produtos", kInteger,
     "Codigo Codigo_Referencia Cor_id Classe_id Fabricante_id Origem_Produto Quant1 Quant2 Quant3 "
     "Quant4"},
    {"Produtos", kText,
     "Tabela Nome Tipo Cor Classe Fabricante Unidade Embalagem EAN Obs Novidades Site Calc_Auto "
     "Filo NCM Cest cfop_dentro_uf cfop_fora_uf cst_icms cst_ipi cst_pis cst_cofins"},
    {"Produtos", kDouble,
     "icms_fuf_cpf icms_fuf_cnpj icms_duf_cpf icms_duf_cnpj Ipi Pis Cofins Cat Estoque_Atual "
     "Estoque_Maximo Mirave1 Mirave2 Mirave3 Mirave4 Mirave5 Mirave6 MiraveAnt1 MiraveAnt2 "
     "MiraveAnt3 MiraveAnt4 Quintela1 Quintela2 Quintela3 Quintela4 Custo_Saida Custo_Filial "
     "Preco_Fabrica Despesa Comissao Desconto Dolar_Entrada Dolar_Entrada_Calculado"},
    {"Produtos", kDate, "ultima_chegada"},
    {"produtos_preco_minimo", kInteger, "produto"},
    {"produtos_preco_minimo", kDouble, "valor valor2"},
    {"Calculo", kInteger, "Codigo CAT"},
    {"Calculo", kText, "Loja Usuario Lancado novo_calculo calculo_lote arquivo"},
    {"Calculo", kTimestamp,
     "Data Dt_Entrada dola_dt_negociado dola_dt_calculado dola_dt_pago dola_dt_recalculado"},
    {"Calculo", kTime, "Hora"},
    {"Calculo", kDouble,
     "Nota_Fiscal Pedido IPI Vlr_IPI Substituicao Vlr_Financeiro Pis Vlr_PIS Cofins Vlr_Cofins "
     "Frete Vlr_Frete ICM_Entrada Vlr_ICME Valor_Fabrica Vlr_Filial ICM_Saida Vlr_ICMS IPI_Saida "
     "Vlr_IPI_Saida Pis_Saida Cofins_Saida Despesa Custo_Saida Lucro Vlr_AVista Vlr_30dd "
     "Vlr_3060dd Vlr_306090dd Vlr_BALCAO1 Vlr_BALCAO2 dola_negociado dola_calculado dola_pago "
     "dola_recalculado"},
    {"log_calculo", kInteger, "codigo"},
    {"log_calculo", kText, "usuario"},
    {"log_calculo", kTimestamp, "data_hora"},
    {"Tabela", kInteger, "codigo quant1 quant2 quant3 quant4 codref"},
    {"Tabela", kText, "promocao loja classe nome filo titulo"},
    {"Tabela", kDouble, "valor1 valor2 valor3 valor4"},
    {"n_promocao", kInteger, "produto flag1 flag2 flag3 flag4 flag5 flag6"},
    {"n_promocao", kText, "flag_abc"},
    {"n_compras", kInteger, "produto"},
    {"n_compras", kText, "flag1 flag2 flag3 observacao"},
    {"preco_anterior", kInteger, "codigo_promocional produto promocao_n"},
    {"preco_anterior", kDate, "Data"},
    {"preco_anterior", kText, "tabela"},
    {"preco_anterior", kDouble,
     "preco1 preco2 preco3 preco4 preco5 preco6 custo_saida custo_filial preco_fabrica estoque"},
    {"pedidos_mestre", kInteger, "pedido"},
    {"pedidos_mestre", kDate, "data"},
    {"pedidos_mestre", kText, "tipo_pedido"},
    {"pedidos_produtos", kInteger, "cod_pedido codigo codigo_referencia tipo_pagamento"},
    {"pedidos_produtos", kDouble, "quantidade valor_unitario custo"},
    {"entradas", kInteger, "id codpro cod_fornecedor"},
    {"entradas", kDate, "data"},
    {"entradas", kDouble, "quant"},
    {"entradas", kText, "obs fornecedor"},
    {"entradaresumo", kInteger, "id"},
    {"entradaresumo", kDate, "data"},
    {"entradaresumo", kDouble, "quantidade estoque_anterior"},
    {"Propriedade", kInteger, "ID"},
    {"Propriedade", kText, "NOME VALOR"},
    {"VALORES_PADRAO", kDouble, "VALOR"},
};

struct CatalogColumn {
  int type;
  // Zero where the catalog has no character set, as for numbers and dates.
  int charset;
  // Taken from the null flag in RDB$RELATION_FIELDS, where a null or 0 means that the column
  // accepts nulls.
  bool not_null;
};

// Key of every table that is written by UPDATE OR INSERT ... MATCHING or looked up by code.
const std::vector<std::pair<const char*, const char*>> kPrimaryKeys = {
    {"Produtos", "Codigo"},
    {"produtos_preco_minimo", "produto"},
    {"Calculo", "Codigo"},
    {"Tabela", "codigo"},
    {"n_promocao", "produto"},
    {"n_compras", "produto"},
    {"preco_anterior", "codigo_promocional"},
    {"pedidos_mestre", "pedido"},
    {"entradaresumo", "id"},
    {"Propriedade", "ID"},
};

// Columns the statements filter or join on that must lead an index.
const std::vector<std::pair<const char*, const char*>> kIndexedColumns = {
    {"Produtos", "Codigo_Referencia"},
    {"log_calculo", "codigo"},
    {"Tabela", "codref"},
    {"Tabela", "promocao"},
    {"preco_anterior", "produto"},
    {"pedidos_mestre", "data"},
    {"pedidos_produtos", "cod_pedido"},
    {"pedidos_produtos", "codigo_referencia"},
    {"entradas", "codpro"},
    {"Propriedade", "NOME"},
    {"VALORES_PADRAO", "VALOR"},
};

// Reads the whole user catalog into a map with one query, then looks the expected columns up in
// it, so the number of isql sessions does not grow with the list. The map is used a second time to
// find columns that refuse nulls.
TEST_F(HostSchema, HasEveryTableAndColumnWithItsType) {
  std::map<std::string, CatalogColumn> catalog;
  // Each column comes back as one line, such as "PRODUTOS.CODIGO 8 0 1" for an integer without a
  // character set that is NOT NULL. In SQL a concatenation with a null is null, so without the
  // coalesce calls a column with no character set or null flag would lose its whole line. The type
  // and character set come from the field source in RDB$FIELDS, and the system flag keeps
  // Firebird's own tables out.
  for (const std::string& line :
       Query("select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name) || ' ' || "
             "f.rdb$field_type || ' ' || coalesce(f.rdb$character_set_id, 0) || ' ' || "
             "coalesce(rf.rdb$null_flag, 0) "
             "from rdb$relation_fields rf "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
             "where coalesce(r.rdb$system_flag, 0) = 0")) {
    std::istringstream in(line);
    std::string name;
    CatalogColumn column{};
    int not_null = 0;
    // A line that does not split into a name and three numbers is left out of the catalog; an
    // expected column lost that way shows up below as missing.
    if (in >> name >> column.type >> column.charset >> not_null) {
      column.not_null = not_null != 0;
      catalog[name] = column;
    }
  }
  // Stops with one failure instead of one for each expected column. It also matters for the null
  // check at the end, which would pass without looking at anything if the catalog were empty.
  ASSERT_FALSE(catalog.empty());

  for (const ColumnGroup& group : kExpectedColumns) {
    std::istringstream columns(group.columns);
    for (std::string column; columns >> column;) {
      std::string name = Upper(group.table) + "." + Upper(column);
      // Adds the column's name to the failures of this round, since the messages below do not
      // carry it.
      SCOPED_TRACE(name);
      auto found = catalog.find(name);
      if (found == catalog.end()) {
        ADD_FAILURE() << "missing column";
        // There is no catalog entry to compare, and reading through the end iterator would be
        // undefined; the loop goes on so that one run reports all the missing columns.
        continue;
      }
      EXPECT_EQ(found->second.type, group.type);
      // Other types have no character set, so their 0 would fail this comparison.
      if (group.type == kText) {
        EXPECT_EQ(found->second.charset, kUtf8);
      }
    }
  }

  // Statements insert rows naming only some columns; only keys may refuse a null.
  std::set<std::string> keys = PrimaryKeyColumns();
  // Goes over the whole catalog, so a column absent from kExpectedColumns is checked too.
  // PRODUTOS.CODIGO may be NOT NULL because it is in keys; PRODUTOS.NOME may not, as an insert
  // that leaves it out would be refused.
  for (const auto& [name, column] : catalog) {
    EXPECT_FALSE(column.not_null && !keys.contains(name)) << name << " is NOT NULL";
  }
}

// Both halves look for names of the form TABLE.COLUMN in a set read from the catalog, and a
// missing one is reported without ending the test.
TEST_F(HostSchema, HasPrimaryKeysAndLookupIndexes) {
  std::set<std::string> primary = PrimaryKeyColumns();
  for (const auto& [table, column] : kPrimaryKeys) {
    EXPECT_TRUE(primary.contains(Upper(table) + "." + Upper(column)))
        << table << "." << column << " is not the primary key";
  }

  // Position 0 is the first segment of an index. Firebird can use an index on two columns for a
  // filter on the first one, but not for a filter on the second alone, so a column further back
  // does not count as indexed.
  std::set<std::string> leading;
  for (const std::string& line :
       Query("select trim(i.rdb$relation_name) || '.' || trim(s.rdb$field_name) "
             "from rdb$indices i join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
             "where s.rdb$field_position = 0 and coalesce(i.rdb$system_flag, 0) = 0"))
    leading.insert(line);
  for (const auto& [table, column] : kIndexedColumns) {
    EXPECT_TRUE(leading.contains(Upper(table) + "." + Upper(column)))
        << table << "." << column << " leads no index";
  }
}

// Both rows share the reference code 3000000 and start with quantities of 1, but the procedure is
// called for 5000001 alone. If it updated by reference code instead of by code, the row of 5000002
// would change too and the comparison would fail.
TEST_F(HostSchema, ProcedureSetsTheFourQuantitiesOfOneCode) {
  // The delete clears rows left under these codes, which the primary key would otherwise refuse to
  // insert again. The four arguments differ from each other and from 1, so a swapped or skipped
  // quantity shows.
  CommandResult seeded = Isql(
      "delete from Produtos where Codigo in (5000001, 5000002);\n"
      "insert into Produtos (Codigo, Codigo_Referencia, Quant1, Quant2, Quant3, Quant4) "
      "values (5000001, 3000000, 1, 1, 1, 1);\n"
      "insert into Produtos (Codigo, Codigo_Referencia, Quant1, Quant2, Quant3, Quant4) "
      "values (5000002, 3000000, 1, 1, 1, 1);\n"
      "execute procedure produtos_atualiza_quant(5000001, 2, 3, 4, 5);");
  ASSERT_EQ(seeded.status, 0) << seeded.output;

  // Concatenating the values makes each row one line with single blanks, whatever widths isql
  // gives its columns, and the order by fixes the sequence that the vector comparison relies on.
  std::vector<std::string> rows = Query(
      "select Codigo || ' ' || Quant1 || ' ' || Quant2 || ' ' || Quant3 || ' ' || Quant4 "
      "from Produtos where Codigo in (5000001, 5000002) order by Codigo");
  EXPECT_EQ(rows, (std::vector<std::string>{"5000001 2 3 4 5", "5000002 1 1 1 1"}));
}

TEST_F(HostSchema, KeepsNonAsciiTextsWhole) {
  // The accented letters and the cedilla take two bytes each in UTF-8, so a wrong character set on
  // the column or the connection would alter or refuse them. The text has no apostrophe, which
  // lets it go into the SQL literal without escaping.
  const std::string name = "CÂMARA DE AR ARO 26 - BELUÇIMA DUNÉL";
  // With the matching clause the statement updates the row if the code exists already, so running
  // it again does not break the primary key.
  CommandResult written = Isql(
      "update or insert into Produtos (Codigo, Codigo_Referencia, Tabela, Nome) "
      "values (3000001, 3000001, 'NR', '" +
      name + "') matching (Codigo);");
  ASSERT_EQ(written.status, 0) << written.output;
  // Read back in a new session, so the text comes from the database and not from the one that
  // wrote it. The brackets make the ends visible: Lines cuts trailing blanks, and padding added by
  // the column would go unnoticed without the closing one.
  EXPECT_EQ(Query("select '[' || Nome || ']' from Produtos where Codigo = 3000001"),
            std::vector<std::string>{"[" + name + "]"});
}

// The statements of the windows, with literals in place of their parameters: each must run,
// so every table and column it names exists and no constraint refuses its partial rows.
struct Statement {
  // Labels the statement in a failure message and is not sent to the database.
  const char* what;
  // Written without the final semicolon, which the test appends.
  const char* sql;
};

// The order matters, as the statements run from top to bottom on one database and each is
// committed. "table activation" is a plain insert of 7000001 into Tabela and would be refused by
// the primary key if that row existed; "table membership" then reads it and "table row delete"
// removes it. The other writes of new rows use a matching clause and can meet an existing row. A
// new entry must not take 7000001 in Tabela before the activation.
const Statement kStatements[] = {
    {"product load",
     "select p.Codigo, p.Codigo_Referencia, pNR.Nome, pNR.Tipo, pNR.Cor, pNR.Cor_id, pNR.Classe,"
     " pNR.classe_id, pNR.Estoque_Atual as Estoque, pNR.Filo, pNR.Origem_Produto as Origem,"
     " pNR.Fabricante, pNR.Fabricante_id, pNR.Unidade, pNR.EAN, pNR.Cest, pNR.NCM, pNR.Tabela,"
     " pNR.cfop_dentro_uf, pNR.cfop_fora_uf, pNR.icms_fuf_cpf, pNR.icms_fuf_cnpj,"
     " pNR.icms_duf_cpf, pNR.icms_duf_cnpj, p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4,"
     " p.Mirave5, p.Mirave6, pNR.Mirave1 as Preco1_NR, pNR.quant1, pNR.Embalagem,"
     " p.Estoque_Maximo, pNR.Obs, p.Quintela1, p.Quintela2, p.Quintela3, p.Quintela4,"
     " pNR.ultima_chegada, pNR.Dolar_Entrada, pNR.Novidades, p.Custo_Filial, p.despesa,"
     " iif(coalesce(p.Cat, 0) = 0, 100, p.Cat) as Cat, pNR.despesa as Desp_Normal,"
     " pNR.ipi as Ipi_Saida, pNR.pis as PIS_Saida, pNR.cofins as cofins_Saida, p.custo_Saida,"
     " pNR.cst_icms, pNR.cst_ipi, pNR.cst_pis, pNR.cst_cofins,"
     " coalesce(pNR.Calc_Auto, 'SIM') as Calc_Auto, pNR.Dolar_Entrada_Calculado,"
     " coalesce(pNR.Site, 'N') as Site, coalesce(n.flag1, 0) as flag1,"
     " coalesce(n.flag2, 0) as flag2, coalesce(n.flag3, 0) as flag3,"
     " coalesce(n.flag4, 0) as flag4, coalesce(n.flag5, 0) as flag5,"
     " coalesce(n.flag6, 0) as flag6, n.flag_abc as flagAbc,"
     " coalesce(c.dola_negociado, 0) as dola_negociado,"
     " coalesce(c.dola_calculado, 0) as dola_calculado, coalesce(c.dola_pago, 0) as dola_pago,"
     " coalesce(c.dola_recalculado, 0) as dola_recalculado, c.dola_dt_negociado,"
     " c.dola_dt_calculado, c.dola_dt_pago, c.dola_dt_recalculado, p50.codigo as cod50,"
     " p60.codigo as cod60, p70.codigo as cod70, p80.codigo as cod80, p90.codigo as cod90,"
     " coalesce(pm.valor, 0) as preco_minimo, coalesce(pm.valor2, 0) as preco_minimo2"
     " from Produtos p join Produtos pNR on pNR.codigo = p.Codigo_Referencia"
     " left join Calculo c on c.codigo = p.codigo"
     " left join N_Promocao n on n.produto = p.codigo_referencia"
     " left join Produtos p50 on p50.codigo_referencia = pNR.codigo"
     "  and p50.codigo between 5000000 and 5999999"
     " left join Produtos p60 on p60.codigo_referencia = pNR.codigo"
     "  and p60.codigo between 6000000 and 6999999"
     " left join Produtos p70 on p70.codigo_referencia = pNR.codigo"
     "  and p70.codigo between 7000000 and 7999999"
     " left join Produtos p80 on p80.codigo_referencia = pNR.codigo"
     "  and p80.codigo between 8000000 and 8999999"
     " left join Produtos p90 on p90.codigo_referencia = pNR.codigo"
     "  and p90.codigo between 9000000 and 9999999"
     " left join produtos_preco_minimo pm on pm.produto = p.codigo_referencia"
     " where p.Codigo = 3000000"},
    {"promotional versions",
     "select Codigo, Mirave1, Mirave2, Mirave3, Mirave4, Quant1, Quant2, Quant3, Quant4,"
     " Estoque_Atual from Produtos where Codigo_Referencia = 3000000"},
    {"out-of-state prices",
     "select Codigo, Codigo_Referencia, Quintela1, Quintela2, Quintela3, Quintela4"
     " from Produtos where Codigo_Referencia = 3000000"},
    {"last calculation log",
     "select first 1 usuario, data_hora from log_calculo where codigo = 3000000"
     " order by data_hora desc"},
    {"head-store prices",
     "select p.Mirave1, p.Mirave2, p.Mirave3, p.Mirave4, p.Mirave5, p.Mirave6, c.Lucro"
     " from Produtos p join Calculo c on c.Codigo = p.Codigo where p.Codigo = 3000000"},
    {"calculation recall", "select * from Calculo where Codigo = 3000000"},
    {"footer sales",
     "select m.data, p.codigo, current_date - m.data as dias, m.tipo_pedido as tipo,"
     " p.tipo_pagamento as pag, sum(p.quantidade) as quant,"
     " sum(p.quantidade * p.valor_unitario) as vendas,"
     " sum(p.quantidade * (p.valor_unitario - p.custo)) as lucro"
     " from pedidos_mestre m join pedidos_produtos p on p.cod_pedido = m.pedido"
     " where m.data >= current_date - 366 and p.codigo_referencia = 3000000"
     " group by 1, 2, 3, 4, 5"},
    {"footer last arrival",
     "select er.data, er.quantidade as quant, e.obs, e.fornecedor, er.estoque_anterior"
     " from entradaresumo er join entradas e on e.codpro = er.id"
     " where er.id = 3000000 and e.data = er.data and e.quant = er.quantidade"},
    {"footer earlier arrivals",
     "select first 3 data, quant, fornecedor from entradas where codpro = 3000000"
     " and ((obs like 'LAN%' and quant > 0 and obs not like 'BALAN%O'"
     " and cod_fornecedor is not null) or obs = 'MONTAGEM - ENTRADA') order by id desc"},
    {"calculation record",
     "update or insert into Calculo (Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, IPI,"
     " Frete, Pedido, Vlr_Frete, ICM_Entrada, CAT, ICM_Saida, Despesa, Custo_Saida, Lucro,"
     " Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, Lancado,"
     " Vlr_IPI, Vlr_ICME, Substituicao, Pis, Cofins, Valor_Fabrica, Vlr_Filial, Vlr_ICMS,"
     " Vlr_PIS, Vlr_Cofins, Codigo, Pis_Saida, Vlr_Financeiro, Cofins_Saida, IPI_Saida,"
     " Vlr_IPI_Saida, dola_negociado, dola_calculado, dola_pago, dola_recalculado,"
     " dola_dt_negociado, dola_dt_calculado, dola_dt_pago, dola_dt_recalculado, novo_calculo,"
     " calculo_lote, arquivo) values ('PALMIRO', current_date, current_time, 'OP9',"
     " current_timestamp, 1, 2, 3, 4, 5, 6, 100, 18, 17, 191.8, 23.28, 250, 251, 252, 253,"
     " 254, 255, 'SIM', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3000000, 11, 12, 13, 14, 15, 0, 0, 0,"
     " 0, '1900-01-01', '1900-01-01', '1900-01-01', '1900-01-01', 'S', '', '')"
     " matching (codigo)"},
    {"product prices",
     "Update Produtos Set Mirave1 = 1, Mirave2 = 2, Mirave3 = 3, Mirave4 = 4, Mirave5 = 5,"
     " Mirave6 = 6, Quintela1 = 1, Quintela2 = 2, Quintela3 = 3, Quintela4 = 4, MiraveAnt1 = 1,"
     " MiraveAnt2 = 2, MiraveAnt3 = 3, MiraveAnt4 = 4, Cat = 87, Custo_Filial = 1,"
     " Custo_Saida = 2, Despesa = 17, Preco_Fabrica = 3, OBS = null, Desconto = 0, Quant1 = 1,"
     " Quant2 = 1, Quant3 = 1, Quant4 = 1, Comissao = 2, Dolar_Entrada = 0,"
     " Dolar_Entrada_Calculado = 0, Site = null Where Codigo = 3000000"},
    {"cat rate", "Update produtos set cat = 100 where codigo_referencia = 3000000"},
    {"origin", "Update produtos set origem_produto = 1 where codigo_referencia = 3000000"},
    {"site flag", "Update Produtos Set site = null where codigo_referencia = 3000000"},
    {"automatic flag", "Update Produtos Set Calc_Auto = 'NAO'Where Codigo_Referencia = 3000000"},
    {"quantities",
     "update produtos set quant1 = 1, quant2 = 2, quant3 = 3, quant4 = 4 where codigo = 5000001"},
    {"uniform quantity",
     "Update Produtos Set Quant1 = 3, Quant2 = 3, Quant3 = 3, Quant4 = 3 Where Codigo = 5000001"},
    {"quantities procedure", "execute procedure produtos_atualiza_quant(5000001, 1, 2, 3, 4)"},
    {"table row of a save",
     "update or insert into tabela (promocao, loja, valor1, valor2, valor3, valor4, quant1,"
     " quant2, quant3, quant4, codigo, classe, nome, filo, codref) values ('50000', 'PALMIRO',"
     " 1, 2, 3, 4, 1, 1, 1, 1, 5000001, 'CÂMARAS', 'CÂMARA', 'M', 3000000) matching (codigo)"},
    {"table row of a batch",
     "update or insert into tabela (promocao, loja, codigo, codref, titulo) values ('INDICAR',"
     " 'PALMIRO', 3000000, 3000000, 'CALCULO EM LOTE') matching (codigo)"},
    {"table activation",
     "insert into Tabela (Quant1, Quant2, Quant3, Quant4, Valor1, Valor2, Valor3, Valor4,"
     " Codigo, Promocao, CodRef, loja) values (1, 1, 1, 1, 9.5, 9.6, 9.7, 9.8, 7000001,"
     " '70000', 3000000, 'PALMIRO')"},
    {"table membership",
     "select Codigo from Tabela where Promocao in ('50000', '60000', '70000', '80000',"
     " '90000') and Codigo = 7000001"},
    {"table deactivation", "delete from Tabela where Codigo = 6000001 or Codigo = 8000001"},
    {"table row delete", "Delete from tabela where codigo = 7000001"},
    {"table purge", "Delete From Tabela Where promocao in ('90000', 'NULO')"},
    {"table removal of a list", "DELETE FROM TABELA WHERE CODREF = 3000000\nAND CODIGO <> CODREF"},
    {"flags dialog",
     "Update or Insert into n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag6,"
     " flag_Abc) Values ('3000000', 1, 2, 3, 4, 5, 6, 'A') Matching (Produto)"},
    {"numeric promotion",
     "Update or Insert into n_promocao (produto, flag2) Values ('3000001', 20) Matching (Produto)"},
    {"batch flags",
     "Update or Insert into n_promocao (produto, flag2, flag_abc) Values (3000002, '2', '')"
     " Matching (Produto)"},
    {"purchase notes",
     "Update or Insert into n_compras (produto, flag1, observacao) Values (3000000, 'S',"
     " 'NOTA DE COMPRA')"
     " Matching (Produto)"},
    {"previous prices read",
     "select codigo_referencia, codigo, tabela, Mirave1, Mirave2, Mirave3, Mirave4, Mirave5,"
     " Mirave6, estoque_atual, custo_saida, custo_filial, preco_fabrica from produtos"
     " where codigo_referencia = 3000000 order by codigo"},
    {"previous prices write",
     "update or insert into preco_anterior (Data, produto, codigo_promocional, tabela,"
     " promocao_n, preco1, preco2, preco3, preco4, preco5, preco6, custo_saida, custo_filial,"
     " preco_fabrica, estoque) values (current_date, 3000000, 5000001, '50', 0, 1, 2, 3, 4, 5,"
     " 6, 7, 8, 9, 10) matching (codigo_promocional)"},
    {"batch code",
     "Select Codigo, Nome, Tipo, Cor, Fabricante, Mirave2 From Produtos Where Codigo = 3000000"},
    {"import family",
     "select p.Codigo, p.Nome, p.Tipo, p.Cor, p.Fabricante, p.Mirave1, p.Mirave2, p.Mirave3,"
     " p.Mirave4, p.Mirave5, p.Mirave6, a.preco1 as p_ant1, a.preco2 as p_ant2,"
     " a.preco3 as p_ant3, a.preco4 as p_ant4, a.preco5 as p_ant5, a.preco6 as p_ant6,"
     " coalesce(pm.valor, 0) as preco_minimo, coalesce(pm.valor2, 0) as preco_minimo2"
     " from Produtos p left join preco_anterior a on a.codigo_promocional = p.codigo"
     " left join produtos_preco_minimo pm on pm.produto = p.codigo_referencia"
     " Where p.codigo_referencia = 3000000  and (( p.tabela = 'NR' )\n"
     "or p.tabela = '50' \nor p.tabela = '70' \n) order by 1"},
    {"user right", "select ID, VALOR from Propriedade where NOME = 'PERMISSAO_CALCULO'"},
    {"standard prices", "SELECT DISTINCT VALOR FROM VALORES_PADRAO ORDER BY VALOR"},
};

// Checks that the statements are accepted, not what they return: a select or an update that
// matches no row still passes. Firebird resolves table and column names when it prepares a
// statement, so a missing one fails even on an empty table.
TEST_F(HostSchema, RunsTheStatementsOfTheWindows) {
  for (const Statement& statement : kStatements) {
    // One isql session for each statement, because -bail would end a shared session at the first
    // error and leave the rest untried.
    CommandResult result = Isql(std::string(statement.sql) + ";");
    // Not fatal, so one run lists all the statements that fail, each with its label and the output
    // of isql.
    EXPECT_EQ(result.status, 0) << statement.what << ":\n" << result.output;
  }
}

}  // namespace
