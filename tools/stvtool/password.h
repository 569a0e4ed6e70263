#pragma once
// Password input of the installed console GUI for scripts.

typedef struct VELK_GUI VELK_GUI;

namespace stvtool {

// Lets password requests take their answer from standard input when that is not a
// terminal (a password piped in by a script or a test); on a terminal the console GUI
// asks as before.
void installPipedPasswordInput(VELK_GUI *gui);

}  // namespace stvtool
