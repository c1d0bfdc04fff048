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
// Every line is read whole, whatever its length; blanks around names and values are dropped, and
// a line that begins with ";" or "#" is a comment (a ";" later in a line is part of the value).
// A line that is neither a section, a key nor a comment, or holds a NUL, is an error naming the
// file and the line.
class IniFile {
 public:
  // An empty file when `path` does not exist; std::runtime_error when it cannot be read.
  static IniFile Load(const std::filesystem::path& path);
  // `source` names the text in errors (a file's path); std::runtime_error for a line that
  // cannot be read.
  static IniFile Parse(std::string_view text, std::string_view source = {});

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

  std::vector<Section> sections_;
};

}  // namespace db
