#include <flows/ff_outboxwaiting.h>

#include <set>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_statement.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_dialogs.h>
#include <zentavo/transaction.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_dialog.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <flows/ff_outbox.h>

namespace {

// The question's answers: the numbers of its buttons.
constexpr FXuint kSendButton = 1, kDiscardButton = 2;
constexpr FXuint kQueueAgainButton = 1;
// The transfers a question names one by one; the rest are counted.
constexpr int kNamedTransfers = 8;

// The ids of the book transfers that jobs of the outbox carry.
std::set<uint32_t> transfersWithJob(FF_App *app) {
  std::set<uint32_t> ids;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job; job = ZV_Transaction_List_Next(job))
    if (ZV_Transaction_GetIdForApplication(job) != 0) ids.insert(ZV_Transaction_GetIdForApplication(job));
  return ids;
}

// One line of the question: date, payee and amount of the transfer.
FXString transferLine(const BE_STATEMENT *st) {
  const VELK_DATE *date = BE_Statement_GetDate(st);
  const char *name = BE_Statement_GetRemoteName(st);
  FXString amount = ffAmountText(BE_Statement_GetValue(st));
  if (amount.empty()) amount = "-";
  const char *currency = BE_Statement_GetCurrency(st);
  return FXStringFormat("  %s  %s  %s %s", date ? ffDateText(date).text() : "-", name && *name ? name : "-",
                        amount.text(), currency ? currency : "");
}

// Marks every transfer of list (as read before the question) aborted in one edit, each only
// while the book holds it as still queued: what another program did with one meanwhile (sent,
// queued or aborted it, changed or deleted it) is kept, and only its status is written → the
// number of transfers so left alone, or the book's error (shown; nothing is changed then).
int markAborted(FF_App *app, FXWindow *owner, BE_STATEMENT_LIST *list) {
  BE_BOOK *book = app->getBook();
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  int leftAlone = 0;
  for (BE_STATEMENT *st = BE_Statement_List_First(list); rv >= 0 && st; st = BE_Statement_List_Next(st)) {
    rv = BE_Book_ApplyStatementStatus(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, st, BE_Statement_Status_Aborted, 0);
    if (rv == STV_ERROR_CHANGED || rv == VELK_ERROR_NOT_FOUND) {
      leftAlone++;
      rv = 0;
    }
  }
  if (rv >= 0) rv = edit.finish();
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(app, owner, "Error writing transfer (%d)", rv);
    return rv;
  }
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return leftAlone;
}

// The transfer as the book holds it now, when it is still marked queued; NULL when another
// program changed its status or deleted it since it was read (or it cannot be read: logged).
be::StatementPtr stillQueued(BE_BOOK *book, uint32_t id) {
  BE_STATEMENT *read = nullptr;
  const int rv = BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, &read);
  be::StatementPtr transfer(read);
  if (rv < 0 || !transfer) {
    VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Transfer %u not read again (%d)", id, rv);
    return nullptr;
  }
  if (BE_Statement_GetStatus(transfer.get()) != BE_Statement_Status_Enqueued) return nullptr;
  return transfer;
}

// Tells the user that count transfers were left as another program stored them.
void tellLeftAlone(FF_App *app, FXWindow *owner, int count) {
  if (count <= 0) return;
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Transfers changed by another program meanwhile: %d", count);
  const FXString text =
      count == 1 ? FXString(FF_Tr("1 transfer was changed or deleted by another program while the question was "
                                  "open.\nIt was left as that program stored it."))
                 : FXStringFormat(FF_Tr("%d transfers were changed or deleted by another program while the question "
                                        "was open.\nThey were left as that program stored them."),
                                  count);
  FF_ShowErrorBox(app, owner, "Changed in Another Program", text);
}

}  // namespace

int ffWaitingJobCount(FF_App *app) {
  int count = 0;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job; job = ZV_Transaction_List_Next(job))
    if (ffIsCancellableStatus(ZV_Transaction_GetStatus(job))) count++;
  return count;
}

FOX16_MessageDialog *ffNewWaitingJobsQuestion(FXWindow *owner, int count) {
  const FXString text = count == 1 ? FXString(FF_Tr("1 job in the outbox has not been sent to the bank.\n\n"
                                                    "Send Now: send it in an online session now.\n"
                                                    "Discard: drop it; a transfer is marked aborted.\n"
                                                    "Stay: keep it and go back to the program."))
                                   : FXStringFormat(FF_Tr("%d jobs in the outbox have not been sent to the bank.\n\n"
                                                          "Send Now: send them in an online session now.\n"
                                                          "Discard: drop them; their transfers are marked aborted.\n"
                                                          "Stay: keep them and go back to the program."),
                                                    count);
  return new FOX16_MessageDialog(owner, VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B3,
                                 FF_Tr("Jobs Waiting in the Outbox"), text, FF_Tr("Send Now"), FF_Tr("Discard"),
                                 FF_Tr("Stay"));
}

