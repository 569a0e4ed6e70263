#pragma once
// The entry loop of the refueling and meter-reading dialogs: each accepted pass is stored
// in the book by the dialog and broadcast; "Another" keeps the dialog open for the next
// entry, which starts from the one just stored. A store the book refuses is shown
// ("Database Error") and the same input offered again.
#include <functional>

#include <fx.h>

class FF_App;
class FF_Dialog;

struct FF_EntryLoop {
  std::function<int()> showEntry;      // makes the pass's entry from the working record and shows it
  std::function<int()> readEntry;      // the dialog's fields into the entry → 0 or negative
  std::function<int()> storeEntry;     // adds the entry to the book → 0 or the book's code
  std::function<void()> nextEntry;     // the stored entry becomes the working record
  std::function<bool()> wantsAnother;  // whether the pass ended with "Another"
  FXWindow *focus = nullptr;           // the field that gets the focus at each pass
  const char *storeStep = nullptr;     // the failed step's text with one "%d"
  int tableType = 0;                   // broadcast after each stored entry
};

// Runs the dialog's passes → true when the last pass ended with Ok and was stored; false on
// Cancel (entries of earlier passes stay stored) or when an entry cannot be shown or read.
bool ffRunEntryLoop(FF_App *app, FF_Dialog &dialog, const FF_EntryLoop &loop);
