#include <modules/outbox/fm_outbox.h>

#include <vector>

#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kLogDomain = "brindor";

FXString orEmpty(const char *s) { return s ? FXString(s) : FXString(); }

FXString statusText(int status) {
  static const char *const kTexts[] = {"JobStatus|unknown",  "JobStatus|new",      "JobStatus|enqueued",
                                       "JobStatus|sending",  "JobStatus|sent",     "JobStatus|accepted",
                                       "JobStatus|rejected", "JobStatus|pending",  "JobStatus|reconciled (auto)",
                                       "JobStatus|reconciled (manually)",          "JobStatus|revoked",
                                       "JobStatus|aborted",  "JobStatus|error"};
  const int index = status + 1;
  return FF_Tr(index >= 0 && index < (int)ARRAYNUMBER(kTexts) ? kTexts[index] : kTexts[0]);
}

// Amount and recipient of an order; empty for requests.
FXString detailsOf(const ZV_TRANSACTION *job) {
  const ZV_VALUE *value = ZV_Transaction_GetValue(job);
  if (value == nullptr)
    return FXString();
  velk::BufferPtr text = velk::newBuffer(32);
  ZV_Value_toString(value, text.get());
  return FXString(VELK_Buffer_GetStart(text.get())) + " " + orEmpty(ZV_Value_GetCurrency(value)) + " " +
         FF_Tr("to") + " " + orEmpty(ZV_Transaction_GetRemoteName(job));
}

FXString accountOf(const ZV_TRANSACTION *job) {
  const char *iban = ZV_Transaction_GetLocalIban(job);
  return iban && *iban ? FXString(iban) : orEmpty(ZV_Transaction_GetLocalAccountNumber(job));
}

}  // namespace

FXDEFMAP(FM_OutboxPage) FM_OutboxPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_OutboxPage::ID_SEND_ALL, FM_OutboxPage::onCmdSendAll),
    FXMAPFUNC(SEL_COMMAND, FM_OutboxPage::ID_SEND_SELECTED, FM_OutboxPage::onCmdSendSelected),
    FXMAPFUNC(SEL_COMMAND, FM_OutboxPage::ID_ABORT_SELECTED, FM_OutboxPage::onCmdAbortSelected),
};
FXIMPLEMENT(FM_OutboxPage, FXHorizontalFrame, FM_OutboxPageMap, ARRAYNUMBER(FM_OutboxPageMap))

