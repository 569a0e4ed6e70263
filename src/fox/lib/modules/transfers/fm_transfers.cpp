/*
 * Carries out the work of the transfers module: it runs the transfer dialogs, stores sent and
 * planned transfers in the book and queues the sent ones. The ways to send a transfer (new,
 * repeated, from a statement, from a planned one) each prepare a private record and meet in
 * editAddAndEnqueueTransfer(). There the record is edited, stored by storeSentTransfer() and only
 * then handed to enqueueStoredTransfer(), because the queue needs the id that storing gives it.
 * Planned transfers take a shorter path through editAndAddPlannedTransfer(), which stores but does
 * not queue.
 */
#include <modules/transfers/fm_transfers.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <dialogs/transfers/ff_transferentries.h>
#include <editors/ff_transferedit.h>
#include <flows/ff_outbox.h>
#include <modules/transfers/fm_transferpage.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>

namespace {

// The transfer dialog's "Load Template" and "Save Template" buttons.
constexpr FXuint kTemplateButtons = FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE;
// The text key of a new transfer (a plain transfer order).
constexpr int kTransfersTransferTextKey = 51;

// Reduces the flags to the job bits, so that the result can be compared with the single kinds in
// fmRunTransferDialog().
int kindOf(const BE_STATEMENT *st) { return (int)(BE_Statement_GetFlags(st) & BE_STATEMENT_FLAGS_JOB_MASK); }

// A new transfer record of kind, dated today, without group.
be::StatementPtr newTransfer(int kind) {
  be::StatementPtr st(BE_Statement_new());
  velk::DatePtr today(VELK_Date_CurrentDate());
  BE_Statement_SetDate(st.get(), today.get());
  BE_Statement_SetGroupId(st.get(), 0);
  BE_Statement_SetTextKey(st.get(), kTransfersTransferTextKey);
  // The flags hold nothing but the kind, which kindOf() reads back later to choose the dialog.
  BE_Statement_SetFlags(st.get(), (uint32_t)kind);
  return st;
}

// A copy of st dated today.
be::StatementPtr copyDatedToday(const BE_STATEMENT *st) {
  // Everything but the date is taken over, ids included; callers that need a new identity clear it
  // themselves.
  be::StatementPtr copy(BE_Statement_dup(st));
  velk::DatePtr today(VELK_Date_CurrentDate());
  BE_Statement_SetDate(copy.get(), today.get());
  return copy;
}

}  // namespace

const FXuint FM_TRANSFER_DIALOG_OPTS = DECOR_ALL | kTemplateButtons;
// Used for planned transfers, whose date decides when they are due; sent ones are edited without
// this option.
const FXuint FM_TRANSFER_DIALOG_OPTS_WITH_DATE = DECOR_ALL | kTemplateButtons | FF_TRANSFEREDIT_WITH_DATE;

// Makes a copied record count as a new one. Without this a repeated transfer would go into the
// book with the ids, category and group of the one it was copied from.
void fmClearTransferIdentity(BE_STATEMENT *st) {
  BE_Statement_SetId(st, 0);
  BE_Statement_SetFiId(st, nullptr);
  BE_Statement_SetTransferId(st, 0);
  BE_Statement_SetTransactionId(st, 0);
  BE_Statement_SetGroupId(st, 0);
  BE_Statement_SetCategory(st, nullptr);
  BE_Statement_SetDbId(st, 0);
}

