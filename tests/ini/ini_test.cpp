/*
 * Checks reading, writing and saving of INI text. Parse and Load give an object that is asked by
 * section and key, without regard to case, and Write changes it in memory until ToText or Save
 * puts it out. A missing file counts as empty, while a line that cannot be read is an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/ini_file.h"

namespace {

TEST(IniFile, ReadsPathsAsWrittenWithoutRegardToCase) {
  // A value runs from the first equals sign to the line end, so colons and backslashes survive,
  // and blanks around the sign are dropped. When a key is repeated the first value wins.
  const auto ini = db::IniFile::Parse(
      "; database paths\r\n"
      "[DB]\r\n"
      "MIRAVE=192.168.0.10:d:\\koa\\dados\\koa.fdb\r\n"
      "suporte = server/3051:d:\\koa\\dados\\koasuporte.fdb\r\n"
      "MIRAVE=ignored second value\r\n");
  EXPECT_EQ(ini.Find("db", "mirave"), "192.168.0.10:d:\\koa\\dados\\koa.fdb");
  EXPECT_EQ(ini.Find("DB", "SUPORTE"), "server/3051:d:\\koa\\dados\\koasuporte.fdb");
  EXPECT_EQ(ini.Find("DB", "DUNEL"), std::nullopt);
  EXPECT_EQ(ini.Find("OTHER", "MIRAVE"), std::nullopt);
  EXPECT_EQ(ini.Read("DB", "DUNEL", "fallback"), "fallback");
}

TEST(IniFile, ReadsWholeNumbersOrTheFallback) {
  // The whole value has to be a number, with an optional sign: 1.5, x7 and an empty value give the
  // fallback 99, as does the missing key G.
  const auto ini = db::IniFile::Parse("[S]\nA=12\nB=-3\nC=1.5\nD=\nE=x7\nF=+4\n");
  const struct {
    const char* key;
    int expected;
  } cases[] = {{"A", 12}, {"B", -3}, {"C", 99}, {"D", 99}, {"E", 99}, {"F", 4}, {"G", 99}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.expected) << c.key;
}

TEST(IniFile, WritesInTheOrderOfTheWritesAndReadsBack) {
  db::IniFile ini;
  ini.Write("Geral", "Cabecalho", "1");
  ini.Write("50000", "Preco1", "");
  ini.Write("Geral", "Aba", "2");
  // Finds the entry written first despite the other case and replaces its value in place, so the
  // first spelling and position stay.
  ini.Write("geral", "CABECALHO", "3");
  EXPECT_EQ(ini.ToText(), "[Geral]\nCabecalho=3\nAba=2\n\n[50000]\nPreco1=\n");

  const auto dir = std::filesystem::path(testing::TempDir()) / "ini_round_trip";
  std::filesystem::create_directories(dir);
  ini.Save(dir / "config.ini");
  const auto back = db::IniFile::Load(dir / "config.ini");
  // A key with an empty value is found as an empty string, unlike a missing key, which gives
  // nullopt.
  EXPECT_EQ(back.Find("50000", "Preco1"), "");
  EXPECT_EQ(back.ReadInteger("Geral", "Cabecalho", 0), 3);
  std::filesystem::remove_all(dir);
}

TEST(IniFile, MissingFileIsEmptyAndUnwritablePathFails) {
  // The folder itself is missing: Load takes that as an empty file, while Save does not create
  // folders and throws.
  const auto missing = std::filesystem::path(testing::TempDir()) / "no_such_dir" / "x.ini";
  EXPECT_EQ(db::IniFile::Load(missing).Find("DB", "MIRAVE"), std::nullopt);
  EXPECT_THROW(db::IniFile().Save(missing), std::runtime_error);
}

TEST(IniFile, ReadsEveryLineWhole) {
  const std::string path = "d:\\koa\\" + std::string(300, 'p') + "\\koa.fdb";
  // A comment longer than any buffer keeps its tail, which looks like a key, a comment.
  const std::string comment = "; " + std::string(250, '-') + " DUNEL=d:\\other.fdb";
  // A semicolon opens a comment at the start of a line but is part of the value further on, as in
  // SUPORTE.
  const auto ini = db::IniFile::Parse("[DB]\r\n" + comment + "\r\nMIRAVE=" + path +
                                      "\r\n  SUPORTE = s.fdb ; not a comment\r\n");
  EXPECT_EQ(ini.Find("DB", "MIRAVE"), path);
  EXPECT_EQ(ini.Find("DB", "DUNEL"), std::nullopt);
  EXPECT_EQ(ini.Find("DB", "SUPORTE"), "s.fdb ; not a comment");
}

TEST(IniFile, ALineThatCannotBeReadNamesTheFileAndTheLine) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {std::string("[DB]\nMIRAVE=a\0b\n", 15), "dbconfig.ini, linha 2: caractere nulo"},
      {"[DB]\n\nMIRAVE\n", "dbconfig.ini, linha 3: linha sem '='"},
      {"[DB\nMIRAVE=x\n", "dbconfig.ini, linha 1: seção sem ']'"},
  };
  for (const auto& c : cases) {
    try {
      db::IniFile::Parse(c.text, "dbconfig.ini");
      ADD_FAILURE() << "read: " << c.error;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

}  // namespace
