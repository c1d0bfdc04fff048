#include "db/ini_file.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "db/atomic_file.h"

namespace db {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // A file that cannot even be looked at (a folder without access) is not a missing one.
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) throw std::runtime_error("Cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  const std::string copy(text);  // the parser needs a NUL-terminated text
  ini_parse_string(copy.c_str(), &IniFile::OnPair, &file);
  return file;
}

int IniFile::OnPair(void* self, const char* section, const char* key, const char* value) {
  auto& file = *static_cast<IniFile*>(self);
  Section* target = file.FindSection(section);
  if (target == nullptr) target = &file.sections_.emplace_back(Section{section, {}});
  // The first of two equal keys wins, as with the classic profile functions.
  const bool known =
      std::ranges::any_of(target->entries, [&](const Entry& e) { return SameName(e.key, key); });
  if (!known) target->entries.push_back({key, value});
  return 1;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  auto it =
      std::ranges::find_if(sections_, [&](const Section& s) { return SameName(s.name, name); });
  return it == sections_.end() ? nullptr : &*it;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  return const_cast<IniFile*>(this)->FindSection(name);
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  for (const Entry& e : s->entries) {
    if (SameName(e.key, key)) return e.value;
  }
  return std::nullopt;
}

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view fallback) const {
  return Find(section, key).value_or(std::string(fallback));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto text = Find(section, key);
  if (!text || text->empty()) return fallback;
  std::string_view digits = *text;
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : fallback;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = FindSection(section);
  if (s == nullptr) s = &sections_.emplace_back(Section{std::string(section), {}});
  for (Entry& e : s->entries) {
    if (SameName(e.key, key)) {
      e.value = value;
      return;
    }
  }
  s->entries.push_back({std::string(key), std::string(value)});
}

std::string IniFile::ToText() const {
  std::string text;
  for (const Section& s : sections_) {
    if (!text.empty()) text += '\n';
    text += '[' + s.name + "]\n";
    for (const Entry& e : s.entries) text += e.key + '=' + e.value + '\n';
  }
  return text;
}

void IniFile::Save(const std::filesystem::path& path) const { ReplaceFile(path, ToText()); }

}  // namespace db
