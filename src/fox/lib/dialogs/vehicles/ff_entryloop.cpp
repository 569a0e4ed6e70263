/*
 * Drives the callbacks of an entry loop: show, run, read, store, broadcast, move on. An inner loop
 * repeats the modal run until the store succeeds, so a pass stores at most one entry. Leaving it
 * early, by Cancel or a failed read, keeps stored negative and ends the outer loop too.
 */
#include <dialogs/vehicles/ff_entryloop.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

bool ffRunEntryLoop(FF_App *app, FF_Dialog &dialog, const FF_EntryLoop &loop) {
  bool accepted = false;
  for (int pass = 0;; pass++) {
    // The dialog is prepared once; later passes only refill it.
    const int shown = pass == 0 ? ffPrepareDialog(dialog, loop.showEntry) : loop.showEntry();
    if (shown < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to show the entry (%d)", shown);
      break;
    }
    if (FXWindow *focus = pass > 0 && loop.laterFocus ? loop.laterFocus : loop.focus) focus->setFocus();
    int stored = -1;
    while (stored < 0) {
      if (ffRunModal(dialog) == 0) break;
      if (loop.readEntry() != 0) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Should not happen");
        break;
      }
      stored = loop.storeEntry();
      if (stored < 0) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to store entry (%d)", stored);
        FF_ShowDatabaseError(app, &dialog, loop.storeStep, stored);
      }
    }
    if (stored < 0) break;
    for (int table : loop.tableTypes) app->signalTableChanged(table);
    // Runs after the last entry too, before wantsAnother is asked.
    loop.nextEntry();
    if (!loop.wantsAnother()) {
      accepted = true;
      break;
    }
  }
  dialog.fini();
  dialog.hide();
  return accepted;
}

BE_BOOK *ffEntryBook(FF_App *app) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) VELK_LOG_ERROR(FF_LOG_DOMAIN, "No open book");
  return book;
}
