// The business documents that "Create PDF" makes: a job of every type with lines at two tax
// rates (and an invoice of 45 lines over several pages), the payment, reminder and
// cancellation of an invoice, and an invoice received, printed by the business page's command
// and each page rendered as brindor-document-<name>-<page>.png.
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <modules/business/fm_bus_jobdocs.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <views/ff_jobtree.h>

#include "../lib/dialogs/user_steps.h"
#include "../lib/modules/page_user_steps.h"
#include "business_documents.h"
#include "shots.h"

namespace shots {
namespace {

// What a document job is made of: its side, type and code; the task it joins (0: a new one)
// and the job it refers to; its lines (the five at both rates, repeated times), or one line
// of amount without tax (a payment, a reminder's open sum).
struct DocumentJob {
  bool incoming;
  int type;
  const char *code;
  uint32_t taskId = 0, referenceId = 0;
  int times = 1;
  const char *amount = nullptr;
};

// The job stored with its lines, in a new open task where it names none → its id.
uint32_t addDocumentJob(BE_BOOK *book, const DocumentJob &d, uint32_t full, uint32_t reduced) {
  uint32_t taskId = d.taskId;
  if (taskId == 0) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), BE_TASK_FLAGS_OPEN | (d.incoming ? BE_TASK_FLAGS_INCOMING : 0));
    BE_Task_SetCode(task.get(), d.code);
    if (BE_Book_AddTask(book, BE_BOOK_TABLE_TYPE_TASK, task.get(), 1) < 0) failures++;
    taskId = BE_Task_GetId(task.get());
  }
  be::JobPtr job(BE_Job_new());
  BE_Job_SetTaskId(job.get(), taskId);
  BE_Job_SetReferenceId(job.get(), d.referenceId);
  BE_Job_SetType(job.get(), d.type);
  BE_Job_SetCode(job.get(), d.code);
  BE_Job_SetCommodityId(job.get(), 1);
  BE_Job_SetAddressName(job.get(), "Müller & Söhne GmbH");
  BE_Job_SetAddressDept(job.get(), "Einkauf");
  BE_Job_SetAddressStreetNum(job.get(), "Hauptstraße 5");
  BE_Job_SetAddressZipCode(job.get(), "80331");
  BE_Job_SetAddressLocation(job.get(), "München");
  velk::DatePtr today(VELK_Date_CurrentDate());
  velk::DatePtr due(VELK_Date_AddDays(today.get(), 14));
  BE_Job_SetEnterDate(job.get(), today.get());
  BE_Job_SetDueDate(job.get(), due.get());
  auto addLine = [&](const char *name, const char *quantity, const char *amount, uint32_t tax) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, name);
    stv::ValuePtr count(quantity ? STV_Value_fromString(quantity) : nullptr), net(STV_Value_fromString(amount));
    BE_Item_SetValue(item, count.get());
    BE_Item_SetSellPriceValue(item, net.get());
    BE_Item_SetBuyPriceValue(item, net.get());
    BE_Item_SetSellTaxId(item, tax);
    BE_Item_SetBuyTaxId(item, tax);
    BE_Item_SetCommodityId(item, 1);
    BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
  };
  if (d.amount) addLine(nullptr, nullptr, d.amount, 0);
  for (int t = 0; !d.amount && t < d.times; t++)
    for (const bizdocs::Line &l : bizdocs::kLines) addLine(l.name, l.quantity, l.net, l.reduced ? reduced : full);
  if (BE_Book_ApplyJob(book, job.get(), nullptr, 1) < 0) failures++;
  return BE_Job_GetId(job.get());
}

