// Host and list folders that cannot be written or are missing: reading goes on, every write
// fails with its path and the cause, and nothing that was there changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "batch/import_layout.h"
#include "batch/layout_form.h"
#include "batch_window/batch_window_fixture.h"
#include "db/installation.h"
#include "file_faults/mounts.h"
#include "forms/headless_ui.h"
#include "forms/user_input.h"
#include "support/files.h"
#include "window/error_log.h"
#include "window_support/window_fixture.h"

namespace {

namespace fs = std::filesystem;
using filefaults::SmallDisk;
using ::testing::HasSubstr;
using testsupport::ReadFile;

constexpr std::size_t kDiskSize = 1024 * 1024;
// The C library's text for EROFS, which the messages have to carry as their cause.
constexpr char kReadOnly[] = "Read-only file system";

// The window with its host folder on a disk mounted read-only, holding the settings, an error
// log and an import layout.
class ReadOnlyHostTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    // The macro returns from SetUp when the mount was refused, so nothing below is written to the
    // plain folder, and gtest leaves the test body out.
    SKIP_WITHOUT_DISK(disk);
    // VERENDA points to a file that is not there, so picking that store has to fail, and the path
    // in the message proves that these settings were read.
    std::ofstream(disk.Folder() / "dbconfig.ini", std::ios::binary)
        << "[DB]\r\nSUPORTE=" << support << "\r\nMIRAVE=" << host
        << "\r\nVERENDA=" << (Folder() / "falta.fdb").string() << "\r\n";
    std::ofstream(disk.Folder() / window::kErrorLogName, std::ios::binary) << "antigo\r\n";
    batch::ImportLayout layout;
    layout.Codigo = "A";
    batch::SaveImportLayout(layout, disk.Folder() / "config_columns.ini");
    // Comes after the last write. The streams above are temporaries, closed at the end of their
    // statements; a file still open for writing would make the remount fail as busy.
    disk.MakeReadOnly();
    db::SetHostFolder(disk.Folder());
  }

  // As a member of the derived class it is built after the base, whose Folder() it needs, and
  // destroyed before it, so the disk is unmounted first.
  SmallDisk disk{Folder() / "host", kDiskSize};
};

TEST_F(ReadOnlyHostTest, TheWindowReadsItsSettingsAndShowsErrorsItCannotLog) {
  const auto result =
      session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas VERENDA\n"));
  ASSERT_EQ(result.status, 0) << result.err;
  // The settings were read: the pick failed on the store's own path.
  EXPECT_THAT(result.out, HasSubstr("Information OK: Banco de dados da loja VERENDA (" +
                                    (Folder() / "falta.fdb").string() + "): "));
  // The error was shown but could not be appended, so the log still holds its one old line.
  EXPECT_EQ(ReadFile(disk.Folder() / window::kErrorLogName), "antigo\r\n");
}

TEST_F(ReadOnlyHostTest, TheImportLayoutIsShownWithItsCauseAndTheOldFileStays) {
  const fs::path file = disk.Folder() / "config_columns.ini";
  const std::string before = ReadFile(file);
  batch::ImportLayout layout;
  LoadImportLayout(layout, file);
  EXPECT_EQ(layout.Codigo, "A");
  layout.Codigo = "B";
  forms::HeadlessUi ui;
  // Queued before ShowLayoutForm, which runs it as the user's part while the form is up.
  ui.QueueModal([&](forms::Form& form) {
    forms::UserClick(form.Get("btOk"));
    // A failed ASSERT in here leaves only this lambda, not the whole test.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_THAT(ui.Messages()[0].message.text,
                HasSubstr("Não foi possível gravar " + file.string() + ": " + kReadOnly));
    // The form still takes clicks after the failed save; this one ends it, and the call below
    // returns false.
    forms::UserClick(form.Get("Button2"));
  });
  EXPECT_FALSE(batch::ShowLayoutForm(ui, layout, file));
  EXPECT_EQ(ReadFile(file), before);
}

class MissingHostFolderTest : public testsupport::MainWindowTest {};

TEST_F(MissingHostFolderTest, IsNamedWhenAStoreIsPickedAndNeverCreated) {
  const fs::path missing = Folder() / "nao-existe";
  db::SetHostFolder(missing);
  const auto result = session.Run(Fill("callproc Cálculos {host} CAIXA x\nselect eLojas DUNEL\n"));
  ASSERT_EQ(result.status, 0) << result.err;
  // The parentheses stay empty because no path was read for either database; the message names the
  // settings file that was looked for instead.
  const std::string no_path = "(): nenhum caminho lido de " + (missing / "dbconfig.ini").string();
  EXPECT_THAT(result.out, HasSubstr("Information OK: Banco de dados de suporte " + no_path));
  EXPECT_THAT(result.out, HasSubstr("Information OK: Banco de dados da loja DUNEL " + no_path));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(session.Window().AIBKOA.IsOpen());
}

// The batch window with its list folder on a disk of its own.
class ReadOnlyListTest : public batchtest::BatchWindowTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISK(disk);
    BatchWindowTest::SetUp();
  }

  SmallDisk disk{Folder() / "lista", kDiskSize};
};

TEST_F(ReadOnlyListTest, TheListIsShownWithItsCauseAndTheOldFileStays) {
  db::SetListFolder(disk.Folder());
  // The first run writes the list while the disk still takes writes. The second uses another code,
  // 5000123, so a save that got through would change the file.
  InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\n");
  const fs::path file = disk.Folder() / "CalcTemp.xml";
  const std::string before = ReadFile(file);
  ASSERT_FALSE(before.empty());
  disk.MakeReadOnly();
  const std::string out = InBatchWindow("click Button8\ntype eCodigo 5000123\nkey Enter\n");
  EXPECT_THAT(out, HasSubstr("Não foi possível gravar " + file.string() + ": " + kReadOnly));
  EXPECT_EQ(ReadFile(file), before);
  // Counts the folder's entries: CalcTemp.xml alone, with no half-written file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.Folder()), {}), 1);
}

TEST_F(ReadOnlyListTest, AMissingListFolderOnAReadOnlyDiskIsNamedWithItsCause) {
  const fs::path folder = disk.Folder() / "ListaCalculo";
  db::SetListFolder(folder);
  // Remounted before the window first runs, so the list folder does not exist yet and cannot be
  // created either.
  disk.MakeReadOnly();
  const std::string out = InBatchWindow("click Button8\ntype eCodigo 1000123\nkey Enter\n");
  EXPECT_THAT(out, HasSubstr(folder.string()));
  EXPECT_THAT(out, HasSubstr(kReadOnly));
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
