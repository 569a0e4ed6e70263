/*
 * Asks for one job through a tree and hands back its id. Both static entries build the dialog,
 * with or without an owner window, and share run(), which fills the tree through reloadJobs() and
 * reads the selection after Ok. The choice is stored nowhere else: checkInput() and
 * getSelectedJobId() both take it from the tree's selected row. init() finds out whether a size
 * was stored, and reloadJobs() relies on that answer to decide if the columns may grow.
 */
#include <dialogs/business/ff_selectjob.h>

#include <algorithm>

#include <engine/lib/book/be_job.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <views/ff_jobtree.h>
#include <views/ff_jobtreefill.h>

static_assert(FF_SelectJob::ID_TREE == 62, "the job tree reports with id 62");

FXIMPLEMENT(FF_SelectJob, FF_Dialog, nullptr, 0)

namespace {

// The toolkit's default height plus 100, at least 400 pixels wide and as wide as the columns.
constexpr FXint kSelectJobExtraHeight = 100;
constexpr FXint kSelectJobFirstWidth = 400;
// The tree's sunken frame and the margins of the dialog's frame on both sides of it.
constexpr FXint kFrameRoom = 24;
constexpr FXuint kTreeOptions = FOLDINGLIST_SINGLESELECT | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                FOLDINGLIST_ROOT_BOXES | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y;

// *jobId is written only after checkInput() has passed, so a cancelled dialog or a selected task
// row leaves the caller's value as it was.
bool run(FF_SelectJob &dialog, uint32_t *jobId) {
  return ffRunDialog(
      dialog,
      [&] {
        dialog.reloadJobs();
        return 0;
      },
      [&] { return dialog.checkInput(true) == 0 ? dialog.getSelectedJobId(jobId) : VELK_ERROR_NOT_FOUND; });
}

}  // namespace

FF_SelectJob::FF_SelectJob(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text, int flags,
                           FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), flags(flags) {
  setupWidgets(text);
}

// The cast gives NULL for an application that is not an FF_App; reloadJobs() then finds no book
// and leaves the tree empty.
FF_SelectJob::FF_SelectJob(FXApp *a, const FXString &title, const FXString &text, int flags, FXuint opts)
    : FF_Dialog(a, title, opts), app(dynamic_cast<FF_App *>(a)), flags(flags) {
  setupWidgets(text);
}

void FF_SelectJob::setupWidgets(const FXString &text) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, text);
  // The tree's messages are not handled: a double click does not accept.
  jobTree = new FF_JobTree(frame, this, ID_TREE, kTreeOptions);
  keepSettings("FF_SelectJob", FF_FallbackSize(kSelectJobExtraHeight, kSelectJobFirstWidth), jobTree);
  ffOkCancelRow(frame, this);
}

bool FF_SelectJob::selectJob(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text, uint32_t *jobId,
                             int flags) {
  FF_SelectJob dialog(app, ffDialogOwner(owner), title, text, flags);
  return run(dialog, jobId);
}

bool FF_SelectJob::selectJobOnApp(FXApp *app, const FXString &title, const FXString &text, uint32_t *jobId, int flags) {
  FF_SelectJob dialog(app, title, text, flags);
  return run(dialog, jobId);
}

void FF_SelectJob::init() {
  FF_Dialog::init();
  FXint w = 0, h = 0;
  // Only the answer whether a size was stored counts here; w and h are there because the call
  // needs somewhere to put it.
  columnsKept = ffStoredSize(ffReadDialogConfig(getApp(), getSettingsName().text()).get(), w, h);
}

void FF_SelectJob::reloadJobs() {
  // Both ids are copied before clearItems(), because the job is reached through a row that the
  // clearing removes.
  uint32_t jobId = 0;
  uint32_t taskId = 0;
  if (const BE_JOB *current = jobTree->getCurrentItem() ? jobTree->getCurrentJob() : nullptr) {
    jobId = BE_Job_GetId(current);
    taskId = BE_Job_GetTaskId(current);
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No current job");
  }
  jobTree->clearItems(FALSE);
  jobTree->readPartnersAndCommodities();

  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    // The rows are expanded only when adding the tasks reports 0.
    if (ffAddOpenTasks(jobTree, book, isIncoming()) == 0)
      for (FXFoldingItem *row = jobTree->getFirstItem(); row; row = FF_GroupTree::nextItem(row))
        jobTree->expandTree(row, FALSE);
  } else {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book (%s)", isIncoming() ? "incoming" : "outgoing");
  }

  // The type column needs room for the rows' levels and icons; a first run opens wide
  // enough for every column (the work area permitting).
  if (!columnsKept) {
    // The header is measured after the columns have grown. With a 15 pixel scroll bar, a header of
    // 500 gives 500 + 15 + 24 = 539 pixels; a header of 300 gives 339, so the width stays at 400.
    jobTree->growColumnsToContents();
    const FXint room = jobTree->verticalScrollBar()->getDefaultWidth() + kFrameRoom;
    setFallbackSize(FF_FallbackSize(kSelectJobExtraHeight,
                                    std::max(kSelectJobFirstWidth, jobTree->getHeader()->getTotalSize() + room)));
  }

  // An id of 0 means there is nothing to look for. If job 12 of task 5 was current and is no
  // longer listed, the row of task 5 is selected instead.
  FF_JobTreeItem *row = jobId ? jobTree->findJobItemById((int)jobId) : nullptr;
  if (row == nullptr && taskId) row = jobTree->findTaskItemById((int)taskId);
  if (row) {
    ffSelectOnlyRow(jobTree, row);
  } else {
    // The toolkit makes the first row current and selected; nothing was chosen yet.
    jobTree->deselectAll();
    jobTree->setCurrentItem(nullptr, FALSE);
  }
}

int FF_SelectJob::checkInput(bool) {
  uint32_t id = 0;
  // Both tests are needed: a selected task row also returns 0, but with the id 0.
  return getSelectedJobId(&id) == 0 && id != 0 ? 0 : VELK_ERROR_NOT_FOUND;
}

int FF_SelectJob::getSelectedJobId(uint32_t *id) const {
  const BE_JOB *job = jobTree->getFirstSelectedJob();
  if (job == nullptr) return VELK_ERROR_NOT_FOUND;
  *id = BE_Job_GetId(job);
  return 0;
}
