#pragma once
// One tab of the business page: the open tasks of one direction ("Buys": incoming, "Sells":
// outgoing) with their jobs in a job tree whose rows carry status bits, the tree's column
// layout in the module's settings, and a right-button menu with the task and job commands.
// A hidden page only notes that it must reload and loads when it becomes visible.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_job.h>
#include <modules/ff_messages.h>
#include <modules/ff_tabevents.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_TASK BE_TASK;
typedef struct BE_TRANSACTION BE_TRANSACTION;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DB_NODE VELK_DB_NODE;
class FF_App;
class FF_JobTree;
namespace be {
class EditGuard;
}

class FM_BusinessTaskPage : public FXHorizontalFrame {
  FXX_DECLARE(FM_BusinessTaskPage)
public:
  enum {
    ID_TREE = FXHorizontalFrame::ID_LAST,
    ID_NEW_TASK_REQUEST,
    ID_NEW_TASK_OFFER,
    ID_NEW_TASK_ORDER,
    ID_NEW_TASK_DELIVERY,
    ID_NEW_TASK_INVOICE,
    ID_ADD_REQUEST,
    ID_ADD_OFFER,
    ID_ADD_ORDER,
    ID_ADD_CONFIRMATION,
    ID_ADD_RELEASE,
    ID_ADD_DELIVERY,
    ID_ADD_INVOICE,
    ID_ADD_PAYMENT,
    ID_ADD_REMINDER,
    ID_ADD_CANCELLATION,
    ID_EDIT_JOB,
    ID_CREATE_PDF,
    ID_VIEW_PDF,
    ID_EMAIL_PDF,
    ID_MARK_PRINTED,
    ID_MARK_MAILED,
    ID_CREATE_BOOKING_TRANSACTION,
    ID_EDIT_BOOKING_TRANSACTION,
    ID_CREATE_TRANSFER,
    ID_DELETE_JOB,
    ID_DELETE_TASK,
    ID_CLOSE_TASK,
    ID_LAST
  };

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_BUSINESSTASKPAGE_MESSAGES(on, also, range, call)                                    \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                                                      \
  on(SEL_RIGHTBUTTONRELEASE, ID_TREE, onTreeRightButtonRelease)                                \
  on(SEL_EXPANDED, ID_TREE, onTreeExpanded)                                                    \
  /* Every "Start a New Task..." entry, by the message id. */                                  \
  range(SEL_COMMAND, ID_NEW_TASK_REQUEST, ID_NEW_TASK_INVOICE, onCmdNewTask)                   \
  /* Every "Add ... To Task" entry but payment and reminder, by the message id. */             \
  range(SEL_COMMAND, ID_ADD_REQUEST, ID_ADD_INVOICE, onCmdAddJob)                              \
  also(SEL_COMMAND, ID_ADD_CANCELLATION, onCmdAddJob)                                          \
  call(SEL_COMMAND, ID_ADD_PAYMENT, addToInvoice, BE_Job_Type_Payment)                         \
  call(SEL_COMMAND, ID_ADD_REMINDER, addToInvoice, BE_Job_Type_Reminder)                       \
  on(SEL_COMMAND, ID_EDIT_JOB, onCmdEditJob)                                                   \
  /* "Marked as Printed" and "Marked as Mailed" (data: the check mark's new state). */         \
  range(SEL_COMMAND, ID_MARK_PRINTED, ID_MARK_MAILED, onCmdMark)                               \
  on(SEL_COMMAND, ID_CLOSE_TASK, onCmdCloseTask)                                               \
  /* Booking of the current invoice or payment, and a planned transfer paying a received */    \
  /* invoice. */                                                                               \
  on(SEL_COMMAND, ID_CREATE_BOOKING_TRANSACTION, onCmdCreateBookingTransaction)                \
  on(SEL_COMMAND, ID_EDIT_BOOKING_TRANSACTION, onCmdEditBookingTransaction)                    \
  on(SEL_COMMAND, ID_CREATE_TRANSFER, onCmdCreateTransfer)                                     \
  /* The current job printed as its saved document, which the PDF viewer or the e-mail */     \
  /* client then open. */                                                                      \
  on(SEL_COMMAND, ID_CREATE_PDF, onCmdCreatePdf)                                               \
  call(SEL_COMMAND, ID_VIEW_PDF, startDocumentProgram, false)                                  \
  call(SEL_COMMAND, ID_EMAIL_PDF, startDocumentProgram, true)                                  \
  on(SEL_COMMAND, ID_DELETE_JOB, onCmdDeleteJob)                                               \
  on(SEL_COMMAND, ID_DELETE_TASK, onCmdDeleteTask)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_BusinessTaskPage, FM_BUSINESSTASKPAGE_MESSAGES);

  FM_BusinessTaskPage(bool incoming, FXComposite *parent, FXuint opts = 0);

  // The module's events (ff_tabevents.h): the column widths and sort arrow come from, and
  // go to, the group "invoicePage"/"incoming" (or "outgoing") of the module's settings;
  // tableChanged reloads (or notes a reload while hidden) for every table (0), tasks and jobs.
  FF_PAGE_EVENTS(, );

  // Rebuilds the tree from the book's open tasks of this direction and selects the row of the
  // job (or task) that was current before.
  void reload();

  static uint32_t computeTaskState(const BE_TASK *task);
  static uint32_t computeJobState(const BE_JOB *job);

  bool isIncoming() const { return incoming; }
  bool isActive() const { return active; }
  bool getNeedsReload() const { return needsReload; }
  FF_JobTree *getJobTree() const { return jobTree; }

  // Adds or clears job flags on the row's job and in the book → 0 or the failing code.
  int setJobFlags(BE_JOB *job, uint32_t flags, bool set);
  // Sets the document name of the stored job → 0 or the failing code (shown).
  int storeDocumentName(uint32_t jobId, const char *docName);

  // Appends the folder of the saved documents of a job type → 0, or VELK_ERROR_NOT_OPEN
  // while the engine has no user data folder.
  static int getJobDocumentFolder(int jobType, VELK_BUFFER *buf);

