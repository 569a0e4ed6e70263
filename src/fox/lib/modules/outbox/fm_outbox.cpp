/*
 * Shows the application's outbox as a tree of session folders and sends or cancels its jobs.
 * FM_Outbox passes module events on to its page when it has one. The page keeps no job list of its
 * own: it reads the application's outbox, changes status and session number on the jobs themselves
 * and signals the change, and outboxChanged() rebuilds the tree from them. Rebuilding and sending
 * share sessionCounter: both give it to jobs without a number, and it moves on after a send or an
 * abort.
 */
#include <modules/outbox/fm_outbox.h>

#include <vector>

#include <engine/lib/book/be_group.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include <flows/ff_outbox.h>
#include <modules/ff_modulesettings.h>
#include <views/ff_bankingjobtree.h>

namespace {
// init() reads and fini() writes under this one id, so the widths stored at the end are found at
// the next start.
constexpr const char *kOutboxId = "outbox";
constexpr const char *kSettingsGroup = "jobPage";
}  // namespace

// The job list and the three buttons have these ids by definition.
static_assert(FM_OutboxPage::ID_JOBLIST == 54 && FM_OutboxPage::ID_ABORT_SELECTED == 57);

FF_IMPLEMENT_MESSAGES(FM_OutboxPage, FXHorizontalFrame, FM_OUTBOXPAGE_MESSAGES);

