// The spreadsheet import through the batch window, on a seeded store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "batch/batch_window.h"
#include "batch/office.h"
#include "import_fixture.h"
#include "support/files.h"
#include "window/library_state.h"

namespace batchimport {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using batch::CellValue;
using Prices = std::array<double, 6>;

// Each version has price levels of its own, so a row built from the wrong product shows in the
// comparison. A zero stands for a price the product does not have.
constexpr Prices kNormal = {100, 103, 106, 110, 98, 95};
constexpr Prices kFifty = {90, 91, 0, 0, 0, 0};
constexpr Prices kSeventy = {80, 81, 0, 0, 0, 0};
constexpr Prices kOther = {200, 206, 212, 220, 196, 190};

// Makes a text cell. Bare numbers in the sheets below are number cells and {} is an empty one, and
// the import must cope with codes and prices in either form.
CellValue T(const char* text) { return std::string(text); }

// The grid's column titles as `rows DBGrid1` printed them last.
std::string ShownColumns(const std::string& out) {
  // A session may print the grid more than once, so the search runs from the end. Without a line
  // break behind it, the rest of the output is taken. The result is empty if the grid was never
  // printed.
  const std::size_t at = out.rfind("DBGrid1 columns:");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

class SpreadsheetImportTest : public ImportTest {
 protected:
  // The base class goes first, since the seeding works on the store it sets up. The three codes
  // seeded first share the reference 1000001 and form one family; 1000002 and 1000003 each stand
  // alone. The fixtures derived from this one start from the same five products.
  void SetUp() override {
    ImportTest::SetUp();
    // A family with versions in the 50.000 and 70.000 tables, and two products of their own.
    // Stored out of order: the family comes in the order of its codes all the same.
    SeedMember(7000001, 1000001, kSeventy);
    SeedMember(1000001, 1000001, kNormal);
    SeedMember(5000001, 1000001, kFifty);
    SeedMember(1000002, 1000002, kOther);
    SeedMember(1000003, 1000003, kOther);
  }
};

TEST_F(SpreadsheetImportTest, ReadsFromBelowTheHeaderUpToTheFirstRowWithoutCodeForTheListsStore) {
  // Cabecalho is the number of lines to skip, Aba the sheet counted from 1, and the other keys
  // give column letters, in lower case too. Only [NORMAL] is there, so code 1000001 brings its
  // normal row and not its two versions.
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nPreco2=d\nRegraPrecoCalculo=1\n");
  // The store's name matches whatever its case and outer blanks, and the code may be text with
  // blanks around it. The row of the other store is passed over in silence, while the unknown code
  // 1999999 gives a message and the reading goes on. The empty row ends it, so the last line, with
  // price 1, must not change 1000002. An empty or zero price sets no new price: 1000002 gets only
  // price 1 and 1000003 only price 2.
  const auto sheet =
      WriteSheet("maio.xlsx", {
                                  {T("Código"), T("Loja"), T("Preço 1"), T("Preço 2")},
                                  {1000001.0, T("MIRAVE"), 150.0, 155.25},
                                  {1000002.0, T("mirave"), 160.0, T("")},
                                  {1000003.0, T("DUNEL"), 1.0, 1.0},
                                  {1999999.0, T("MIRAVE"), 5.0, 5.0},
                                  {T(" 1000003 "), T(" Mirave "), 0.0, 170.0},
                                  {},
                                  {1000002.0, T("MIRAVE"), 1.0, 1.0},
                              });
  const std::string out = Import(sheet, {}, "rows DBGrid1\nprint eQtd\n");

  EXPECT_THAT(out, HasSubstr("message [] Error OK: Código 1999999 não encontrado -> OK"));
  EXPECT_THAT(
      StoredRows(),
      ElementsAre(
          Member(1000001, 1000001, kNormal,
                 {{"NovoPreco1", "150"}, {"NovoPreco2", "155,25"}, {"RegraPrecoCalculo", "1"}}),
          Member(1000002, 1000002, kOther, {{"NovoPreco1", "160"}, {"RegraPrecoCalculo", "1"}}),
          Member(1000003, 1000003, kOther, {{"NovoPreco2", "170"}, {"RegraPrecoCalculo", "1"}})));
  // Only the normal prices: no table column, the prices shown.
  EXPECT_THAT(ShownColumns(out), Not(HasSubstr("Tabela")));
  EXPECT_THAT(ShownColumns(out), HasSubstr("Novo Preço 1"));
  // The import leaves its result in the shared state as well: the workbook's path, and whether the
  // layout had prices.
  EXPECT_EQ(window::Shared().LastImportFile, sheet.string());
  EXPECT_TRUE(window::Shared().BatchHasPrices);
  EXPECT_THAT(out, HasSubstr("eQtd = Qtd.: 3"));
}

TEST_F(SpreadsheetImportTest, EntryColumnsBringTheVersionsAndOwnValuesTheNormalRow) {
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\nOrigem=E\nFlag1=F\n"
      "Flag6=G\nABC=H\n[COMPRAS]\nOBS=I\n[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n"
      "[50000]\nEntraSaiTabela=D\nRegraPrecoCalculo=1\n");
  const auto sheet = WriteSheet(
      "tabela.xlsx",
      {
          {T("Código")},
          // No price and nothing of its own: only the 50.000 version, with its entry.
          {1000001.0, T("MIRAVE"), T(""), T(" s ")},
          // A price: the normal row; the product has no 50.000 version.
          {1000002.0, T("MIRAVE"), 210.0, T("N")},
          // Nothing but values of its own: they count.
          {1000003.0, T("MIRAVE"), 0.0, {}, 2.0, T("12"), T("7"), T(" b "), T(" revisar ")},
      });
  // Traced by row: 1000001 has no price and no own value, so its normal row stays out, and " s "
  // brings in 5000001 with the mark trimmed and in upper case. 1000002 has the price 210, so its
  // normal row comes. 1000003 has price 0, but its own values are enough for a normal row, with "
  // b " stored as "B" and " revisar " as "REVISAR".
  const std::string out = Import(sheet, {}, "rows DBGrid1\n");

  EXPECT_THAT(
      StoredRows(),
      ElementsAre(
          Member(5000001, 1000001, kFifty, {{"Tabela", "S"}, {"RegraPrecoCalculo", "1"}}),
          // Its empty letter and note columns clear them.
          Member(1000002, 1000002, kOther,
                 {{"NovoPreco1", "210"}, {"RegraPrecoCalculo", "1"}, {"ABC", ""}, {"Obs", ""}}),
          Member(1000003, 1000003, kOther,
                 {{"RegraPrecoCalculo", "1"},
                  {"Origem", "2"},
                  {"Flag1", "12"},
                  {"Flag6", "7"},
                  {"ABC", "B"},
                  {"Obs", "REVISAR"}})));
  EXPECT_THAT(ShownColumns(out), HasSubstr("Tabela"));
  EXPECT_THAT(ShownColumns(out), HasSubstr("Origem"));
}

TEST_F(SpreadsheetImportTest, ALayoutWithoutPricesHidesThemAndLeavesNotCalculatingOff) {
  // No section names a price column or a price rule, so the row is expected with rule 0 and
  // without new prices.
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[50000]\nEntraSaiTabela=C\nQuantidade=D\n");
  const auto sheet =
      WriteSheet("entradas.xlsx", {{T("Código")}, {1000001.0, T("MIRAVE"), T("s"), 4.0}});
  // The increase is typed before the import and still reaches the imported row, as Perc 10. The
  // states are asked for after the import, when a list without prices must have "eNaoCalcular"
  // disabled and "eSalvarPrecos" unchecked.
  const std::string out = Import(sheet, "click eSalvarPrecos\ntype eValor 10\nkey Tab\n",
                                 "rows DBGrid1\nstate eNaoCalcular\nprint eSalvarPrecos\n");

  EXPECT_THAT(
      StoredRows(),
      ElementsAre(Member(
          5000001, 1000001, kFifty,
          {{"Tabela", "S"}, {"Quantidade", "4"}, {"RegraPrecoCalculo", "0"}, {"Perc", "10"}})));
  EXPECT_FALSE(window::Shared().BatchHasPrices);
  EXPECT_THAT(out, HasSubstr("eNaoCalcular: disabled"));
  EXPECT_THAT(out, HasSubstr("eSalvarPrecos = unchecked"));
  // The increase typed shows with the rows; the prices do not.
  EXPECT_THAT(
      ShownColumns(out),
      HasSubstr("DBGrid1 columns: Código | Cod Ref | Produto | Empresa | Perc | Calculado | "
                "Tabela | Qtd. | Preço Mínimo2 | Motivo"));
}

TEST_F(SpreadsheetImportTest, APreviousPriceRuleTakesTheArchiveForTablesWithoutPriceColumns) {
  // The archive is looked up by the version's own code, so 7000001 has a record apart from that of
  // 1000001. Its price 3 is 0 and must not become a new price.
  Seed("MIRAVE", "preco_anterior",
       {{"codigo_promocional", 7000001},
        {"produto", 1000001},
        {"preco1", 77.0},
        {"preco2", 78.5},
        {"preco3", 0.0}});
  // An archived price for the normal code as well. The 99 must not turn up anywhere in the result.
  Seed("MIRAVE", "preco_anterior",
       {{"codigo_promocional", 1000001}, {"produto", 1000001}, {"preco1", 99.0}});
  // [70000] has rule 2 and no price column, which is the combination that takes prices from the
  // archive. [NORMAL] has a price column and rule 1.
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n[70000]\nRegraPrecoCalculo=2\n");
  const auto sheet = WriteSheet("anterior.xlsx", {{T("Código")}, {1000001.0, T("MIRAVE"), 150.0}});
  // The list ends up with one row, the 70.000 version with 77 and 78,5; the 150 in the sheet does
  // not bring in a row for 1000001.
  Import(sheet);

  // The normal row has price columns, so it takes neither the sheet's price nor the archive's.
  EXPECT_THAT(StoredRows(),
              ElementsAre(Member(
                  7000001, 1000001, kSeventy,
                  {{"NovoPreco1", "77"}, {"NovoPreco2", "78,5"}, {"RegraPrecoCalculo", "2"}})));
}

TEST_F(SpreadsheetImportTest, APriceBelowAMinimumHoldsBackTheRestOfItsFamily) {
  // The first figure is the minimum for price 1, the second the one for the other prices. They
  // belong to the reference code, so all members of a family share them.
  SeedMinimum(1000001, 10, 12);
  SeedMinimum(1000002, 10, 12);
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nPreco2=D\nRegraPrecoCalculo=1\n"
      "[70000]\nPreco1=E\nRegraPrecoCalculo=1\n");
  // In the first row 9.5 is below 10, so the normal row is held back with that reason. Its 70.000
  // version has 20, which is high enough, but it comes later in the same family and is held back
  // too, with the family's reason. In the second row 10 and 12 equal the minimums, and neither
  // Calculado nor Motivo is set. The new prices are stored in the held rows all the same.
  const auto sheet = WriteSheet("minimo.xlsx", {{T("Código")},
                                                {1000001.0, T("MIRAVE"), 9.5, 13.0, 20.0},
                                                // At the minimum: not below it.
                                                {1000002.0, T("MIRAVE"), 10.0, 12.0}});
  Import(sheet, "click eValorMinimo\n");

