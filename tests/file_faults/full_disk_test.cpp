// A disk that fills: every file the program writes fails with its path and the cause, keeps
// the previous file byte for byte and leaves no temporary file behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "batch_core/write_failures.h"
#include "batch_window/batch_window_fixture.h"
#include "file_faults/mounts.h"
#include "forms/headless_ui.h"
#include "forms/user_input.h"
#include "support/database_test.h"
#include "support/files.h"
#include "window/error_log.h"

namespace {

namespace fs = std::filesystem;
using batchcore::Entries;
using filefaults::SmallDisk;
using ::testing::HasSubstr;
using testsupport::ReadFile;

// Room enough for the files each test writes first, so the failures come only after Fill().
constexpr std::size_t kDiskSize = 256 * 1024;
// The C library's text for ENOSPC. The messages carry it in English after their Portuguese
// wording.
constexpr char kNoSpace[] = "No space left on device";

// The disk is set up while the fixture is constructed, inside the folder of the base class.
// Members are destroyed before bases, so it goes before that base does.
class FullDiskTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override { SKIP_WITHOUT_DISK(disk); }

  SmallDisk disk{Folder() / "disco", kDiskSize};
};

// Longer than a page, so that no report fits into what is left of the last page of the log.
window::ErrorReport LongReport() {
  // The time is fixed, so every call gives an equal report, and the tests can build the expected
  // log from the first one written.
  return {.message = "Falhou: " + std::string(5000, 'x') + "\nfim",
          .kind = "SystemError",
          .focused_control = "eCodigo",
          .window_caption = "Cálculos",
          .time = std::chrono::system_clock::from_time_t(1700000000)};
}

TEST_F(FullDiskTest, AReportIsAppendedWholeOrNotAtAll) {
  const fs::path log = disk.Folder() / window::kErrorLogName;
  window::LogError(disk.Folder(), LongReport());
  const std::string first = ReadFile(log);
  // 62 signs and two line ends, 66 characters. It stands once at the head of the log, before the
  // first report.
  const std::string header = std::string(62, '=') + "\r\n\r\n";
  ASSERT_TRUE(first.starts_with(header));

  disk.Fill();
  // Several attempts, since each could leave a fragment of its own; the log must still equal the
  // single report written while there was room.
  for (int i = 0; i < 3; ++i) window::LogError(disk.Folder(), LongReport());
  EXPECT_EQ(ReadFile(log), first);
  EXPECT_EQ(Entries(disk.Folder()),
            (std::set<std::string>{window::kErrorLogName, SmallDisk::kFiller}));

  // Once there is room again, the next report follows the last whole one.
  disk.Free();
  window::LogError(disk.Folder(), LongReport());
  // A later report is preceded by a line of dashes instead of the header, so the expected tail is
  // the first log without its 66 leading characters.
  EXPECT_EQ(ReadFile(log),
            first + "\r\n" + std::string(62, '-') + "\r\n\r\n" + first.substr(header.size()));
}

TEST_F(FullDiskTest, TheClerkStillSeesTheErrorThatCouldNotBeLogged) {
  window::LogError(disk.Folder(), LongReport());
  const std::string before = ReadFile(disk.Folder() / window::kErrorLogName);
  disk.Fill();
  forms::HeadlessUi ui;
  db::Connection connection;
  window::ReportError({.ui = ui,
                       .connection = connection,
                       .log_folder = disk.Folder(),
                       .window_caption = "Cálculos",
                       .focused_control = "eCodigo"},
                      std::make_exception_ptr(std::runtime_error(LongReport().message)));
  // Exactly one box: the failed logging neither replaces the clerk's message nor adds a second
  // one.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_THAT(ui.Messages()[0].message.text, HasSubstr(LongReport().message));
  EXPECT_EQ(ReadFile(disk.Folder() / window::kErrorLogName), before);
}

class LogAppendTest : public testsupport::DatabaseTest {};

TEST_F(LogAppendTest, ProcessesAppendingAtOnceKeepEveryReportWhole) {
  // All processes write the same report, so the expected log is the same in whatever order their
  // appends land.
  window::ErrorReport report = LongReport();
  report.message = "Falhou\nna linha dois";
  constexpr int kProcesses = 4;
  constexpr int kReports = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kReports; ++i) window::LogError(Folder(), report);
      // _exit ends the child here without running destructors or exit handlers copied from the
      // parent, which still uses the fixture and its folder.
      _exit(0);
    }
    children.push_back(child);
  }
  // Every child is waited for before the log is read; otherwise reports could still be missing
  // from it.
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string log = ReadFile(Folder() / window::kErrorLogName);
  const std::string header = std::string(62, '=') + "\r\n\r\n";
  ASSERT_TRUE(log.starts_with(header));
  // find() counts from the start of the log, so the header's length is taken off again. With the
  // blank line at 266, the entry is 266 + 4 - 66 = 204 characters, its closing blank line
  // included. This relies on the report having no blank line inside.
  const std::string entry =
      log.substr(header.size(), log.find("\r\n\r\n", header.size()) + 4 - header.size());
  std::string expected = header + entry;
  // Starts at 1 because the first entry follows the header directly: 4 * 25 = 100 entries have 99
  // separators.
  for (int i = 1; i < kProcesses * kReports; ++i) {
    expected += "\r\n" + std::string(62, '-') + "\r\n\r\n" + entry;
  }
  EXPECT_EQ(log, expected);
}

