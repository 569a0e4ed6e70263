// The payment commands of the account journal: the current transaction is recorded in an
// existing payment job that has none yet, or becomes a new payment job for a chosen invoice,
// stored with the invoice's task in one edit. The transaction itself never changes.
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/holders.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <tables/ff_transactiontable.h>
#include <views/ff_objectview.h>

namespace {

// Picker flags of the business side: the open incoming (buy) or outgoing (sell) tasks.
constexpr int kIncomingTasks = 0x8000;
constexpr int kOutgoingTasks = 0x4000;

// One side of the payment commands; incoming payments settle the sell side.
struct PaymentSide {
  int assignFlags;
  const char *assignTitle;
  const char *assignText;
  int invoiceFlags;
  const char *invoiceTitle;
  const char *invoiceText;
  bool sellPrice;
  const char *paymentTitle;
  int direction;
};

constexpr PaymentSide kIncoming = {
    kOutgoingTasks,
    FF_N_("Select Incoming Payment"),
    FF_N_("Please select the incoming payment to which you want to assign this transaction"),
    kOutgoingTasks,
    FF_N_("Select Outgoing Invoice"),
    FF_N_("Please select the outgoing invoice for which you want to create a payment."),
    true,
    FF_N_("Create Payment for Outgoing Invoice"),
    0,
};

constexpr PaymentSide kOutgoing = {
    kIncomingTasks,
    FF_N_("Select Outgoing Payment"),
    FF_N_("Please select the outgoing payment to which you want to assign this transaction"),
    kIncomingTasks,
    FF_N_("Select Incoming Invoice"),
    FF_N_("Please select the incoming invoice which you want to pay with this transaction."),
    false,
    FF_N_("Create Payment for Incoming Invoice"),
    1,
};

const PaymentSide &sideOf(bool incoming) { return incoming ? kIncoming : kOutgoing; }

// The chosen job → the job, or NULL after the "Database Error" box.
be::JobPtr readChosenJob(FF_App *app, FXWindow *owner, uint32_t jobId) {
  BE_JOB *raw = nullptr;
  const int rv = BE_Book_ReadJob(app->getBook(), BE_BOOK_TABLE_TYPE_JOB, jobId, &raw);
  be::JobPtr job(raw);
  if (rv < 0) {
    FF_ShowDatabaseError(app, owner, "The selected job could not be read (error: %d)", rv);
    return nullptr;
  }
  return job;
}

// Asks for a job of the type (preselecting jobId, then holding the choice) until the user
// picks one or cancels; a job of another type gets the wrongType box and the picker again →
// the job, or NULL when the user cancelled or it could not be read.
be::JobPtr chooseJob(FF_App *app, FXWindow *owner, const char *title, const char *text, int flags, uint32_t &jobId,
                     int type, const char *wrongType) {
  for (;;) {
    if (!ffDialogs().selectJob(app, owner, FF_Tr(title), FF_Tr(text), &jobId, flags)) return nullptr;
    be::JobPtr job = readChosenJob(app, owner, jobId);
    if (!job || BE_Job_GetType(job.get()) == type) return job;
    FF_ShowErrorBox(app, owner, "Input Error", FF_Tr(wrongType));
  }
}

// A new payment of the invoice for the transaction's amount in the invoice's commodity, dated
// as the transaction.
be::JobPtr newPayment(const BE_JOB *invoice, const BE_TRANSACTION *t, bool sellPrice) {
  be::JobPtr payment(BE_Job_new());
  BE_Job_SetTaskId(payment.get(), BE_Job_GetTaskId(invoice));
  BE_Job_SetReferenceId(payment.get(), BE_Job_GetId(invoice));
  BE_Job_SetType(payment.get(), BE_Job_Type_Payment);
  BE_Job_SetPartnerId(payment.get(), BE_Job_GetPartnerId(invoice));
  BE_Job_SetCommodityId(payment.get(), BE_Job_GetCommodityId(invoice));
  stv::ValuePtr amount(BE_Transaction_CalculateAmount(t, BE_Job_GetCommodityId(invoice)));
  if (amount) {
    BE_ITEM *item = BE_Item_new();
    if (sellPrice)
      BE_Item_SetSellPriceValue(item, amount.get());
    else
      BE_Item_SetBuyPriceValue(item, amount.get());
    BE_Item_SetCommodityId(item, BE_Job_GetCommodityId(invoice));
    if (BE_Job_GetItems(payment.get()) == nullptr) BE_Job_SetItems(payment.get(), BE_Item_List_new());
    BE_Item_List_Add(item, BE_Job_GetItems(payment.get()));
  }
  // The day the money moved, as the journal row shows it; today only for a row without a date.
  velk::DatePtr today(VELK_Date_CurrentDate());
  const VELK_DATE *paid = BE_Transaction_GetDate(t) ? BE_Transaction_GetDate(t) : today.get();
  BE_Job_SetEnterDate(payment.get(), paid);
  BE_Job_SetDueDate(payment.get(), paid);
  return payment;
}

// Inside the caller's edit: the transaction a payment is to record must still be in the book
// (another program may have deleted it while the pickers were open) → 0, or the code after
// the "Database Error" box.
constexpr const char *kTransactionUnread = "The transaction could not be read (error: %d)";

// Inside the caller's edit: 0 while the transaction is in the book, else the read's code.
int storedTransactionState(BE_BOOK *book, uint32_t id) {
  BE_TRANSACTION *raw = nullptr;
  const int rv = BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, &raw);
  be::TransactionPtr stored(raw);
  return rv < 0 ? rv : 0;
}

