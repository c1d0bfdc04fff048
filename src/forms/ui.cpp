/*
 * Maps button sets to the answers they offer, and answers to and from their names. Both name
 * lookups walk one table, so a name produced by ModalResultName is also understood by
 * ModalResultFromName.
 */
#include "forms/ui.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace forms {
namespace {

constexpr std::array<std::pair<ModalResult, std::string_view>, 9> kResultNames = {{
    {ModalResult::None, "None"},
    {ModalResult::Ok, "OK"},
    {ModalResult::Cancel, "Cancel"},
    {ModalResult::Abort, "Abort"},
    {ModalResult::Retry, "Retry"},
    {ModalResult::Ignore, "Ignore"},
    {ModalResult::Yes, "Yes"},
    {ModalResult::No, "No"},
    {ModalResult::Close, "Close"},
}};

}  // namespace

// The order is the order of the buttons and counts: ButtonsShown compares it element by element.
std::vector<ModalResult> ButtonsOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return {ModalResult::Ok};
    case Buttons::OkCancel:
      return {ModalResult::Ok, ModalResult::Cancel};
    case Buttons::YesNo:
      return {ModalResult::Yes, ModalResult::No};
    case Buttons::YesNoCancel:
      return {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
    case Buttons::RetryCancel:
      return {ModalResult::Retry, ModalResult::Cancel};
    case Buttons::AbortRetryIgnore:
      return {ModalResult::Abort, ModalResult::Retry, ModalResult::Ignore};
  }
  // Reached just for a value that is none of the enumerators.
  return {ModalResult::Ok};
}

std::string_view ModalResultName(ModalResult result) {
  for (const auto& [r, name] : kResultNames) {
    if (r == result) return name;
  }
  return "None";
}

// Ignores case but needs the whole name: "cancel" gives Cancel, "can" and an empty name give
// nothing.
std::optional<ModalResult> ModalResultFromName(std::string_view name) {
  for (const auto& [result, result_name] : kResultNames) {
    const bool same = std::ranges::equal(name, result_name, [](char a, char b) {
      // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
      // bytes.
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
    if (same) return result;
  }
  return std::nullopt;
}

}  // namespace forms