// Loses a few reports on a full disk of its own, which is gone again on return.
int LoseReports() {
  const fs::path folder = fs::temp_directory_path() / ("calcprod-log-" + std::to_string(getpid()));
  {
    // The inner block ends the disk's life before remove_all, as a folder that is still a mount
    // point cannot be removed.
    SmallDisk disk(folder, kDiskSize);
    disk.Fill();
    for (int i = 0; i < 3; ++i) window::LogError(folder, LongReport());
  }
  fs::remove_all(folder);
  return 0;
}

TEST(LostLogTest, IsToldOnceOnTheStandardError) {
  if (const std::string refusal = filefaults::MountRefusal(); !refusal.empty()) {
    GTEST_SKIP() << refusal;
  }
  // A fresh process: the first loss is told once per process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern is anchored at both ends, so it must match the whole error output: three lost
  // reports, one line.
  EXPECT_EXIT(std::exit(LoseReports()), ::testing::ExitedWithCode(0),
              "^Não foi possível gravar o registro de erros /[^\n]*/KOAError\\.log: "
              "No space left on device\n$");
}

TEST_F(FullDiskTest, TheImportLayoutIsShownWithItsCauseAndTheOldFileStays) {
  const fs::path file = disk.Folder() / "config_columns.ini";
  batch::ImportLayout layout;
  layout.Codigo = "A";
  batch::SaveImportLayout(layout, file);
  const std::string before = ReadFile(file);
  disk.Fill();

  forms::HeadlessUi ui;
  layout.Codigo = "B";
  // Queued beforehand because ShowLayoutForm runs the form before it returns. After the failed
  // save the form is still open, and Button2 then leaves it, hence the false result below.
  ui.QueueModal([&](forms::Form& form) {
    forms::UserClick(form.Get("btOk"));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const forms::Message& message = ui.Messages()[0].message;
    EXPECT_THAT(message.text, HasSubstr(file.string()));
    EXPECT_THAT(message.text, HasSubstr(kNoSpace));
    EXPECT_EQ(message.icon, forms::Icon::Error);
    forms::UserClick(form.Get("Button2"));
  });
  EXPECT_FALSE(batch::ShowLayoutForm(ui, layout, file));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(Entries(disk.Folder()),
            (std::set<std::string>{"config_columns.ini", SmallDisk::kFiller}));
}

// The batch window with its list folder on the small disk.
class FullListDiskTest : public batchtest::BatchWindowTest {
 protected:
  // The disk already covers the list folder when this runs, so whatever the base's setup puts
  // there lands on it.
  void SetUp() override {
    SKIP_WITHOUT_DISK(disk);
    BatchWindowTest::SetUp();
  }

  SmallDisk disk{ListFolder(), kDiskSize};
};

TEST_F(FullListDiskTest, TheListIsShownWithItsCauseAndTheOldFileStays) {
  InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\n");
  const fs::path file = ListFolder() / "CalcTemp.xml";
  const std::string before = ReadFile(file);
  ASSERT_FALSE(before.empty());
  disk.Fill();
  // Closing the window stores its list.
  const std::string out = InBatchWindow("click Button8\ntype eCodigo 5000123\nkey Enter\n");
  EXPECT_THAT(out, HasSubstr("Não foi possível gravar " + file.string() + ": " + kNoSpace));
  // The error log can take the report because it lies outside the full list folder, as the entries
  // below show.
  EXPECT_THAT(ReadFile(Log()), HasSubstr(file.string()));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(Entries(ListFolder()), (std::set<std::string>{"CalcTemp.xml", SmallDisk::kFiller}));
}

TEST_F(FullListDiskTest, AnExportIsShownWithItsCauseAndTheOldFileStays) {
  const fs::path file = ListFolder() / "lista.xlsx";
  InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\nchoose " + file.string() +
                "\nclick Button3\n");
  const std::string before = ReadFile(file);
  // An xlsx file is a zip archive, which starts with "PK". This makes sure a real export exists to
  // be compared later.
  ASSERT_TRUE(before.starts_with("PK"));
  disk.Fill();
  const std::string out = InBatchWindow("choose " + file.string() + "\nclick Button3\n");
  EXPECT_THAT(out, HasSubstr("Erro ao salvar o arquivo: "));
  EXPECT_THAT(out, HasSubstr(file.string()));
  EXPECT_THAT(out, HasSubstr(kNoSpace));
  EXPECT_EQ(ReadFile(file), before);
  // CalcTemp.xml is there because closing the first window stored its list.
  EXPECT_EQ(Entries(ListFolder()),
            (std::set<std::string>{"CalcTemp.xml", "lista.xlsx", SmallDisk::kFiller}));
}

}  // namespace
