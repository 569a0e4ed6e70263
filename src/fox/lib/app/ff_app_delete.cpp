// Deleting records from the GUI: inside one edit of the book the conflicts of the deletion
// are shown, the user's solutions checked (which may raise further conflicts, shown in the
// next pass), carried out from the last found to the first, and then the record deleted.
// Any failure or abort discards the whole edit.
#include <app/ff_app.h>
#include <app/ff_app_delete.h>

#include <array>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflict_fns.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <engine/lib/book/be_dbconflictsolution_fns.h>
#include <strovia/holders.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

// ALLOW_ABORT is what lets the user stop the run; presentConflictList looks for that answer after
// each solution.
constexpr uint32_t kResolveProgressFlags =
    VELK_GUI_PROGRESS_DELAY | VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_ALLOW_ABORT;

// What the deletion of a record of one table shows, and the tables it may change (the
// deleted one first; 0 ends the list early).
struct Deletion {
  // The key deletionOf searches by, and also the first entry of changes.
  int tableType;
  const char *caption;        // the question's title
  const char *question;       // "Are you sure ...?"
  const char *conflictText;   // above the conflicts
  const char *deleteFailure;  // one "%d"
  // Unfilled places are 0 and are skipped when broadcasting. A job fills two (job, item); an
  // account fills all four, so a table with more followers needs a larger array.
  std::array<int, 4> changes;
};

// Noun and noun must be string literals, because they are joined with the neighbouring text at
// compile time; the finished sentences are what FF_Tr receives later. Without further tables the
// list ends in a comma after tableType, which an initialiser allows.
#define FF_DELETION(tableType, Noun, noun, ...)                                                \
  Deletion {                                                                                   \
    tableType, "Delete " Noun, "Are you sure you want to delete the selected " noun "?",       \
        "<p>Deleting this " noun                                                               \
        " leads to the following conflicts. Please select appropriate solutions.</p>"          \
        "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>", \
        "Error deleting " noun ": %d", {                                                       \
      tableType, __VA_ARGS__                                                                   \
    }                                                                                          \
  }

// A table without an entry here cannot be deleted through this code: deletionOf finds nothing and
// the deletion is refused. The order of the entries has no meaning, as each table type occurs
// once.
const Deletion kDeletions[] = {
    FF_DELETION(BE_BOOK_TABLE_TYPE_ACCOUNT, "Account", "account", BE_BOOK_TABLE_TYPE_SPLIT,
                BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE),
    FF_DELETION(BE_BOOK_TABLE_TYPE_BANKACCOUNT, "Bank Account", "bank account", BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
                BE_BOOK_TABLE_TYPE_ACCOUNT),
    FF_DELETION(BE_BOOK_TABLE_TYPE_JOB, "Job", "job", BE_BOOK_TABLE_TYPE_ITEM),
    FF_DELETION(BE_BOOK_TABLE_TYPE_TASK, "Task", "task", BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM),
    FF_DELETION(BE_BOOK_TABLE_TYPE_PARTNER, "Partner", "partner", BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB,
                BE_BOOK_TABLE_TYPE_ACCOUNT),
    FF_DELETION(BE_BOOK_TABLE_TYPE_PARTNERGROUP, "Group", "partner group", BE_BOOK_TABLE_TYPE_PARTNER,
                BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_ACCOUNT),
    FF_DELETION(BE_BOOK_TABLE_TYPE_TAX, "Tax", "tax", BE_BOOK_TABLE_TYPE_ITEM, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES),
    FF_DELETION(BE_BOOK_TABLE_TYPE_TAXGROUP, "Group", "tax group", BE_BOOK_TABLE_TYPE_TAX, BE_BOOK_TABLE_TYPE_ITEM,
                BE_BOOK_TABLE_TYPE_ITEMTEMPLATES),
    FF_DELETION(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "Item", "item template"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, "Group", "item template group", BE_BOOK_TABLE_TYPE_ITEMTEMPLATES),
    FF_DELETION(BE_BOOK_TABLE_TYPE_VEHICLE, "Vehicle", "vehicle", BE_BOOK_TABLE_TYPE_REFUELING),
    FF_DELETION(BE_BOOK_TABLE_TYPE_VEHICLEGROUP, "Group", "vehicle group", BE_BOOK_TABLE_TYPE_VEHICLE,
                BE_BOOK_TABLE_TYPE_REFUELING),
    FF_DELETION(BE_BOOK_TABLE_TYPE_REFUELING, "Refueling", "refueling"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_COUNTERTYPE, "Counter", "counter", BE_BOOK_TABLE_TYPE_COUNTERVALUE),
    FF_DELETION(BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, "Group", "counter group", BE_BOOK_TABLE_TYPE_COUNTERTYPE,
                BE_BOOK_TABLE_TYPE_COUNTERVALUE),
    FF_DELETION(BE_BOOK_TABLE_TYPE_COUNTERVALUE, "Value", "reading"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_SHARE, "Share", "share", BE_BOOK_TABLE_TYPE_SHAREPRICE, BE_BOOK_TABLE_TYPE_LOT,
                BE_BOOK_TABLE_TYPE_TRADEITEM),
    FF_DELETION(BE_BOOK_TABLE_TYPE_SHAREGROUP, "Group", "share group", BE_BOOK_TABLE_TYPE_SHARE,
                BE_BOOK_TABLE_TYPE_SHAREPRICE, BE_BOOK_TABLE_TYPE_LOT),
    FF_DELETION(BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, "Settings", "report profile"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, "Settings", "report profile"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, "Settings", "report profile"),
    FF_DELETION(BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, "Group", "report group",
                BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS),
    FF_DELETION(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, "Group", "report group",
                BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS),
    FF_DELETION(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, "Group", "report group",
                BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS),
};

