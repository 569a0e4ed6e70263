#pragma once
// The console GUI of a command-line program.
#include <string>

#include <velkano/holders.h>

namespace console_program {

// A console GUI writing in charSet (nullptr: its default), non-interactive when asked.
velk::GuiPtr newConsoleGui(const char *charSet, bool nonInteractive);

// The character set of the user's locale, e.g. "UTF-8" ("" when unknown).
std::string terminalCharSet();

// A console GUI writing in the terminal's character set, non-interactive when asked.
velk::GuiPtr newTerminalConsoleGui(bool nonInteractive);

}  // namespace console_program
