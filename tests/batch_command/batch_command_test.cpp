/*
 * Runs the batch command on throwaway chains of databases and checks its exit status, its printed
 * text, the stored list, the error log and the rows it wrote. A test gets a chain from Chain and a
 * workbook from Sheet, builds its arguments with On, and lets Batch start the program in a shell
 * and return an Outcome. Tables turns a database into sorted text rows and Differences compares
 * two such snapshots, so writes show up as a difference between before and after. A chain keeps
 * what earlier runs wrote to it, so the order of runs on one chain matters. InProcessTest calls
 * RunBatchCommand directly to reach the window before the run, while the remaining tests drive the
 * box handling, the argument parser and the password file reader without a database.
 */
#include "cli/batch_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "batch/list_file.h"
#include "batch/office.h"
#include "batch/spreadsheet.h"
#include "cli/batch_ui.h"
#include "db/connection.h"
#include "db/store_directory.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/table.h"
#include "forms/user_input.h"
#include "support/files.h"
#include "window/main_window.h"

namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;
using testing::Not;
using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::ShellQuote;

// What the program printed, apart, and how it ended.
struct Outcome {
  // Starts at -1, which is none of the statuses 0, 1 and 2 the tests expect, so an Outcome left
  // unfilled cannot pass for a finished run.
  int status = -1;
  std::string out;
  std::string err;
};

// GoogleTest prints a value through this operator, so "<< outcome" after an expectation shows the
// status and both streams of the failing run.
std::ostream& operator<<(std::ostream& stream, const Outcome& o) {
  return stream << "status " << o.status << "\n--- stdout\n" << o.out << "--- stderr\n" << o.err;
}

// mkdtemp replaces the six X in place and creates the folder for its owner alone (mode 0700), so
// the pattern must be a writable string and not a literal. The changed pattern is the path
// returned.
fs::path NewFolder() {
  std::string pattern = (fs::temp_directory_path() / "calcprod-batch-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  return pattern;
}

// Binary mode keeps line ends as given, which the "\r\n" of the password file test relies on. An
// existing file is truncated but keeps its permissions. The temporary stream closes at the end of
// the statement, so a command started next reads the whole text.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The import layout of the tests: code, store and flag 1 in A, B and D, the normal cash price in
// C and the 50000 table's in E, both calculated.
constexpr char kLayout[] =
    "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\nFlag1=D\n"
    "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=0\n[50000]\nPreco1=E\nRegraPrecoCalculo=0\n";

// The rows of RODAFINA: a tyre with its 50000 version, three more products priced above their
// costs, one with a flag and no price ("Sem novo preço 1"), a code the store lacks (the import's
// box), a row of another store, and a price below the cost (a loss the run may not save).
constexpr char kMixedSheet[] =
    "Codigo,Empresa,Preco,Flag,Preco50\n"
    "1000001,RODAFINA,215,,205\n"
    "1000003,RODAFINA,220\n"
    "1000010,RODAFINA,350\n"
    "1000171,RODAFINA,2000\n"
    "1000050,RODAFINA,,5\n"
    "1999999,RODAFINA,10\n"
    "1000020,DUNEL,210\n"
    "1000020,RODAFINA,100\n";
// The same two codes as in the mixed sheet with each price 5 higher (225 beside 220, 355 beside
// 350), so running one sheet after the other on a chain gives the store new prices.
constexpr char kAllDoneSheet[] =
    "Codigo,Empresa,Preco\n"
    "1000003,RODAFINA,225\n"
    "1000010,RODAFINA,355\n";

// One distinctive literal for all the password tests: a plain substring search over output, log
// and list is enough to find it, and a match by chance is out of the question.
constexpr char kPassword[] = "Senha-Distinta-7Qx93";

// Every table of a database that is not the engine's: each row's values but its dates and times
// (what a save stamps), the rows sorted.
std::map<std::string, std::vector<std::string>> Tables(const std::string& path) {
  // The table and column names come from the engine's own catalogue, so a table added to the
  // schema is compared without a change here. Two snapshots can be compared as they are because
  // the columns follow their position, the rows are sorted, and the values that depend on the
  // clock are left out.
  db::Connection connection;
  connection.SetPath(path);
  connection.SetCredentials("SYSDBA", "");
  connection.Open();
  std::map<std::string, std::vector<std::string>> tables;
  // The catalogue pads names with blanks, hence the trim: the name becomes a map key and goes into
  // a quoted identifier. A null system flag counts as 0, a user's table, and rows with a view
  // definition are views, which would only repeat the tables' data.
  for (const db::Row& table :
       connection.Query("select trim(rdb$relation_name) as name from rdb$relations where "
                        "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null")) {
    const std::string name = table.Text("name");
    std::vector<std::string> columns;
    for (const db::Row& column : connection.Query(
             "select trim(r.rdb$field_name) as name, f.rdb$field_type as type from "
             "rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
             "where r.rdb$relation_name = :t order by r.rdb$field_position",
             {{"t", name}})) {
      const int type = static_cast<int>(column.Int("type"));
      // DATE, TIME, TIMESTAMP, and the time zone kinds.
      if (type == 12 || type == 13 || type == 35 || type == 28 || type == 29) continue;
      columns.push_back(column.Text("name"));
    }
    // Quoting keeps the case of names such as "Codigo" and lets reserved words serve as column
    // names. Columns Codigo and arquivo give: "Codigo", "arquivo".
    std::string select;
    for (const std::string& column : columns) {
      select += (select.empty() ? "" : ", ") + ("\"" + column + "\"");
    }
    // The entry is made before the check for columns, so a table holding nothing but dates still
    // appears, with no rows, and Differences can notice when the other database lacks it.
    std::vector<std::string>& rows = tables[name];
    if (columns.empty()) continue;
    for (const db::Row& row : connection.Query("select " + select + " from \"" + name + "\"")) {
      std::string line;
      for (const std::string& column : columns) {
        // Each kind of value gets a form of its own: a null reads NULL while the text NULL reads
        // 'NULL', and an empty text reads ''. Without the quotes a change from null to text could
        // go unseen.
        std::visit(
            [&line](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, std::monostate>) {
                line += "NULL";
              } else if constexpr (std::is_same_v<T, std::int64_t>) {
                line += std::to_string(v);
              } else if constexpr (std::is_same_v<T, double>) {
                char text[40];
                // Ten significant digits hide the noise of binary arithmetic: 0.1 + 0.2 is written
                // 0.3. The longest result, such as -1.234567891e-308, has 17 characters and fits
                // the buffer.
                std::snprintf(text, sizeof text, "%.10g", v);
                line += text;
              } else if constexpr (std::is_same_v<T, std::string>) {
                line += "'" + v + "'";
              } else {
                // Whatever other kind the variant holds gets a fixed word, so its value cannot
                // make two rows differ.
                line += "(date)";
              }
            },
            row.Get(column).data());
        // The separator keeps neighbouring values apart: 1 and 23 give "1 | 23 | ", while 12 and 3
        // give "12 | 3 | ".
        line += " | ";
      }
      rows.push_back(std::move(line));
    }
    // The select has no order, so the engine may return equal tables in different sequences.
    // Sorting makes the vectors comparable with == and is also what set_difference in Differences
    // requires.
    std::ranges::sort(rows);
  }
  return tables;
}

