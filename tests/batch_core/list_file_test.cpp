/*
 * Round-trips tables through batch::WriteListFile and batch::ReadListFile and checks the values,
 * the XML text and the error messages. Variants of a file, valid or broken, mostly come from
 * writing a good list, editing its text with Replaced and putting it back with WriteText, so the
 * search strings must match the writer's spelling to the space. ExpectSameRows compares two tables
 * field by field over batch::ListFields(). The write failures at the end use the real file system:
 * permissions, a size limit, and folders and files standing in the way.
 */
#include "batch/list_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "batch/list_record.h"
#include "batch_core/write_failures.h"
#include "db/installation.h"
#include "support/database_test.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using batchcore::Entries;
using testing::HasSubstr;

class ListFileTest : public testsupport::DatabaseTest {};

// The stream is a temporary, closed at the end of the statement, so the file is complete when this
// returns. Binary mode and the explicit size write line breaks and NULs as they are.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Replaces every occurrence of a non-empty `from`. When nothing matches, the text comes back
// unchanged.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text. Replacing "<ROW " by "<ROW Obs=\"y\" " puts "<ROW
  // " back in, and searching from `at` again would never end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, which is dropped. Giving the length keeps the constructor
  // from stopping at the first NUL inside.
  return std::string(text, N - 1);
}

// Values are compared as variants, so an empty field differs from 0 and from an empty text, and
// numbers must match to the last bit.
void ExpectSameRows(const forms::Table& expected, const forms::Table& actual) {
  // The assertion leaves only this helper, before a row missing from `actual` is asked for; the
  // calling test goes on.
  ASSERT_EQ(actual.RowCount(), expected.RowCount());
  for (int row = 0; row < expected.RowCount(); ++row) {
    for (const batch::ListField& field : batch::ListFields()) {
      EXPECT_EQ(actual.Get(row, field.name), expected.Get(row, field.name))
          << "row " << row << ", " << field.name;
    }
  }
}

TEST_F(ListFileTest, EveryValueReadsBackAsItWasAndEmptyFieldsStayEmpty) {
  // The numbers sit at the edges of double: 9007199254740992 is 2^53, 5e-324 the smallest positive
  // value, and -0.30000000000000004 needs all 17 digits. 0.0 must stay a zero and not become
  // empty. An XML parser turns a raw line break or tab in an attribute into a blank, so "linha
  // 1\nlinha 2" survives only if it is written escaped.
  const struct {
    std::string_view field;
    forms::Value value;
  } cases[] = {
      {"Codigo", 7.0},
      {"CodRef", 9007199254740992.0},
      {"Perc", -15.0},
      {"Origem", 0.0},
      {"Valor", 0.1},
      {"Valor", 1234.125},
      {"Lucro", -0.30000000000000004},
      {"CustoSaida", 1e21},
      {"PrecoMinimo", 5e-324},
      {"PrecoMinimo2", 1.0 / 3},
      {"Produto", std::string("Caixa \"grande\" <10> & 'cia' ]]>")},
      {"Produto", std::string("  AÇÚCAR CRISTAL  ")},
      {"Obs", std::string("linha 1\nlinha 2\r\nlinha 3\rfim\tcom tab")},
      {"Calculado", std::string("NÃO")},
  };
  const auto list = batch::NewList();
  list->AppendRow();  // a row with every field empty
  // One row per case, its other fields left empty, then one row that takes all cases. Where a
  // field is listed twice, such as Valor, the full row is set twice and ends with the later value,
  // 1234.125.
  for (const auto& c : cases) list->Set(list->AppendRow(), c.field, c.value);
  const int full = list->AppendRow();
  for (const auto& c : cases) list->Set(full, c.field, c.value);

  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);
  const auto back = batch::ReadListFile(path);
  ExpectSameRows(*list, *back);
  // Comparing with the source table alone would also pass if both held the same default, so row 0
  // is checked for true emptiness.
  for (const batch::ListField& field : batch::ListFields()) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(back->Get(0, field.name))) << field.name;
  }
  EXPECT_EQ(back->CurrentRow(), 0);
}