int requireStoredTransaction(FF_App *app, FXWindow *owner, BE_BOOK *book, uint32_t id) {
  const int rv = storedTransactionState(book, id);
  if (rv < 0) FF_ShowDatabaseError(app, owner, kTransactionUnread, rv);
  return rv;
}

// Inside the caller's edit: the payment for transaction t stored with its task, which is
// written against baseTask, the version read before the dialog → 0, or the failed step's
// code with *step naming it (one "%d"). A copy of the payment is added, so that the ids an
// aborted edit gives out stay out of the user's input, which the dialog shows again.
int storePayment(BE_BOOK *book, const BE_TRANSACTION *t, BE_TASK *task, const BE_TASK *baseTask, const BE_JOB *payment,
                 const char **step) {
  const uint32_t transactionId = BE_Transaction_GetId(t);
  int rv = storedTransactionState(book, transactionId);
  if (rv < 0) {
    *step = kTransactionUnread;
    return rv;
  }
  BE_Task_SetWaitingFor(task, 0);
  rv = BE_Book_ReplaceTask(book, BE_BOOK_TABLE_TYPE_TASK, task, baseTask, 0);
  if (rv < 0) {
    *step = "Error while writing task (error: %d)";
    return rv;
  }
  be::JobPtr added(BE_Job_dup(payment));
  BE_Job_SetTransactionId(added.get(), transactionId);
  rv = BE_Book_ApplyJob(book, added.get(), nullptr, 0);
  if (rv < 0) *step = "The selected job could not be written (error: %d)";
  return rv;
}

}  // namespace

void FM_AccountStmPage::assignPayment(bool incoming) {
  FF_App *app = getFFApp();
  // A copy: the pickers below are dialogs, and a reload meanwhile frees the rows' records.
  be::TransactionPtr t = copyCurrentTransaction();
  if (app == nullptr || app->getBook() == nullptr || !t) return;
  const PaymentSide &side = sideOf(incoming);
  uint32_t jobId = 0;
  for (;;) {
    be::JobPtr job =
        chooseJob(app, this, side.assignTitle, side.assignText, side.assignFlags, jobId, BE_Job_Type_Payment,
                  FF_N_("The selected job is not a payment. Please select a payment."));
    if (!job) return;
    if (BE_Job_GetTransactionId(job.get()) != 0) {
      FF_ShowErrorBox(
          app, this, "Input Error",
          FF_Tr("The selected job already has a transaction assigned to it. Please select another payment."));
      continue;
    }
    const uint32_t transactionId = BE_Transaction_GetId(t.get());
    // Stored against the job as the picker read it: one another program changed meanwhile
    // (given a transaction of its own, say) is refused in words, never overwritten.
    be::JobPtr base(BE_Job_dup(job.get()));
    BE_Job_SetTransactionId(job.get(), transactionId);
    const int rv = inOneEdit([&](BE_BOOK *book) {
      int stepRv = requireStoredTransaction(app, this, book, transactionId);
      if (stepRv < 0) return stepRv;
      stepRv = BE_Book_ReplaceJob(book, BE_BOOK_TABLE_TYPE_JOB, job.get(), base.get(), 0);
      if (stepRv < 0) FF_ShowDatabaseError(app, this, "The selected job could not be written (error: %d)", stepRv);
      return stepRv;
    });
    if (rv == 0)
      app->signalTableChanged(BE_BOOK_TABLE_TYPE_JOB);
    else
      afterRefusedStore(rv);
    return;
  }
}