#undef FF_DELETION

// NULL for a table without an entry; both callers test for it before using the texts.
const Deletion *deletionOf(int tableType) {
  for (const Deletion &d : kDeletions)
    if (d.tableType == tableType) return &d;
  return nullptr;
}

}  // namespace

namespace {

// FF_App::deleteRecord, and with askedVersion the record only while the book still holds it
// so (checked inside the deletion's edit).
bool deleteInOneEdit(FF_App *app, int tableType, uint32_t id, const STV_OBJECT *askedVersion) {
  const Deletion *deletion = deletionOf(tableType);
  BE_BOOK *book = app->getBook();
  if (book == nullptr || deletion == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No book or no deletion of table type %d", tableType);
    return false;
  }
  // Everything from the version check to the deletion runs inside this edit, so the solutions
  // already carried out can be discarded together with the rest.
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    FF_ShowDatabaseError(app, nullptr, "Unable to lock database: %d", rv);
    return false;
  }
  // Changed or deleted by another program while the user was asked: nothing is deleted.
  if (askedVersion && (rv = BE_Book_CheckRecordVersion(book, tableType, id, askedVersion)) < 0) {
    // The edit is given up before the box opens, so the book is not held while the user reads the
    // message. The failed deletion below follows the same order.
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, deletion->deleteFailure, rv);
    return false;
  }
  // Comes before the record is deleted, because the solutions deal with what still refers to it.
  // The edit stays open while the user chooses.
  rv = app->resolveDeleteConflicts(FF_Tr("Data Conflicts"), FF_Tr(deletion->conflictText),
                                   BE_BOOK_CONFLICT_OPERATION_DELETE, tableType, id);
  if (rv < 0) {
    // Undoes any solutions already applied. No box is needed here: an error was shown where it
    // occurred, and an abort was the user's own choice.
    edit.abort();
    return false;
  }
  rv = BE_Book_DeleteRecord(book, tableType, id, 0);
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, deletion->deleteFailure, rv);
    return false;
  }
  // Only a successful finish counts as deleted, so askAndDeleteRecord does not announce changes
  // that were not committed.
  rv = edit.finish();
  if (rv < 0) {
    FF_ShowDatabaseError(app, nullptr, "Error unlocking database: %d", rv);
    return false;
  }
  return true;
}

}  // namespace

// Neither asks the user nor broadcasts, and does not compare versions; a caller that needs the
// open pages to follow must signal the changed tables itself.
bool FF_App::deleteRecord(int tableType, uint32_t id) { return deleteInOneEdit(this, tableType, id, nullptr); }

// To be called before the question is shown, so that the version describes the record the user was
// asked about. The caller makes sure that a book is open.
stv::ObjectPtr ffReadAskedVersion(FF_App *app, int tableType, uint32_t id) {
  STV_OBJECT *raw = nullptr;
  const int rv = BE_Book_ReadRecordVersion(app->getBook(), tableType, id, &raw);
  // Taken over before rv is looked at, so whatever the call delivered is freed in either case.
  stv::ObjectPtr version(raw);
  // Without it the deletion goes by the id alone and reports a record the book lacks itself.
  if (rv < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "The record %u to delete could not be read (%d)", id, rv);
  return version;
}

// The second half of the pair with ffReadAskedVersion. A NULL askedVersion skips the comparison,
// and the object stays with the caller.
bool ffDeleteAskedRecord(FF_App *app, int tableType, uint32_t id, const STV_OBJECT *askedVersion) {
  return deleteInOneEdit(app, tableType, id, askedVersion);
}

// The order matters: version, question, deletion, broadcast. Id 0 is turned away before the user
// sees a question.
bool FF_App::askAndDeleteRecord(FXWindow *owner, int tableType, uint32_t id) {
  const Deletion *deletion = deletionOf(tableType);
  if (book == nullptr || deletion == nullptr || id == 0) return false;
  stv::ObjectPtr asked = ffReadAskedVersion(this, tableType, id);
  // Any answer other than Yes leaves the book untouched; no edit has been started at this point.
  if (FXXQuestion(owner, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr(deletion->caption), FF_Tr(deletion->question)) !=
      MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return false;
  }
  const bool deleted = ffDeleteAskedRecord(this, tableType, id, asked.get());
  // Sent after the edit has ended, so the modules read the committed state. The unfilled zeros
  // must be skipped because signalTableChanged(0) stands for every table: a job signals two
  // tables, not all of them.
  if (deleted)
    for (int changed : deletion->changes)
      if (changed != 0) signalTableChanged(changed);
  return deleted;
}