TEST_F(ListFileTest, TheFileIsADataPacketOfTheRecordsFieldsAndRows) {
  const auto list = batch::NewList();
  const int row = list->AppendRow();
  list->Set(row, "Codigo", 42.0);
  list->Set(row, "Valor", 10.5);
  list->Set(row, "Produto", std::string("Pão"));
  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);

  const std::string text = testsupport::ReadFile(path);
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << text;
  EXPECT_THAT(text, HasSubstr("<DATAPACKET Version=\"2.0\">"));
  // The position moves on with every field found, so the FIELD elements must come in the order of
  // ListFields(). After a miss it is npos and the later fields are reported as well.
  std::size_t at = text.find("<METADATA>");
  for (const batch::ListField& field : batch::ListFields()) {
    const char* type = field.type == forms::ColumnType::Integer  ? "i4"
                       : field.type == forms::ColumnType::Number ? "r8"
                                                                 : "string";
    std::string expected =
        "<FIELD attrname=\"" + std::string(field.name) + "\" fieldtype=\"" + type + "\"";
    if (field.type == forms::ColumnType::Text) {
      expected += " WIDTH=\"" + std::to_string(field.width) + "\"";
    }
    // The closing " />" is part of the search, so a further attribute behind the expected ones
    // would count as a miss.
    const std::size_t found = text.find(expected + " />", at);
    EXPECT_NE(found, std::string::npos) << expected << " after position " << at;
    at = found;
  }
  // Only filled fields become attributes. Produto comes before Valor though it was set after it,
  // and 42.0 is written without a decimal part.
  EXPECT_THAT(text, HasSubstr("<ROW Codigo=\"42\" Produto=\"Pão\" Valor=\"10.5\" />"));
}

TEST_F(ListFileTest, TextsAreCutToTheirWidthInCharacters) {
  // "Á" takes two bytes in UTF-8, so these 61 characters are 122 bytes. Cut to 60 characters, 120
  // bytes must remain, which a cut at 60 bytes would not give.
  const std::string long_name = [] {
    std::string name;
    for (int i = 0; i < 61; ++i) name += "Á";
    return name;
  }();
  const auto list = batch::NewList();
  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);
  // A list without rows is written with "<ROWDATA />". Putting the row in as text brings the
  // overlong values straight to the reader, without a table or the writer in between.
  WriteText(path, Replaced(testsupport::ReadFile(path), "<ROWDATA />",
                           "<ROWDATA><ROW Calculado=\"NÃO\" Produto=\"" + long_name +
                               "\" ABC=\"AB\" Quantidade=\"12,5 kg\" /></ROWDATA>"));

  const auto back = batch::ReadListFile(path);
  ASSERT_EQ(back->RowCount(), 1);
  EXPECT_EQ(back->Text(0, "Calculado"), "NÃO");
  EXPECT_EQ(back->Text(0, "Produto"), long_name.substr(0, 60 * std::string_view("Á").size()));
  // ABC holds one character and Quantidade six: "12,5 kg" has seven and loses its "g".
  EXPECT_EQ(back->Text(0, "ABC"), "A");
  EXPECT_EQ(back->Text(0, "Quantidade"), "12,5 k");
}

TEST_F(ListFileTest, FieldsMayComeInAnyOrder) {
  const auto list = batch::NewList();
  list->Set(list->AppendRow(), "Codigo", 5.0);
  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);
  const std::string text = testsupport::ReadFile(path);
  const std::string first = "<FIELD attrname=\"Codigo\" fieldtype=\"i4\" />";
  const std::size_t at = text.find(first);
  // Without this stop, substr would throw on npos below instead of reporting the missing element.
  ASSERT_NE(at, std::string::npos);
  // Takes the Codigo element out of its place and puts it back as the last one before the closing
  // tag.
  WriteText(path, Replaced(text.substr(0, at) + text.substr(at + first.size()), "</FIELDS>",
                           first + "</FIELDS>"));
  EXPECT_EQ(batch::ReadListFile(path)->Get(0, "Codigo"), forms::Value(5.0));
}

TEST_F(ListFileTest, AListStoredBeforeTheReasonFieldReadsWithTheReasonEmpty) {
  const auto list = batch::NewList();
  const int row = list->AppendRow();
  list->Set(row, "Codigo", 7.0);
  list->Set(row, "Calculado", std::string("NÃO"));
  list->Set(row, "PrecoMinimo2", 2.5);
  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);
  const std::string field = "<FIELD attrname=\"Motivo\" fieldtype=\"string\" WIDTH=\"60\" />";
  const std::string text = testsupport::ReadFile(path);
  // Replaced leaves the text alone when the element is spelled differently. The test would then
  // read an unchanged file and prove nothing.
  ASSERT_THAT(text, HasSubstr(field));
  WriteText(path, Replaced(text, field, ""));

  const auto back = batch::ReadListFile(path);
  ExpectSameRows(*list, *back);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(back->Get(0, "Motivo")));
}

