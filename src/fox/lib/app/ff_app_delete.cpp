// Deleting records from the GUI: inside one edit of the book the conflicts of the deletion
// are shown, the user's solutions checked (which may raise further conflicts, shown in the
// next pass), carried out from the last found to the first, and then the record deleted.
// Any failure or abort discards the whole edit.
#include <app/ff_app.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflict_fns.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <engine/lib/book/be_dbconflictsolution_fns.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

constexpr uint32_t kResolveProgressFlags =
    VELK_GUI_PROGRESS_DELAY | VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_ALLOW_ABORT;

// What a deletion shows: the conflict text and the texts of a failed read and delete
// (NULL: the error code only).
struct DeletionTexts {
  int tableType;
  const char *conflictText;
  const char *readFailure;
  const char *deleteFailure;
};

const DeletionTexts kAccountTexts = {
    BE_BOOK_TABLE_TYPE_ACCOUNT,
    "<p>Deleting this account leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    "Error reading account from database: %d", "Error deleting account: %d"};
const DeletionTexts kBankAccountTexts = {
    BE_BOOK_TABLE_TYPE_BANKACCOUNT,
    "<p>Deleting this bank account leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    "Error reading bank account from database: %d", "Error deleting bank account: %d"};
const DeletionTexts kJobTexts = {
    BE_BOOK_TABLE_TYPE_JOB,
    "<p>Deleting this job leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    "Error reading job from database: %d", nullptr};
const DeletionTexts kTaskTexts = {
    BE_BOOK_TABLE_TYPE_TASK,
    "<p>Deleting this task leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    "Error reading task from database: %d", nullptr};
const DeletionTexts kPartnerTexts = {
    BE_BOOK_TABLE_TYPE_PARTNER,
    "<p>Deleting this partner leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    nullptr, "Error deleting partner: %d"};
const DeletionTexts kPartnerGroupTexts = {
    BE_BOOK_TABLE_TYPE_PARTNERGROUP,
    "<p>Deleting this partner group leads to the following conflicts. Please select appropriate solutions.</p>"
    "<p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>",
    nullptr, "Error deleting partner group: %d"};

// Reads the record, resolves its conflicts and deletes it, all in one edit.
template <class R, auto Read, auto Delete, auto Free>
bool deleteWithConflicts(FF_App *app, const DeletionTexts &texts, uint32_t id) {
  BE_BOOK *book = app->getBook();
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No book");
    return false;
  }
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    FF_ShowDatabaseError(app, nullptr, "Unable to lock database: %d", rv);
    return false;
  }
  R *raw = nullptr;
  rv = Read(book, texts.tableType, id, &raw);
  velk::Owned<R, Free> record(raw);
  if (rv < 0 || !record) {
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, texts.readFailure, rv < 0 ? rv : VELK_ERROR_NOT_FOUND);
    return false;
  }
  rv = app->resolveDeleteConflicts(FF_Tr("Data Conflicts"), FF_Tr(texts.conflictText),
                                   BE_BOOK_CONFLICT_OPERATION_DELETE, texts.tableType, id);
  if (rv < 0) {
    edit.abort();
    return false;
  }
  rv = Delete(book, texts.tableType, record.get(), 0);
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, texts.deleteFailure, rv);
    return false;
  }
  record.reset();
  rv = edit.finish();
  if (rv < 0) {
    FF_ShowDatabaseError(app, nullptr, "Error unlocking database: %d", rv);
    return false;
  }
  return true;
}

}  // namespace

bool FF_App::deleteAccount(uint32_t id) {
  return deleteWithConflicts<BE_ACCOUNT, BE_Book_ReadAccount, BE_Book_DeleteAccount, BE_Account_free>(
      this, kAccountTexts, id);
}

bool FF_App::deleteBankAccount(uint32_t id) {
  return deleteWithConflicts<BE_BANKACCOUNT, BE_Book_ReadBankAccount, BE_Book_DeleteBankAccount, BE_BankAccount_free>(
      this, kBankAccountTexts, id);
}