  EXPECT_THAT(
      StoredRows(),
      ElementsAre(Member(1000001, 1000001, kNormal,
                         {{"NovoPreco1", "9,5"},
                          {"NovoPreco2", "13"},
                          {"RegraPrecoCalculo", "1"},
                          {"Calculado", "NÃO"},
                          {"Motivo", "Preço 1 9,50 abaixo do mínimo 10,00"}},
                         10, 12),
                  Member(7000001, 1000001, kSeventy,
                         {{"NovoPreco1", "20"},
                          {"RegraPrecoCalculo", "1"},
                          {"Calculado", "NÃO"},
                          {"Motivo", "Família abaixo do preço mínimo"}},
                         10, 12),
                  Member(1000002, 1000002, kOther,
                         {{"NovoPreco1", "10"}, {"NovoPreco2", "12"}, {"RegraPrecoCalculo", "1"}},
                         10, 12)));
}

// One sheet row, given as prices, with the reason expected for each of the two list rows it
// produces.
struct MinimumCase {
  const char* name;
  // The normal row's six prices and its 70.000 version's price 1.
  std::array<double, 6> prices;
  double seventy;
  // The reasons of both rows; none for a row the import does not hold back.
  std::string normal_reason, seventy_reason;
};

// GoogleTest finds this overload by the argument's type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const MinimumCase& c, std::ostream* out) { *out << c.name; }

