#include "batch/batch_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "batch_window_fixture.h"
#include "forms/grid.h"
#include "support/files.h"
#include "window/library_state.h"

namespace batchtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The codes of the rows each `rows DBGrid1` printed, one list per command.
std::vector<std::vector<std::string>> ShownCodes(const std::string& out) {
  // A header line opens a block and the row lines after it fill that block, so a command that
  // shows no rows still leaves an empty list behind.
  std::vector<std::vector<std::string>> blocks;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("DBGrid1 columns:")) blocks.emplace_back();
    // A row line ahead of the first header is skipped, because back() on an empty vector is
    // undefined.
    if (line.starts_with("DBGrid1[") && !blocks.empty()) {
      // The first cell lies between ": " and the first " |". In "DBGrid1[1]: 1000123 |  | A" it
      // starts two characters after the position of the colon and yields 1000123.
      const std::size_t start = line.find(": ") + 2;
      blocks.back().push_back(line.substr(start, line.find(" |") - start));
    }
  }
  return blocks;
}

std::string Text(const forms::Table& list, int row, const std::string& field) {
  return list.Text(row, field);
}

// The first entry loses its letters while it is typed, so 123 is looked up and not found. The next
// two are the same valid code and both are appended, since the list keeps duplicates; three
// presses of Enter therefore leave a count of 2.
TEST_F(BatchWindowTest, TypedCodesAppendTheProductForTheListStore) {
  const std::string out = InBatchWindow(
      "state btCalcular\n"
      "click Button8\n"
      "state Panel2\n"
      "type eCodigo 12a3x\n"
      "print eCodigo\n"
      "key Enter\n"
      "type eCodigo 1000123\n"
      "key Enter\n"
      "type eCodigo 1000123\n"
      "key Enter\n"
      "print eQtd\n"
      "key Escape\n"
      "state Panel2\n"
      "state btCalcular\n");
  // The matches ignore position: they show that both states of the run button and of the panel
  // were printed, while the script's order puts disabled before the typing and enabled after it.
  EXPECT_THAT(out, HasSubstr("btCalcular: disabled"));
  EXPECT_THAT(out, HasSubstr("Panel2: enabled visible"));
  EXPECT_THAT(out, HasSubstr("eCodigo = 123\n"));
  EXPECT_THAT(out, HasSubstr("message [] Error OK: Código não encontrado -> OK"));
  EXPECT_THAT(out, HasSubstr("eQtd = Qtd.: 2"));
  EXPECT_THAT(out, HasSubstr("Panel2: enabled hidden"));
  EXPECT_THAT(out, HasSubstr("btCalcular: enabled"));
  // This shared state is still readable after the window has closed. Leaving through btFechar must
  // not count as a request to run the list.
  EXPECT_TRUE(window::Shared().BatchHasPrices);
  EXPECT_FALSE(window::Shared().BatchRunRequested);

  const std::shared_ptr<forms::Table> list = StoredList();
  ASSERT_EQ(list->RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(Text(*list, row, "Codigo"), "1000123");
    EXPECT_EQ(Text(*list, row, "Produto"), "PEDAL ALUMINIO PECA PRETO");
    // The script types no price, so 103 can only come from the product that was looked up.
    EXPECT_EQ(list->Number(row, "Valor"), 103.0);
    EXPECT_EQ(Text(*list, row, "Perc"), "0");
    EXPECT_EQ(Text(*list, row, "Empresa"), "MIRAVE");
    // Marks that keep the product's stored letter and purchase note in a run.
    EXPECT_EQ(Text(*list, row, "ABC"), "-");
    EXPECT_EQ(Text(*list, row, "Obs"), "-");
    // An empty cell holds std::monostate, which differs from zero and from an empty string, so the
    // variant itself is examined and not its text.
    for (const char* empty : {"CodRef", "NovoPreco1", "NovoPreco2", "Calculado", "Tabela"}) {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(list->Get(row, empty))) << empty;
    }
  }
}