FM_OutboxPage::FM_OutboxPage(FM_Outbox *m, FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXHorizontalFrame(parent, opts, x, y, w, h, 4, 4, 4, 4, 4, 4), module(m) {
  auto *listFrame = new FXVerticalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                                        0, 0, 0, 0, 0);
  jobList = new FXIconList(listFrame, this, ID_JOBLIST,
                           ICONLIST_DETAILED | ICONLIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  jobList->appendHeader(FF_Tr("Job Id"), nullptr, 45);
  jobList->appendHeader(FF_Tr("Job Type"), nullptr, 100);
  jobList->appendHeader(FF_Tr("Details"), nullptr, 150);
  jobList->appendHeader(FF_Tr("Bank"), nullptr, 70);
  jobList->appendHeader(FF_Tr("Account"), nullptr, 165);
  jobList->appendHeader(FF_Tr("Status"), nullptr, 80);
  auto *buttons = new FXVerticalFrame(this, LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new ThemeButton(buttons, FF_Tr("Send All"), nullptr, this, ID_SEND_ALL, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  new ThemeButton(buttons, FF_Tr("Send Selected"), nullptr, this, ID_SEND_SELECTED, BUTTON_NORMAL, 0, 0, 0, 0, 2,
                  2, 2, 2);
  new ThemeButton(buttons, FF_Tr("Abort Selected"), nullptr, this, ID_ABORT_SELECTED, BUTTON_NORMAL, 0, 0, 0, 0,
                  2, 2, 2, 2);
}

FM_OutboxPage::~FM_OutboxPage() = default;

void FM_OutboxPage::rebuildJobList() {
  jobList->clearItems();
  FF_App *app = module->getApp();
  if (app == nullptr || app->getBook() == nullptr)
    return;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job;
       job = ZV_Transaction_List_Next(job)) {
    const FXString row = FXStringFormat("%u", ZV_Transaction_GetUniqueId(job)) + "\t" +
                         orEmpty(ZV_Transaction_Command_toString(ZV_Transaction_GetCommand(job))) + "\t" +
                         detailsOf(job) + "\t" + orEmpty(ZV_Transaction_GetLocalBankCode(job)) + "\t" +
                         accountOf(job) + "\t" + statusText(ZV_Transaction_GetStatus(job));
    jobList->appendItem(row, nullptr, nullptr, job);
  }
}

std::vector<ZV_TRANSACTION *> FM_OutboxPage::selectedJobs() const {
  std::vector<ZV_TRANSACTION *> jobs;
  for (FXint i = 0; i < jobList->getNumItems(); i++)
    if (jobList->isItemSelected(i))
      jobs.push_back(static_cast<ZV_TRANSACTION *>(jobList->getItemData(i)));
  return jobs;
}

void FM_OutboxPage::sendNewJobs(const std::vector<ZV_TRANSACTION *> &jobs) {
  FF_App *app = module->getApp();
  zv::TransactionList2Ptr list(ZV_Transaction_List2_new());
  for (ZV_TRANSACTION *job : jobs) {
    if (ZV_Transaction_GetStatus(job) != ZV_Transaction_StatusNone)
      continue;
    ZV_Transaction_SetStatus(job, ZV_Transaction_StatusEnqueued);
    ZV_Transaction_List2_PushBack(list.get(), job);
  }
  app->signalOutboxChanged();
  if (ZV_Transaction_List2_GetSize(list.get()) == 0) {
    VELK_LOG_ERROR(kLogDomain, "Nothing to send");
    return;
  }
  int rv = app->sendJobs(this, list.get());
  if (rv < 0)
    VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
}

long FM_OutboxPage::onCmdSendAll(FXObject *, FXSelector, void *) {
  std::vector<ZV_TRANSACTION *> jobs;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(module->getApp()->getOutbox()); job;
       job = ZV_Transaction_List_Next(job))
    jobs.push_back(job);
  sendNewJobs(jobs);
  return 1;
}

long FM_OutboxPage::onCmdSendSelected(FXObject *, FXSelector, void *) {
  sendNewJobs(selectedJobs());
  return 1;
}

long FM_OutboxPage::onCmdAbortSelected(FXObject *, FXSelector, void *) {
  FF_App *app = module->getApp();
  const std::vector<ZV_TRANSACTION *> jobs = selectedJobs();
  VELK_LOG_ERROR(kLogDomain, "Aborting selected jobs");
  VELK_LOG_ERROR(kLogDomain, "Found %d jobs", (int)jobs.size());
  for (ZV_TRANSACTION *job : jobs) {
    if (!FF_App::isCancellableStatus(ZV_Transaction_GetStatus(job)))
      continue;
    VELK_LOG_ERROR(kLogDomain, "Cancelling job");
    app->cancelJob(job, true);
  }
  app->signalOutboxChanged();
  return 1;
}

void FM_OutboxPage::bookClosing() {
  FF_App *app = module->getApp();
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(app->getOutbox()); job;
       job = ZV_Transaction_List_Next(job)) {
    if (!FF_App::isCancellableStatus(ZV_Transaction_GetStatus(job)))
      continue;
    VELK_LOG_ERROR(kLogDomain, "Cancelling job");
    app->cancelJob(job, true);
  }
  jobList->clearItems();
  ZV_Transaction_List_Clear(app->getOutbox());
}

FM_Outbox::FM_Outbox(FF_ModuleManager *manager) : FF_Module(manager, 2, FF_Tr("Outbox")) {
  if (FF_App *app = getApp())
    icon = app->getIcon("outbox");
}

FM_Outbox::~FM_Outbox() = default;

void FM_Outbox::init(FXComposite *parent) {
  page = new FM_OutboxPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

void FM_Outbox::bookOpened(BE_BOOK *) {
  if (page)
    page->rebuildJobList();
}

void FM_Outbox::fini() {
  delete page;
  page = nullptr;
}

void FM_Outbox::bookClosing() {
  if (page)
    page->bookClosing();
}

void FM_Outbox::outboxChanged() {
  if (page)
    page->rebuildJobList();
}