// The seeded fixture is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second testing::Test base.
class MinimumReasonTest : public SpreadsheetImportTest,
                          public ::testing::WithParamInterface<MinimumCase> {};

// The cash price answers to the first minimum, every other price to the second.
TEST_P(MinimumReasonTest, TheFirstPriceBelowItsMinimumIsTheReason) {
  const MinimumCase& c = GetParam();
  SeedMinimum(1000001, 10, 12);
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nPreco2=D\nPreco3=E\nPreco4=F\nPreco5=G\nPreco6=H\n"
      "RegraPrecoCalculo=1\n[70000]\nPreco1=I\nRegraPrecoCalculo=1\n");
  // The cells must follow the letters of the layout: code in A, store in B, the six prices in C to
  // H and the 70.000 price in I.
  std::vector<CellValue> row = {1000001.0, T("MIRAVE")};
  row.insert(row.end(), c.prices.begin(), c.prices.end());
  row.push_back(c.seventy);
  Import(WriteSheet("minimo.xlsx", {{T("Código")}, row}), "click eValorMinimo\n");

  const std::vector<Fields> rows = StoredRows();
  // Stops here if a row is missing, since both are indexed below. The normal row comes first
  // because a family is listed in the order of its codes.
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& [fields, reason] :
       {std::pair{rows[0], c.normal_reason}, std::pair{rows[1], c.seventy_reason}}) {
    SCOPED_TRACE(fields.at("Codigo"));
    // The map has only filled fields, so a row without a reason has no such key, and a plain at()
    // would throw.
    const auto found = fields.find("Motivo");
    EXPECT_EQ(found != fields.end() ? found->second : std::string(), reason);
    // The mark and the reason go together: a row has Calculado exactly when a reason is expected.
    EXPECT_EQ(fields.contains("Calculado"), !reason.empty());
  }
}

