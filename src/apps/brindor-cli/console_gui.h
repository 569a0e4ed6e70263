#pragma once
// The console GUI of the tool and the PIN file that answers the banking library's PIN
// requests.
#include <velkano/holders.h>

namespace brindorcli {

// A console GUI writing in the terminal's character set, non-interactive when asked.
velk::GuiPtr newConsoleGui(bool nonInteractive);

// The PIN file read into a new group "pins" → the group, or nullptr after a message on
// standard error. A file that others may read (or that is not a regular file of the
// user) is refused: it holds secrets.
velk::DbNodePtr readPinFile(const char *path);

}  // namespace brindorcli
