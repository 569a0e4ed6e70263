#pragma once
// The program's own entries of the dialog table: every edit, select and pick dialog of this
// library. The library installs them in ffDialogs() when it is loaded; a test that replaced
// an entry takes the program's back from here.
#include <app/ff_dialogentries.h>

FF_DialogEntries ffBuiltInDialogs();
