#pragma once
// The entry loop of the refueling, meter-reading and simple-transaction dialogs: each accepted pass is stored
// in the book by the dialog and broadcast; "Another" keeps the dialog open for the next
// entry, which starts from the one just stored. A store the book refuses is shown
// ("Database Error") and the same input offered again.
#include <cstdint>
#include <functional>
#include <vector>

#include <fx.h>

#include <app/ff_dialog.h>

typedef struct BE_BOOK BE_BOOK;
class FF_App;
class FF_Dialog;

struct FF_EntryLoop {
  std::function<int()> showEntry;      // makes the pass's entry from the working record and shows it
  std::function<int()> readEntry;      // the dialog's fields into the entry → 0 or negative
  std::function<int()> storeEntry;     // adds the entry to the book → 0 or the book's code
  std::function<void()> nextEntry;     // the stored entry becomes the working record
  std::function<bool()> wantsAnother;  // whether the pass ended with "Another"
  FXWindow *focus = nullptr;           // the field that gets the focus at each pass
  FXWindow *laterFocus = nullptr;      // when set, the field that gets it from the second pass on
  const char *storeStep = nullptr;     // the failed step's text with one "%d"
  std::vector<int> tableTypes;         // broadcast after each stored entry
};

// Runs the dialog's passes → true when the last pass ended with Ok and was stored; false on
// Cancel (entries of earlier passes stay stored) or when an entry cannot be shown or read.
bool ffRunEntryLoop(FF_App *app, FF_Dialog &dialog, const FF_EntryLoop &loop);

// The book of the application, NULL (logged) when none is open.
BE_BOOK *ffEntryBook(FF_App *app);

// What an entry loop over one record type needs of it.
template <class Record>
struct FF_EntryRecord {
  Record *(*dup)(const Record *);
  int (*add)(BE_BOOK *book, int tableType, Record *record, int lock);
  void (*setId)(Record *, uint32_t);
  void (*setDbId)(Record *, uint32_t);
  // Drops the values of a stored entry that becomes the next working record, so that none is
  // shown over the texts just typed.
  void (*clearValues)(Record *);
  const char *storeStep;  // the failed step's text with one "%d"
  int tableType;          // the table the entries go to, broadcast after each
};

// Enters records starting from tmpl (the caller's, never changed) in an entry dialog
// (toGui, fromGui, getDateField, the "Another" flag of FF_EntryDialog) built with the
// option anotherOpt, which shows its "Another" button. Each pass shows a copy of the working
// record; an add the book refuses leaves the entry without ids; a stored entry, without ids
// and values, becomes the next working record → as ffRunEntryLoop; false without a book.
template <class Dialog, class Holder>
bool ffEnterRecords(FF_App *app, FXWindow *owner, const FXString &title, FXuint anotherOpt,
                    const typename Holder::element_type *tmpl,
                    const FF_EntryRecord<typename Holder::element_type> &rec) {
  BE_BOOK *book = ffEntryBook(app);
  if (book == nullptr) return false;
  Dialog dialog(app, ffDialogOwner(owner), title, DECOR_ALL | anotherOpt);
  Holder work(rec.dup(tmpl));
  Holder entry;
  FF_EntryLoop loop;
  loop.showEntry = [&] {
    entry.reset(rec.dup(work.get()));
    dialog.clearAnother();
    return dialog.toGui(entry.get());
  };
  loop.readEntry = [&] { return dialog.fromGui(entry.get()); };
  loop.storeEntry = [&] {
    const int rv = rec.add(book, rec.tableType, entry.get(), 1);
    if (rv < 0) {
      // The aborted edit's ids are free again: the entry must not keep them.
      rec.setId(entry.get(), 0);
      rec.setDbId(entry.get(), 0);
    }
    return rv;
  };
  loop.nextEntry = [&] {
    // The next entry is a new object; its fields keep the texts just typed.
    work = std::move(entry);
    rec.setId(work.get(), 0);
    rec.setDbId(work.get(), 0);
    rec.clearValues(work.get());
  };
  loop.wantsAnother = [&] { return dialog.getAnother(); };
  loop.focus = dialog.getDateField();
  loop.storeStep = rec.storeStep;
  loop.tableTypes = {rec.tableType};
  return ffRunEntryLoop(app, dialog, loop);
}