FF_WaitingJobsAnswer ffAskAboutWaitingJobs(FXWindow *owner, int count) {
  const FXuint answer = ffRunAndDelete(ffNewWaitingJobsQuestion(owner, count));
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Waiting jobs: answer %u", answer);
  if (answer == kSendButton) return FF_WaitingJobsAnswer::Send;
  if (answer == kDiscardButton) return FF_WaitingJobsAnswer::Discard;
  return FF_WaitingJobsAnswer::Stay;
}

FOX16_MessageDialog *ffNewOrphanedTransfersQuestion(FXWindow *owner, int count, const FXString &names) {
  const FXString text =
      count == 1
          ? FXStringFormat(FF_Tr("1 transfer is marked as queued, but no job for it waits in the outbox: the program "
                                 "ended before it was sent.\n\n%s\n\n"
                                 "Queue Again: put it into the outbox to be sent.\n"
                                 "Mark Aborted: it is not sent; \"Repeat Transfer\" makes a new one later.\n\n"
                                 "If the program ended during an online session, check the account's statements "
                                 "first:\nthe bank may have received it."),
                           names.text())
          : FXStringFormat(FF_Tr("%d transfers are marked as queued, but no job for them waits in the outbox: the "
                                 "program ended before they were sent.\n\n%s\n\n"
                                 "Queue Again: put them into the outbox to be sent.\n"
                                 "Mark Aborted: they are not sent; \"Repeat Transfer\" makes a new one later.\n\n"
                                 "If the program ended during an online session, check the account's statements "
                                 "first:\nthe bank may have received them."),
                           count, names.text());
  return new FOX16_MessageDialog(owner, VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B2,
                                 FF_Tr("Queued Transfers Without a Job"), text, FF_Tr("Queue Again"),
                                 FF_Tr("Mark Aborted"), nullptr);
}

int ffSettleOrphanedTransfers(FF_App *app, FXWindow *owner) {
  BE_BOOK *book = app->getBook();
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  be::StatementListPtr all(BE_Statement_List_new());
  int rv = BE_Book_ReadStatementList(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, all.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the transfers (%d)", rv);
    return rv;
  }
  const std::set<uint32_t> withJob = transfersWithJob(app);
  be::StatementListPtr orphans(BE_Statement_List_new());
  while (BE_STATEMENT *st = BE_Statement_List_First(all.get())) {
    BE_Statement_List_Del(st);
    if (BE_Statement_GetStatus(st) == BE_Statement_Status_Enqueued && withJob.count(BE_Statement_GetId(st)) == 0)
      BE_Statement_List_Add(st, orphans.get());
    else
      BE_Statement_free(st);
  }
  const int count = (int)BE_Statement_List_GetCount(orphans.get());
  if (count == 0) return 0;
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Transfers marked queued without a job: %d", count);

  FXString names;
  int named = 0;
  for (const BE_STATEMENT *st = BE_Statement_List_First(orphans.get()); st && named < kNamedTransfers;
       st = BE_Statement_List_Next(st), named++)
    names += (named ? "\n" : "") + transferLine(st);
  if (count > named) names += FXStringFormat(FF_Tr("\n  and %d more"), count - named);

  const FXuint answer = ffRunAndDelete(ffNewOrphanedTransfersQuestion(owner, count, names));
  if (answer != kQueueAgainButton) {
    rv = markAborted(app, owner, orphans.get());
    if (rv < 0) return rv;
    tellLeftAlone(app, owner, rv);
    return count;
  }

  // Queued again: each gets a job, made from the transfer as the book holds it now; one that
  // another program sent, aborted or deleted while the question was open gets none; one that
  // cannot be queued is marked aborted.
  int leftAlone = 0;
  be::StatementListPtr failed(BE_Statement_List_new());
  for (const BE_STATEMENT *st = BE_Statement_List_First(orphans.get()); st; st = BE_Statement_List_Next(st)) {
    be::StatementPtr current = stillQueued(book, BE_Statement_GetId(st));
    if (!current)
      leftAlone++;
    else if (ffEnqueueTransfer(app, owner, current.get(), BE_Statement_GetId(current.get())) != 0)
      BE_Statement_List_Add(current.release(), failed.get());
  }
  if (BE_Statement_List_GetCount(failed.get()) > 0) {
    rv = markAborted(app, owner, failed.get());
    if (rv < 0) return rv;
    leftAlone += rv;
  }
  tellLeftAlone(app, owner, leftAlone);
  return count;
}
