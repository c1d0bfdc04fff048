/*
 * Checks the conversion of spreadsheets by an outside office program, mostly with small shell
 * scripts in its place. CALCPROD_SOFFICE names the program to start, and each test sets it through
 * a ScopedVariable that puts the old value back. The last test leaves it alone and uses the
 * program that the environment provides. Every test works in the fixture's own folders, and the
 * fixture's TearDown fails a test whose conversions left anything in the temporary one.
 */
#include "batch/office.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/spreadsheet.h"
#include "batch_core/write_failures.h"
#include "batch_sheets/sheets_test.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using batch::ConvertWithOffice;
using batch::SpreadsheetError;
using batch::TemporaryFolder;
using batchsheets::ScopedVariable;
using batchsheets::SheetsTest;
using batchsheets::WriteScript;
using batchsheets::WriteText;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class OfficeTest : public SheetsTest {};

// Turns the outcome into text so that tests can compare it directly. The result goes into the
// source's own folder. Only SpreadsheetError is caught: another exception passes through and fails
// the test.
std::string ConversionError(const fs::path& source, std::chrono::seconds limit) {
  try {
    ConvertWithOffice(source, "xlsx", source.parent_path(), limit);
  } catch (const SpreadsheetError& error) {
    return error.what();
  }
  // A text unlike any expected message, so an unexpected success fails the comparison.
  return "(converted)";
}

// Running, neither gone nor a zombie.
bool Running(const std::string& pid) {
  // The file is there only while the process exists, so failing to read it counts as not running.
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state letter follows the program name in parentheses, and that name may itself hold blanks
  // or parentheses, hence the search from the end. In "123 (sleep) S 1" the last parenthesis is at
  // 10 and the state at 12.
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z' &&
         line[end + 2] != 'X';
}

TEST_F(OfficeTest, ATemporaryFolderIsOneOfItsOwnAndGoesWithAllItHolds) {
  // Declared outside the block because the path is checked after the folder object is gone.
  fs::path kept;
  {
    const TemporaryFolder folder;
    // A second folder alive at the same time must get another name.
    const TemporaryFolder other;
    kept = folder.Path();
    EXPECT_EQ(kept.parent_path(), Temporary());
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_NE(other.Path(), kept);
    // Nested and not empty, so removing just the top folder would not be enough.
    fs::create_directories(kept / "a" / "b");
    WriteText(kept / "a" / "b" / "c.xlsx", "x");
    // Already gone: the destructor does not mind.
    fs::remove_all(other.Path());
  }
  EXPECT_FALSE(fs::exists(kept));

  // TMPDIR now names a folder that does not exist, and the constructor must throw rather than
  // create it. The old value returns when the test body ends, before TearDown runs.
  const ScopedVariable missing("TMPDIR", (Folder() / "falta").string());
  try {
    const TemporaryFolder folder;
    ADD_FAILURE() << "made " << folder.Path();
  } catch (const SpreadsheetError& error) {
    EXPECT_THAT(error.what(),
                StartsWith("Não foi possível encontrar a pasta temporária do sistema: "));
  }
}

TEST_F(OfficeTest, TheSuiteGetsEachPathAsOneArgumentAndAProfileOfItsOwn) {
  // A name no shell would leave alone, in a folder with blanks.
  const fs::path folder = Folder() / "pasta com espaço";
  fs::create_directory(folder);
  // Were the name ever read by a shell, the part in $( ) would create a file called invadido. The
  // checks further down look for that file.
  const fs::path source = folder / "-x $(touch invadido) 'a' \"b\";.fods";
  WriteText(source, "");
  // The expected result keeps the source's name and changes only the extension.
  const fs::path output = folder / "-x $(touch invadido) 'a' \"b\";.xlsx";
  const fs::path arguments = Folder() / "argumentos";
  const fs::path program = Folder() / "soffice falso";
  // The script writes each argument it gets on a line of its own, then creates an empty output
  // file, which is enough to count as converted.
  WriteScript(program, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                           testsupport::ShellQuote(arguments.string()) + "\n: > " +
                           testsupport::ShellQuote(output.string()));
  // A blank and letters outside ASCII, because the profile is passed as a file URL and has to be
  // percent-encoded: the blank becomes %20 and ç, two bytes in UTF-8, becomes %C3%A7.
  const fs::path temporary = Temporary() / "temporária ç";
  fs::create_directory(temporary);
  {
    const ScopedVariable soffice("CALCPROD_SOFFICE", program.string());
    const ScopedVariable tmpdir("TMPDIR", temporary.string());
    EXPECT_EQ(ConvertWithOffice(source, "xlsx", folder), output);
  }
  std::vector<std::string> lines;
  std::ifstream file(arguments);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // Four switches, the profile, and five for the conversion. A path split at its blanks would give
  // more lines.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 4),
              ElementsAre("--headless", "--norestore", "--nologo", "--nolockcheck"));
  EXPECT_THAT(lines[4], StartsWith("-env:UserInstallation=file://" + Temporary().string() +
                                   "/tempor%C3%A1ria%20%C3%A7/calcprod-"));
  EXPECT_THAT(lines[4], EndsWith("/profile"));
  EXPECT_THAT(std::vector(lines.begin() + 5, lines.end()),
              ElementsAre("--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir",
                          folder.string(), source.string()));
  EXPECT_FALSE(fs::exists(folder / "invadido"));
  EXPECT_FALSE(fs::exists(Folder() / "invadido"));
  // The profile's folder is gone once the conversion returns.
  EXPECT_TRUE(batchcore::Entries(temporary).empty());
  // Removed by the test itself, since TearDown expects the folder above it to be empty.
  fs::remove(temporary);
}

