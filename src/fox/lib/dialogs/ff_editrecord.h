#pragma once
// The static entry of a dialog that edits one record in place, written once: the dialog
// shows the record with toGui(record) and writes the input back with fromGui(record) after
// Ok, through the one runner (ffRunDialog).
#include <velkano/logger.h>

#include <app/ff_dialog.h>
#include <app/ff_logdomain.h>

class FF_App;

// Runs dialog on record → true when the user accepted and fromGui wrote the record; after
// Cancel the record is untouched.
template <class Dialog, class Record>
bool ffRunOnRecord(Dialog &dialog, Record *record) {
  return ffRunDialog(
      dialog, [&] { return dialog.toGui(record); }, [&] { return dialog.fromGui(record); });
}

// The usual entry: a Dialog(app, owner or the root window, title) run on record.
template <class Dialog, class Record>
bool ffEditRecord(FF_App *app, FXWindow *owner, const FXString &title, Record *record) {
  Dialog dialog(app, ffDialogOwner(owner), title);
  return ffRunOnRecord(dialog, record);
}

// Whether an entry was given a record; a NULL one is logged with missingText ("No account").
inline bool ffRecordGiven(const void *record, const char *missingText) {
  if (record) return true;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", missingText);
  return false;
}

// The three members every record-editing dialog has, declared in one line:
// FF_RECORD_DIALOG_IO(BE_TAX) declares `int toGui(const BE_TAX *record)` (shows the record),
// `int checkInput(bool quiet) override` (whether the input can be written; unless quiet the
// user is told why not) and `int fromGui(BE_TAX *record)` (writes the input into the
// record), each → 0 or an error code. The class's comments above the line say what its own
// ones show, check and write.
#define FF_RECORD_DIALOG_IO(Record)    \
  int toGui(const Record *record);     \
  int checkInput(bool quiet) override; \
  int fromGui(Record *record)
