// The task page's commands that create, change, close and delete tasks and jobs. Every
// multi-record write runs in one edit of the book; a refused write shows "Database Error"
// with its step and code and reloads the page, so that no row keeps what the book refused. A
// job the user entered in its dialog is offered again with the input after a refused store.
// After a successful write the page broadcasts every table it wrote.
#include <modules/business/fm_bus_taskpage.h>

#include <functional>
#include <initializer_list>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_bookwatch.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <views/ff_jobtree.h>
#include <views/ff_objectview.h>

namespace {

// Days between entry and due date of a new job; only a payment made for an invoice uses 0 and is
// due on its entry date.
constexpr int kDueInDays = 7;
// Given to jobs built from scratch by startNewTask and addJobToTask; copyAsNewJob leaves the
// priority alone.
constexpr int kDefaultPriority = 2;

// Both dates come from one reading of the clock, so midnight can't fall between them: with
// dueInDays 7, a job entered on 10 March is due on 17 March.
void setDates(BE_JOB *job, int dueInDays) {
  velk::DatePtr today(VELK_Date_CurrentDate());
  velk::DatePtr due(VELK_Date_AddDays(today.get(), dueInDays));
  BE_Job_SetEnterDate(job, today.get());
  BE_Job_SetDueDate(job, due.get());
}

// Payments on the buy side pay a received bill: they go out; on the sell side they come in.
int paymentDirection(bool buySide) { return buySide ? FF_PAYMENT_OUTGOING : FF_PAYMENT_INCOMING; }

// A copy of a stored job that is stored as a new one, with new items, unbooked and unmarked.
BE_JOB *copyAsNewJob(const BE_JOB *from) {
  BE_JOB *job = BE_Job_dup(from);
  // The new job points back to its source; the id is taken from there because the copy's own is
  // cleared next.
  BE_Job_SetReferenceId(job, BE_Job_GetId(from));
  // An id of 0 marks a job that is not stored yet. With the old ids the copy would still carry the
  // identity of its source.
  BE_Job_SetId(job, 0);
  BE_Job_SetDbId(job, 0);
  BE_Job_SetCode(job, nullptr);
  // A kept link would let "Edit Transaction" on the new job open the booking of the old one.
  BE_Job_SetTransactionId(job, 0);
  // Without the printed and sent flags, fmJobDocumentName gives the copy its plain name, such as
  // "invoice-12.pdf", instead of looking for a free "invoice-12-2.pdf".
  BE_Job_SetFlags(job, 0);
  BE_Job_SetDocName(job, nullptr);
  BE_Job_SetDoneDate(job, nullptr);
  // Items have ids of their own, so they are cleared as well; otherwise the new job would carry
  // the ids of its source's items.
  for (BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(job)); item; item = BE_Item_List_Next(item)) {
    BE_Item_SetId(item, 0);
    BE_Item_SetDbId(item, 0);
  }
  return job;
}

// The recipient of a job made for an invoice (a payment, a reminder): the invoice's address.
void copyAddress(const BE_JOB *from, BE_JOB *to) {
  BE_Job_SetAddressName(to, BE_Job_GetAddressName(from));
  BE_Job_SetAddressDept(to, BE_Job_GetAddressDept(from));
  BE_Job_SetAddressStreetNum(to, BE_Job_GetAddressStreetNum(from));
  BE_Job_SetAddressZipCode(to, BE_Job_GetAddressZipCode(from));
  BE_Job_SetAddressLocation(to, BE_Job_GetAddressLocation(from));
  BE_Job_SetAddressCountry(to, BE_Job_GetAddressCountry(from));
  BE_Job_SetAddressEmail(to, BE_Job_GetAddressEmail(from));
  BE_Job_SetAddressFaxNumber(to, BE_Job_GetAddressFaxNumber(from));
}

// The invoice's name in messages: its number, else its row id.
FXString invoiceName(const BE_JOB *invoice) {
  // Code "A-7" gives "A-7"; a null or empty code on the job with id 12 gives "#12".
  const char *code = BE_Job_GetCode(invoice);
  return code && *code ? FXString(code) : FXStringFormat("#%u", BE_Job_GetId(invoice));
}