// The reason of a row whose own prices are high enough but which follows a held-back member of its
// family.
constexpr char kFamily[] = "Família abaixo do preço mínimo";

// Prices are checked from 1 to 6 and the first one too low is named: with price 3 at 11 and price
// 6 at 5, price 3 is the reason. A cash price of 11 passes, as it is held against 10 and not 12.
// Zeros are not compared at all. In the last case the version's 9 is below 10, which marks that
// row alone, since the normal row before it was fine. The names become part of the test names, so
// they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Prices, MinimumReasonTest,
    ::testing::Values(
        MinimumCase{"CashPrice",
                    {9.5, 13, 13, 13, 13, 13},
                    20,
                    "Preço 1 9,50 abaixo do mínimo 10,00",
                    kFamily},
        MinimumCase{"Price4",
                    {15, 13, 13, 11.99, 13, 13},
                    20,
                    "Preço 4 11,99 abaixo do mínimo 2 12,00",
                    kFamily},
        MinimumCase{"TheFirstOfTwo",
                    {15, 13, 11, 13, 13, 5},
                    20,
                    "Preço 3 11,00 abaixo do mínimo 2 12,00",
                    kFamily},
        MinimumCase{"CashPriceBelowTheSecondOnly", {11, 13, 13, 13, 13, 13}, 20, "", ""},
        MinimumCase{"NoPriceIsNoBreak", {15, 0, 0, 0, 0, 0}, 20, "", ""},
        // A later member holds back itself, not the rows before it.
        MinimumCase{
            "TheVersion", {15, 13, 13, 13, 13, 13}, 9, "", "Preço 1 9,00 abaixo do mínimo 10,00"}),
    [](const auto& info) { return std::string(info.param.name); });

