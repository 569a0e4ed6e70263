// The console GUI: output in the terminal's character set.
#include <console_program/console_gui.h>

#include "console_gui.h"

namespace brindorcli {

velk::GuiPtr newConsoleGui(bool nonInteractive) { return console_program::newTerminalConsoleGui(nonInteractive); }

}  // namespace brindorcli
