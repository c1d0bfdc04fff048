/*
 * Checks that db::ReplaceFile swaps a file's content completely or not at all, and that a settings
 * file saved through IniFile has the same protection. Each test works in the fixture's folder and
 * compares its entries afterwards, which also exposes temporary files left behind. Full disks are
 * imitated with a file size limit that lasts as long as its FileSizeLimit object.
 */
#include "db/atomic_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "batch_core/write_failures.h"
#include "db/ini_file.h"
#include "support/database_test.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using batchcore::Entries;
using batchcore::FileSizeLimit;
using testing::ElementsAre;

class ReplaceFileTest : public testsupport::DatabaseTest {};

// fs::status follows symbolic links, so for a link this gives the permissions of its target.
fs::perms Permissions(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
  const fs::path path = Folder() / "CalcTemp.xml";
  // The umask belongs to the whole process, so it is fixed only around the creation and put back
  // before the checks. With 022 a file requested as 0666 ends up as 0644.
  const mode_t mask = ::umask(022);
  db::ReplaceFile(path, "first");
  const fs::perms created = Permissions(path);
  ::umask(mask);
  EXPECT_EQ(testsupport::ReadFile(path), "first");
  EXPECT_EQ(created, static_cast<fs::perms>(0644));

  // 0640 differs from what a newly created file gets under the mask above, so a replacement that
  // lost the old permissions would be noticed.
  fs::permissions(path, static_cast<fs::perms>(0640));
  db::ReplaceFile(path, std::string(100000, 'x'));
  EXPECT_EQ(testsupport::ReadFile(path), std::string(100000, 'x'));
  EXPECT_EQ(Permissions(path), static_cast<fs::perms>(0640));
  // Empty content is a valid replacement: the file remains, with length zero.
  db::ReplaceFile(path, "");
  EXPECT_EQ(testsupport::ReadFile(path), "");
  EXPECT_THAT(Entries(Folder()), ElementsAre("CalcTemp.xml"));
}

TEST_F(ReplaceFileTest, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  fs::create_directory(Folder() / "real");
  const fs::path file = Folder() / "real" / "config.ini";
  const fs::path link = Folder() / "config.ini";
  db::ReplaceFile(file, "old");
  // The target is relative and is resolved from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real/config.ini", link);
  db::ReplaceFile(link, "new");
  // Renaming a new file over the link itself would have turned it into a regular file and left the
  // target with "old".
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testsupport::ReadFile(file), "new");
  EXPECT_THAT(Entries(Folder() / "real"), ElementsAre("config.ini"));
}

TEST_F(ReplaceFileTest, AFailureNamesThePathAndTheCauseAndLeavesTheFolderAsItWas) {
  const fs::path folder = Folder() / "lists";
  fs::create_directory(folder);
  fs::create_directory(folder / "taken");
  db::ReplaceFile(folder / "kept.xml", "previous");
  db::ReplaceFile(folder / "plain", "a file, not a folder");
  // Each cause is the errno value whose text must end the message; full_disk selects the case that
  // needs the size limit.
  const struct {
    const char* name;
    fs::path path;
    int cause;
    bool full_disk;
  } cases[] = {
      {"a folder stands at the path", folder / "taken", EISDIR, false},
      {"the folder is missing", folder / "missing" / "x.xml", ENOENT, false},
      {"the parent is a file", folder / "plain" / "x.xml", ENOTDIR, false},
      {"the disk is full", folder / "kept.xml", EFBIG, true},
  };
  const auto before = Entries(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Declared inside the try block, so unwinding lifts the limit before the handler and the
      // checks below run. The 5000 bytes written exceed its 1000.
      std::optional<FileSizeLimit> limit;
      if (c.full_disk) limit.emplace(1000);
      db::ReplaceFile(c.path, std::string(5000, 'n'));
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(),
                "Não foi possível gravar " + c.path.string() + ": " + std::strerror(c.cause));
    }
    // Checked after each case, so a leftover is reported under the case that caused it.
    EXPECT_EQ(Entries(folder), before);
    EXPECT_EQ(testsupport::ReadFile(folder / "kept.xml"), "previous");
  }
}

TEST_F(ReplaceFileTest, ASettingsFileThatCannotBeWrittenKeepsItsContent) {
  const fs::path path = Folder() / "config_columns.ini";
  db::IniFile before;
  before.Write("LINHA", "Cabecalho", "3");
  before.Save(path);

  db::IniFile after;
  after.Write("LINHA", "Cabecalho", "4");
  // Makes the new file larger than the 1000-byte limit, so the save fails although the changed key
  // itself is short.
  after.Write("COLUNA", "Obs", std::string(5000, 'Z'));
  {
    const FileSizeLimit limit(1000);
    EXPECT_THROW(after.Save(path), std::runtime_error);
  }
  // The fallback is 0, so 3 can come only from the old file: 4 would mean the new content got
  // through, and 0 a truncated or missing one.
  EXPECT_EQ(db::IniFile::Load(path).ReadInteger("LINHA", "Cabecalho", 0), 3);
  EXPECT_THAT(Entries(Folder()), ElementsAre("config_columns.ini"));
}

}  // namespace
