/*
 * Turns stored book transfers into banking jobs, holds them in the application's outbox and runs
 * an online session over a list of jobs. Jobs and book transfers are tied by the application id:
 * ffEnqueueTransfer puts the transfer's record id into the job, and cancelling reads it back to
 * find the record. A cancelled transfer is rewritten inside an edit guard, and its table is
 * signalled only after the commit. A session's result context goes first to the settings archive
 * and then to the import, which brings the outcome into the book.
 */
#include <flows/ff_outbox.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_debugctx.h>
#include <engine/lib/statements/be_stm_export.h>
#include <velkano/configmgr.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_settings.h>
#include <app/ff_tr.h>
#include <flows/ff_import.h>

namespace {

constexpr const char *kContextGroup = "bankingctx";
// The archive keeps the result contexts of this many sessions, the newest.
constexpr unsigned int kKeptContexts = 100;

// The banking command of a book transfer's kind (the low four bits of its flags). An
// internal transfer goes out as 0x208, the command whose form and limits the transfer
// dialog uses.
int commandOfTransferKind(uint32_t flags) {
  // The mask drops the other flag bits, so only the kind decides the case; a kind outside these
  // three is logged and sent as a SEPA transfer.
  switch (flags & BE_STATEMENT_FLAGS_JOB_MASK) {
  case BE_STATEMENT_FLAGS_JOB_TRANSFER: return ZV_Transaction_CommandTransfer;
  case BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER: return ZV_Transaction_CommandInternalTransfer;
  case BE_STATEMENT_FLAGS_JOB_SEPATRANSFER: return ZV_Transaction_CommandSepaTransfer;
  default:
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No job-specific BE_STATEMENT_FLAGS set, assuming SEPA transfer");
    return ZV_Transaction_CommandSepaTransfer;
  }
}

bool isTransferCommand(int command) {
  return command == ZV_Transaction_CommandTransfer || command == ZV_Transaction_CommandInternalTransfer ||
         command == ZV_Transaction_CommandSepaTransfer || command == ZV_Transaction_CommandSepaInternalTransfer;
}

// Clears the GUI's PIN cache (nothing of a session's secrets outlives it).
void clearPinCache() { VELK_Gui_SetPasswordStatus(nullptr, nullptr, VELK_Gui_PasswordStatus_Remove, 0); }

// Keeps a copy of a session's result context in the settings group "bankingctx"; a failure
// only skips the copy.
void archiveContext(VELK_CONFIGMGR *mgr, const ZV_IMEXPORTER_CONTEXT *ctx) {
  if (mgr == nullptr) return;
  velk::DbNodePtr tree(VELK_DB_Group_new("context"));
  int rv = ZV_ImExporterContext_toDb(ctx, tree.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error storing context (%d)", rv);
    return;
  }
  // Old entries are dropped only after the new one is stored: with 100 kept, the 101st context
  // pushes out the oldest, while a failed store removes nothing.
  if (FF_AddSettings(mgr, kContextGroup, tree.get()) == 0) FF_KeepNewestSettings(mgr, kContextGroup, kKeptContexts);
}

// What the session brought: the archive keeps it (and a debugging copy when asked for), and
// the book takes it in.
int keepAndImport(FF_App *app, FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx) {
  // Archived before the import, so the copy is there even when the import fails.
  archiveContext(app->getConfigManager(), ctx);
  BE_StatementDebug_SaveContext(ctx, "brindor-ctx-");
  return ffImportContext(app, owner, ctx, true);
}

// Marks the book transfer a job came from aborted → 0 or the book's code (shown).
int cancelTransferJob(FF_App *app, ZV_TRANSACTION *job, bool lock) {
  BE_BOOK *book = app->getBook();
  if (job == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No transaction");
    return VELK_ERROR_INVALID;
  }
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "No book");
    return VELK_ERROR_NOT_OPEN;
  }
  // The job carries the record id of its transfer here; 0 means it came from no stored transfer,
  // so there is nothing to look up.
  const uint32_t transferId = ZV_Transaction_GetIdForApplication(job);
  if (transferId == 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No idForApplication in transfer");
    return VELK_ERROR_INVALID;
  }
  be::EditGuard edit(book, lock ? 1 : 0);
  int rv = edit.begin();
  if (rv < 0) return rv;
  BE_STATEMENT *read = nullptr;
  rv = BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId, &read);
  be::StatementPtr transfer(read);
  if (rv < 0 || !transfer) {
    // A read that succeeds without a record becomes an error code, so the caller is not told 0 for
    // a transfer that was not changed.
    if (rv >= 0) rv = VELK_ERROR_NOT_FOUND;
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, FF_N_("Error reading transfer from db (%d)."), rv);
    return rv;
  }
  // Set on the record just read inside the edit, so the other fields are written back as the book
  // holds them.
  BE_Statement_SetStatus(transfer.get(), BE_Statement_Status_Aborted);
  rv = BE_Book_WriteStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer.get(), 0);
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(app, nullptr, FF_N_("Error writing transfer back to db (%d)."), rv);
    return rv;
  }
  rv = edit.finish();
  if (rv < 0) return rv;
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return 0;
}

}  // namespace

// Relies on the numeric order of the statuses: Unknown (-1), None (0) and Enqueued (1) pass, while
// a status of 2 does not.
bool ffIsCancellableStatus(int status) {
  return status >= ZV_Transaction_StatusUnknown && status <= ZV_Transaction_StatusEnqueued;
}