// Returns 1 when the dialog was accepted, 0 when it was not and -1 when no dialog could be run.
// The dialogs are reached through the table of ffDialogs(), so this code depends on entries that
// are filled in elsewhere.
int fmRunTransferDialog(FF_App *app, FXWindow *owner, int kind, const FM_TransferDialogTitles &titles, int mode,
                        BE_STATEMENT *st, FXuint opts) {
  FF_DialogEntries &d = ffDialogs();
  const FF_EditTransferEntry *entry = nullptr;
  const char *title = nullptr;
  switch (kind) {
  case BE_STATEMENT_FLAGS_JOB_TRANSFER: entry = &d.editTransfer, title = titles.transfer; break;
  case BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER: entry = &d.editInternalTransfer, title = titles.internalTransfer; break;
  case BE_STATEMENT_FLAGS_JOB_SEPATRANSFER: entry = &d.editSepaTransfer, title = titles.sepaTransfer; break;
  default: break;
  }
  // A null title is how a caller rules out a kind: createPlannedTransfer() gives none for the
  // plain transfer, so that kind ends here with -1. A table entry that is not set ends the same
  // way.
  if (entry == nullptr || title == nullptr || !*entry) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unexpected transfer type (%d)", kind);
    FF_ShowErrorBox(app, owner, "Internal Error", FXStringFormat(FF_Tr("Unexpected transfer type (%d)"), kind));
    return -1;
  }
  return (*entry)(app, mode, owner, FF_Tr(title), st, opts) ? 1 : 0;
}

FXDEFMAP(FM_Transfers) FM_TransfersMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_Transfers::ID_CREATE_FROM_STATEMENT, FM_Transfers::onCmdCreateFromStatement),
};
FXIMPLEMENT(FM_Transfers, FF_Module, FM_TransfersMap, ARRAYNUMBER(FM_TransfersMap))

FM_Transfers::FM_Transfers(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_TRANSFERS, FF_Tr("TRANSFERS|Payments"), "transfers", "transfers") {}

FM_Transfers::~FM_Transfers() = default;

void FM_Transfers::addStatementMenuEntries(FXObject *, FXMenuPane *pane, const BE_STATEMENT *statement) {
  // Only money that went out can be turned into a transfer, so the entry depends on a negative
  // value; createTransferFromStatement() makes the same test again.
  const STV_VALUE *value = statement ? BE_Statement_GetValue(statement) : nullptr;
  FF_MenuCommand *entry = ffMenuCommand(pane, "Create Transfer from Statement", this, ID_CREATE_FROM_STATEMENT,
                                        value != nullptr && STV_Value_IsNegative(value));
  // The handler asks the entry for the statement; it stays the menu owner's.
  entry->setUserData(const_cast<BE_STATEMENT *>(statement));
}

long FM_Transfers::onCmdCreateFromStatement(FXObject *sender, FXSelector, void *) {
  // The statement travels as user data of the menu entry, so the command does nothing when it
  // comes from another kind of sender or from an entry without a statement.
  auto *entry = dynamic_cast<FF_MenuCommand *>(sender);
  if (entry == nullptr || entry->getUserData() == nullptr) return 1;
  FXWindow *owner = getApp() ? getApp()->getActiveWindow() : nullptr;
  if (!createTransferFromStatement(owner, static_cast<BE_STATEMENT *>(entry->getUserData())))
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No transfer created from the statement");
  return 1;
}

bool FM_Transfers::haveBookAndBanking(FXWindow *owner) const {
  FF_App *app = getApp();
  if (app && app->getBook() && app->getBanking()) return true;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Database not open or Zentavo not available");
  FF_ShowErrorBox(app, owner, "Banking Error", FF_Tr("Database not open or Zentavo not available"));
  return false;
}

