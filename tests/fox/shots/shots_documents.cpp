// The business documents that "Create PDF" makes: a job of every type with lines at two tax
// rates (and an invoice of 45 lines over several pages), printed by the business page's
// command and each page rendered as brindor-document-<name>-<page>.png.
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

// A job of a new open task with lines at the full and the reduced rate (repeated times) → its id.
uint32_t addDocumentJob(BE_BOOK *book, bool incoming, int type, const char *code, uint32_t full, uint32_t reduced,
                        int times) {
  be::TaskPtr task(BE_Task_new());
  BE_Task_SetFlags(task.get(), BE_TASK_FLAGS_OPEN | (incoming ? BE_TASK_FLAGS_INCOMING : 0));
  BE_Task_SetCode(task.get(), code);
  if (BE_Book_AddTask(book, BE_BOOK_TABLE_TYPE_TASK, task.get(), 1) < 0) failures++;
  be::JobPtr job(BE_Job_new());
  BE_Job_SetTaskId(job.get(), BE_Task_GetId(task.get()));
  BE_Job_SetType(job.get(), type);
  BE_Job_SetCode(job.get(), code);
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
  for (int t = 0; t < times; t++) {
    for (const bizdocs::Line &l : bizdocs::kLines) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetName(item, l.name);
      stv::ValuePtr quantity(STV_Value_fromString(l.quantity)), net(STV_Value_fromString(l.net));
      BE_Item_SetValue(item, quantity.get());
      BE_Item_SetSellPriceValue(item, net.get());
      BE_Item_SetBuyPriceValue(item, net.get());
      BE_Item_SetSellTaxId(item, l.reduced ? reduced : full);
      BE_Item_SetBuyTaxId(item, l.reduced ? reduced : full);
      BE_Item_SetCommodityId(item, 1);
      BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
    }
  }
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
  const struct {
    bool incoming;
    int type;
    const char *name;
    int times;
  } documents[] = {
      {false, BE_Job_Type_Request, "request", 1},           {false, BE_Job_Type_Offer, "offer", 1},
      {false, BE_Job_Type_Order, "sellorder", 1},           {true, BE_Job_Type_Order, "buyorder", 1},
      {false, BE_Job_Type_Confirmation, "confirmation", 1}, {false, BE_Job_Type_Release, "release", 1},
      {false, BE_Job_Type_Delivery, "delivery", 1},         {false, BE_Job_Type_Invoice, "invoice", 1},
      {false, BE_Job_Type_Invoice, "invoice45", 9},         {false, BE_Job_Type_Payment, "payment", 1},
      {false, BE_Job_Type_Reminder, "reminder", 1},         {false, BE_Job_Type_Cancellation, "cancellation", 1},
  };
  int number = 0;
  for (const auto &d : documents) {
    const std::string code = "2026-" + std::to_string(++number);
    const uint32_t id = addDocumentJob(book, d.incoming, d.type, code.c_str(), full, reduced, d.times);
    page->getTabBook()->setCurrent(d.incoming ? 0 : 1, TRUE);
    FM_BusinessTaskPage *side = d.incoming ? page->getBuysPage() : page->getSellsPage();
    const std::string pdf = createPdf(book, side, id);
    const std::string prefix = dir + "/brindor-document-" + d.name;
    if (pdf.empty() || testsupport::run({"/usr/bin/pdftoppm", "-png", "-r", "60", pdf, prefix}).status != 0) {
      failures++;
      continue;
    }
  }
  page->getTabBook()->setCurrent(0, TRUE);
}

}  // namespace shots
