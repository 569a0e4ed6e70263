#pragma once
// The business module on a book with a currency, a partner and an income and an expense
// account, both task pages active; jobs of a task stored directly in the book with one
// item line, and the page's commands chosen from its pop-up menu as a user chooses them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <app/ff_dialogentries.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <strovia/db.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <views/ff_jobtree.h>

#include "../../page_user_steps.h"
#include "module_fixture.h"
#include "recording_module.h"

namespace jobtest {

using brindortest::value;
using brindortest::valueText;

class JobPageTest : public foxtest::ModuleTest<FM_Business> {
protected:
  JobPageTest() : ModuleTest("business", 900, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    eur_ = addCurrency("EUR", "€");
    expenseAccount_ = addAccount(BE_AccountType_Expense, "Goods");
    incomeAccount_ = addAccount(BE_AccountType_Income, "Sales");
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetLastName(partner.get(), "Miller");
    BE_Partner_SetCommodityId(partner.get(), eur_);
    ASSERT_EQ(0, BE_Book_AddPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, partner.get(), 1));
    partner_ = BE_Partner_GetId(partner.get());

    startModule();
    manager_->addModule(new foxtest::RecordingModule(manager_, FF_MODULE_ID_OUTBOX, "rec", &events_));
    guitest::showWindow(window_);
    module_->activate();
    module_->getPage()->getTabBook()->setCurrent(1, TRUE);  // both pages active
  }

  uint32_t addAccount(int type, const char *name) {
    return addAccountWith({.name = name, .type = type, .commodity = eur_});
  }

  FM_BusinessTaskPage *side(bool buys) const {
    return buys ? module_->getPage()->getBuysPage() : module_->getPage()->getSellsPage();
  }

  // A new open task of the side with the partner → its id.
  uint32_t addTask(bool buys) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), BE_TASK_FLAGS_OPEN | (buys ? BE_TASK_FLAGS_INCOMING : 0));
    BE_Task_SetPartnerId(task.get(), partner_);
    EXPECT_EQ(0, BE_Book_AddTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    return BE_Task_GetId(task.get());
  }
  // A job of an open task of the side with one item line of the amount (buy and sell price,
  // on the expense and income account) → its id. taskId 0 makes a new task.
  uint32_t addJob(bool buys, int type, const char *amount, uint32_t taskId = 0, const char *code = nullptr,
                  const char *memo = nullptr) {
    if (taskId == 0) taskId = addTask(buys);
    be::JobPtr job(BE_Job_new());
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetType(job.get(), type);
    BE_Job_SetPartnerId(job.get(), partner_);
    BE_Job_SetCommodityId(job.get(), eur_);
    BE_Job_SetEnterDate(job.get(), brindortest::date("20261201").get());
    if (code) BE_Job_SetCode(job.get(), code);
    if (memo) BE_Job_SetMemo(job.get(), memo);
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCode(item, "C-1");
    BE_Item_SetValue(item, value("1").get());
    BE_Item_SetBuyPriceValue(item, value(amount).get());
    BE_Item_SetSellPriceValue(item, value(amount).get());
    BE_Item_SetBuyAccountId(item, expenseAccount_);
    BE_Item_SetSellAccountId(item, incomeAccount_);
    BE_Item_SetCommodityId(item, eur_);
    BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
    EXPECT_EQ(0, BE_Book_ApplyJob(book_.get(), job.get(), nullptr, 1));
    return BE_Job_GetId(job.get());
  }
  uint32_t taskOf(uint32_t jobId) { return BE_Job_GetTaskId(storedJob(jobId).get()); }

  // Reloads the side and clicks the job's row, which makes it current.
  void pick(bool buys, uint32_t jobId) {
    FF_JobTree *tree = side(buys)->getJobTree();
    // On screen first: a hidden page that must reload does so when shown, freeing the row
    // found before.
    usersteps::bringOnScreen(tree);
    side(buys)->reload();
    ASSERT_TRUE(pagesteps::clickLabel(tree, tree->findJobItemById((int)jobId)));
    ASSERT_NE(nullptr, tree->getCurrentJob());
  }
  // Chooses the entry of the page's pop-up menu that sends id, at the current row → whether
  // the menu offered it.
  bool command(bool buys, FXSelector id) { return pagesteps::chooseCommand(side(buys)->getJobTree(), side(buys), id); }
  // Sends id to the page as its menu entry does, for the page's own refusal of a command the
  // menu does not offer on the current row.
  void sendCommand(bool buys, FXSelector id) {
    // not a user's step: the entry is disabled on this row; the handler's own check is tested
    side(buys)->handle(side(buys), FXSEL(SEL_COMMAND, id), nullptr);
  }
  // The job of the job's row as the page shows it now.
  const BE_JOB *rowJob(bool buys, uint32_t jobId) {
    FF_JobTreeItem *row = side(buys)->getJobTree()->findJobItemById((int)jobId);
    return row ? row->getJob() : nullptr;
  }

  be::JobPtr storedJob(uint32_t id) {
    BE_JOB *job = nullptr;
    EXPECT_EQ(0, BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, id, &job));
    return be::JobPtr(job);
  }
  int count(int tableType) {
    int n = 0;
    BE_Book_ForEveryQueryObject(
        book_.get(), tableType, 0, nullptr,
        [](BE_BOOK *, int, STV_OBJECT *, void *data) -> void * {
          ++*static_cast<int *>(data);
          return nullptr;
        },
        &n, nullptr);
    return n;
  }
  // The non-zero stored balances summed by account type.
  std::map<int, std::string> balancesByType() {
    be::AccountListPtr accounts(BE_Account_List_new());
    EXPECT_EQ(0, BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()));
    be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
    EXPECT_EQ(0, BE_Book_ReadAccountBalanceList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, list.get()));
    std::map<int, stv::ValuePtr> sums;
    for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b; b = BE_AccountBalance_List_Next(b)) {
      const BE_ACCOUNT *a = BE_Account_List_GetById(accounts.get(), BE_AccountBalance_GetAccountId(b));
      const STV_VALUE *v = BE_AccountBalance_GetValue(b);
      if (a == nullptr || v == nullptr || STV_Value_IsZero(v)) continue;
      stv::ValuePtr &sum = sums[BE_Account_GetType(a)];
      if (!sum) sum.reset(STV_Value_new());
      STV_Value_AddValue(sum.get(), v);
    }
    std::map<int, std::string> out;
    for (const auto &[type, sum] : sums)
      if (!STV_Value_IsZero(sum.get())) out[type] = brindortest::text(sum.get());
    return out;
  }
  // Makes every later operation ("INSERT", "UPDATE" or "DELETE") on the rows of the table
  // fail, through a trigger put into the book's database file behind the library's back.
  void refuseWrites(int tableType, const std::string &operation) {
    const std::string table = "t" + std::to_string(BE_Book_GetTableId(book_.get(), tableType));
    const std::string sql = "CREATE TRIGGER refuse_" + operation + "_" + table + " BEFORE " + operation + " ON " +
                            table + " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
    sqlite3 *conn = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(home_.file("book/" STV_DB_DIR_FILENAME).c_str(), &conn));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
    sqlite3_close(conn);
  }

  FF_DialogEntriesScope dialogs_;
  std::vector<std::string> events_;
  uint32_t eur_ = 0, expenseAccount_ = 0, incomeAccount_ = 0, partner_ = 0;
};

}  // namespace jobtest