// The tables that differ, and the first row of each that differs.
std::string Differences(const std::map<std::string, std::vector<std::string>>& a,
                        const std::map<std::string, std::vector<std::string>>& b) {
  // Stays empty when each table of the first snapshot is in the second with equal rows, so tests
  // compare the result with "". Printed by a failing expectation, it names the table and a sample
  // row.
  std::string differences;
  for (const auto& [table, rows] : a) {
    const auto other = b.find(table);
    if (other == b.end()) {
      differences += table + ": missing\n";
      continue;
    }
    if (rows == other->second) continue;
    // Both counts are shown because they tell the kind of difference: "5 rows beside 6" points to
    // a row added, equal counts to a changed value.
    differences += table + ": " + std::to_string(rows.size()) + " rows beside " +
                   std::to_string(other->second.size()) + "\n";
    // set_difference counts duplicates: a row held twice on one side and once on the other remains
    // once. One example from each side keeps the message short on large tables.
    std::vector<std::string> only_a, only_b;
    std::ranges::set_difference(rows, other->second, std::back_inserter(only_a));
    std::ranges::set_difference(other->second, rows, std::back_inserter(only_b));
    if (!only_a.empty()) differences += "  only in the first: " + only_a.front() + "\n";
    if (!only_b.empty()) differences += "  only in the second: " + only_b.front() + "\n";
  }
  return differences;
}