// A menu command that makes a job of one type, with the title of its dialog.
struct JobCommand {
  FXSelector id;
  int type;
  // Kept untranslated; FF_Tr is applied when the dialog opens.
  const char *title;
};

// The command of the table with the id, NULL when there is none.
template <size_t N>
const JobCommand *commandOf(const JobCommand (&table)[N], FXSelector id) {
  // N is deduced from the array, so a command added to a table is found without a count to
  // maintain. The result points into the table and lives as long as it does; the callers' tables
  // are static.
  for (const JobCommand &c : table)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

// Sends one signal per table, in the order given. After a store it runs once the edit has
// finished, so that listeners reading the book find the new rows, and a selectJob follows it where
// a job is to be selected.
void FM_BusinessTaskPage::signalWritten(std::initializer_list<int> tables) {
  FF_App *app = ffApp();
  for (int t : tables) app->signalTableChanged(t);
}

// The old selection is dropped first, so an id of 0 or a job the tree does not show leaves nothing
// selected.
void FM_BusinessTaskPage::selectJob(uint32_t jobId) {
  jobTree->deselectAll();
  if (jobId == 0 || jobTree->findJobItemById((int)jobId) == nullptr) return;
  jobTree->makeJobVisible((int)jobId);
  jobTree->setCurrentJob((int)jobId, TRUE);
  jobTree->selectJob((int)jobId, TRUE);
}

// step is a format text with one place for the code. The reload comes last and may free the tree's
// jobs, so a caller must not use a job pointer from the tree after this call.
void FM_BusinessTaskPage::showStoreError(const char *step, int code) {
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to store the task's change (%d)", code);
  FF_ShowDatabaseError(getApp(), this, step, code);
  reload();
}

// Stores the task, then the job that needs its id, in one edit, so that a refused job leaves no
// new or changed task behind. base is the task as read before the dialog, or null for a new task.
// Returns 0 or the failing code, with step naming what failed; only success changes job, which
// then holds its new ids.
int FM_BusinessTaskPage::storeTaskAndJob(const BE_TASK *task, const BE_TASK *base, BE_JOB *job, const char **step) {
  BE_BOOK *book = ffApp()->getBook();
  // Copies are stored: the ids an aborted edit gives out stay out of the user's input, which
  // the dialog shows again.
  be::TaskPtr storedTask(BE_Task_dup(task));
  be::JobPtr storedJob(BE_Job_dup(job));
  be::EditGuard edit(book, 1);
  *step = "Could not lock database (%d)";
  int rv = edit.begin();
  // A plain return, not edit.fail: no edit has begun that would have to be given up.
  if (rv < 0) return rv;
  rv = BE_Book_ReplaceTask(book, BE_BOOK_TABLE_TYPE_TASK, storedTask.get(), base, 0);
  if (rv < 0) {
    *step = "Could not store task (%d)";
    return edit.fail(rv);
  }
  // The id of a new task is known only now: if the store gave it 41, the job is written with task
  // id 41.
  BE_Job_SetTaskId(storedJob.get(), BE_Task_GetId(storedTask.get()));
  // The null base marks a new job; onCmdEditJob passes the version it started from instead.
  rv = BE_Book_ApplyJob(book, storedJob.get(), nullptr, 0);
  if (rv < 0) {
    *step = "Could not store job (%d)";
    return edit.fail(rv);
  }
  rv = edit.finish();
  if (rv < 0) {
    *step = "Could not apply changes to database (%d)";
    return rv;
  }
  // The ids reach the input only after the edit has finished. After a refusal the job still has
  // none, so the next attempt starts as a new job again; after success the callers select the job
  // by this id.
  BE_Job_SetTaskId(job, BE_Job_GetTaskId(storedJob.get()));
  BE_Job_SetId(job, BE_Job_GetId(storedJob.get()));
  return 0;
}

// Returns true once the input is stored, false when the user gives up, with or without a refused
// attempt before. Both callbacks can run several times and a page reload may happen in between, so
// they must work on the caller's own copies, not on the tree's jobs, and store must leave the
// input as typed.
bool FM_BusinessTaskPage::editUntilStored(const std::function<bool()> &edit,
                                          const std::function<int(const char **step)> &store) {
  FF_App *app = ffApp();
  bool refused = false;
  const long answer = ffEditUntilStored(edit, [&] {
    ffRefreshIfChangedElsewhere(app);
    // store has to set this before it returns a failure, since the error message is built from it.
    const char *step = nullptr;
    const int rv = store(&step);
    const long stored = ffViewStoreAnswer(app, this, step, rv);
    // Stays true once an attempt was refused: refused and then cancelled reloads the page, while a
    // Cancel without an attempt leaves the rows as they are.
    refused = refused || stored != FF_VIEW_STORED;
    return stored;
  });
  if (answer == FF_VIEW_STORED) return true;
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Not stored");
  // The rows show what the book holds, not what it refused.
  if (refused) reload();
  return false;
}

// Reads the task and then its jobs for the page's side. The caller owns the result; null means a
// read failed, which is only logged, so the callers stop without a message.
BE_TASK *FM_BusinessTaskPage::readTaskWithJobs(uint32_t taskId) {
  BE_BOOK *book = ffApp()->getBook();
  BE_TASK *task = nullptr;
  int rv = BE_Book_ReadTask(book, BE_BOOK_TABLE_TYPE_TASK, taskId, &task);
  if (rv >= 0) rv = BE_Book_ReadTaskSubObjects(book, task, incoming ? 1 : 0);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the lines of the task (%d)", rv);
    // When only the second read failed, the task from the first is already there and has to be
    // freed.
    BE_Task_free(task);
    return nullptr;
  }
  return task;
}