FM_OutboxPage::FM_OutboxPage(FM_Outbox *m, FXComposite *parent, FXuint opts)
    : FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), module(m) {
  auto *treeFrame =
      new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  jobTree = new FF_BankingJobTree(treeFrame, this, ID_JOBLIST,
                                  FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES |
                                      FOLDINGLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Without a module the tree just keeps its own icons; the methods that work on jobs need one.
  if (FF_App *app = module ? module->getApp() : nullptr) {
    jobTree->setOpenIcon(app->getIcon("minifolderopen"));
    jobTree->setClosedIcon(app->getIcon("minifolder"));
  }
  // Room for the usual texts of each column (the tree starts every column at 100); each
  // rebuild widens a column further where its texts need it.
  const FXint widths[] = {60, 110, 230, 90, 170, 80};
  for (FXint i = 0; i < (FXint)ARRAYNUMBER(widths); i++) jobTree->setHeaderSize(i, widths[i]);
  auto *buttons = new FXVerticalFrame(this, LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new ThemeButton(buttons, FF_Tr("Send All"), nullptr, this, ID_SEND_ALL, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  new ThemeButton(buttons, FF_Tr("Send Selected"), nullptr, this, ID_SEND_SELECTED, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2,
                  2);
  new ThemeButton(buttons, FF_Tr("Abort Selected"), nullptr, this, ID_ABORT_SELECTED, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2,
                  2, 2);
}

FM_OutboxPage::~FM_OutboxPage() = default;

// The current entry is remembered by id, not by pointer, because clearItems() drops the rows and
// the folders' groups are made anew on each rebuild. Clearing comes before the book check, so
// without a book the tree ends up empty.
void FM_OutboxPage::rebuildJobTree() {
  const ZV_TRANSACTION *currentJob = jobTree->getCurrentJob();
  const uint32_t currentJobId = currentJob ? ZV_Transaction_GetUniqueId(currentJob) : 0;
  const BE_GROUP *currentGroup = jobTree->getCurrentGroup();
  const uint32_t currentGroupId = currentGroup ? BE_Group_GetId(currentGroup) : 0;
  jobTree->clearItems();
  FF_App *app = module->getApp();
  if (app == nullptr || app->getBook() == nullptr) return;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job; job = ZV_Transaction_List_Next(job)) {
    // The number is written to the job and stays there. With sessionCounter at 3, a job at 0
    // becomes 3 and goes under "Session-03", and it remains there when the counter later reaches
    // 4.
    if (ZV_Transaction_GetSessionId(job) == 0) ZV_Transaction_SetSessionId(job, sessionCounter);
    const uint32_t session = ZV_Transaction_GetSessionId(job);
    FXFoldingItem *group = jobTree->findGroupItemById(static_cast<int>(session));
    // The first job of a session creates its folder; later ones find it by id.
    if (group == nullptr) {
      BE_GROUP *g = BE_Group_new();
      BE_Group_SetId(g, session);
      BE_Group_SetName(g, FXStringFormat("Session-%02u", session).text());
      group = jobTree->appendItem(nullptr,
                                  new FF_GroupTreeItem(g, jobTree->getOpenIcon(), jobTree->getClosedIcon(), nullptr));
    }
    jobTree->appendItem(group, new FF_BankingJobTreeItem(job, nullptr, nullptr, nullptr));
  }
  jobTree->sortByColumn(0, true);
  jobTree->expandAll();
  jobTree->growColumnsToContents();

  FXFoldingItem *current = nullptr;
  if (currentJobId != 0) {
    current = jobTree->findJobItemById(static_cast<int>(currentJobId));
    if (current == nullptr) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Item not found");
  } else if (currentGroupId != 0) {
    current = jobTree->findGroupItemById(static_cast<int>(currentGroupId));
    if (current == nullptr) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Item not found");
  }
  if (current) {
    // False means no notification, so restoring the selection sends the page no messages.
    jobTree->selectItem(current, false);
    jobTree->makeItemVisible(current);
    jobTree->setCurrentItem(current, false);
  }
}

// Takes a snapshot of the selection, since callers signal outbox changes afterwards and the
// rebuild that answers them clears the tree. An empty selection gives no iterator and so an empty
// vector.
std::vector<ZV_TRANSACTION *> FM_OutboxPage::selectedJobs() const {
  zv::TransactionList2Ptr list(ZV_Transaction_List2_new());
  jobTree->getSelectedJobs(list.get());
  std::vector<ZV_TRANSACTION *> jobs;
  ZV_TRANSACTION_LIST2_ITERATOR *it = ZV_Transaction_List2_First(list.get());
  for (ZV_TRANSACTION *job = it ? ZV_Transaction_List2Iterator_Data(it) : nullptr; job;
       job = ZV_Transaction_List2Iterator_Next(it))
    jobs.push_back(job);
  if (it) ZV_Transaction_List2Iterator_free(it);
  return jobs;
}

void FM_OutboxPage::sendNewJobs(const std::vector<ZV_TRANSACTION *> &jobs) {
  FF_App *app = module->getApp();
  std::vector<ZV_TRANSACTION *> newJobs;
  for (ZV_TRANSACTION *job : jobs) {
    // Only new jobs go on, so callers may pass jobs in any state. Setting them to enqueued before
    // the session starts also makes a second call skip them.
    if (ZV_Transaction_GetStatus(job) != ZV_Transaction_StatusNone) continue;
    ZV_Transaction_SetStatus(job, ZV_Transaction_StatusEnqueued);
    newJobs.push_back(job);
  }
  app->signalOutboxChanged();
  if (newJobs.empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Nothing to send");
    return;
  }
  // The session's jobs carry its number; jobs queued from now on belong to the next one.
  zv::TransactionList2Ptr list(ZV_Transaction_List2_new());
  for (ZV_TRANSACTION *job : newJobs) {
    // A job that a rebuild has already numbered keeps that number; only one still at 0 takes the
    // counter here.
    if (ZV_Transaction_GetSessionId(job) == 0) ZV_Transaction_SetSessionId(job, sessionCounter);
    ZV_Transaction_List2_PushBack(list.get(), job);
  }
  sessionCounter++;
  int rv = ffSendJobs(app, this, list.get());
  // A session the user cancelled is no failure.
  if (rv < 0 && rv != VELK_ERROR_USER_ABORTED)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to send the jobs of the outbox (%d)", rv);
  // A job the session never handed on is new again, to be sent another time.
  bool reset = false;
  // Only newJobs is checked, so jobs outside this call keep their status. A job whose status the
  // session changed is left alone.
  for (ZV_TRANSACTION *job : newJobs) {
    if (ZV_Transaction_GetStatus(job) != ZV_Transaction_StatusEnqueued) continue;
    ZV_Transaction_SetStatus(job, ZV_Transaction_StatusNone);
    reset = true;
  }
  if (reset) app->signalOutboxChanged();
}

// Collects every job whatever its status; sendNewJobs() picks out the new ones.
void FM_OutboxPage::sendAll() {
  std::vector<ZV_TRANSACTION *> jobs;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(module->getApp()->getOutbox()); job;
       job = ZV_Transaction_List_Next(job))
    jobs.push_back(job);
  sendNewJobs(jobs);
}

void FM_OutboxPage::sendSelected() { sendNewJobs(selectedJobs()); }

// Jobs past the cancellable states are skipped. The counter rises once per command, not per job:
// at 4, cancelling two of three selected jobs makes it 5, and cancelling none leaves it at 4.
long FM_OutboxPage::onCmdAbortSelected(FXObject *, FXSelector, void *) {
  FF_App *app = module->getApp();
  const std::vector<ZV_TRANSACTION *> jobs = selectedJobs();
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborting selected jobs");
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Found %d jobs", (int)jobs.size());
  int cancelled = 0;
  for (ZV_TRANSACTION *job : jobs) {
    if (!ffIsCancellableStatus(ZV_Transaction_GetStatus(job))) continue;
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Cancelling job");
    ffCancelJob(app, job, true);
    cancelled++;
  }
  // Jobs queued after an abort start a new session.
  if (cancelled > 0) sessionCounter++;
  app->signalOutboxChanged();
  return 1;
}

void FM_OutboxPage::restoreSettings(VELK_DB_NODE *db) {
  ffRestoreHeaders(jobTree, VELK_DB_GetGroup(db, VELK_DB_FLAGS_PATHMUSTEXIST, kSettingsGroup), kFF_HeaderConfigKeys);
}

void FM_OutboxPage::storeSettings(VELK_DB_NODE *db) {
  VELK_DB_NODE *group = VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, kSettingsGroup);
  if (group != nullptr) ffStoreHeaders(jobTree, group, kFF_HeaderConfigKeys);
}