// Each test makes the chains it needs once, in a folder of its own, and runs its table of cases
// on them.
class BatchCommandTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once per suite, and InProcessTest inherits it, so that suite starts with
  // a new folder in the same static member.
  static void SetUpTestSuite() { folder_ = NewFolder(); }
  // The error code overload keeps a file that cannot be deleted from throwing out of the teardown.
  // The names must be cleared along with the folder: a name left in the set would make Chain
  // return a path in the next suite's folder where nothing was created.
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    chains_.clear();
  }

  // The chain of that name, made on first use; the test's layout as its config_columns.ini.
  static fs::path Chain(const std::string& name) {
    const fs::path chain = folder_ / name;
    // insert reports true just the first time a name is seen, so the slow script runs once per
    // chain. The name is recorded before the script runs, so a script that fails is not tried
    // again.
    if (chains_.insert(name).second) {
      const testsupport::CommandResult made =
          RunCommand(ShellQuote(CALCPROD_DEMO_SCRIPT) + " " + ShellQuote(chain.string()));
      // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function has
      // to return a path.
      EXPECT_EQ(made.status, 0) << made.output;
      // Written after the script, so the tests' layout is the one that remains in the chain.
      WriteText(chain / "config_columns.ini", kLayout);
    }
    return chain;
  }
  static std::string StorePath(const fs::path& chain, const std::string& store) {
    db::DatabasePaths paths;
    db::ReadDatabasePaths(chain, paths);
    return paths.PathOf(store);
  }

  // A workbook made by LibreOffice from the CSV text.
  static fs::path Sheet(const std::string& name, const std::string& csv) {
    // The CSV takes its name from the argument, so asking again for "mixed" rewrites that source
    // and converts it anew. Different contents within one suite need different names.
    const fs::path source = folder_ / (name + ".csv");
    WriteText(source, csv);
    return batch::ConvertWithOffice(source, "xlsx", folder_);
  }

  // calcprod-batch with the arguments (each one word), in the environment given.
  static Outcome Batch(const std::vector<std::string>& arguments, const std::string& env = {}) {
    // RunCommand returns a single output text, so standard error goes to a file and is read back
    // once the command has ended. The file is shared by all calls, so two commands must not run at
    // the same time.
    const fs::path err = folder_ / "stderr.txt";
    std::string command = "(";
    // The assignment is put into the shell line unquoted, unlike the arguments, so the caller must
    // pass a plain NAME=value without blanks or shell characters.
    if (!env.empty()) command += "env " + env + " ";
    command += ShellQuote(CALCPROD_BATCH);
    for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
    command += " 2>" + ShellQuote(err.string()) + ")";
    const testsupport::CommandResult result = RunCommand(command);
    return {.status = result.status, .out = result.output, .err = ReadFile(err)};
  }

  // The usual arguments on a chain: GERENTE on RODAFINA, the list in the chain's "lista".
  static std::vector<std::string> On(const fs::path& chain, const fs::path& sheet,
                                     std::vector<std::string> more = {}) {
    // The list folder lies inside the chain, so each chain has its own CalcTemp.xml to look at
    // after a run. Extra options come last, behind the usual ones.
    std::vector<std::string> arguments = {
        "--host-dir", chain.string(), "--store",      "RODAFINA",   "--user",
        "GERENTE",    "--sheet",      sheet.string(), "--list-dir", (chain / "lista").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  inline static fs::path folder_;
  inline static std::set<std::string> chains_;
};

// Runs one sheet through the window's script on one chain and through the command on another, then
// expects the two chains to end alike in the stores, the support database and the stored list.
TEST_F(BatchCommandTest, WritesTheSameRowsAndStoresTheSameListAsTheWindow) {
  const fs::path sheet = Sheet("mixed", kMixedSheet);
  const fs::path by_command = Chain("command");
  const fs::path by_window = Chain("window");
  // Serves twice: it proves here that both chains start alike, without which the comparison at the
  // end would mean nothing, and it shows later that the command did write.
  const auto before = Tables(StorePath(by_command, "RODAFINA"));
  ASSERT_EQ(Differences(before, Tables(StorePath(by_window, "RODAFINA"))), "")
      << "two chains alike before";

  // "Automático", "Importar Excel" with the layout and the sheet, the options, "Executar", Yes,
  // and the result view closed.
  const fs::path script = folder_ / "window-session.txt";
  // The option clicks must leave the window with the same options as the command's arguments
  // further down, so a change to one side needs the same change on the other. The answer Yes
  // stands before the click on btCalcular because that click is what raises the question.
  WriteText(script, "callproc \"Cálculos de Produtos\" \"" + StorePath(by_window, "MIRAVE") +
                        "\" GERENTE x\nselect eLojas RODAFINA\nclick Button5\nchoose \"" +
                        sheet.string() +
                        "\"\nclick Button1\nclick btOk\nclick eSalvarPrecos\nclick eMaiorValor\n"
                        "click eLucroNegativo\nanswer Yes\nclick btCalcular\nclick btFechar\n");
  const testsupport::CommandResult window = RunCommand(
      ShellQuote(CALCPROD_CLI) + " --host-dir " + ShellQuote(by_window.string()) + " --list-dir " +
      ShellQuote((by_window / "lista").string()) + " " + ShellQuote(script.string()));
  ASSERT_EQ(window.status, 0) << window.output;
  // The 8 sheet rows become 7 items: the unknown code 1999999 and the DUNEL row drop out, leaving
  // 6, and 1000001 brings its 50000 version 5000001 as an item of its own.
  EXPECT_THAT(window.output, HasSubstr("Deseja calcular todos os 7 itens? -> Yes"));

  const Outcome command = Batch(On(by_command, sheet, {"--keep-previous", "--larger-p3p4"}));
  // Two of the seven rows end in NÃO, which makes the status 1. A run that reached its rows writes
  // nothing to standard error, even when some of them fail.
  EXPECT_EQ(command.status, 1) << command;
  EXPECT_EQ(command.err, "");
  EXPECT_THAT(command.out, HasSubstr("caixa [] Código 1999999 não encontrado -> OK\n"));
  for (const char* line : {"[1/7] 1000001 SIM\n", "[2/7] 5000001 SIM\n", "[3/7] 1000003 SIM\n",
                           "[4/7] 1000010 SIM\n", "[5/7] 1000171 SIM\n",
                           "[6/7] 1000050 NÃO: Sem novo preço 1\n", "[7/7] 1000020 NÃO: Lucro -"}) {
    EXPECT_THAT(command.out, HasSubstr(line)) << command;
  }
  EXPECT_THAT(command.out, HasSubstr("resumo: 7 linhas, 5 SIM, 2 NÃO, em "));
  EXPECT_THAT(command.out, HasSubstr("  NÃO 1: Sem novo preço 1\n"));

  // Two untouched chains would also be equal, so the run must first be shown to have changed
  // something.
  EXPECT_NE(Differences(before, Tables(StorePath(by_command, "RODAFINA"))), "") << "a run";
  // The store's rows, and those of every other database of the chain (the head store, the
  // support database) that the load or the save reaches.
  for (const db::StoreEntry& entry : db::StoreDirectory) {
    SCOPED_TRACE(entry.key);
    // Stores the run had no reason to touch are compared too, so a write that lands in the wrong
    // database is caught. The trace names the store when a comparison fails.
    EXPECT_EQ(Differences(Tables(StorePath(by_command, std::string(entry.key))),
                          Tables(StorePath(by_window, std::string(entry.key)))),
              "");
  }
  {
    // The support database has a field of its own in the paths and is not looked up by a store's
    // key, so it needs a comparison apart from the loop.
    db::DatabasePaths command_paths, window_paths;
    db::ReadDatabasePaths(by_command, command_paths);
    db::ReadDatabasePaths(by_window, window_paths);
    EXPECT_EQ(Differences(Tables(command_paths.support), Tables(window_paths.support)), "");
  }
  const std::string stored = ReadFile(by_command / "lista" / "CalcTemp.xml");
  // Two empty texts would pass the equality below, so the list must first hold something.
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored, ReadFile(by_window / "lista" / "CalcTemp.xml"));
  // The calculation records are marked as the batch's, with the sheet's name.
  db::Connection store;
  store.SetPath(StorePath(by_command, "RODAFINA"));
  store.SetCredentials("SYSDBA", "");
  store.Open();
  const db::Rows records =
      store.Query("select calculo_lote, arquivo from Calculo where Codigo = 1000003");
  // ASSERT ends the test here, so records[0] is not read from an empty result. One record also
  // means that the run stored the calculation once.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Text("calculo_lote"), "S");
  EXPECT_EQ(records[0].Text("arquivo"), sheet.string());
}