// Chooses "Create PDF" in the menu of the job's row of the page → the document's path, empty on failure.
std::string createPdf(BE_BOOK *book, FM_BusinessTaskPage *page, uint32_t jobId) {
  page->reload();
  FF_JobTree *tree = page->getJobTree();
  FF_JobTreeItem *row = tree->findJobItemById((int)jobId);
  if (row == nullptr || !usersteps::clickRow(tree, row) ||
      !pagesteps::chooseCommand(tree, page, FM_BusinessTaskPage::ID_CREATE_PDF))
    return std::string();
  BE_JOB *read = nullptr;
  if (BE_Book_ReadJob(book, BE_BOOK_TABLE_TYPE_JOB, jobId, &read) < 0) return std::string();
  be::JobPtr job(read);
  velk::BufferPtr path = velk::newBuffer(256);
  if (fmJobDocumentPath(BE_Job_GetType(job.get()), BE_Job_GetDocName(job.get()), path.get()) < 0) return std::string();
  return VELK_Buffer_GetStart(path.get());
}

}  // namespace

void shootJobDocuments(const std::string &dir, MainWindow *win) {
  FM_BusinessPage *page = modulePageAt<FM_Business>(win, 4);
  BE_BOOK *book = win->getBook();
  if (page == nullptr || book == nullptr) return;
  win->getModuleManager()->selectModuleAt(4);
  const uint32_t full = bizdocs::addRate(book, "USt 19 %", "19"), reduced = bizdocs::addRate(book, "USt 7 %", "7");
  if (bizdocs::writeSender() < 0 || full == 0 || reduced == 0) {
    failures++;
    return;
  }
  // The invoice's task holds its payment, reminder and cancellation, each naming it.
  const DocumentJob invoice{false, BE_Job_Type_Invoice, "2026-8"};
  const uint32_t invoiceId = addDocumentJob(book, invoice, full, reduced);
  BE_JOB *read = nullptr;
  if (BE_Book_ReadJob(book, BE_BOOK_TABLE_TYPE_JOB, invoiceId, &read) < 0) failures++;
  be::JobPtr stored(read);
  const uint32_t invoiceTask = stored ? BE_Job_GetTaskId(stored.get()) : 0;
  const struct {
    const char *name;
    DocumentJob job;
  } documents[] = {
      {"request", {false, BE_Job_Type_Request, "2026-1"}},
      {"offer", {false, BE_Job_Type_Offer, "2026-2"}},
      {"sellorder", {false, BE_Job_Type_Order, "2026-3"}},
      {"buyorder", {true, BE_Job_Type_Order, "2026-4"}},
      {"confirmation", {false, BE_Job_Type_Confirmation, "2026-5"}},
      {"release", {false, BE_Job_Type_Release, "2026-6"}},
      {"delivery", {false, BE_Job_Type_Delivery, "2026-7"}},
      {"invoice45", {false, BE_Job_Type_Invoice, "2026-9", 0, 0, 9}},
      {"payment", {false, BE_Job_Type_Payment, "", invoiceTask, invoiceId, 1, "50.00"}},
      {"reminder", {false, BE_Job_Type_Reminder, "2026-10", invoiceTask, invoiceId, 1, "96.70"}},
      {"cancellation", {false, BE_Job_Type_Cancellation, "2026-11", invoiceTask, invoiceId}},
      {"received-invoice", {true, BE_Job_Type_Invoice, "ER-2026-1"}},
  };
  const auto shoot = [&](const char *name, bool incoming, uint32_t id) {
    page->getTabBook()->setCurrent(incoming ? 0 : 1, TRUE);
    FM_BusinessTaskPage *side = incoming ? page->getBuysPage() : page->getSellsPage();
    const std::string pdf = createPdf(book, side, id);
    const std::string prefix = dir + "/brindor-document-" + name;
    if (pdf.empty() || testsupport::run({"/usr/bin/pdftoppm", "-png", "-r", "60", pdf, prefix}).status != 0) failures++;
  };
  shoot("invoice", false, invoiceId);
  for (const auto &d : documents) shoot(d.name, d.job.incoming, addDocumentJob(book, d.job, full, reduced));
  page->getTabBook()->setCurrent(0, TRUE);
}

}  // namespace shots