bool ffAbortWaitingJobsOfTransfer(FF_App *app, uint32_t transferId) {
  bool aborted = false;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job; job = ZV_Transaction_List_Next(job)) {
    // An id of 0 is refused because jobs without a book transfer carry 0 as well and would
    // otherwise match.
    if (transferId == 0 || ZV_Transaction_GetIdForApplication(job) != transferId ||
        !ffIsCancellableStatus(ZV_Transaction_GetStatus(job)))
      continue;
    ZV_Transaction_SetStatus(job, ZV_Transaction_StatusAborted);
    aborted = true;
  }
  return aborted;
}

void ffEnqueueTransaction(FF_App *app, ZV_TRANSACTION *job) {
  // An id already given is kept, so a job queued again stays the same job; only a job with id 0
  // reserves a new one.
  if (ZV_Transaction_GetUniqueId(job) == 0) ZV_Transaction_SetUniqueId(job, ZV_Banking_ReserveJobId(app->getBanking()));
  ZV_Transaction_SetStatus(job, ZV_Transaction_StatusNone);
  ZV_Transaction_List_Add(app->getOutbox(), job);
}

int ffEnqueueTransfer(FF_App *app, FXWindow *owner, const BE_STATEMENT *transfer, uint32_t transferId) {
  BE_BOOK *book = app->getBook();
  ZV_BANKING *banking = app->getBanking();
  if (book == nullptr || banking == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Either banking or book missing");
    return VELK_ERROR_INTERNAL;
  }
  const uint32_t bankAccountId = BE_Statement_GetBankAccountId(transfer);
  BE_BANKACCOUNT *read = nullptr;
  int rv = BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &read);
  be::BankAccountPtr bankAccount(read);
  if (rv < 0 || !bankAccount) {
    if (rv >= 0) rv = VELK_ERROR_NOT_FOUND;
    FF_ShowDatabaseError(app, owner, FF_N_("Error reading bank account %lu from database (%d)"),
                         (unsigned long)bankAccountId, rv);
    return rv;
  }
  const int command = commandOfTransferKind(BE_Statement_GetFlags(transfer));
  const uint32_t bankingId = BE_BankAccount_GetBankingId(bankAccount.get());
  bankAccount.reset();
  // 0 marks a bank account without an online account; a job made from it would have no account to
  // run on.
  if (bankingId == 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Missing banking account id");
    FF_ShowErrorBox(app, owner, "Internal Error",
                    FF_Tr("The bank account is not assigned to an online banking account."));
    return VELK_ERROR_INTERNAL;
  }
  ZV_ACCOUNTSPEC *spec = nullptr;
  rv = ZV_Banking_GetAccountSpecByUniqueId(banking, bankingId, &spec);
  zv::AccountSpecPtr specHolder(spec);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not get account spec (%d)", rv);
    FF_ShowErrorBox(app, owner, "Banking Error", ffStepErrorText("Zentavo account is missing (%d)", rv));
    return rv;
  }
  zv::TransactionPtr job(ZV_Transaction_new());
  rv = BE_StatementExport_StatementToTransaction(transfer, job.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error transforming statement to ZV_TRANSACTION (%d)", rv);
    FF_ShowErrorBox(app, owner, "Banking Error", ffStepErrorText("Unable to create a banking transaction (%d)", rv));
    return rv;
  }
  // Set after the export, so these values stand whatever the export filled in. The transfer id is
  // what ffCancelJob and ffAbortWaitingJobsOfTransfer later go by.
  ZV_Transaction_SetUniqueAccountId(job.get(), bankingId);
  ZV_Transaction_SetIdForApplication(job.get(), transferId);
  ZV_Transaction_SetDate(job.get(), nullptr);
  ZV_Transaction_SetCommand(job.get(), command);
  // release() hands the job to the outbox, so the holder does not free it as well.
  ffEnqueueTransaction(app, job.release());
  app->signalOutboxChanged();
  return 0;
}

int ffCancelJob(FF_App *app, ZV_TRANSACTION *job, bool lockBook) {
  const int status = ZV_Transaction_GetStatus(job);
  if (!ffIsCancellableStatus(status)) {
    // The bank may have the job: its outcome comes with the session's result context.
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Job %u has status %s, not cancelled", ZV_Transaction_GetUniqueId(job),
                   ZV_Transaction_Status_toString(status));
    return VELK_ERROR_INVALID;
  }
  int rv = 0;
  // Jobs that carry no transfer id skip the book, since cancelTransferJob would answer
  // VELK_ERROR_INVALID for them.
  if (isTransferCommand(ZV_Transaction_GetCommand(job)) && ZV_Transaction_GetIdForApplication(job) != 0)
    rv = cancelTransferJob(app, job, lockBook);
  // Reached after a failed book update too: the job is no longer to be sent, and rv still reports
  // the book's code.
  ZV_Transaction_SetStatus(job, ZV_Transaction_StatusAborted);
  return rv;
}

int ffSendJobs(FF_App *app, FXWindow *owner, ZV_TRANSACTION_LIST2 *jobs) {
  ZV_BANKING *banking = app->getBanking();
  if (banking == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Either banking or book missing");
    return VELK_ERROR_INTERNAL;
  }
  clearPinCache();
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  app->signalBeforeOnlineSession();
  int rv = ZV_Banking_SendCommands(banking, jobs, ctx.get());
  app->signalOutboxChanged();
  clearPinCache();
  if (rv == VELK_ERROR_USER_ABORTED) {
    // What the bank did before the abort (orders it accepted, statements it sent) still
    // reaches the archive and the book, so that book transfers and outbox statuses agree.
    if (ZV_ImExporterContext_GetAccountInfoCount(ctx.get()) > 0) keepAndImport(app, owner, ctx.get());
    return rv;
  }
  // Other session errors go to the log only; what the context holds is still archived and
  // imported, and the import's code is what the caller gets.
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to finish the jobs of the outbox (%d)", rv);
  return keepAndImport(app, owner, ctx.get());
}
