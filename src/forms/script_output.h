#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "forms/ui.h"

// What the drivers of scripted sessions (script_syntax.h) print, so that the headless driver
// and the demo host write the same lines for the same thing shown.
namespace forms {

// Each line break ("\r\n", "\n" or "\r") as the two characters \n, so that every text printed
// stays on its own line.
std::string OneLine(std::string_view text);

// The text on one line for people rather than scripts: each line break or tab one blank, runs
// of blanks one, no blanks around.
std::string JoinedLine(std::string_view text);

// A name or text inside a driver's message: 'name'.
std::string Quoted(std::string_view text);

// NAME = TEXT, the text on one line: what `print` shows of a control.
std::string PrintedLine(std::string_view name, std::string_view text);

// message [CAPTION] ICON BUTTONS: TEXT -> ANSWER, caption and text on one line.
std::string MessageLine(const Message& message, ModalResult answer);

// The buttons a box shows, from the answers of its buttons in the order shown; nothing when no
// box of the Ui shows those.
std::optional<Buttons> ButtonsShown(std::span<const ModalResult> answers);

// The warning, naming the script, when answers it queued were never asked for.
std::string UnaskedAnswersWarning(std::string_view script_name);

}  // namespace forms