// Makes a new SEPA transfer from an outgoing booking. A missing, zero or positive value means
// there is nothing to do and returns true, so false is left for a transfer that was wanted but not
// made.
bool FM_Transfers::createTransferFromStatement(FXWindow *owner, const BE_STATEMENT *statement) {
  const STV_VALUE *value = statement ? BE_Statement_GetValue(statement) : nullptr;
  if (value == nullptr || !STV_Value_IsNegative(value)) return true;
  if (!haveBookAndBanking(owner)) return false;
  be::StatementPtr transfer(BE_Statement_dup(statement));
  BE_Statement_SetDate(transfer.get(), nullptr);
  BE_Statement_SetValutaDate(transfer.get(), nullptr);
  stv::ValuePtr amount(STV_Value_dup(value));
  // Bookings carry outgoing money as negative, transfers as positive: a statement over -50.00
  // becomes a transfer of 50.00. The sign is turned on a copy, as the value belongs to the
  // statement.
  STV_Value_Negate(amount.get());
  BE_Statement_SetValue(transfer.get(), amount.get());
  // Replaces just the job bits and keeps the other flags. The kind must be set before the editing
  // starts, since it selects the SEPA dialog.
  BE_Statement_SetFlags(transfer.get(), (BE_Statement_GetFlags(transfer.get()) & ~BE_STATEMENT_FLAGS_JOB_MASK) |
                                            BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
  return editAndEnqueueTransfer(owner, transfer.get());
}

bool FM_Transfers::createTransfer(FXWindow *owner, int kind) {
  be::StatementPtr transfer = newTransfer(kind);
  return editAndEnqueueTransfer(owner, transfer.get());
}

bool FM_Transfers::repeatTransfer(FXWindow *owner, const BE_STATEMENT *transfer) {
  be::StatementPtr copy = copyDatedToday(transfer);
  fmClearTransferIdentity(copy.get());
  return editAndEnqueueTransfer(owner, copy.get());
}

// Sends a planned transfer as a new record dated today. The planned one is passed along unchanged,
// with its ids, because storeSentTransfer() needs it to find and remove the stored one.
bool FM_Transfers::executePlannedTransfer(FXWindow *owner, const BE_STATEMENT *planned) {
  if (!haveBookAndBanking(owner)) return false;
  be::StatementPtr transfer = copyDatedToday(planned);
  fmClearTransferIdentity(transfer.get());
  return editAddAndEnqueueTransfer(owner, transfer.get(), planned);
}

bool FM_Transfers::editAndEnqueueTransfer(FXWindow *owner, BE_STATEMENT *transfer) {
  if (!haveBookAndBanking(owner)) return false;
  fmClearTransferIdentity(transfer);
  // The null says that no planned transfer has to be removed with this one.
  if (!editAddAndEnqueueTransfer(owner, transfer, nullptr)) return false;
  getApp()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return true;
}

int FM_Transfers::storeSentTransfer(BE_STATEMENT *transfer, const BE_STATEMENT *planned) {
  FF_App *app = getApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  // The new transfer and the removal of the planned one it came from are one change.
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  // Each step runs only if the ones before it succeeded, so rv holds the code of the first
  // failure.
  if (rv >= 0) rv = BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer, 0);
  if (rv >= 0 && planned)
    // The planned transfer as the user saw it: one another program changed or deleted
    // meanwhile refuses the whole change.
    rv = BE_Book_ReplaceStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, nullptr, planned, 0);
  if (rv >= 0) rv = edit.finish();
  // Also reached when finishing the edit fails, so a transfer is never reported as stored unless
  // the whole change went through.
  if (rv < 0) {
    edit.abort();
    // The record was not stored: it must not keep the id the aborted edit gave it.
    BE_Statement_SetId(transfer, 0);
    BE_Statement_SetDbId(transfer, 0);
  }
  return rv;
}

// Returns true only when the transfer is both stored and queued. A false result therefore does not
// mean that the book is unchanged.
bool FM_Transfers::editAddAndEnqueueTransfer(FXWindow *owner, BE_STATEMENT *transfer, const BE_STATEMENT *planned) {
  const FM_TransferDialogTitles titles = {FF_N_("Bank Transfer"), FF_N_("Internal Bank Transfer"),
                                          FF_N_("SEPA Transfer")};
  // A refused store is shown in words and the dialog offered again with what was typed.
  const long answer = ffEditAndStore(
      getApp(), owner, "Error adding transfer (%d)",
      [&] {
        // The dialog works directly on the caller's record, so what was typed is still there when
        // it is offered again after a refused store.
        return fmRunTransferDialog(getApp(), owner, kindOf(transfer), titles, 0, transfer, FM_TRANSFER_DIALOG_OPTS) ==
               1;
      },
      [&] { return storeSentTransfer(transfer, planned); });
  // Any answer but a completed store ends here, before a job could be made for a transfer without
  // a record in the book.
  if (answer != FF_VIEW_STORED) return false;
  if (enqueueStoredTransfer(owner, transfer, planned)) return true;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Transfer stored but not queued");
  return false;
}