private:
  FF_App *ffApp() const;
  // A new task with a new job of the type, filled by the job editor.
  void startNewTask(int jobType, const char *title);
  // A new job in the current task: a copy of the current job, or an empty one on a task row.
  void addJobToTask(int jobType, const char *title);
  // A payment or reminder for the current invoice, holding its open sum.
  void addToInvoice(int jobType);
  // Copies of the task (added without base, else written back against base, the version read
  // before the dialog: STV_ERROR_CHANGED when another program changed it meanwhile) and of
  // the job with its items in one edit → 0 with the stored job's id and task id in job, or the failing code with the
  // failed step in *step. Neither task nor job takes an id of a refused store.
  int storeTaskAndJob(const BE_TASK *task, const BE_TASK *base, BE_JOB *job, const char **step);
  // Runs the job's dialog (edit) and stores what the user accepted (store: → 0 or the failing
  // code with its step) until it is stored: a refused store is said in words and the dialog
  // comes back with the user's input, unless the user takes the version the book holds →
  // true when stored; false after Cancel or that choice, the page then read again after a
  // refused store.
  bool editUntilStored(const std::function<bool()> &edit, const std::function<int(const char **step)> &store);
  // The stored task with its jobs read for this page's side, NULL on failure (logged).
  BE_TASK *readTaskWithJobs(uint32_t taskId);
  // "Database Error" with the step and code, then a reload.
  void showStoreError(const char *step, int code);
  // The broadcast of every table a command wrote.
  void signalWritten(std::initializer_list<int> tables);
  // Makes the job's row the only selected and current one; nothing for 0 or a missing row.
  void selectJob(uint32_t jobId);
  // Reloads when visible, else notes that a reload is due.
  void reloadOrMark();
  // A copy of the current row's job when a book is open and the row holds a stored job, else
  // NULL. A copy: the commands keep it across their dialogs, while a reload frees the rows.
  be::JobPtr currentStoredJob() const;
  // A copy of the new transaction with its splits and its id in the job, in one edit; job is
  // the version the command read, and a job changed since refuses the store → 0 or the
  // failing code, *step naming the failed step (for editUntilStored).
  int storeBooking(const BE_JOB *job, const BE_TRANSACTION *transaction, const char **step);
  // The edited booking transaction in place of base, the version read before the dialog, in
  // one edit; a transaction changed since refuses the store → 0 or the failing code, *step
  // naming the failed step (for editUntilStored).
  int storeEditedBooking(BE_TRANSACTION *transaction, BE_TRANSACTION *base, const char **step);
  // Reads the stored job, changes it and writes it back in one edit, then broadcasts the
  // jobs and selects its row → 0 or the failing code (shown, and the page reloaded).
  int changeStoredJob(uint32_t jobId, const std::function<void(BE_JOB *)> &change);
  // Starts the viewer (email false) or the e-mail client on the current job's document.
  void startDocumentProgram(bool email);
  // The settings group of this page's direction, below "invoicePage".
  const char *directionGroup() const { return incoming ? "incoming" : "outgoing"; }

  bool incoming = false;
  FF_JobTree *jobTree = nullptr;
  bool needsReload = true;
  bool active = false;
};
