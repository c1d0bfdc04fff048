#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A Windows-style settings file: "[Section]" lines and "Key=Value" lines. Sections and keys
// match without regard to case, as the classic profile functions do; values are taken as
// written, without escape processing (they hold paths such as d:\koa\dados\koa.fdb).
// Reading goes through libinih, so its limits apply: a line is read up to 200 characters,
// " ;" starts a comment, and a line that begins with blanks continues the value above.
class IniFile {
 public:
  // An empty file when `path` does not exist; std::runtime_error when it cannot be read.
  static IniFile Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view text);

  // The first value of the key; std::nullopt when the section or key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value read as a whole number; `fallback` when it is missing or not a whole number.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

  // Replaces the value, or appends the key at the end of its section (the section at the end
  // of the file), so that a file written from scratch keeps the order of the writes.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  std::string ToText() const;
  // Writes the whole file; std::runtime_error when it cannot be written.
  void Save(const std::filesystem::path& path) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  static int OnPair(void* self, const char* section, const char* key, const char* value);

  std::vector<Section> sections_;
};

}  // namespace db