TEST_F(ListFileTest, RowsHiddenByAFilterAreWrittenToo) {
  const auto list = batch::NewList();
  for (double code : {1.0, 2.0, 3.0}) list->Set(list->AppendRow(), "Codigo", code);
  // Lets only the row with code 2 through. The filter itself is not stored: the table read back
  // reports none.
  list->SetFilter(
      [](const forms::Table& table, int row) { return table.Number(row, "Codigo") == 2; });
  db::SetListFolder(Folder() / "home" / "ListaCalculo");
  ASSERT_EQ(batch::ListFilePath(), Folder() / "home" / "ListaCalculo" / "CalcTemp.xml");

  batch::WriteListFile(*list, batch::ListFilePath());
  const auto back = batch::ReadListFile(batch::ListFilePath());
  ExpectSameRows(*list, *back);
  EXPECT_FALSE(back->Filtered());
}

TEST_F(ListFileTest, AFileThatIsNoListIsRefusedWithItsNameAndTheCause) {
  const auto list = batch::NewList();
  const int row = list->AppendRow();
  list->Set(row, "Codigo", 7.0);
  list->Set(row, "Valor", 1.5);
  list->Set(row, "Obs", std::string("x"));
  const fs::path path = Folder() / "CalcTemp.xml";
  batch::WriteListFile(*list, path);
  // Each case below changes one thing in this text. Replacing "METADATA" hits the opening and the
  // closing tag, so the XML stays well formed and the missing element is what gets reported. "<ROW
  // " with its blank does not match "<ROWDATA>". The messages count rows from 1, so the only row
  // is "linha 1".
  const std::string good = testsupport::ReadFile(path);

  const struct {
    const char* name;
    std::string content;
    const char* cause;
  } cases[] = {
      {"empty", "", "o arquivo está vazio"},
      {"truncated", good.substr(0, good.size() / 2), "XML inválido ou incompleto"},
      {"other XML", "<?xml version=\"1.0\"?><workbook><sheet name=\"a\"/></workbook>",
       "o elemento principal é 'workbook', não DATAPACKET"},
      {"spreadsheet", Bytes("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0\xb5\x55[Content_Types].xml"),
       "não é uma lista de cálculo"},
      {"old spreadsheet", Bytes("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0\0\0<x>"),
       "não é uma lista de cálculo"},
      {"no METADATA", Replaced(good, "METADATA", "META"), "falta o elemento METADATA"},
      {"no ROWDATA", Replaced(good, "ROWDATA", "ROWS"), "falta o elemento ROWDATA"},
      {"no FIELDS", Replaced(good, "FIELDS", "COLUMNS"), "falta o elemento FIELDS"},
      {"unknown field", Replaced(good, "attrname=\"Obs\"", "attrname=\"Foo\""),
       "campo 'Foo' desconhecido"},
      {"repeated field", Replaced(good, "attrname=\"Obs\"", "attrname=\"Produto\""),
       "campo 'Produto' repetido"},
      {"missing field",
       Replaced(good, "<FIELD attrname=\"Obs\" fieldtype=\"string\" WIDTH=\"150\" />", ""),
       "falta o campo 'Obs'"},
      // The field a list may lack is that one and no other in its place.
      {"unknown field for the reason", Replaced(good, "attrname=\"Motivo\"", "attrname=\"Razao\""),
       "campo 'Razao' desconhecido"},
      {"a reason without its field",
       Replaced(
           Replaced(good, "<FIELD attrname=\"Motivo\" fieldtype=\"string\" WIDTH=\"60\" />", ""),
           "<ROW ", "<ROW Motivo=\"Sem novo preço 1\" "),
       "campo 'Motivo' desconhecido na linha 1"},
      {"a reason of another type",
       Replaced(good, "\"Motivo\" fieldtype=\"string\" WIDTH=\"60\"",
                "\"Motivo\" fieldtype=\"r8\""),
       "o campo 'Motivo' é do tipo 'r8', não 'string'"},
      {"other type", Replaced(good, "\"Codigo\" fieldtype=\"i4\"", "\"Codigo\" fieldtype=\"r8\""),
       "o campo 'Codigo' é do tipo 'r8', não 'i4'"},
      {"unknown attribute", Replaced(good, "<ROW ", "<ROW RowState=\"4\" "),
       "campo 'RowState' desconhecido na linha 1"},
      {"repeated attribute", Replaced(good, "<ROW ", "<ROW Obs=\"y\" "),
       "campo 'Obs' repetido na linha 1"},
      {"decimal comma", Replaced(good, "Valor=\"1.5\"", "Valor=\"1,5\""),
       "o valor '1,5' do campo 'Valor' na linha 1 não é um número"},
      {"text for a number", Replaced(good, "Valor=\"1.5\"", "Valor=\"abc\""),
       "o valor 'abc' do campo 'Valor' na linha 1 não é um número"},
      {"infinity", Replaced(good, "Valor=\"1.5\"", "Valor=\"inf\""),
       "o valor 'inf' do campo 'Valor' na linha 1 não é um número"},
      {"not a number", Replaced(good, "Valor=\"1.5\"", "Valor=\"nan\""),
       "o valor 'nan' do campo 'Valor' na linha 1 não é um número"},
      {"fraction", Replaced(good, "Codigo=\"7\"", "Codigo=\"7.5\""),
       "o valor '7.5' do campo 'Codigo' na linha 1 não é um número inteiro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(path, c.content);
    try {
      batch::ReadListFile(path);
      // Reached only if the file was accepted. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "read";
    } catch (const batch::ListFileError& error) {
      EXPECT_THAT(error.what(), HasSubstr("O arquivo " + path.string() + " não é uma lista"));
      EXPECT_THAT(error.what(), HasSubstr(c.cause));
    }
  }

  const fs::path missing = Folder() / "none.xml";
  // The inner handler compares the whole message, system text included, and EXPECT_THROW checks
  // the type.
  EXPECT_THROW(
      {
        try {
          batch::ReadListFile(missing);
        } catch (const batch::ListFileError& error) {
          EXPECT_STREQ(error.what(), ("Não foi possível ler o arquivo " + missing.string() +
                                      ": No such file or directory")
                                         .c_str());
          // Passes the same exception on; without it EXPECT_THROW would see nothing thrown.
          throw;
        }
      },
      batch::ListFileError);
}

// Each way a write fails: the error names the file, the previous file is as it was, and no
// temporary file is left.
void ExpectWriteFails(const forms::Table& list, const fs::path& path) {
  std::error_code ignored;
  // With an error code, status reports a missing or unreachable path as a type instead of
  // throwing, so the same check serves a file, a folder and nothing at all.
  const fs::file_type type = fs::status(path, ignored).type();
  const std::string before =
      type == fs::file_type::regular ? testsupport::ReadFile(path) : std::string();
  const fs::path folder = path.parent_path();
  // The parent may not be a folder, as with "plain/ListaCalculo", and iterating over it would
  // throw.
  const bool listable = fs::is_directory(folder, ignored);
  const auto entries = listable ? Entries(folder) : std::set<std::string>{};
  try {
    batch::WriteListFile(list, path);
    ADD_FAILURE() << "written";
  } catch (const batch::ListFileError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Não foi possível gravar " + path.string() + ": "));
  }
  EXPECT_EQ(fs::status(path, ignored).type(), type);
  if (type == fs::file_type::regular) {
    EXPECT_EQ(testsupport::ReadFile(path), before);
  }
  if (listable) {
    EXPECT_EQ(Entries(folder), entries);
  }
}

// Tries to create a file instead of reading the mode bits, because root passes over those. The
// probe is removed so that it does not show up among the folder's entries.
bool CanCreateIn(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  if (!std::ofstream(probe)) return false;
  fs::remove(probe);
  return true;
}

TEST_F(ListFileTest, AFailedWriteNamesTheFileAndKeepsThePreviousOne) {
  const auto list = batch::NewList();
  // 100 rows of 60 characters make at least 6000 bytes, so the write must run into the limit of
  // 1000 set below.
  for (int row = 0; row < 100; ++row) list->Set(list->AppendRow(), "Produto", std::string(60, 'p'));
  const auto previous = batch::NewList();
  previous->Set(previous->AppendRow(), "Codigo", 1.0);

  const fs::path locked = Folder() / "locked";
  // Written before the folder is locked and before the limit exists, so this file is the one that
  // must survive.
  batch::WriteListFile(*previous, locked / "CalcTemp.xml");
  fs::permissions(locked, static_cast<fs::perms>(0555));
  // Root writes into a read-only folder all the same; a full disk stops everyone.
  if (CanCreateIn(locked)) {
    // The limit holds until the end of this block, which covers the write under test and nothing
    // after it.
    const batchcore::FileSizeLimit full_disk(1000);
    ExpectWriteFails(*list, locked / "CalcTemp.xml");
  } else {
    ExpectWriteFails(*list, locked / "CalcTemp.xml");
  }
  // Removing files from a folder takes write permission on it, so the mode is restored before the
  // test ends.
  fs::permissions(locked, static_cast<fs::perms>(0755));
  ExpectSameRows(*previous, *batch::ReadListFile(locked / "CalcTemp.xml"));

  // Here a folder already has the target's name; in the case after it, a plain file stands where a
  // parent folder would have to be made.
  fs::create_directories(Folder() / "taken" / "CalcTemp.xml");
  ExpectWriteFails(*list, Folder() / "taken" / "CalcTemp.xml");
  WriteText(Folder() / "plain", "a file where a folder should be");
  ExpectWriteFails(*list, Folder() / "plain" / "ListaCalculo" / "CalcTemp.xml");
}

}  // namespace