// The order matters: jobs are cancelled while the outbox still lists them, then the tree goes,
// because its rows were built on the job pointers, and only then is the outbox cleared.
// sessionCounter is not reset, so numbering continues with the next book.
void FM_OutboxPage::bookClosing() {
  FF_App *app = module->getApp();
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job; job = ZV_Transaction_List_Next(job)) {
    if (!ffIsCancellableStatus(ZV_Transaction_GetStatus(job))) continue;
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Cancelling job");
    ffCancelJob(app, job, true);
  }
  jobTree->clearItems();
  ZV_Transaction_List_Clear(app->getOutbox());
}

FM_Outbox::FM_Outbox(FF_ModuleManager *manager) : FF_Module(manager, FF_MODULE_ID_OUTBOX, FF_Tr("Outbox"), "outbox") {}

FM_Outbox::~FM_Outbox() = default;

void FM_Outbox::init(FXComposite *parent) {
  moduleSettings = ffReadModuleSettings(this, kOutboxId);
  // Without settings no page is made, which is why the other events test page first.
  if (!moduleSettings) return;
  page = new FM_OutboxPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  page->restoreSettings(moduleSettings.get());
  page->show();
}

void FM_Outbox::bookOpened(BE_BOOK *) {
  if (page) page->rebuildJobTree();
}

// The widths are read from the live job tree, so they must be stored before the page is deleted.
// Clearing the pointer afterwards turns any later event into a no-op.
void FM_Outbox::fini() {
  if (moduleSettings && page) {
    page->storeSettings(moduleSettings.get());
    ffWriteModuleSettings(this, kOutboxId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete page;
  page = nullptr;
}

void FM_Outbox::bookClosing() {
  if (page) page->bookClosing();
}

void FM_Outbox::outboxChanged() {
  if (page) page->rebuildJobTree();
}