// Like the three short forms after it, this inherits from deleteRecord that nothing is asked and
// nothing is broadcast.
bool FF_App::deleteAccount(uint32_t id) { return deleteRecord(BE_BOOK_TABLE_TYPE_ACCOUNT, id); }

bool FF_App::deleteBankAccount(uint32_t id) { return deleteRecord(BE_BOOK_TABLE_TYPE_BANKACCOUNT, id); }

bool FF_App::deleteJob(uint32_t id) { return deleteRecord(BE_BOOK_TABLE_TYPE_JOB, id); }

bool FF_App::deleteTask(uint32_t id) { return deleteRecord(BE_BOOK_TABLE_TYPE_TASK, id); }

// Belongs inside an open edit, as in deleteInOneEdit, since the chosen solutions change the book
// at once. A record without conflicts gives 0 without any dialog.
int FF_App::resolveDeleteConflicts(const FXString &title, const FXString &text, int operation, int tableType,
                                   uint32_t id) {
  be::DbConflictListPtr conflicts(BE_DbConflict_List_new());
  int rv = BE_Book_GetConflicts(book, operation, tableType, id, conflicts.get());
  if (rv < 0) {
    FF_ShowDatabaseError(this, nullptr, "Error checking for conflicts: %d", rv);
    return rv;
  }
  // release() hands the list over; keeping it in the holder as well would free it twice.
  return presentConflictList(title, text, conflicts.release());
}

// Runs in two phases: first all choices are collected without carrying any out, then they are
// applied backwards. If conflicts A and B lead to a further conflict C, the second pass shows C,
// and the solutions run as C, B, A.
int FF_App::presentConflictList(const FXString &title, const FXString &text, BE_DBCONFLICT_LIST *conflicts) {
  // Held from the first line on, so each way out frees the list. NULL is accepted and counts as no
  // conflicts.
  be::DbConflictListPtr current(conflicts);
  be::DbConflictListPtr accepted(BE_DbConflict_List_new());
  while (current && BE_DbConflict_List_GetCount(current.get()) > 0) {
    // Cancelling in any pass ends here before a single solution has been applied.
    if (!ffDialogs().presentConflicts(this, title, text, current.get())) return VELK_ERROR_USER_ABORTED;
    be::DbConflictListPtr raised(BE_DbConflict_List_new());
    // Each chosen solution may bring up conflicts of its own. They gather in a separate list, so
    // that this loop does not walk over them and the next pass shows only the new ones.
    for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current.get()); c; c = BE_DbConflict_List_Next(c)) {
      int rv = BE_DbConflictSolution_CheckConflicts(BE_DbConflict_GetSelectedSolution(c), c, raised.get());
      if (rv < 0) {
        FF_ShowDatabaseError(this, nullptr, "Error checking for conflicts: %d", rv);
        return rv;
      }
    }
    // Needs the new pass and the earlier ones as separate lists, so it has to run before AddList
    // joins them.
    BE_DbConflict_List_MergePass(accepted.get(), current.get());
    BE_DbConflict_List_AddList(accepted.get(), current.get());
    current = std::move(raised);
  }

  // Counted before the loop below shortens the list, so the progress keeps a fixed end. With
  // nothing accepted, no progress is opened.
  const uint32_t total = BE_DbConflict_List_GetCount(accepted.get());
  if (total == 0) return 0;
  const uint32_t progress = VELK_Gui_ProgressStart(kResolveProgressFlags, FF_Tr("Resolving Conflicts"),
                                                   FF_Tr("Applying selected conflict solutions."), total, 0);
  uint64_t done = 0;
  int rv = 0;
  // Takes the last entry each time, so what was raised later is settled before the conflict that
  // led to it. After a break the holder frees the entries that are left.
  while (BE_DBCONFLICT *last = BE_DbConflict_List_Last(accepted.get())) {
    rv = BE_DbConflictSolution_Exec(BE_DbConflict_GetSelectedSolution(last), last);
    if (rv < 0) {
      FF_ShowDatabaseError(this, nullptr, "Error applying conflict solution: %d", rv);
      VELK_Gui_ProgressLog2(progress, VELK_LoggerLevel_Error, "Error applying conflict solution: %d", rv);
      break;
    }
    // Unlinked before it is freed, so the next turn finds the entry before it as the last one.
    BE_DbConflict_List_Del(last);
    BE_DbConflict_free(last);
    // An abort is noticed only after a solution has been applied, so the book is already changed
    // by then. The caller has to discard the edit, as deleteInOneEdit does.
    if (VELK_Gui_ProgressAdvance(progress, ++done) == VELK_ERROR_USER_ABORTED) {
      VELK_Gui_ProgressLog(progress, VELK_LoggerLevel_Error, FF_Tr("Aborted by user"));
      rv = VELK_ERROR_USER_ABORTED;
      break;
    }
  }
  // Both breaks lead here as well, so the progress is closed after a failure or an abort too.
  VELK_Gui_ProgressEnd(progress);
  return rv;
}