// `layout` is added behind the sections common to all cases, and `lines` are session commands run
// after the import and before the buttons are looked at.
struct PreviewButtonCase {
  const char* name;
  const char* layout;
  const char* lines;
  bool can_preview;
};

void PrintTo(const PreviewButtonCase& c, std::ostream* out) { *out << c.name; }

class ImportedPreviewButtonTest : public SpreadsheetImportTest,
                                  public ::testing::WithParamInterface<PreviewButtonCase> {};

// "Simular" is for a list with prices that is to be calculated.
TEST_P(ImportedPreviewButtonTest, SimularFollowsThePricesAndNotCalculating) {
  const PreviewButtonCase& c = GetParam();
  WriteLayout(std::string("[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n") +
              c.layout);
  // One sheet serves every layout. Column D is read only by the case that maps OBS to it, where
  // the note alone gets the row into the list; the price cases take column C.
  const auto sheet =
      WriteSheet("lista.xlsx", {{T("Código")}, {1000002.0, T("MIRAVE"), 150.0, T("S")}});
  const std::string out =
      Import(sheet, {}, std::string(c.lines) + "state btCalcular\nstate btSimular\n");
  // The list has a row in each case, so "btCalcular" stays enabled throughout and only "btSimular"
  // depends on the case.
  EXPECT_THAT(out, HasSubstr("btCalcular: enabled"));
  EXPECT_THAT(out,
              HasSubstr(std::string("btSimular: ") + (c.can_preview ? "enabled" : "disabled")));
}

constexpr char kPrices[] = "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n";