// Runs a table of cases in order on one chain. Status 0 needs all rows SIM and all codes found, 1
// means that something was left undone, and 2 that no row was run. In the case of the lacking code
// both rows are SIM, yet 1999999 was not found, so the status is 1.
TEST_F(BatchCommandTest, ExitsWithTheOutcomeOfTheRowsOrTwoWithAClearMessage) {
  const fs::path chain = Chain("cases");
  const fs::path mixed = Sheet("mixed", kMixedSheet);
  const fs::path all_done = Sheet("all-done", kAllDoneSheet);
  const fs::path lacking = Sheet("lacking",
                                 "Codigo,Empresa,Preco\n1000003,RODAFINA,230\n1999999,RODAFINA,10\n"
                                 "1000010,RODAFINA,360\n");
  // The file exists and has the right extension, so it gets past the check that stops a missing
  // sheet and fails in the import, with a different message.
  const fs::path broken = folder_ / "quebrada.xlsx";
  WriteText(broken, "isto não é uma planilha\n");
  const fs::path other_store = Sheet("other-store", "Codigo,Empresa,Preco\n1000003,DUNEL,230\n");
  // Has a header row and a price column but no [COLUNA] section, so the layout can be read and
  // lacks just the code's column.
  const fs::path no_code = folder_ / "sem-codigo.ini";
  WriteText(no_code, "[LINHA]\nCabecalho=1\n[NORMAL]\nPreco1=C\n");
  const fs::path open_file = folder_ / "senha-aberta";
  WriteText(open_file, std::string(kPassword) + "\n");
  // chmod sets the mode outright, whatever the umask of the machine running the tests would have
  // left.
  chmod(open_file.c_str(), 0644);
  // VERENDA's database is a file that is not there.
  {
    std::string settings = ReadFile(chain / "dbconfig.ini");
    const std::size_t at = settings.find("VERENDA=");
    ASSERT_NE(at, std::string::npos);
    // Replaces from the key up to the line end, which stays in place. Were VERENDA the last line
    // without a line end, the count would run past the text and replace would stop at its end.
    settings.replace(at, settings.find('\n', at) - at,
                     "VERENDA=" + (chain / "sem-banco.fdb").string());
    WriteText(chain / "dbconfig.ini", settings);
  }
  const fs::path output = folder_ / "resultado.xlsx";
  const fs::path missing = folder_ / "nao-existe.xlsx";

  // The texts in out and err are looked for as substrings. store_unchanged starts false, and the
  // loop then demands that the database did change, so a case expected to write nothing has to say
  // so.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> out, err;
    bool store_unchanged = false;
  };
  // The writing cases follow one another with different prices for 1000003: 225, 220, 230, then
  // 220 again. Each thus has something to change in the store, which the loop checks; keep that in
  // mind when inserting or moving a case.
  const std::vector<Case> cases = {
      {"every row SIM",
       On(chain, all_done),
       0,
       {"[1/2] 1000003 SIM\n", "[2/2] 1000010 SIM\n", "resumo: 2 linhas, 2 SIM, 0 NÃO"},
       {}},
      {"some rows NÃO, with the export",
       On(chain, mixed, {"--output", output.string()}),
       1,
       {"caixa [] Código 1999999 não encontrado -> OK\n", "NÃO: Sem novo preço 1\n",
        "planilha gravada em " + output.string()},
       {}},
      {"a code the store lacks",
       On(chain, lacking),
       1,
       {"caixa [] Código 1999999 não encontrado -> OK\n", "resumo: 2 linhas, 2 SIM, 0 NÃO",
        "  1 código da planilha não encontrado na loja RODAFINA\n"},
       {}},
      {"prices only",
       On(chain, mixed, {"--mode", "prices"}),
       1,
       {"modo só os preços (\"Não calcular\")", "[7/7] 1000020 SIM\n",
        "[6/7] 1000050 NÃO: Sem novo preço 1\n"},
       {}},
      {"a preview",
       On(chain, mixed, {"--mode", "preview", "--allow-negative"}),
       1,
       {"modo simulação", "[7/7] 1000020 SIM\n", "resumo: 7 linhas, 6 SIM, 1 NÃO"},
       {},
       true},
      {"a missing sheet",
       On(chain, missing),
       2,
       {},
       {"calcprod-batch: planilha '" + missing.string() + "': No such file or directory\n"},
       true},
      {"a sheet that is no workbook",
       On(chain, broken),
       2,
       {},
       {"calcprod-batch: importação da planilha '" + broken.string() + "': "},
       true},
      {"a sheet without a row of the store",
       On(chain, other_store),
       2,
       {},
       {"calcprod-batch: a planilha '" + other_store.string() +
        "' não trouxe nenhuma linha da loja RODAFINA"},
       true},
      {"a layout that does not exist",
       On(chain, mixed, {"--layout", missing.string()}),
       2,
       {},
       {"layout de importação '" + missing.string() + "': No such file or directory"},
       true},
      {"a layout without the code's column",
       On(chain, mixed, {"--layout", no_code.string()}),
       2,
       {},
       {"layout de importação '" + no_code.string() +
        "': não indica a coluna do código (Codigo na seção [COLUNA])"},
       true},
      {"a store that does not exist",
       {"--host-dir", chain.string(), "--store", "NOWHERE", "--user", "GERENTE", "--sheet",
        mixed.string()},
       2,
       {},
       {"calcprod-batch: loja desconhecida 'NOWHERE'"},
       true},
      {"a store whose database does not open",
       {"--host-dir", chain.string(), "--store", "VERENDA", "--user", "GERENTE", "--sheet",
        mixed.string()},
       2,
       {},
       {"calcprod-batch: loja 'VERENDA': o banco de dados não abriu: Banco de dados da loja "
        "VERENDA (" +
        (chain / "sem-banco.fdb").string() + ")"},
       true},
      {"a user without the calculation right",
       {"--host-dir", chain.string(), "--store", "RODAFINA", "--user", "CONSULTA", "--sheet",
        mixed.string()},
       2,
       {},
       {"o usuário 'CONSULTA' não tem permissão de cálculo"},
       true},
      {"an unknown mode",
       On(chain, mixed, {"--mode", "fast"}),
       2,
       {},
       {"--mode fast: use calculate, prices ou preview"},
       true},
      {"an output that is no .xlsx",
       On(chain, mixed, {"--output", "x.csv"}),
       2,
       {},
       {"a planilha de saída é .xlsx"},
       true},
      {"a password on the command line",
       On(chain, mixed, {"--password", kPassword}),
       2,
       {},
       {"calcprod-batch: opção desconhecida --password (veja calcprod-batch --help)\n"},
       true},
      {"a password glued to its option",
       On(chain, mixed, {std::string("--password=") + kPassword}),
       2,
       {},
       {"calcprod-batch: opção desconhecida --password (veja calcprod-batch --help)\n"},
       true},
      {"a password file others may read",
       On(chain, mixed, {"--password-file", open_file.string()}),
       2,
       {},
       {"arquivo de senha '" + open_file.string() + "': permissões 0644"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, because the chain carries the writes of the cases before it.
    const auto before = Tables(StorePath(chain, "RODAFINA"));
    // With the folder gone, a CalcTemp.xml found after the run can only come from this case.
    fs::remove_all(chain / "lista");
    const Outcome outcome = Batch(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome;
    for (const std::string& text : c.out) EXPECT_THAT(outcome.out, HasSubstr(text)) << outcome;
    for (const std::string& text : c.err) EXPECT_THAT(outcome.err, HasSubstr(text)) << outcome;
    // Counting line ends catches both a message spread over several lines and a second message
    // after the first.
    if (c.status == 2) {
      // One line that says it all.
      EXPECT_EQ(std::ranges::count(outcome.err, '\n'), 1) << outcome;
    } else {
      EXPECT_EQ(outcome.err, "");
    }
    // Checked for each case, though three of them pass the password in or point at a file holding
    // it: the cost is nothing and a new case is covered from the start.
    EXPECT_THAT(outcome.out + outcome.err, Not(HasSubstr(kPassword)));
    if (c.store_unchanged) {
      EXPECT_EQ(Differences(before, Tables(StorePath(chain, "RODAFINA"))), "");
      // Nothing run, or a preview: the list of the last real run stays.
      EXPECT_FALSE(fs::exists(chain / "lista" / "CalcTemp.xml"));
    } else {
      EXPECT_NE(Differences(before, Tables(StorePath(chain, "RODAFINA"))), "");
      EXPECT_TRUE(fs::exists(chain / "lista" / "CalcTemp.xml"));
    }
  }
  // The export is a workbook the import's reader opens.
  EXPECT_NO_THROW(batch::Workbook::Open(output.string()));
}

// Gives the password by environment variable, by file and as a refused option, and includes a run
// that fails on opening the store, then searches both streams, the log and the stored list for it.
TEST_F(BatchCommandTest, ThePasswordIsNeverShownLoggedOrStored) {
  const fs::path chain = Chain("secret");
  const fs::path mixed = Sheet("mixed", kMixedSheet);
  {
    std::string settings = ReadFile(chain / "dbconfig.ini");
    const std::size_t at = settings.find("VERENDA=");
    settings.replace(at, settings.find('\n', at) - at,
                     "VERENDA=" + (chain / "sem-banco.fdb").string());
    WriteText(chain / "dbconfig.ini", settings);
  }
  const fs::path file = folder_ / "senha";
  WriteText(file, std::string(kPassword) + "\n");
  // The reader refuses a file that the group or others can reach, so without this mode the runs
  // below would end with 2 before touching a row.
  chmod(file.c_str(), 0600);

  std::vector<Outcome> outcomes;
  outcomes.push_back(Batch(On(chain, mixed), std::string("CALCPROD_PASSWORD=") + kPassword));
  // Status 1 is the mixed sheet's usual result, which shows that the run got past the password and
  // reached its rows. A status of 2 would leave nothing worth searching.
  EXPECT_EQ(outcomes.back().status, 1) << outcomes.back();
  outcomes.push_back(Batch(On(chain, mixed, {"--password-file", file.string()})));
  EXPECT_EQ(outcomes.back().status, 1) << outcomes.back();
  // A store that does not open: its error goes to the log.
  outcomes.push_back(Batch({"--host-dir", chain.string(), "--store", "VERENDA", "--user", "GERENTE",
                            "--sheet", mixed.string(), "--password-file", file.string()}));
  EXPECT_EQ(outcomes.back().status, 2) << outcomes.back();
  outcomes.push_back(Batch(On(chain, mixed, {"--password", kPassword})));
  EXPECT_EQ(outcomes.back().status, 2) << outcomes.back();
  for (const Outcome& outcome : outcomes) {
    EXPECT_THAT(outcome.out, Not(HasSubstr(kPassword)));
    EXPECT_THAT(outcome.err, Not(HasSubstr(kPassword)));
  }
  const std::string log = ReadFile(chain / "KOAError.log");
  // Finding the store's name first proves that the error was logged, since the password's absence
  // from an empty log would prove nothing. The list below is treated the same way with 1000050.
  EXPECT_THAT(log, HasSubstr("VERENDA"));
  EXPECT_THAT(log, Not(HasSubstr(kPassword)));
  const std::string list = ReadFile(chain / "lista" / "CalcTemp.xml");
  EXPECT_THAT(list, HasSubstr("1000050"));
  EXPECT_THAT(list, Not(HasSubstr(kPassword)));
}

// A box with nothing but OK is answered and printed. A run of line ends or a tab becomes one
// blank, as "abaixo\r\ndo" becomes "abaixo do", and the line end closing the title is dropped, so
// a box takes one line of the output.
TEST(BatchUiTest, AnswersOkOnlyBoxesAndPrintsThemOnOneLine) {
  std::ostringstream out;
  cli::BatchUi ui(out);
  EXPECT_EQ(ui.MessageBox("Preço abaixo\r\ndo mínimo\tda loja", "Aviso\n", forms::Icon::Warning),
            forms::ModalResult::Ok);
  EXPECT_EQ(out.str(), "caixa [Aviso] Preço abaixo do mínimo da loja -> OK\n");
  EXPECT_EQ(ui.BoxesShown(), 1);
  EXPECT_EQ(ui.LastBoxText(), "Preço abaixo do mínimo da loja");
  EXPECT_EQ(ui.Failure(), "");
}

TEST(BatchUiTest, ADecisionAFileDialogOrAModalFormFailsTheRunForGood) {
  // Expects the call to throw a ScriptError with exactly the given text, then checks that the same
  // text stays as the failure and that nothing was printed as if answered.
  const auto fails = [](const std::function<void(cli::BatchUi&)>& call, const std::string& what) {
    SCOPED_TRACE(what);
    std::ostringstream out;
    cli::BatchUi ui(out);
    try {
      call(ui);
      // Reached when the call returns normally, that is, when the box was answered although it
      // asks for a choice.
      ADD_FAILURE() << "no failure";
    } catch (const forms::ScriptError& error) {
      EXPECT_EQ(error.what(), what);
    }
    EXPECT_EQ(ui.Failure(), what);
    EXPECT_EQ(out.str(), "") << "nothing is answered";
    // Also what comes after, so that code swallowing the error still ends the run.
    EXPECT_THROW(ui.MessageBox("OK apenas", ""), forms::ScriptError);
    EXPECT_THROW(ui.ProcessMessages(), forms::ScriptError);
  };
  fails(
      [](cli::BatchUi& ui) {
        // The expected text joins the two lines with a blank and lists the buttons in Portuguese,
        // so the user can tell from the message which question stopped the run.
        ui.MessageBox("Deseja calcular\ntodos os 3 itens?", "Confirmação", forms::Icon::Question,
                      forms::Buttons::YesNo);
      },
      "a caixa [Confirmação] Deseja calcular todos os 3 itens? (Sim/Não) pede uma decisão");
  fails(
      [](cli::BatchUi& ui) {
        ui.MessageBox("Tentar de novo?", "", forms::Icon::None, forms::Buttons::OkCancel);
      },
      "a caixa [] Tentar de novo? (OK/Cancelar) pede uma decisão");
  fails([](cli::BatchUi& ui) { ui.OpenFile({.title = "Abrir lista"}); },
        "a janela de abrir arquivo \"Abrir lista\" pede um arquivo");
  fails([](cli::BatchUi& ui) { ui.SaveFile({.title = "Salvar dados em planilha"}); },
        "a janela de salvar arquivo \"Salvar dados em planilha\" pede um arquivo");
  fails(
      [](cli::BatchUi& ui) {
        // A form is named by its class and its caption together, as it has no message text to
        // quote.
        forms::Form form("TFrmLog");
        form.SetCaption("Log");
        ui.ShowModal(form);
      },
      "a janela TFrmLog (\"Log\") pede uma pessoa");
}

TEST(BatchArgumentsTest, ReadsEveryOptionAndRefusesWhatItDoesNotKnowWithoutItsValue) {
  // Switches stand between options that take a value, so a switch that swallowed the next word
  // would upset the fields after it. "r.XLSX" shows that the extension is accepted in capitals
  // too.
  const cli::BatchArguments a = cli::ParseBatchArguments({"--host-dir",      "/koa",
                                                          "--store",         "DUNEL",
                                                          "--user",          "CAIXA",
                                                          "--sheet",         "l.xlsx",
                                                          "--layout",        "c.ini",
                                                          "--mode",          "prices",
                                                          "--keep-previous", "--allow-negative",
                                                          "--larger-p3p4",   "--minimum",
                                                          "--output",        "r.XLSX",
                                                          "--password-file", "s",
                                                          "--list-dir",      "/listas"});
  EXPECT_EQ(a.host_dir, "/koa");
  EXPECT_EQ(a.store, "DUNEL");
  EXPECT_EQ(a.user, "CAIXA");
  EXPECT_EQ(a.sheet, "l.xlsx");
  EXPECT_EQ(a.layout, "c.ini");
  EXPECT_EQ(a.mode, cli::BatchMode::PricesOnly);
  EXPECT_TRUE(a.keep_previous && a.allow_negative && a.larger_p3p4 && a.minimum);
  EXPECT_EQ(a.output, "r.XLSX");
  EXPECT_EQ(a.password_file, "s");
  EXPECT_EQ(a.list_dir, "/listas");

  // The smallest accepted set: four options with their values, eight words. The refusals below
  // append to it, so that the appended words are what gets refused.
  const std::vector<std::string_view> required = {"--host-dir", "/koa",  "--store", "DUNEL",
                                                  "--user",     "CAIXA", "--sheet", "l.xlsx"};
  EXPECT_EQ(cli::ParseBatchArguments(required).mode, cli::BatchMode::Calculate);
  // Returns the message, or "accepted" when nothing was thrown, so an option wrongly let through
  // shows up as a readable mismatch.
  const auto refused = [&required](std::vector<std::string_view> more) -> std::string {
    std::vector<std::string_view> arguments = required;
    arguments.insert(arguments.end(), more.begin(), more.end());
    try {
      cli::ParseBatchArguments(arguments);
    } catch (const cli::BatchUsageError& error) {
      return error.what();
    }
    return "accepted";
  };
  EXPECT_EQ(refused({"--password", kPassword}), "opção desconhecida --password");
  // The name is cut at the equals sign, since printing the whole word would print the password
  // with it.
  EXPECT_EQ(refused({std::string("--password=") + kPassword}), "opção desconhecida --password");
  EXPECT_EQ(refused({"-p", kPassword}), "opção desconhecida -p");
  // Eight required words come first, so the stray one is the ninth. It is named by its position
  // and not quoted, because it may be a password.
  EXPECT_EQ(refused({kPassword}), "argumento inesperado na posição 9");
  EXPECT_EQ(refused({"--mode", "fast"}), "--mode fast: use calculate, prices ou preview");
  EXPECT_EQ(refused({"--output"}), "a opção --output pede um valor");
  EXPECT_EQ(refused({"--output", "r.ods"}), "--output r.ods: a planilha de saída é .xlsx");
  EXPECT_EQ(refused({"--layout", ""}), "a opção --layout está vazia");
  // The empty value comes after a valid --store DUNEL and replaces it, so a repeated option takes
  // its last value and an empty store counts as a missing one.
  EXPECT_EQ(refused({"--store", ""}), "falta a opção --store");
  // Help is accepted without the four required options.
  EXPECT_TRUE(cli::ParseBatchArguments({"--help"}).help);
}

TEST(BatchArgumentsTest, APasswordFileIsItsOwnersAloneAndGivesItsFirstLine) {
  const fs::path folder = NewFolder();
  const fs::path file = folder / "senha";
  // The reader must drop the "\r" along with the line end and ignore the second line, or the
  // password would not match.
  WriteText(file, std::string(kPassword) + "\r\nsegunda linha\n");
  chmod(file.c_str(), 0600);
  EXPECT_EQ(cli::ReadPasswordFile(file.string()), kPassword);
  // Rewriting the file keeps the mode 0600 set above, so it is still accepted.
  WriteText(file, kPassword);
  EXPECT_EQ(cli::ReadPasswordFile(file.string()), kPassword) << "without a line end";
  const auto refused = [](const std::string& path) -> std::string {
    try {
      cli::ReadPasswordFile(path);
    } catch (const cli::BatchUsageError& error) {
      return error.what();
    }
    return "accepted";
  };
  // Covers reading by the group, reading by others, and 0610, where the group has just the execute
  // bit: one bit of any kind beyond the owner's is refused. The owner can read the file in all
  // three, so the refusal is a check and not a failed open.
  for (const auto& [mode, shown] :
       {std::pair{0640, "0640"}, std::pair{0604, "0604"}, std::pair{0610, "0610"}}) {
    chmod(file.c_str(), static_cast<mode_t>(mode));
    const std::string message = refused(file.string());
    EXPECT_EQ(message, "arquivo de senha '" + file.string() + "': permissões " + shown +
                           " deixam o grupo ou outros acessá-lo (use chmod 600)");
    EXPECT_THAT(message, Not(HasSubstr(kPassword)));
  }
  // The folder came from mkdtemp with mode 0700, so its permissions give no ground for refusal and
  // the message has to be about its kind.
  EXPECT_EQ(refused(folder.string()),
            "arquivo de senha '" + folder.string() + "': não é um arquivo comum");
  EXPECT_THAT(refused((folder / "nenhuma").string()), HasSubstr("No such file or directory"));
  // These tests have no fixture, so the folder made at the top is removed by hand.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// The command in this process, so that the test can act as a clerk on the window before the run.
class InProcessTest : public BatchCommandTest {
 protected:
  // Fills the same values that On passes as words, skipping the parser, and hands over before_run,
  // which gets the window ahead of the first row. String streams keep the two outputs apart, so no
  // file is needed for the errors.
  Outcome RunInProcess(const fs::path& chain, const fs::path& sheet,
                       std::function<void(window::TFormPrincipal&)> before_run) {
    cli::BatchArguments arguments;
    arguments.host_dir = chain.string();
    arguments.store = "RODAFINA";
    arguments.user = "GERENTE";
    arguments.sheet = sheet.string();
    arguments.list_dir = (chain / "lista").string();
    std::ostringstream out, err;
    const int status =
        cli::RunBatchCommand(arguments, "x", out, err, {.before_run = std::move(before_run)});
    return {.status = status, .out = out.str(), .err = err.str()};
  }
};

// Both rows of the sheet would succeed by themselves, so what stops the run is the question left
// pending in the window.
TEST_F(InProcessTest, ABoxThatNeedsADecisionStopsTheRunAndIsNamed) {
  const fs::path chain = Chain("decision");
  const fs::path sheet = Sheet("all-done", kAllDoneSheet);
  const auto before = Tables(StorePath(chain, "RODAFINA"));
  // The clerk loaded a product and typed a new promotion number without leaving the field: the
  // run's first row leaves it, which asks whether to write it.
  const Outcome outcome = RunInProcess(chain, sheet, [](window::TFormPrincipal& window) {
    // Enter moves the focus to the date, which loads the product. The number is typed after that,
    // as an edit on a loaded product, and the focus stays in its field so that the question is
    // still to come.
    forms::UserTypeInto(window.Sections().header.eCodigo, "1000010");
    forms::UserKey(window, forms::Key::Enter);
    forms::UserTypeInto(window.Sections().prices.ePromoNumerica, "77");
  });
  EXPECT_EQ(outcome.status, 2) << outcome;
  EXPECT_EQ(outcome.err,
            "calcprod-batch: a execução parou na linha 1 de 2: a caixa [Confirmação] Confirma a "
            "altaração da promoção numérica? (Sim/Não) pede uma decisão\n");
  EXPECT_EQ(Differences(before, Tables(StorePath(chain, "RODAFINA"))), "")
      << "the row's writes are rolled back";
  // The list is stored with no row run.
  const std::shared_ptr<forms::Table> list = batch::ReadListFile(chain / "lista" / "CalcTemp.xml");
  // ASSERT guards the read of row 0. Its empty Calculado is neither SIM nor NÃO, which is how a
  // row not run is told apart: 0 SIM, 0 NÃO and 2 not run make up the 2 rows.
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->Text(0, "Calculado"), "");
  EXPECT_THAT(outcome.out, HasSubstr("resumo: 2 linhas, 0 SIM, 0 NÃO, 2 não executadas"));
}

// An error of the database also ends the run with 2, but unlike the pending question it marks the
// row it struck as NÃO and leaves an entry in the log.
TEST_F(InProcessTest, TheErrorThatStopsTheRunIsLoggedAndNamed) {
  const fs::path chain = Chain("stopped");
  const fs::path sheet = Sheet("all-done", kAllDoneSheet);
  // The store's database goes away under the run.
  const Outcome outcome =
      RunInProcess(chain, sheet, [](window::TFormPrincipal& window) { window.AIBKOA.Close(); });
  EXPECT_EQ(outcome.status, 2) << outcome;
  EXPECT_EQ(outcome.err,
            "calcprod-batch: a execução parou na linha 1 de 2 (loja RODAFINA): invalid database "
            "handle (no active connection)\n");
  EXPECT_EQ(std::ranges::count(outcome.err, '\n'), 1) << outcome;
  EXPECT_THAT(outcome.out, HasSubstr("[1/2] 1000003 NÃO: "));
  const std::string log = ReadFile(chain / "KOAError.log");
  // The log is Windows-1252, as the host's modules write it.
  EXPECT_THAT(log, HasSubstr("Tipo de Erro.........: DatabaseError\r\n"));
  // In Windows-1252 the accented letter is the single byte E1, where UTF-8 would have two, so the
  // match also checks the encoding. The escape ends at the "l" because that is no hexadecimal
  // digit; a letter from a to f there would be read as part of it.
  EXPECT_THAT(log, HasSubstr("dulo...............: C\xE1lculos de Produtos\r\n"));
  const std::shared_ptr<forms::Table> list = batch::ReadListFile(chain / "lista" / "CalcTemp.xml");
  ASSERT_EQ(list->RowCount(), 2);
  // The first row was begun and failed, so it is stored as NÃO, where the row stopped by a
  // question keeps an empty mark.
  EXPECT_EQ(list->Text(0, "Calculado"), "NÃO");
}

}  // namespace