// The first click on Button6 meets an empty list and only brings the refusal. Both answers are
// queued ahead of the click on Button2 that asks for them, because the box is answered as soon as
// it is shown.
TEST_F(BatchWindowTest, DeleteAndClearFollowTheRunButton) {
  const std::string out = InBatchWindow(
      "click Button6\n"
      "click Button8\n"
      "type eCodigo 1000123\nkey Enter\n"
      "type eCodigo 5000123\nkey Enter\n"
      "type eCodigo 7000123\nkey Enter\n"
      "row DBGrid1 2\n"
      "click Button6\n"
      "rows DBGrid1\n"
      "state btCalcular\n"
      "answer No\n"
      "click Button2\n"
      "print eQtd\n"
      "answer Yes\n"
      "click Button2\n"
      "print eQtd\n"
      "state btCalcular\n");
  EXPECT_THAT(out, HasSubstr("Operação não permitida em uma tabela vazia"));
  // Row 2 of three is current when Button6 is clicked, so 5000123 goes and its neighbours keep
  // their order.
  EXPECT_THAT(ShownCodes(out), ElementsAre(ElementsAre("1000123", "7000123")));
  EXPECT_THAT(out, HasSubstr("btCalcular: enabled"));
  EXPECT_THAT(
      out, HasSubstr("message [Confirmação] Question YesNo: Confirma limpar lista ativa? -> No"));
  // After No both rows are still counted; after Yes none are, and the run button is disabled
  // again. The line break in the pattern keeps a count such as 20 from matching.
  EXPECT_THAT(out, HasSubstr("eQtd = Qtd.: 2\n"));
  EXPECT_THAT(out, HasSubstr("eQtd = Qtd.: 0\n"));
  EXPECT_THAT(out, HasSubstr("btCalcular: disabled"));
  EXPECT_EQ(StoredList()->RowCount(), 0);
}

// The lines that type one code of the store into the list.
constexpr char kOneCode[] = "click Button8\ntype eCodigo 1000123\nkey Enter\n";

struct PreviewButtonCase {
  const char* name;
  std::string lines;
  bool can_run;
  bool can_preview;
};

void PrintTo(const PreviewButtonCase& c, std::ostream* out) { *out << c.name; }

class PreviewButtonTest : public BatchWindowTest,
                          public ::testing::WithParamInterface<PreviewButtonCase> {};