// The job is built once, outside the callbacks, so that the user's input outlives a refused store;
// the task has no input of its own and is made anew at each attempt.
void FM_BusinessTaskPage::startNewTask(int jobType, const char *title) {
  FF_App *app = ffApp();
  if (app == nullptr || app->getBook() == nullptr) return;
  be::JobPtr job(BE_Job_new());
  setDates(job.get(), kDueInDays);
  BE_Job_SetType(job.get(), jobType);
  BE_Job_SetPriority(job.get(), kDefaultPriority);
  const bool stored =
      editUntilStored([&] { return ffDialogs().editJob(app, this, FF_Tr(title), job.get(), incoming ? 1 : 0); },
                      [&](const char **step) {
                        // Built after the dialog, because its date and partner are those the user
                        // left in the job.
                        be::TaskPtr task(BE_Task_new());
                        // The incoming flag records the side of the page the task was started on;
                        // the open flag is the one onCmdCloseTask takes away.
                        BE_Task_SetFlags(task.get(), (incoming ? BE_TASK_FLAGS_INCOMING : 0) | BE_TASK_FLAGS_OPEN);
                        BE_Task_SetEnterDate(task.get(), BE_Job_GetEnterDate(job.get()));
                        BE_Task_SetPartnerId(task.get(), BE_Job_GetPartnerId(job.get()));
                        return storeTaskAndJob(task.get(), nullptr, job.get(), step);
                      });
  if (!stored) return;
  signalWritten({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  selectJob(BE_Job_GetId(job.get()));
}

// With a stored job selected, the new one starts as its copy: offer 12 gives, say, an order with
// the same items and reference id 12. With a job of id 0 selected, it starts empty and takes the
// partner of the task.
void FM_BusinessTaskPage::addJobToTask(int jobType, const char *title) {
  FF_App *app = ffApp();
  if (app == nullptr || app->getBook() == nullptr) return;
  const BE_JOB *current = jobTree->getCurrentJob();
  const uint32_t taskId = current ? BE_Job_GetTaskId(current) : 0;
  // Covers a missing current job as well, so current is not null from here on.
  if (taskId == 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No task selected, SNH");
    return;
  }
  be::TaskPtr task(readTaskWithJobs(taskId));
  if (!task) return;
  // The task as read: another program's change to it meanwhile refuses the store.
  be::TaskPtr baseTask(BE_Task_dup(task.get()));
  be::JobPtr job;
  if (BE_Job_GetId(current) != 0) {
    // The row's job is last read in this branch, before the dialog opens; the callbacks use only
    // the copies.
    job.reset(copyAsNewJob(current));
  } else {
    job.reset(BE_Job_new());
    BE_Job_SetPriority(job.get(), kDefaultPriority);
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetPartnerId(job.get(), BE_Task_GetPartnerId(task.get()));
  }
  // Set after both branches, because a copied job brings the type and dates of its source.
  BE_Job_SetType(job.get(), jobType);
  setDates(job.get(), kDueInDays);
  // Stays 0 unless the job was stored, and selectJob then only clears the selection.
  uint32_t newId = 0;
  const bool stored =
      editUntilStored([&] { return ffDialogs().editJob(app, this, FF_Tr(title), job.get(), incoming ? 1 : 0); },
                      [&](const char **step) { return storeTaskAndJob(task.get(), baseTask.get(), job.get(), step); });
  if (stored) {
    newId = BE_Job_GetId(job.get());
    signalWritten({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  } else {
    signalWritten({BE_BOOK_TABLE_TYPE_JOB});
  }
  selectJob(newId);  // after Cancel: nothing
}

// Makes a payment, or for any other jobType a reminder, that refers to the current invoice. The
// two differ in the check of the open sum, the due date, the dialog and the task's waiting state;
// the store is the same. The invoice belongs to the tree and is read only before the dialog opens.
void FM_BusinessTaskPage::addToInvoice(int jobType) {
  FF_App *app = ffApp();
  const BE_JOB *invoice = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr || invoice == nullptr) return;
  const uint32_t taskId = BE_Job_GetTaskId(invoice);
  if (taskId == 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No task selected, SNH");
    return;
  }
  const bool payment = jobType == BE_Job_Type_Payment;
  if (BE_Job_GetType(invoice) != BE_Job_Type_Invoice || BE_Job_GetId(invoice) == 0) {
    FF_ShowErrorBox(app, this, "Not an Invoice",
                    payment ? FF_Tr("Please select an invoice to add a payment to.")
                            : FF_Tr("Please select an invoice to add a reminder to."));
    return;
  }
  const STV_VALUE *openSum = BE_Job_GetOpenSum(invoice);
  // A reminder needs an open sum above zero: none at all, 0 or -5 is refused. A payment is let
  // through in these cases too.
  if (!payment && (openSum == nullptr || STV_Value_IsZero(openSum) || STV_Value_IsNegative(openSum))) {
    FF_ShowErrorBox(app, this, "Nothing Open",
                    FXStringFormat(FF_Tr("Invoice %s has nothing open: it is paid in full, so no reminder is made."),
                                   invoiceName(invoice).text()));
    return;
  }
  be::TaskPtr task(readTaskWithJobs(taskId));
  if (!task) return;
  // The task as read: another program's change to it meanwhile refuses the store.
  be::TaskPtr baseTask(BE_Task_dup(task.get()));
  be::JobPtr job(BE_Job_new());
  BE_Job_SetReferenceId(job.get(), BE_Job_GetId(invoice));
  BE_Job_SetType(job.get(), jobType);
  BE_Job_SetPartnerId(job.get(), BE_Job_GetPartnerId(invoice));
  BE_Job_SetCommodityId(job.get(), BE_Job_GetCommodityId(invoice));
  copyAddress(invoice, job.get());
  if (const STV_VALUE *open = BE_Job_GetOpenSum(invoice)) {
    // The open sum becomes the price of a single item: an invoice with 60 open gives a job with
    // one item at 60, as buy price on the incoming side and as sell price on the other. Without an
    // open sum the job starts with no item.
    BE_ITEM *item = BE_Item_new();
    if (incoming)
      BE_Item_SetBuyPriceValue(item, open);
    else
      BE_Item_SetSellPriceValue(item, open);
    BE_Item_SetCommodityId(item, BE_Job_GetCommodityId(invoice));
    BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  }
  // A reminder asks for payment by a day after its own.
  setDates(job.get(), payment ? 0 : kDueInDays);
  // Changed on the task before the store, so that it is written in the same edit as the payment.
  // baseTask was copied earlier and must keep the value as read, since the store compares against
  // it.
  if (payment) BE_Task_SetWaitingFor(task.get(), 0);
  const bool stored = editUntilStored(
      [&] {
        return payment
                   ? ffDialogs().editPayment(app, this, FF_Tr("Create Payment for Invoice"), job.get(),
                                             paymentDirection(incoming))
                   : ffDialogs().editJob(app, this, FF_Tr("Create Reminder for Invoice"), job.get(), incoming ? 1 : 0);
      },
      [&](const char **step) { return storeTaskAndJob(task.get(), baseTask.get(), job.get(), step); });
  if (!stored) return;
  signalWritten({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  // After a reminder the selection is left as the signals leave it.
  if (payment) selectJob(BE_Job_GetId(job.get()));
}

// Reads, changes and writes the job inside one edit, so change works on what the book holds now
// and no older data of the page is written back. Failures are shown here, with a reload, so
// callers need not report them again. Returns 0 or the failing code.
int FM_BusinessTaskPage::changeStoredJob(uint32_t jobId, const std::function<void(BE_JOB *)> &change) {
  BE_BOOK *book = ffApp()->getBook();
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    showStoreError("Could not lock database (%d)", rv);
    return rv;
  }
  BE_JOB *read = nullptr;
  rv = BE_Book_ReadJob(book, BE_BOOK_TABLE_TYPE_JOB, jobId, &read);
  // Takes over the result before the check, so that each return below frees it.
  be::JobPtr stored(read);
  if (rv < 0) {
    // The edit is given up before the error is shown, so that neither the message nor the reload
    // runs inside it.
    edit.fail(rv);
    showStoreError("Could not read job from database (%d)", rv);
    return rv;
  }
  change(stored.get());
  // No base version is passed: the row was read within this same edit.
  rv = BE_Book_WriteJob(book, BE_BOOK_TABLE_TYPE_JOB, stored.get(), 0);
  if (rv < 0) {
    edit.fail(rv);
    showStoreError("Could not store job (%d)", rv);
    return rv;
  }
  rv = edit.finish();
  if (rv < 0) {
    showStoreError("Could not apply changes to database (%d)", rv);
    return rv;
  }
  signalWritten({BE_BOOK_TABLE_TYPE_JOB});
  selectJob(jobId);
  return 0;
}

// Sets or clears just the given flags and leaves the job's others alone.
int FM_BusinessTaskPage::setJobFlags(BE_JOB *job, uint32_t flags, bool set) {
  auto change = [flags, set](BE_JOB *j) {
    if (set)
      BE_Job_AddFlags(j, flags);
    else
      BE_Job_SubFlags(j, flags);
  };
  // The row's job changes first, then the stored one by the same function. If the book refuses,
  // the reload in showStoreError replaces the row, and the change is gone from the page too.
  change(job);
  return changeStoredJob(BE_Job_GetId(job), change);
}

int FM_BusinessTaskPage::storeDocumentName(uint32_t jobId, const char *docName) {
  // The pointer is captured, not the text; that is enough because the change runs before
  // changeStoredJob returns.
  return changeStoredJob(jobId, [docName](BE_JOB *j) { BE_Job_SetDocName(j, docName); });
}

long FM_BusinessTaskPage::onCmdNewTask(FXObject *, FXSelector sel, void *) {
  static const JobCommand kNew[] = {
      {ID_NEW_TASK_REQUEST, BE_Job_Type_Request, "Start New Task With A Request"},
      {ID_NEW_TASK_OFFER, BE_Job_Type_Offer, "Start New Task With An Offer"},
      {ID_NEW_TASK_ORDER, BE_Job_Type_Order, "Start New Task With An Order"},
      {ID_NEW_TASK_DELIVERY, BE_Job_Type_Delivery, "Start New Task With A Delivery"},
      {ID_NEW_TASK_INVOICE, BE_Job_Type_Invoice, "Start New Task With An Invoice"},
  };
  // FXSELID takes the command id out of the selector, which also holds the message type. An id
  // missing from the table does nothing.
  if (const JobCommand *c = commandOf(kNew, FXSELID(sel))) startNewTask(c->type, c->title);
  // In FOX a non-zero result marks the message as handled.
  return 1;
}

long FM_BusinessTaskPage::onCmdAddJob(FXObject *, FXSelector sel, void *) {
  // Payments and reminders are not in this table; addToInvoice makes them, as they need an invoice
  // to refer to.
  static const JobCommand kAdd[] = {
      {ID_ADD_REQUEST, BE_Job_Type_Request, "Add Request To Task"},
      {ID_ADD_OFFER, BE_Job_Type_Offer, "Add Offer To Task"},
      {ID_ADD_ORDER, BE_Job_Type_Order, "Add Order To Task"},
      {ID_ADD_CONFIRMATION, BE_Job_Type_Confirmation, "Add Confirmation To Task"},
      {ID_ADD_RELEASE, BE_Job_Type_Release, "Add Release To Task"},
      {ID_ADD_DELIVERY, BE_Job_Type_Delivery, "Add Delivery To Task"},
      {ID_ADD_INVOICE, BE_Job_Type_Invoice, "Add Invoice To Task"},
      {ID_ADD_CANCELLATION, BE_Job_Type_Cancellation, "Add Cancellation To Task"},
  };
  if (const JobCommand *c = commandOf(kAdd, FXSELID(sel))) addJobToTask(c->type, c->title);
  return 1;
}

long FM_BusinessTaskPage::onCmdEditJob(FXObject *, FXSelector, void *) {
  // Indexed by job type, so the titles must keep the order of the type values; position 0 belongs
  // to no type.
  static const char *const kTitles[] = {
      nullptr,         "Edit Request", "Edit Offer",   "Edit Order",    "Edit Confirmation", "Edit Release",
      "Edit Delivery", "Edit Invoice", "Edit Payment", "Edit Reminder", "Edit Cancellation"};
  FF_App *app = ffApp();
  BE_JOB *job = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr || job == nullptr || BE_Job_GetId(job) == 0) return 1;
  const int type = BE_Job_GetType(job);
  // Keeps the index into kTitles within the table and off its null entry.
  if (type < BE_Job_Type_Request || type > BE_Job_Type_Cancellation) return 1;
  BE_BOOK *book = app->getBook();
  // The version the dialog starts from: only what the user changes is stored, and a job
  // another program changed since is refused. The dialog edits a copy of the row's job, which
  // a reload of the page may free.
  be::JobPtr base(BE_Job_dup(job));
  be::JobPtr edited(BE_Job_dup(job));
  // Taken now, because the row's job may be gone by the time the selection is restored.
  const uint32_t id = BE_Job_GetId(job);
  const FXString title = FF_Tr(kTitles[type]);
  const bool stored = editUntilStored(
      [&] {
        return type == BE_Job_Type_Payment
                   ? ffDialogs().editPayment(app, this, title, edited.get(), paymentDirection(incoming))
                   : ffDialogs().editJob(app, this, title, edited.get(), incoming ? 1 : 0);
      },
      [&](const char **step) {
        *step = "Could not store job (%d)";
        // A copy, so that the items' ids of a refused store stay out of the input.
        be::JobPtr copy(BE_Job_dup(edited.get()));
        return BE_Book_ApplyJob(book, copy.get(), base.get(), 1);
      });
  if (stored) signalWritten({BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  // Done after a Cancel too, since a refused attempt may have reloaded the page and lost the
  // selection.
  selectJob(id);
  return 1;
}

// ptr carries the wanted state: non-null sets the mark, null removes it.
long FM_BusinessTaskPage::onCmdMark(FXObject *, FXSelector sel, void *ptr) {
  BE_JOB *job = jobTree->getCurrentJob();
  if (ffApp() == nullptr || ffApp()->getBook() == nullptr || job == nullptr || BE_Job_GetId(job) == 0) return 1;
  // Each command other than ID_MARK_PRINTED counts as the sent mark.
  const uint32_t flag = FXSELID(sel) == ID_MARK_PRINTED ? BE_JOB_FLAGS_PRINTED : BE_JOB_FLAGS_MAILED;
  // The user has already seen the error, so the failure is only logged.
  if (setJobFlags(job, flag, ptr != nullptr) < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "Flags not changed");
  return 1;
}

// Takes the open flag from the task and writes its other fields back as read. Only the task id is
// kept from the tree; the task is read afresh inside the edit.
long FM_BusinessTaskPage::onCmdCloseTask(FXObject *, FXSelector, void *) {
  FF_App *app = ffApp();
  const BE_JOB *current = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr || current == nullptr) return 1;
  const uint32_t taskId = BE_Job_GetTaskId(current);
  if (taskId == 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No task selected, SNH");
    return 1;
  }
  const FXuint answer = FXXQuestion(
      this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Close Task"),
      FF_Tr("Please note that closing the task makes it disappear from\nthis view but will not delete it from the "
            "database.\n\nAre you sure you want to close the selected task?\n"));
  // Anything but Yes keeps the task open; the log line is for a box that was left without an
  // answer.
  if (answer != MBOX_CLICKED_YES) {
    if (answer != MBOX_CLICKED_NO) VELK_LOG_INFO(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  BE_BOOK *book = app->getBook();
  // Begun only after the answer, so that the book is not locked while the question is on the
  // screen.
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    showStoreError("Could not lock database: %d", rv);
    return 1;
  }
  BE_TASK *read = nullptr;
  rv = BE_Book_ReadTask(book, BE_BOOK_TABLE_TYPE_TASK, taskId, &read);
  be::TaskPtr task(read);
  if (rv < 0) {
    edit.fail(rv);
    showStoreError("Could not read task from database: %d", rv);
    return 1;
  }
  BE_Task_SubFlags(task.get(), BE_TASK_FLAGS_OPEN);
  rv = BE_Book_WriteTask(book, BE_BOOK_TABLE_TYPE_TASK, task.get(), 0);
  if (rv < 0) {
    edit.fail(rv);
    showStoreError("Could not write task to database: %d", rv);
    return 1;
  }
  rv = edit.finish();
  if (rv < 0) {
    showStoreError("Could not unlock database: %d", rv);
    return 1;
  }
  // The task's jobs were not written, so their table is not signalled.
  signalWritten({BE_BOOK_TABLE_TYPE_TASK});
  return 1;
}

long FM_BusinessTaskPage::onCmdDeleteJob(FXObject *, FXSelector, void *) {
  FF_App *app = ffApp();
  const BE_JOB *job = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr || job == nullptr || BE_Job_GetId(job) == 0) return 1;
  if (app->deleteJob(BE_Job_GetId(job))) {
    signalWritten({BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  } else {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Job not deleted");
    // The reason for the failure is not known here, so the rows are read again in either case.
    reload();
  }
  return 1;
}

// The current job only serves to find the task, so one with id 0 will do here, unlike in
// onCmdDeleteJob.
long FM_BusinessTaskPage::onCmdDeleteTask(FXObject *, FXSelector, void *) {
  FF_App *app = ffApp();
  const BE_JOB *job = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr) return 1;
  if (job == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No current job");
    return 1;
  }
  const uint32_t taskId = BE_Job_GetTaskId(job);
  if (taskId == 0) return 1;
  if (app->deleteTask(taskId)) {
    signalWritten({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  } else {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Task not deleted");
    reload();
  }
  return 1;
}
