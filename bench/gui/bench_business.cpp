// The "Buys" page of the business module on a book of 2,000 open tasks of 5 jobs each (order,
// delivery, invoice, payment, reminder) with 3 lines a job (30,000 items): reloaded as on a
// change of tasks or jobs — the open tasks read, every row's status bits computed, the tree
// filled, sorted and painted — beside the read of the same open tasks alone
// (BE_Book_GetOpenTasks), in pairs in the same run. Goal: within 1.5 times the read and under
// 500 ms.
//
// bench_business [tasks]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/business/be_openitems.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_jobtree.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr int kPartners = 100;
constexpr int kLinesPerJob = 3;
constexpr int kJobTypes[] = {BE_Job_Type_Order, BE_Job_Type_Delivery, BE_Job_Type_Invoice, BE_Job_Type_Payment,
                             BE_Job_Type_Reminder};

// The buy side's open tasks, each with its five jobs of three lines, partners and a currency,
// all in one edit.
void fillBook(BE_BOOK *book, int tasks) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  be::CommodityPtr eur(BE_Commodity_new());
  BE_Commodity_SetCode(eur.get(), "EUR");
  bench::check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 0), "currency");
  const uint32_t eurId = BE_Commodity_GetId(eur.get());
  uint32_t partners[kPartners];
  for (int p = 0; p < kPartners; p++) {
    be::PartnerPtr partner(BE_Partner_new());
    const std::string name = "Supplier " + std::to_string(p);
    BE_Partner_SetLastName(partner.get(), name.c_str());
    bench::check(BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partner.get(), 0), "partner");
    partners[p] = BE_Partner_GetId(partner.get());
  }
  velk::DatePtr today(VELK_Date_CurrentDate());
  stv::ValuePtr one(STV_Value_fromString("1")), price(STV_Value_fromString("39.90")), tax(STV_Value_fromString("7.58"));
  for (int t = 0; t < tasks; t++) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING);
    BE_Task_SetPartnerId(task.get(), partners[t % kPartners]);
    BE_Task_SetEnterDate(task.get(), today.get());
    const std::string memo = "Purchase " + std::to_string(t);
    BE_Task_SetMemo(task.get(), memo.c_str());
    bench::check(BE_Book_AddTask(book, BE_BOOK_TABLE_TYPE_TASK, task.get(), 0), "task");
    uint32_t invoiceId = 0;
    for (const int type : kJobTypes) {
      be::JobPtr job(BE_Job_new());
      BE_Job_SetTaskId(job.get(), BE_Task_GetId(task.get()));
      BE_Job_SetType(job.get(), type);
      BE_Job_SetPartnerId(job.get(), partners[t % kPartners]);
      BE_Job_SetCommodityId(job.get(), eurId);
      BE_Job_SetEnterDate(job.get(), today.get());
      velk::DatePtr due(VELK_Date_AddDays(today.get(), t % 30 - 10));
      BE_Job_SetDueDate(job.get(), due.get());
      if (type == BE_Job_Type_Payment || type == BE_Job_Type_Reminder) BE_Job_SetReferenceId(job.get(), invoiceId);
      if (type == BE_Job_Type_Payment && t % 2) BE_Job_SetTransactionId(job.get(), (uint32_t)t + 1);
      const std::string code = "J-" + std::to_string(t) + "-" + std::to_string(type);
      BE_Job_SetCode(job.get(), code.c_str());
      bench::check(BE_Book_AddJob(book, BE_BOOK_TABLE_TYPE_JOB, job.get(), 0), "job");
      if (type == BE_Job_Type_Invoice) invoiceId = BE_Job_GetId(job.get());
      for (int l = 0; l < kLinesPerJob; l++) {
        be::ItemPtr item(BE_Item_new());
        BE_Item_SetJobId(item.get(), BE_Job_GetId(job.get()));
        BE_Item_SetCode(item.get(), "ART-1");
        BE_Item_SetName(item.get(), "Printer paper, 500 sheets");
        BE_Item_SetCommodityId(item.get(), eurId);
        BE_Item_SetValue(item.get(), one.get());
        BE_Item_SetBuyPriceValue(item.get(), price.get());
        BE_Item_SetBuyTaxSumValue(item.get(), tax.get());
        bench::check(BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEM, item.get(), 0), "item");
      }
    }
  }
  bench::check(edit.finish(), "end");
}

}  // namespace

int main(int argc, char **argv) {
  const int tasks = argc > 1 ? std::atoi(argv[1]) : 2000;
  // The module manager shown, so that every measured step paints the page.
  bench::ModuleBook ui("business");
  fillBook(ui.book(), tasks);
  auto *module = ui.openOnBook<FM_Business>("business");
  module->activate();
  FM_BusinessTaskPage *buys = module->getPage()->getBuysPage();
  bench::settle(&ui.app());
  const bench::Pairs pairs = ui.measureTableChanged(buys, BE_BOOK_TABLE_TYPE_JOB, [&] {
    be::TaskListPtr list(BE_Task_List_new());
    bench::check(BE_Book_GetOpenTasks(ui.book(), 1, list.get()), "open tasks");
  });
  const int rows = buys->getJobTree()->getNumItems();
  ui.close();
  std::printf(
      "business \"Buys\" page over %d open tasks of %zu jobs, %d lines a job (%d top rows): reload (open tasks read, "
      "status bits, fill, sort, paint) median %.1f ms; BE_Book_GetOpenTasks alone median %.1f ms; ratio %s %s\n",
      tasks, std::size(kJobTypes), kLinesPerJob, rows, pairs.medianWork() * 1000.0, pairs.medianFloor() * 1000.0,
      pairs.ratioText().c_str(),
      bench::goalText("at most 1.5, under 500 ms", pairs.medianRatio() <= 1.5 && pairs.medianWork() < 0.5).c_str());
  return 0;
}
