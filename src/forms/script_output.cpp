/*
 * Builds the text printed for messages, control values and warnings. PrintedLine and MessageLine
 * pass their free text through OneLine, which keeps breaks visible, while JoinedLine folds them
 * away. The two constant tables supply the printed words, and ButtonsShown also walks the button
 * table in reverse, from answers back to a set. No state is kept between calls.
 */
#include "forms/script_output.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace forms {
namespace {

constexpr std::array<std::pair<Icon, std::string_view>, 5> kIconNames = {{
    {Icon::None, "None"},
    {Icon::Information, "Information"},
    {Icon::Warning, "Warning"},
    {Icon::Error, "Error"},
    {Icon::Question, "Question"},
}};

// ButtonsShown tries only the sets listed here, so a set left out is never recognised.
constexpr std::array<std::pair<Buttons, std::string_view>, 6> kButtonsNames = {{
    {Buttons::Ok, "OK"},
    {Buttons::OkCancel, "OKCancel"},
    {Buttons::YesNo, "YesNo"},
    {Buttons::YesNoCancel, "YesNoCancel"},
    {Buttons::RetryCancel, "RetryCancel"},
    {Buttons::AbortRetryIgnore, "AbortRetryIgnore"},
}};

template <class Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Value, std::string_view>, N>& names,
                        Value value) {
  for (const auto& [v, name] : names) {
    if (v == value) return name;
  }
  // A value without an entry prints as the first one, "None" or "OK", so the tables must not be
  // empty.
  return names.front().second;
}

}  // namespace

std::string JoinedLine(std::string_view text) {
  std::string line;
  bool blank = false;
  for (const char c : text) {
    if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
      // The blank is only noted here and written before the next visible character, so " a\r\n\tb
      // " gives "a b" with nothing at either end.
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

std::string OneLine(std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      line += "\\n";
      // Skips the "\n" of a "\r\n" pair, which would otherwise print as two breaks.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string PrintedLine(std::string_view name, std::string_view text) {
  return std::string(name) + " = " + OneLine(text);
}

std::string MessageLine(const Message& message, ModalResult answer) {
  return "message [" + OneLine(message.caption) + "] " +
         std::string(NameOf(kIconNames, message.icon)) + ' ' +
         std::string(NameOf(kButtonsNames, message.buttons)) + ": " + OneLine(message.text) +
         " -> " + std::string(ModalResultName(answer));
}

std::optional<Buttons> ButtonsShown(std::span<const ModalResult> answers) {
  for (const auto& [buttons, name] : kButtonsNames) {
    // Length and order must both match.
    if (std::ranges::equal(ButtonsOf(buttons), answers)) return buttons;
  }
  return std::nullopt;
}

std::string UnaskedAnswersWarning(std::string_view script_name) {
  return std::string(script_name) + ": warning: answers the script gave were never asked for";
}

}  // namespace forms
