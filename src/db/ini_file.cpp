/*
 * Turns settings text into an ordered list of sections and entries, looks values up in it and
 * writes it back as text. Load hands the bytes of a file to Parse; lookups and Write then work in
 * memory, and changes reach the disk through Save. Names are compared with SameName, and the
 * spelling stored first is the one kept. Comments and blank lines are not stored, so loading and
 * saving a file drops them.
 */
#include "db/ini_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "db/atomic_file.h"

namespace db {
namespace {

// Folds the ASCII letters alone, whatever the locale: "PATH" equals "path", but the bytes of an
// accented UTF-8 letter must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// The result is a view into the caller's text, so it must not outlive it. Text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // A file that cannot even be looked at (a folder without access) is not a missing one.
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  // Binary mode leaves the line ends as they are; Parse handles them itself.
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) throw std::runtime_error("Cannot read " + path.string());
  std::ostringstream text;
  // An empty file sets failbit on the string stream here, which does no harm: str() is still empty
  // and parses to no sections.
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

IniFile IniFile::Parse(std::string_view text, std::string_view source) {
  IniFile file;
  // Points into file.sections_, which may move when it grows; each emplace_back below therefore
  // sets the pointer anew.
  Section* section = nullptr;
  int number = 0;
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error(
        (source.empty() ? std::string("Linha ") : std::string(source) + ", linha ") +
        std::to_string(number) + ": " + what);
  };
  while (!text.empty()) {
    ++number;
    // The last line may lack a line end; min then turns npos into the rest of the text.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end);
    // CR LF is taken as one line end, so that line numbers in errors stay right: "a\r\n\r\nb" is
    // three lines, the second empty.
    if (text.starts_with("\r\n")) {
      text.remove_prefix(2);
    } else if (!text.empty()) {
      text.remove_prefix(1);
    }
    if (line.find('\0') != std::string_view::npos) fail("caractere nulo");
    line = Trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) fail("seção sem ']'");
      // Whatever follows the bracket is ignored: "[ Dados ] x" names the section "Dados".
      const std::string name(Trimmed(line.substr(1, close - 1)));
      // A header seen before continues its earlier section, so its keys compete with those already
      // there.
      section = file.FindSection(name);
      if (section == nullptr) section = &file.sections_.emplace_back(Section{name, {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) fail("linha sem '='");
    // Keys ahead of the first header go to a section with an empty name, which ToText writes as
    // "[]" and Parse reads back.
    if (section == nullptr) section = &file.sections_.emplace_back(Section{"", {}});
    const std::string key(Trimmed(line.substr(0, equals)));
    // The first of two equal keys wins, as with the classic profile functions.
    const bool known =
        std::ranges::any_of(section->entries, [&](const Entry& e) { return SameName(e.key, key); });
    // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
    if (!known) section->entries.push_back({key, std::string(Trimmed(line.substr(equals + 1)))});
  }
  return file;
}

// The pointer holds until a section is added to sections_.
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
  // A key that is present with an empty value yields the empty text, not the fallback.
  return Find(section, key).value_or(std::string(fallback));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto text = Find(section, key);
  if (!text || text->empty()) return fallback;
  std::string_view digits = *text;
  // from_chars accepts a minus sign but no plus.
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must use up the whole text and fit an int: "12x" and "99999999999" both give the
  // fallback.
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