// Queues a transfer that is already in the book and then records the outcome as its status. The
// order matters: the job is tied to the stored id, and the status can only be known once queuing
// has been tried.
bool FM_Transfers::enqueueStoredTransfer(FXWindow *owner, BE_STATEMENT *transfer, const BE_STATEMENT *planned) {
  FF_App *app = getApp();
  BE_BOOK *book = app->getBook();
  // Announced before queuing, so that the new transfer shows up even if the steps below fail.
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  if (planned) app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);

  const bool queued = ffEnqueueTransfer(app, owner, transfer, BE_Statement_GetId(transfer)) == 0;
  // Only the status changes, against the transfer as it was added: what another program
  // stored in it since stays, and one whose status it changed (or that it deleted) is left so.
  const int status = queued ? BE_Statement_Status_Enqueued : BE_Statement_Status_Aborted;
  const int rv = BE_Book_ApplyStatementStatus(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer, status, 1);
  if (rv < 0) {
    // The job must not send a transfer the book does not hold as queued.
    if (queued && ffAbortWaitingJobsOfTransfer(app, BE_Statement_GetId(transfer))) app->signalOutboxChanged();
    FF_ShowDatabaseError(
        app, owner,
        queued ? "The transfer was not queued: its status could not be stored (%d)" : "Error writing transfer (%d)",
        rv);
    return false;
  }
  // The record in memory follows only after the book has accepted the status. Set earlier, it
  // would no longer match the transfer as added, against which the call above compares.
  BE_Statement_SetStatus(transfer, status);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  // False here means that the aborted status was stored without trouble, but no job is waiting.
  return queued;
}

bool FM_Transfers::createPlannedTransfer(FXWindow *owner, int kind) {
  if (!haveBookAndBanking(owner)) return false;
  be::StatementPtr planned = newTransfer(kind);
  // There is no title for the plain transfer, so only internal and SEPA transfers can be prepared
  // from scratch.
  const FM_TransferDialogTitles titles = {nullptr, FF_N_("Prepare Internal Bank Transfer"),
                                          FF_N_("Prepare SEPA Transfer")};
  return editAndAddPlannedTransfer(owner, kind, titles, planned.get());
}

bool FM_Transfers::createPlannedTransferFromTransfer(FXWindow *owner, const BE_STATEMENT *transfer) {
  if (!haveBookAndBanking(owner)) return false;
  be::StatementPtr planned = copyDatedToday(transfer);
  const FM_TransferDialogTitles titles = {FF_N_("Create Planned Bank Transfer"),
                                          FF_N_("Create Planned Internal Bank Transfer"),
                                          FF_N_("Create Planned SEPA Transfer")};
  // The kind comes from the copied flags, and all three titles are set because a sent transfer of
  // any of these kinds can be the source.
  return editAndAddPlannedTransfer(owner, kindOf(planned.get()), titles, planned.get());
}

// Differs from the sending path in the dialog, which runs in mode 1 with the date option, and in
// that no job is made. The record stays the caller's, so it has to live until this returns.
bool FM_Transfers::editAndAddPlannedTransfer(FXWindow *owner, int kind, const FM_TransferDialogTitles &titles,
                                             BE_STATEMENT *planned) {
  // A refused store is shown in words and the dialog offered again with what was typed.
  const long answer = ffAddUntilStored(
      getApp(), owner, "Error adding transfer (%d)",
      [&] {
        return fmRunTransferDialog(getApp(), owner, kind, titles, 1, planned, FM_TRANSFER_DIALOG_OPTS_WITH_DATE) == 1;
      },
      [&] { return BE_Book_AddStatement(getApp()->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, planned, 1); });
  // Not treated as a failure: the table is not announced, and the planned page turns this true
  // into 0.
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return true;
  // Sent after a failed store as well, so the page then reads the current state of the table; only
  // the result below tells the two cases apart.
  getApp()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);
  return answer == FF_VIEW_STORED;
}