void FM_AccountStmPage::createPayment(bool incoming) {
  FF_App *app = getFFApp();
  // A copy: the pickers and the payment dialog below are dialogs (see assignPayment).
  be::TransactionPtr t = copyCurrentTransaction();
  if (app == nullptr || app->getBook() == nullptr || !t) return;
  BE_BOOK *book = app->getBook();
  const PaymentSide &side = sideOf(incoming);
  uint32_t jobId = 0;
  for (;;) {
    be::JobPtr chosen =
        chooseJob(app, this, side.invoiceTitle, side.invoiceText, side.invoiceFlags, jobId, BE_Job_Type_Invoice,
                  FF_N_("The selected job is not an invoice. Please select an invoice."));
    if (!chosen) return;
    // The payment is stored with its task: an invoice outside a task cannot be paid here.
    if (BE_Job_GetTaskId(chosen.get()) == 0) {
      FF_ShowErrorBox(app, this, "Input Error",
                      FF_Tr("The selected invoice belongs to no task, so no payment can be created for it."));
      return;
    }
    BE_TASK *rawTask = nullptr;
    int rv = BE_Book_ReadTask(book, BE_BOOK_TABLE_TYPE_TASK, BE_Job_GetTaskId(chosen.get()), &rawTask);
    be::TaskPtr task(rawTask);
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Error while reading selected task (error: %d)", rv);
      return;
    }
    rv = BE_Book_ReadTaskSubObjects(book, task.get(), 1);
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Error while reading sub-objects of the selected task (error: %d)", rv);
      return;
    }
    const BE_JOB *invoice =
        BE_Task_GetJobs(task.get()) ? BE_Job_List_GetById(BE_Task_GetJobs(task.get()), jobId) : nullptr;
    if (invoice == nullptr) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Internal error");
      FF_ShowDatabaseError(app, this, FF_N_("An internal error occurred: The task doesn't contain the given job."));
      return;
    }
    be::JobPtr payment = newPayment(invoice, t.get(), side.sellPrice);
    // The task as read: another program's change to it while the dialog is open refuses the
    // store.
    be::TaskPtr baseTask(BE_Task_dup(task.get()));
    // A refused store is shown in words and the dialog offered again with what was typed; a
    // cancel before any store goes back to the choice of the invoice.
    const char *step = nullptr;
    int lastRv = 0;
    const long answer = ffEditUntilStored(
        [&] { return ffDialogs().editPayment(app, this, FF_Tr(side.paymentTitle), payment.get(), side.direction); },
        [&] {
          step = nullptr;
          lastRv = inOneEdit(
              [&](BE_BOOK *) { return storePayment(book, t.get(), task.get(), baseTask.get(), payment.get(), &step); });
          // A failed step is shown here; the edit itself showed a failure to begin or end.
          return step ? ffViewStoreAnswer(app, this, step, lastRv)
                      : ffShownStoreAnswer(app, this, "Could not apply changes to the database (error: %d)", lastRv);
        });
    if (answer == FF_VIEW_STORE_KEEP_INPUT && lastRv == 0) continue;
    if (answer == FF_VIEW_STORED) {
      app->signalTableChanged(BE_BOOK_TABLE_TYPE_JOB);
      app->signalTableChanged(BE_BOOK_TABLE_TYPE_TASK);
    } else {
      afterRefusedStore(lastRv);
    }
    return;
  }
}