// Typed codes carry prices and are calculated: "Simular" follows "Executar".
TEST_P(PreviewButtonTest, SimularIsEnabledWithExecutarForAListToCalculate) {
  const PreviewButtonCase& c = GetParam();
  const std::string out = InBatchWindow(c.lines + "state btCalcular\nstate btSimular\n");
  EXPECT_THAT(out, HasSubstr(std::string("btCalcular: ") + (c.can_run ? "enabled" : "disabled")));
  EXPECT_THAT(out,
              HasSubstr(std::string("btSimular: ") + (c.can_preview ? "enabled" : "disabled")));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PreviewButtonTest,
    ::testing::Values(
        PreviewButtonCase{"NoRows", "", false, false},
        PreviewButtonCase{"AnUnknownCode", "click Button8\ntype eCodigo 1999999\nkey Enter\n",
                          false, false},
        PreviewButtonCase{"OneTypedCode", kOneCode, true, true},
        PreviewButtonCase{"TypedCodesLeftWithEscape",
                          kOneCode + std::string("type eCodigo 5000123\nkey Enter\nkey Escape\n"),
                          true, true},
        PreviewButtonCase{"TheOnlyRowDeleted", kOneCode + std::string("click Button6\n"), false,
                          false},
        PreviewButtonCase{"TheListCleared", kOneCode + std::string("answer Yes\nclick Button2\n"),
                          false, false},
        PreviewButtonCase{"AnIncreaseApplied", kOneCode + std::string("click Button1111\n"), false,
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchWindowTest, IncreaseRecomputesTheNewPrice2OfEveryRow) {
  // The first row carries a NovoPreco1 that has to survive and Lucro and CustoSaida values that
  // have to be emptied. The second has nothing but a code, to show what the increase makes of a
  // missing Preco2.
  const auto path = WriteList("list.xml", {{{"Codigo", 1000123.0},
                                            {"Preco2", 20.0},
                                            {"NovoPreco1", 7.0},
                                            {"Lucro", 5.0},
                                            {"CustoSaida", 3.0}},
                                           {{"Codigo", 5000123.0}}});
  std::string out =
      InBatchWindow("choose " + path.string() +
                    "\nclick Button4\ntype eValor 10\nclick Button1111\nrows DBGrid1\n");
  EXPECT_THAT(out, HasSubstr("| Perc |"));
  std::shared_ptr<forms::Table> list = StoredList();
  ASSERT_EQ(list->RowCount(), 2);
  // 20 raised by 10 percent is 22. The comparison allows a few units in the last place, as the
  // multiplication need not be exact in binary.
  EXPECT_DOUBLE_EQ(list->Number(0, "NovoPreco2"), 22.0);
  EXPECT_EQ(Text(*list, 0, "Perc"), "10");
  EXPECT_EQ(list->Number(0, "NovoPreco1"), 7.0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(list->Get(0, "Lucro")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(list->Get(0, "CustoSaida")));
  // Comparing whole variants demands the number 0 here; an empty cell would fail.
  EXPECT_EQ(list->Get(1, "NovoPreco2"), forms::Value(0.0));

  // The window stores its list in CalcTemp.xml, so list.xml still holds a Preco2 of 20 and opening
  // it again starts from there. An increase of 0 gives 20 back and leaves the Perc column hidden.
  out = InBatchWindow("choose " + path.string() +
                      "\nclick Button4\ntype eValor 0\nclick Button1111\nrows DBGrid1\n");
  EXPECT_THAT(out, Not(HasSubstr("| Perc |")));
  list = StoredList();
  EXPECT_EQ(list->Number(0, "NovoPreco2"), 20.0);
}

TEST_F(BatchWindowTest, FiltersHideRowsThatStayInTheList) {
  // The last row has no Calculado, and an empty value does not equal 'NÃO', so that filter hides
  // it too. The third row has no Lucro and is not taken as negative.
  const auto path =
      WriteList("list.xml", {{{"Codigo", 1000123.0}, {"Calculado", "SIM"}, {"Lucro", 5.0}},
                             {{"Codigo", 5000123.0}, {"Calculado", "NÃO"}, {"Lucro", -2.0}},
                             {{"Codigo", 7000123.0}, {"Calculado", "NÃO"}},
                             {{"Codigo", 8000123.0}}});
  const std::string out =
      InBatchWindow("choose " + path.string() +
                    "\nclick Button4\n"
                    "click btFiltro\nprint pmFiltro\nclick Nocalculado1\nrows DBGrid1\nprint eQtd\n"
                    "click btFiltro\nclick LucroNegativo1\nrows DBGrid1\n"
                    "click btFiltro\nclick Exibirtodos1\nrows DBGrid1\n"
                    "click btFiltro\nclick LucroNegativo1\n");
  EXPECT_THAT(out, HasSubstr("pmFiltro = open"));
  EXPECT_THAT(out, HasSubstr("message [] None OK: calculado = 'NÃO' -> OK"));
  EXPECT_THAT(ShownCodes(out),
              ElementsAre(ElementsAre("5000123", "7000123"), ElementsAre("5000123"),
                          ElementsAre("1000123", "5000123", "7000123", "8000123")));
  // Printed while the first filter showed two rows: the count is that of the list, not of the rows
  // in view.
  EXPECT_THAT(out, HasSubstr("eQtd = Qtd.: 4"));
  // The script closes the window with the negative filter still on, yet the hidden rows are stored
  // as well.
  EXPECT_EQ(StoredList()->RowCount(), 4);
}

TEST_F(BatchWindowTest, NotCalculatedFilterOnAListWithoutSuchRowsStillTellsTheFilter) {
  const std::string out = InBatchWindow("click btFiltro\nclick Nocalculado1\nrows DBGrid1\n");
  EXPECT_THAT(out, HasSubstr("calculado = 'NÃO'"));
  // One block with no rows in it. An empty outer list would mean instead that the grid had not
  // been printed at all.
  EXPECT_THAT(ShownCodes(out), ElementsAre(ElementsAre()));
}

TEST_F(BatchWindowTest, GridRefusesWhatIsNoNumberAndKeepsTheValue) {
  // Ten characters more than the 60 that the Empresa column keeps.
  const std::string long_name(70, 'x');
  const std::string out = InBatchWindow(
      "click Button8\ntype eCodigo 1000123\nkey Enter\n"
      "cell DBGrid1 1 NovoPreco1 12,5\n"
      "cell DBGrid1 1 NovoPreco1 abc\n"
      "cell DBGrid1 1 Origem 1,5\n"
      "cell DBGrid1 1 Produto OUTRO\n"
      "cell DBGrid1 1 Empresa " +
      long_name + "\n");
  EXPECT_THAT(out, HasSubstr("'abc' não é um número válido"));
  EXPECT_THAT(out, HasSubstr("'1,5' não é um número inteiro válido"));
  const std::shared_ptr<forms::Table> list = StoredList();
  // The decimal comma of 12,5 is read as 12.5, and the refused abc that follows leaves this value
  // in place. Origem takes whole numbers only, so 1,5 is refused and the cell stays empty.
  EXPECT_EQ(list->Number(0, "NovoPreco1"), 12.5);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(list->Get(0, "Origem")));
  // Text entered in the Produto column has no effect.
  EXPECT_EQ(Text(*list, 0, "Produto"), "PEDAL ALUMINIO PECA PRETO");
  EXPECT_EQ(Text(*list, 0, "Empresa"), long_name.substr(0, 60));
}

TEST_F(BatchWindowTest, DriverVerbsNameRowsAsShown) {
  const auto path = WriteList("list.xml", {{{"Codigo", 1000123.0}, {"Produto", "A|B"}}});
  // The session is run directly because this script is meant to stop at its fifth line, and the
  // status and the error text are needed besides the output.
  const auto result = session.Run("click Button5\nchoose " + path.string() +
                                  "\nclick Button4\nrows DBGrid1\nrow DBGrid1 2\n");
  EXPECT_EQ(result.status, 2);
  // A bar inside a cell is printed with a backslash before it, so it cannot be mistaken for the
  // separator between cells.
  EXPECT_THAT(result.out, HasSubstr("DBGrid1[1]: 1000123 |  | A\\|B | "));
  EXPECT_THAT(result.err, HasSubstr("script:5: grid 'DBGrid1' shows no row '2' (1 rows shown)"));
}

TEST_F(BatchWindowTest, OpenReadsTheWholeFileBeforeReplacingTheRows) {
  // The extension is that of a spreadsheet and the content is no list, so opening it has to fail
  // while it is read.
  std::ofstream(Folder() / "planilha.xlsx", std::ios::binary) << "PK\x03\x04 not a list";
  // This run is there for its closing: it stores the one-row CalcTemp.xml that the next run opens.
  InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\n");
  // A file the window wrote comes back whole; a file that is no list leaves the rows alone.
  const std::string stored = (ListFolder() / "CalcTemp.xml").string();
  // Three opens follow one another: the stored list, the file that is no list, and a cancelled
  // dialog. The rows are printed after the last, so a change made by either of the later two would
  // show.
  const std::string out = InBatchWindow("choose " + stored + "\nclick Button4\nchoose " +
                                        (Folder() / "planilha.xlsx").string() +
                                        "\nclick Button4\nchoose cancel\nclick Button4\n"
                                        "rows DBGrid1\n");
  EXPECT_THAT(out, HasSubstr("planilha.xlsx"));
  EXPECT_THAT(ShownCodes(out), ElementsAre(ElementsAre("1000123")));
  EXPECT_EQ(StoredList()->RowCount(), 1);
  // The last dialog is the cancelled one. It still starts in the list folder, although the file
  // chosen just before lay elsewhere.
  const auto& dialog = session.Ui().FileDialogs().back().dialog;
  EXPECT_THAT(dialog.filter, ::testing::StartsWith("Lista de cálculo (*.xml)|*.xml|"));
  EXPECT_EQ(dialog.initial_folder, ListFolder().string());
}

// Runs the scope with the rights of an ordinary user, whom a folder's permissions stop.
class Unprivileged {
 public:
  // Root is not held back by permission bits, so the effective user is changed only when it is
  // root. Other users are stopped by the bits already and keep their identity.
  Unprivileged() {
    if (geteuid() == 0) changed_ = seteuid(65534) == 0;
  }
  // seteuid leaves the saved id alone, which is what permits the way back to 0. A failure is
  // reported with EXPECT, as ASSERT cannot be used in a destructor.
  ~Unprivileged() {
    if (changed_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }

 private:
  // True only after a successful change, so the destructor undoes nothing that was not done.
  bool changed_ = false;
};

TEST_F(BatchWindowTest, AListThatCannotBeStoredIsShownAndTheOldFileStays) {
  // Leaves a valid stored list, whose bytes are compared after the failed save.
  InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\n");
  const std::filesystem::path file = ListFolder() / "CalcTemp.xml";
  const std::string before = testsupport::ReadFile(file);
  ASSERT_FALSE(before.empty());
  // The user may still read the test's folder (the settings), not write the list's.
  ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
  // Without write permission no entry of the folder can be created, renamed or removed, while its
  // files can still be read.
  ASSERT_EQ(chmod(ListFolder().c_str(), 0555), 0);
  std::string out;
  {
    // The inner scope gives the rights back before the permissions are restored below, which an
    // ordinary user could not do to folders owned by root.
    Unprivileged user;
    out = InBatchWindow("");
  }
  // Restored ahead of the checks, so that a failing one does not leave the folders closed.
  chmod(ListFolder().c_str(), 0755);
  chmod(Folder().c_str(), 0700);
  EXPECT_THAT(out, HasSubstr(file.string()));
  EXPECT_THAT(out, HasSubstr("Permission denied"));
  EXPECT_EQ(testsupport::ReadFile(file), before);
  // One entry in the folder: the failed save left no partial file next to the old list.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ListFolder()), {}), 1);
}

TEST_F(BatchWindowTest, TheClerksInputWaitsWhileTheRowsAreRun) {
  Grant("PERMISSAO_CALCULO_NEGATIVO", "CAIXA", 2);
  std::vector<std::string> progress;
  // Samples the status label whenever messages are processed and notes whether input was blocked
  // at that moment. Empty captions are skipped, as they show no progress.
  session.Ui().OnProcessMessages = [&] {
    const std::string& label = session.Window().Sections().status.Label8.Caption();
    if (!label.empty())
      progress.push_back(label + (session.Ui().UserInputBlocked() ? " blocked" : ""));
  };
  const std::string out = InBatchWindow(
      "click Button8\ntype eCodigo 1000123\nkey Enter\nkey Escape\n"
      "cell DBGrid1 1 NovoPreco1 150\nanswer Yes\nclick btCalcular\n");
  // The callback refers to a local vector and the session outlives this function, so it has to be
  // detached here.
  session.Ui().OnProcessMessages = nullptr;
  // Demanding one known entry keeps the loop below from passing on an empty vector.
  EXPECT_THAT(progress, ::testing::Contains("Calculando o código 1000123 registro 1/1 blocked"));
  for (const std::string& shown : progress) EXPECT_THAT(shown, ::testing::EndsWith(" blocked"));
  EXPECT_FALSE(session.Ui().UserInputBlocked());
}

struct LayoutCase {
  std::string name;
  std::string layout;  // config_columns.ini; empty: none
  bool show_prices;
  std::vector<std::string> columns;  // the titles shown
};

// BatchWindowTest takes no parameter itself, so the parameter interface is added here next to it.
class BatchLayoutTest : public BatchWindowTest, public ::testing::WithParamInterface<LayoutCase> {};

// The columns that appear only when the price flag is set.
const std::vector<std::string> kPrices = {
    "Perc",       "Custo",      "Lucro",      "Preco1",       "Preco2",     "Preco3",
    "Preco4",     "Preco5",     "Preco6",     "Novo Preço 1", "NovoPreco2", "NovoPreco3",
    "NovoPreco4", "NovoPreco5", "NovoPreco6", "Preço Mínimo"};

// Takes the base by value, so the shared constants stay unchanged. The result is sorted because
// the test compares sorted titles and not the grid's order.
std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  std::ranges::sort(base);
  return base;
}

const std::vector<std::string> kAlways = {"Código",    "Cod Ref",       "Produto", "Empresa",
                                          "Calculado", "Preço Mínimo2", "Motivo"};

// The same key can count in one section and not in another. EntraSaiTabela shows Tabela under
// 50000 but not under 60000, Quantidade shows Qtd. under 70000 but not under 60000, and Preco1
// under 70000 shows Tabela as well.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BatchLayoutTest,
    ::testing::Values(
        LayoutCase{"NoLayout", "", false, With(kAlways, {})},
        LayoutCase{"NoLayoutWithPrices", "", true, With(kAlways, kPrices)},
        LayoutCase{"ValuesAndTables",
                   "[COLUNA]\nOrigem=C\nFlag2=D\n[COMPRAS]\nOBS=E\n[50000]\nEntraSaiTabela=F\n"
                   "[70000]\nQuantidade=G\n",
                   false, With(kAlways, {"Origem", "Flag 2", "Obs", "Tabela", "Qtd."})},
        LayoutCase{"PricesOf70000ShowTheTableMark", "[70000]\nPreco1=H\n[60000]\nQuantidade=I\n",
                   true, With(kAlways, With(kPrices, {"Tabela"}))},
        LayoutCase{"OtherTablesLeaveItHidden",
                   "[60000]\nPreco1=H\nEntraSaiTabela=J\n[COMPRAS]\nCOMPRAS3=K\n", false,
                   With(kAlways, {"Compras 3"})}),
    [](const auto& info) { return info.param.name; });

TEST_P(BatchLayoutTest, ColumnsFollowTheLayout) {
  // With no layout text the file is not written at all, which is a different case from an empty
  // file. It has to exist before the window object below looks for it.
  if (!GetParam().layout.empty()) {
    std::ofstream(Folder() / "config_columns.ini", std::ios::binary) << GetParam().layout;
  }
  batch::TFrmLote lote(session.Window());
  lote.OcultarColunas(GetParam().show_prices);
  std::vector<std::string> titles;
  // ShownColumns gives positions in the list's own columns, from which the titles are taken.
  for (const int column : lote.Controls().DBGrid1.ShownColumns()) {
    titles.push_back(lote.List().Columns()[static_cast<std::size_t>(column)].title);
  }
  std::ranges::sort(titles);
  EXPECT_EQ(titles, GetParam().columns);
}

}  // namespace
}  // namespace batchtest
