// The table of dialog entries. It lives with the dialog base so that editors and views,
// which lie below the dialogs, reach every dialog through it.
#include <app/ff_dialogentries.h>

FF_DialogEntries &ffDialogs() {
  static FF_DialogEntries entries;
  return entries;
}