// Clicking "eNaoCalcular" once takes the preview away and clicking it again brings it back.
// Without prices it is off from the start.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImportedPreviewButtonTest,
    ::testing::Values(PreviewButtonCase{"Prices", kPrices, "", true},
                      PreviewButtonCase{"PricesNotCalculated", kPrices, "click eNaoCalcular\n",
                                        false},
                      PreviewButtonCase{"PricesCalculatedAgain", kPrices,
                                        "click eNaoCalcular\nclick eNaoCalcular\n", true},
                      PreviewButtonCase{"NoPrices", "[COMPRAS]\nOBS=D\n", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpreadsheetImportTest, ACellThatDoesNotConvertStopsTheImportKeepingTheRowsBefore) {
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n");
  // A price typed as text is read with a decimal comma, so "12.5" does not convert. The row before
  // it stays in the list, and the row for 1000001 after it is never reached.
  const auto sheet = WriteSheet("erro.xlsx", {{T("Código")},
                                              {1000002.0, T("MIRAVE"), 150.0},
                                              {1000003.0, T("MIRAVE"), T("12.5")},
                                              {1000001.0, T("MIRAVE"), 170.0}});
  const std::string out = Import(sheet, {}, "state btCalcular\n");

  EXPECT_THAT(out, HasSubstr("Information OK: Erro: '12.5' não é um número válido"));
  EXPECT_THAT(StoredRows(),
              ElementsAre(Member(1000002, 1000002, kOther,
                                 {{"NovoPreco1", "150"}, {"RegraPrecoCalculo", "1"}})));
  // "Executar" as it was before the import.
  EXPECT_THAT(out, HasSubstr("btCalcular: disabled"));
  // The message shown to the user must be in the log too, along with the kind of error.
  const std::string log = testsupport::ReadFile(Log());
  EXPECT_THAT(log, HasSubstr("ConversionError"));
  EXPECT_THAT(log, HasSubstr("Erro: '12.5'"));
}

TEST_F(SpreadsheetImportTest, AWorkbookOrSheetThatCannotBeReadLeavesTheListAsItWas) {
  const auto good = WriteSheet("boa.xlsx", {{T("Código")}, {1000002.0, T("MIRAVE"), 150.0}});
  // The name says workbook but the content is plain text, so the failure comes from opening it and
  // not from a missing file. The stream is closed at the end of the statement, before the import
  // reads the file.
  std::ofstream(Folder() / "texto.xlsx") << "Código;Loja\n1000002;MIRAVE\n";
  // The first two cases fail on the file itself, the other two on the sheet number: the good
  // workbook has one sheet and counting starts at 1, so both 2 and 0 are out of range.
  const struct {
    std::filesystem::path workbook;
    int sheet;
    const char* shown;
  } cases[] = {
      {Folder() / "texto.xlsx", 1, "texto.xlsx"},
      {Folder() / "falta.xlsx", 1, "falta.xlsx"},
      {good, 2, "não tem a aba 2"},
      {good, 0, "não tem a aba 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.workbook.string() + " sheet " + std::to_string(c.sheet));
    WriteLayout("[LINHA]\nCabecalho=1\n[ABA]\nAba=" + std::to_string(c.sheet) +
                "\n[COLUNA]\nCodigo=A\nEmpresa=B\n[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n");
    // A product is put into the list by hand first. The import must fail before it clears
    // anything, so that this row is what the window stores when it closes.
    const std::string out = Import(c.workbook, "click Button8\ntype eCodigo 1000001\nkey Enter\n",
                                   "state btCalcular\n");
    EXPECT_THAT(out, HasSubstr(c.shown));
    // Row 0 is read next, so a wrong count has to stop the test here.
    ASSERT_EQ(StoredList()->RowCount(), 1);
    EXPECT_EQ(RowFields(*StoredList(), 0).at("Codigo"), "1000001");
    EXPECT_THAT(out, HasSubstr("btCalcular: enabled"));
  }
}

TEST_F(SpreadsheetImportTest, ASheetWhoseFirstRowHasNoCodeEmptiesTheList) {
  // Two header lines are skipped here, which makes the row with the blank code the first one read.
  WriteLayout(
      "[LINHA]\nCabecalho=2\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n");
  // The blank code ends the reading at once, so the valid row for 1000002 below it is not reached.
  // The sheet itself was opened, so the code typed before the import is cleared, unlike after a
  // workbook that cannot be read.
  const auto sheet = WriteSheet("vazia.xlsx", {{T("Lista de maio")},
                                               {T("Código"), T("Loja"), T("Preço")},
                                               {T(" "), T("MIRAVE"), 150.0},
                                               {1000002.0, T("MIRAVE"), 150.0}});
  const std::string out =
      Import(sheet, "click Button8\ntype eCodigo 1000001\nkey Enter\n", "state btCalcular\n");
  EXPECT_EQ(StoredList()->RowCount(), 0);
  EXPECT_THAT(out, HasSubstr("btCalcular: disabled"));
  // A row without a code is no code 0 to look for.
  EXPECT_THAT(out, Not(HasSubstr("não encontrado")));
}

TEST_F(SpreadsheetImportTest, AHeaderLineOutsideTheSheetLeavesNoRowToRead) {
  // The ends of a 32-bit int and 1048576, the number of rows an .xlsx sheet can have. The first
  // row to read is the one after the header, and 2147483647 + 1 no longer fits an int. Each value
  // must give an empty list and no error.
  for (const std::string header : {"-2147483648", "1048576", "2147483647"}) {
    SCOPED_TRACE(header);
    WriteLayout("[LINHA]\nCabecalho=" + header +
                "\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
                "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n");
    const auto sheet = WriteSheet("longe" + header + ".xlsx", {{T("Código"), T("Loja"), T("Preço")},
                                                               {1000002.0, T("MIRAVE"), 150.0}});
    const std::string out = Import(sheet, "click Button8\ntype eCodigo 1000001\nkey Enter\n");
    // The rows of the code typed before go once the sheet is open.
    EXPECT_EQ(StoredList()->RowCount(), 0) << out;
    EXPECT_THAT(out, Not(HasSubstr("Erro")));
  }
}

TEST_F(SpreadsheetImportTest, LeavingTheLayoutOrTheFileDialogChangesNothing) {
  WriteLayout("[LINHA]\nCabecalho=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n[NORMAL]\nPreco1=C\n");
  const auto sheet = WriteSheet("boa.xlsx", {{T("Código")}, {1000002.0, T("MIRAVE"), 150.0}});
  const std::string typed = "click Button8\ntype eCodigo 1000001\nkey Enter\n";
  // Two ways out: the layout window is left without confirming it, or the file dialog is cancelled
  // and the layout confirmed afterwards, with no file chosen.
  for (const std::string& leave : {std::string("click Button1\nclick Button2\n"),
                                   std::string("choose cancel\nclick Button1\nclick btOk\n")}) {
    SCOPED_TRACE(leave);
    // The session is written out here because Import would choose a workbook and confirm the
    // layout. Closing the window stores the list that is checked next.
    Run("click Button5\n" + typed + leave + "click btFechar\n");
    ASSERT_EQ(StoredList()->RowCount(), 1);
    EXPECT_EQ(RowFields(*StoredList(), 0).at("Codigo"), "1000001");
  }
  // The path is still empty after both rounds, so giving up leaves no trace in the shared state.
  EXPECT_EQ(window::Shared().LastImportFile, "");
}

TEST_F(SpreadsheetImportTest, TheWindowShowsHowFarTheSheetIsReadAndTakesNoClicksMeanwhile) {
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=1\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nRegraPrecoCalculo=1\n");
  SheetRows rows = {{T("Código")}};
  // Code 1000002 comes twice on purpose of the count: a repeated code gives a row of its own, so
  // four sheet rows make four list rows.
  for (const double code : {1000001.0, 1000002.0, 1000003.0, 1000002.0}) {
    rows.push_back({code, T("MIRAVE"), 150.0});
  }
  const auto sheet = WriteSheet("longa.xlsx", rows);
  std::vector<std::string> seen;
  // Called whenever the session handles waiting messages, which the import does while it reads.
  // That is the only moment at which the progress can be seen, since the session's own commands
  // run before or after it.
  session.Ui().OnProcessMessages = [&] {
    auto* batch = dynamic_cast<batch::TFrmLote*>(session.Ui().TopForm());
    // Another window may be on top, such as the main one or a dialog; those calls are not about
    // the import's progress.
    if (batch == nullptr) return;
    const batch::BatchControls& c = batch->Controls();
    // The notes in brackets are added only when the bar is hidden or input is not blocked. The
    // plain texts expected below therefore prove both conditions at every step.
    seen.push_back(std::to_string(c.pbImportacao.Position()) + "/" +
                   std::to_string(c.pbImportacao.Max()) + " " + c.lbImportacao.Caption() +
                   (c.pbImportacao.Visible() ? "" : " (hidden)") +
                   (session.Ui().UserInputBlocked() ? "" : " (clicks taken)"));
  };
  const std::string out = Import(sheet, {}, "state pbImportacao\n");
  // The handler holds `seen` by reference, and the session outlives this function, so it must not
  // be called once the list is gone.
  session.Ui().OnProcessMessages = nullptr;

  // One call for each of the four rows, the header not counted, and a last one with the bar still
  // full. Only after that is the bar hidden again.
  EXPECT_THAT(
      seen,
      ElementsAre("1/4 Lendo a planilha: 1 de 4 linhas", "2/4 Lendo a planilha: 2 de 4 linhas",
                  "3/4 Lendo a planilha: 3 de 4 linhas", "4/4 Lendo a planilha: 4 de 4 linhas",
                  "4/4 Lendo a planilha: 4 de 4 linhas"));
  EXPECT_THAT(out, HasSubstr("pbImportacao: enabled hidden"));
  EXPECT_EQ(StoredList()->RowCount(), 4);
}

// A sheet made by a spreadsheet application: shared strings, a formula with its result, a
// price typed as text, a zero and an empty text, on the second sheet of the workbook.
constexpr char kFlatWorkbook[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Resumo">
   <table:table-row><table:table-cell office:value-type="string"><text:p>1000003</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>MIRAVE</text:p></table:table-cell></table:table-row>
  </table:table>
  <table:table table:name="Precos">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Código</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Loja</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Preço 1</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Preço 2</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Base</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="1000001"><text:p>1000001</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>mirave</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.E2]*2" office:value-type="float" office:value="150.5"><text:p>150,5</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>155,75</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="75.25"><text:p>75,25</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="1000002"><text:p>1000002</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>mirave</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="0"><text:p>0</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="12.5"><text:p>12,5</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="1000003"><text:p>1000003</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>MIRAVE</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p></text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="0.1"><text:p>0,1</text:p></table:table-cell>
   </table:table-row>
   <table:table-row><table:table-cell/></table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="1000002"><text:p>1000002</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>MIRAVE</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

// The parameter is the file format the workbook is converted to.
class ApplicationWorkbookTest : public SpreadsheetImportTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(ApplicationWorkbookTest, ReadsTheSheetAsTheApplicationSavedIt) {
  const std::filesystem::path flat = Folder() / "precos.fods";
  // The stream must be closed before the conversion reads the file, which the temporary does at
  // the end of this statement.
  std::ofstream(flat, std::ios::binary) << kFlatWorkbook;
  const std::filesystem::path workbook = batch::ConvertWithOffice(flat, GetParam(), Folder());
  // Aba=2 picks "Precos". The first sheet has a single row, which the header line would skip, so
  // reading the wrong sheet gives an empty list.
  WriteLayout(
      "[LINHA]\nCabecalho=1\n[ABA]\nAba=2\n[COLUNA]\nCodigo=A\nEmpresa=B\n"
      "[NORMAL]\nPreco1=C\nPreco2=D\nRegraPrecoCalculo=1\n");
  Import(workbook);

  // The formula cell counts with its stored result 150.5, and the text "155,75" is read as a
  // number. The zero of 1000002 and the empty text of 1000003 set no price 1. The blank row ends
  // the reading before 1000002 comes a second time.
  EXPECT_THAT(
      StoredRows(),
      ElementsAre(
          Member(1000001, 1000001, kNormal,
                 {{"NovoPreco1", "150,5"}, {"NovoPreco2", "155,75"}, {"RegraPrecoCalculo", "1"}}),
          Member(1000002, 1000002, kOther, {{"NovoPreco2", "12,5"}, {"RegraPrecoCalculo", "1"}}),
          Member(1000003, 1000003, kOther, {{"NovoPreco2", "0,1"}, {"RegraPrecoCalculo", "1"}})));
}

// The same rows are expected from each format, so a difference points to the reader of that
// format.
INSTANTIATE_TEST_SUITE_P(Formats, ApplicationWorkbookTest, ::testing::Values("xlsx", "xls", "ods"));

}  // namespace
}  // namespace batchimport