bool FF_App::deleteJob(uint32_t id) {
  return deleteWithConflicts<BE_JOB, BE_Book_ReadJob, BE_Book_DeleteJob, BE_Job_free>(this, kJobTexts, id);
}

bool FF_App::deleteTask(uint32_t id) {
  return deleteWithConflicts<BE_TASK, BE_Book_ReadTask, BE_Book_DeleteTask, BE_Task_free>(this, kTaskTexts, id);
}

bool FF_App::deletePartner(uint32_t id) {
  return deleteWithConflicts<BE_PARTNER, BE_Book_ReadPartner, BE_Book_DeletePartner, BE_Partner_free>(
      this, kPartnerTexts, id);
}

bool FF_App::deletePartnerGroup(uint32_t id) {
  return deleteWithConflicts<BE_GROUP, BE_Book_ReadGroup, BE_Book_DeleteGroup, BE_Group_free>(this, kPartnerGroupTexts,
                                                                                              id);
}

int FF_App::resolveDeleteConflicts(const FXString &title, const FXString &text, int operation, int tableType,
                                   uint32_t id) {
  be::DbConflictListPtr conflicts(BE_DbConflict_List_new());
  int rv = BE_Book_GetConflicts(book, operation, tableType, id, conflicts.get());
  if (rv < 0) {
    FF_ShowDatabaseError(this, nullptr, "Error checking for conflicts: %d", rv);
    return rv;
  }
  return presentConflictList(title, text, conflicts.release());
}

int FF_App::presentConflictList(const FXString &title, const FXString &text, BE_DBCONFLICT_LIST *conflicts) {
  be::DbConflictListPtr current(conflicts);
  be::DbConflictListPtr accepted(BE_DbConflict_List_new());
  while (current && BE_DbConflict_List_GetCount(current.get()) > 0) {
    if (!ffDialogs().presentConflicts(this, title, text, current.get())) return VELK_ERROR_USER_ABORTED;
    be::DbConflictListPtr raised(BE_DbConflict_List_new());
    for (BE_DBCONFLICT *c = BE_DbConflict_List_First(current.get()); c; c = BE_DbConflict_List_Next(c)) {
      int rv = BE_DbConflictSolution_CheckConflicts(BE_DbConflict_GetSelectedSolution(c), c, raised.get());
      if (rv < 0) {
        FF_ShowDatabaseError(this, nullptr, "Error checking for conflicts: %d", rv);
        return rv;
      }
    }
    BE_DbConflict_List_MergePass(accepted.get(), current.get());
    BE_DbConflict_List_AddList(accepted.get(), current.get());
    current = std::move(raised);
  }

  const uint32_t total = BE_DbConflict_List_GetCount(accepted.get());
  if (total == 0) return 0;
  const uint32_t progress = VELK_Gui_ProgressStart(kResolveProgressFlags, FF_Tr("Resolving Conflicts"),
                                                   FF_Tr("Applying selected conflict solutions."), total, 0);
  uint64_t done = 0;
  int rv = 0;
  while (BE_DBCONFLICT *last = BE_DbConflict_List_Last(accepted.get())) {
    rv = BE_DbConflictSolution_Exec(BE_DbConflict_GetSelectedSolution(last), last);
    if (rv < 0) {
      FF_ShowDatabaseError(this, nullptr, "Error applying conflict solution: %d", rv);
      VELK_Gui_ProgressLog2(progress, VELK_LoggerLevel_Error, "Error applying conflict solution: %d", rv);
      break;
    }
    BE_DbConflict_List_Del(last);
    BE_DbConflict_free(last);
    if (VELK_Gui_ProgressAdvance(progress, ++done) == VELK_ERROR_USER_ABORTED) {
      VELK_Gui_ProgressLog(progress, VELK_LoggerLevel_Error, FF_Tr("Aborted by user"));
      rv = VELK_ERROR_USER_ABORTED;
      break;
    }
  }
  VELK_Gui_ProgressEnd(progress);
  return rv;
}