TEST_F(OfficeTest, AFailedConversionNamesTheSourceAndTheCause) {
  const fs::path source = Folder() / "lista.fods";
  WriteText(source, "");
  const fs::path script = Folder() / "soffice";
  const fs::path plain = Folder() / "soffice-sem-permissao";
  WriteText(plain, "#!/bin/sh\n");
  const std::string src = source.string();
  // The first three cases name a program that cannot be started and need no script. In the others
  // the script decides how the program ends. Its output is quoted from either stream and trimmed
  // of blanks, and "nenhuma mensagem" stands in when there was none.
  const struct {
    const char* name;
    std::string program;
    std::string body;  // of the script at `script`
    std::string message;
  } cases[] = {
      {"missing", (Folder() / "nao-existe").string(), "",
       "O LibreOffice (soffice) não está instalado: o programa " +
           (Folder() / "nao-existe").string() + " não foi encontrado para converter " + src},
      {"not on the path", "calcprod-soffice-que-nao-existe", "",
       "O LibreOffice (soffice) não está instalado: o programa calcprod-soffice-que-nao-existe "
       "não foi encontrado para converter " +
           src},
      {"not executable", plain.string(), "",
       "Não foi possível executar o LibreOffice (" + plain.string() + ") para converter " + src +
           ": " + std::strerror(EACCES)},
      {"exit status", script.string(), "echo '  Error: falhou  ' >&2\nexit 3",
       "O LibreOffice não conseguiu converter " + src +
           " para xlsx (código de saída 3): Error: falhou"},
      {"no output", script.string(), "echo 'convert: nada feito'",
       "O LibreOffice não converteu " + src + " para xlsx: convert: nada feito"},
      {"silent", script.string(), "exit 0",
       "O LibreOffice não converteu " + src + " para xlsx: nenhuma mensagem"},
      {"killed", script.string(), "kill -9 $$",
       "O LibreOffice parou com o sinal 9 ao converter " + src + " para xlsx: nenhuma mensagem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case that has a body, always at the same path.
    if (!c.body.empty()) WriteScript(script, c.body);
    // A file from before is not taken for the conversion's.
    WriteText(Folder() / "lista.xlsx", "antiga");
    const ScopedVariable soffice("CALCPROD_SOFFICE", c.program);
    EXPECT_EQ(ConversionError(source, std::chrono::seconds(60)), c.message);
  }

  // Neither a format the suite is not asked for nor a conversion over its own source.
  EXPECT_THROW(ConvertWithOffice(source, "csv", Folder()), std::invalid_argument);
  // With this source, format and folder the output would be the source itself. The call must throw
  // before anything is written, so the content is compared afterwards.
  const fs::path workbook = Folder() / "lista.xlsx";
  WriteText(workbook, "a fonte");
  EXPECT_THROW(ConvertWithOffice(workbook, "xlsx", Folder()), std::invalid_argument);
  EXPECT_EQ(testsupport::ReadFile(workbook), "a fonte");

  // Of a long output, its last lines.
  std::string lines;
  for (int line = 1; line <= 200; ++line) lines += "echo linha " + std::to_string(line) + "\n";
  WriteScript(script, lines + "exit 1");
  const ScopedVariable soffice("CALCPROD_SOFFICE", script.string());
  const std::string message = ConversionError(source, std::chrono::seconds(60));
  // The message starts its quotation at a whole line, not in the middle of one.
  EXPECT_THAT(message, StartsWith("O LibreOffice não conseguiu converter " + src +
                                  " para xlsx (código de saída 1): linha "));
  EXPECT_THAT(message, EndsWith("\nlinha 199\nlinha 200"));
  EXPECT_THAT(message, Not(HasSubstr("linha 100\n")));
}

TEST_F(OfficeTest, AConversionPastItsTimeIsStoppedWithAllItStarted) {
  const fs::path source = Folder() / "lista.fods";
  WriteText(source, "");
  const fs::path pid = Folder() / "pid";
  const fs::path script = Folder() / "soffice";
  // The shell starts a sleep in the background, notes its process id and waits. Stopping only the
  // shell would leave the sleep running, which is what this test looks for.
  WriteScript(script, "sleep 60 &\necho $! > " + testsupport::ShellQuote(pid.string()) + "\nwait");
  const ScopedVariable soffice("CALCPROD_SOFFICE", script.string());
  EXPECT_EQ(ConversionError(source, std::chrono::seconds(1)),
            "O LibreOffice não terminou a conversão de " + source.string() +
                " no tempo limite de 1 s e foi interrompido");
  // The script's echo ends the id with a newline, which must not get into the /proc path.
  const std::string sleeper =
      testsupport::ReadFile(pid).substr(0, testsupport::ReadFile(pid).find('\n'));
  // An empty id would make Running return false and the test pass for nothing.
  ASSERT_FALSE(sleeper.empty());
  // The signal may take a moment to land.
  for (int wait = 0; wait < 200 && Running(sleeper); ++wait) {
    // At most 200 waits of 50 ms, 10 s in all. That is well short of the sleep's 60 s, so it
    // cannot pass by the sleep ending on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(Running(sleeper));
}

TEST_F(OfficeTest, ASourceTheSuiteCannotLoadIsNoConversion) {
  const fs::path source = Folder() / "notas.txt";
  WriteText(source, "isto não é uma planilha\n");
  // Only the start is compared, because the rest is whatever the program itself printed.
  EXPECT_THAT(ConversionError(source, std::chrono::seconds(120)),
              StartsWith("O LibreOffice não converteu " + source.string() + " para xlsx: "));
}

}  // namespace
