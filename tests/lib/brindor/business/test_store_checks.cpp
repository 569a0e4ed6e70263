// What a store refuses before it writes a job or a transaction: a job number another job of
// the type holds, and an amount that is no whole multiple of its currency's smallest unit;
// and the unit price a line keeps.
#include <engine/lib/book/be_book_amounts.h>
#include <engine/lib/book/be_book_apply.h>

#include <gtest/gtest.h>

#include <string>

#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_jobcodes.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item_fns.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <engine/lib/business/be_idgen.h>
#include <engine/lib/business/be_jobcodes.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>

#include "business_book_support.h"

using namespace biztest;

namespace {

std::string takeReason() {
  char reason[1024];
  return VELK_Error_TakeReason(reason, sizeof(reason)) ? reason : "";
}

class StoreChecks : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    createBook({BE_BOOK_TABLE_TYPE_COMMODITY, BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM,
                BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT});
    eur_ = addCurrency("EUR", "0.01");
    jpy_ = addCurrency("JPY", "1");
    VELK_Error_ClearReason();
  }

  uint32_t addCurrency(const char *code, const char *unit) {
    be::CommodityPtr c = brindortest::newCurrency(code);
    BE_Commodity_SetSmallestUnit(c.get(), value(unit).get());
    EXPECT_EQ(0, BE_Book_AddCommodity(book(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    return BE_Commodity_GetId(c.get());
  }

  // A job of the type with the code and one sell line of net in the currency.
  Job newJob(int type, const char *code, const char *net = nullptr, uint32_t currency = 0) {
    Job job(BE_Job_new());
    BE_Job_SetType(job.get(), type);
    BE_Job_SetCode(job.get(), code);
    if (net) {
      BE_ITEM *item = newItem({}, {0, net, nullptr});
      BE_Item_SetCommodityId(item, currency);
      BE_Job_AddItem(job.get(), item);
    }
    return job;
  }

  int store(int type, const char *code, const char *net = nullptr, uint32_t currency = 0) {
    Job job = newJob(type, code, net, currency);
    return BE_Book_ApplyJob(book(), job.get(), nullptr, 1);
  }

  uint32_t eur_ = 0, jpy_ = 0;
};

TEST_F(StoreChecks, AJobNumberIsHeldByOneJobOfItsType) {
  Job first = newJob(BE_Job_Type_Invoice, "RE-1");
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), first.get(), nullptr, 1));
  // Another kind may carry the number; the job itself keeps it when stored again.
  EXPECT_EQ(0, store(BE_Job_Type_Offer, "RE-1"));
  EXPECT_EQ(0, BE_Book_ApplyJob(book(), first.get(), nullptr, 1));
  EXPECT_EQ(0, store(BE_Job_Type_Invoice, ""));
  EXPECT_EQ(0, store(BE_Job_Type_Invoice, ""));

  for (const char *typed : {"RE-1", "re-1"}) {
    EXPECT_EQ(VELK_ERROR_FOUND, store(BE_Job_Type_Invoice, typed)) << typed;
    EXPECT_NE(std::string::npos,
              takeReason().find("The number \"" + std::string(typed) + "\" is already held by another invoice"))
        << typed;
  }
  be::JobListPtr jobs(BE_Job_List_new());
  ASSERT_EQ(0, BE_Book_ReadJobList(book(), BE_BOOK_TABLE_TYPE_JOB, jobs.get()));
  EXPECT_EQ(4u, BE_Job_List_GetCount(jobs.get()));  // nothing of the refused ones

  // A book holding one number twice from before: each job stays editable under its number,
  // and neither may take another held number.
  Job twin = newJob(BE_Job_Type_Invoice, "RE-1");
  ASSERT_EQ(0, BE_Book_AddJob(book(), BE_BOOK_TABLE_TYPE_JOB, twin.get(), 1));
  Job base(BE_Job_dup(twin.get()));
  BE_Job_SetMemo(twin.get(), "edited");
  EXPECT_EQ(0, BE_Book_ApplyJob(book(), twin.get(), base.get(), 1));
  Job edited(BE_Job_dup(twin.get()));
  Job offer = newJob(BE_Job_Type_Offer, "AN-5");
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), offer.get(), nullptr, 1));
  EXPECT_EQ(VELK_ERROR_FOUND, store(BE_Job_Type_Offer, "re-1"));
  BE_Job_SetType(twin.get(), BE_Job_Type_Offer);
  BE_Job_SetCode(twin.get(), "AN-5");
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_ApplyJob(book(), twin.get(), edited.get(), 1));
}

// A received document carries its sender's number: two suppliers may use one number, and the
// business's own invoice may bear it too; the same supplier's number twice is refused.
TEST_F(StoreChecks, AReceivedDocumentsNumberIsHeldPerPartner) {
  auto addTask = [this](bool incoming) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), incoming ? BE_TASK_FLAGS_INCOMING : 0);
    EXPECT_EQ(0, BE_Book_AddTask(book(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    return BE_Task_GetId(task.get());
  };
  const uint32_t bought = addTask(true), sold = addTask(false);
  auto storeIn = [this](uint32_t task, uint32_t partner) {
    Job job = newJob(BE_Job_Type_Invoice, "1001");
    BE_Job_SetTaskId(job.get(), task);
    BE_Job_SetPartnerId(job.get(), partner);
    return BE_Book_ApplyJob(book(), job.get(), nullptr, 1);
  };
  EXPECT_EQ(0, storeIn(bought, 7));
  EXPECT_EQ(0, storeIn(bought, 8));  // another supplier
  EXPECT_EQ(0, storeIn(sold, 7));    // the business's own invoice
  EXPECT_EQ(VELK_ERROR_FOUND, storeIn(bought, 7));
  EXPECT_NE(std::string::npos, takeReason().find("already held by another invoice of this partner"));
  EXPECT_EQ(VELK_ERROR_FOUND, storeIn(sold, 9));
  EXPECT_EQ(1, BE_Book_JobCodeHeldByIssuer(book(), BE_Job_Type_Invoice, 1, 8, 0, "1001", nullptr));
  EXPECT_EQ(0, BE_Book_JobCodeHeldByIssuer(book(), BE_Job_Type_Invoice, 1, 9, 0, "1001", nullptr));
}

TEST_F(StoreChecks, ANewJobNumberIsOneNoJobOfTheTypeHolds) {
  Buffer now = newBuffer();
  ASSERT_EQ(0, BE_IdGen_MkId("RE-", now.get()));
  ASSERT_EQ(0, store(BE_Job_Type_Invoice, text(now).c_str()));
  Buffer made = newBuffer();
  ASSERT_EQ(0, BE_Book_NewJobCode(book(), BE_Job_Type_Invoice, "RE-", made.get()));
  EXPECT_NE(text(now), text(made));
  EXPECT_EQ(0, BE_IdGen_CheckId(text(made).c_str()));
  EXPECT_EQ(0, BE_Book_JobCodeHeld(book(), BE_Job_Type_Invoice, 0, text(made).c_str(), nullptr));
  EXPECT_EQ(0, store(BE_Job_Type_Invoice, text(made).c_str()));
}

TEST_F(StoreChecks, LineSumsAreWholeInTheirCurrencysSmallestUnit) {
  const struct {
    const char *net;
    bool yen;
    int rv;
    const char *reason;
  } cases[] = {
      {"1000", true, 0, nullptr},
      {"1000.4", true, VELK_ERROR_INVALID,
       "The amount 1000.4 JPY is not a whole multiple of the smallest unit of JPY (1)"},
      {"-3", true, 0, nullptr},
      {"10.05", false, 0, nullptr},
      {"10.005", false, VELK_ERROR_INVALID, "The amount 10.005 EUR is not a whole multiple"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.rv, store(BE_Job_Type_Payment, nullptr, c.net, c.yen ? jpy_ : eur_)) << c.net;
    const std::string reason = takeReason();
    if (c.reason) EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
  }
  // A currency the book does not know, or a line without one, is not checked here.
  EXPECT_EQ(0, store(BE_Job_Type_Payment, nullptr, "1.001", 77));
  EXPECT_EQ(0, store(BE_Job_Type_Payment, nullptr, "1.001", 0));
}

TEST_F(StoreChecks, ALineStoredBeforeKeepsItsSumWhenTheJobIsStoredAgain) {
  // An older program stored a fraction of a yen; the job stays editable, a new line is checked.
  Job job = newJob(BE_Job_Type_Payment, nullptr, "1000.4", jpy_);
  ASSERT_EQ(0, BE_Book_AddJob(book(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
  BE_ITEM *line = BE_Job_GetFirstItem(job.get());
  BE_Item_SetJobId(line, BE_Job_GetId(job.get()));
  ASSERT_EQ(0, BE_Book_AddItem(book(), BE_BOOK_TABLE_TYPE_ITEM, line, 1));
  Job old(BE_Job_dup(job.get()));
  BE_Job_SetMemo(job.get(), "edited");
  EXPECT_EQ(0, BE_Book_ApplyJob(book(), job.get(), old.get(), 1));
  Job edited(BE_Job_dup(job.get()));
  BE_Item_SetSellPriceValue(BE_Job_GetFirstItem(job.get()), value("999.5").get());
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ApplyJob(book(), job.get(), edited.get(), 1));
}

TEST_F(StoreChecks, SplitAmountsAreWholeInTheirCurrencysSmallestUnit) {
  // Two splits of ±amount; with ids, as a transaction read from the book has them.
  auto transaction = [](const char *amount, uint32_t currency, uint32_t firstId = 0) {
    Transaction t(BE_Transaction_new());
    for (const bool first : {true, false}) {
      BE_SPLIT *s = BE_Split_new();
      if (firstId) BE_Split_SetId(s, first ? firstId : firstId + 1);
      Value v = value(amount);
      if (!first) STV_Value_Negate(v.get());
      BE_Split_SetAmount(s, v.get());
      BE_Split_SetCommodityId(s, currency);
      BE_Split_SetAccountId(s, first ? 1 : 2);
      BE_Transaction_AddSplit(t.get(), s);
    }
    return t;
  };
  Transaction yen = transaction("1000.4", jpy_);
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ApplyTransactionWithBalances(book(), nullptr, yen.get(), nullptr, 1));
  EXPECT_NE(std::string::npos, takeReason().find("1000.4 JPY"));
  Transaction whole = transaction("1000", jpy_);
  EXPECT_EQ(0, BE_Book_RequireWholeSplitAmounts(book(), whole.get(), nullptr));
  // Unchanged splits of a transaction stored before pass; a changed one is checked.
  Transaction cents = transaction("0.125", eur_, 5);
  EXPECT_EQ(0, BE_Book_RequireWholeSplitAmounts(book(), cents.get(), cents.get()));
  Transaction before = transaction("0.12", eur_, 5);
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_RequireWholeSplitAmounts(book(), cents.get(), before.get()));
}

TEST_F(StoreChecks, ALineKeepsItsUnitPrice) {
  Job job = newJob(BE_Job_Type_Invoice, "RE-9", "10.00", eur_);
  BE_ITEM *line = BE_Job_GetFirstItem(job.get());
  BE_Item_SetValue(line, value("3").get());
  BE_Item_SetSellUnitPriceValue(line, value("3.3333").get());
  ASSERT_EQ(0, BE_Book_ApplyJob(book(), job.get(), nullptr, 1));
  BE_JOB *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadJob(book(), BE_BOOK_TABLE_TYPE_JOB, BE_Job_GetId(job.get()), &raw));
  Job read(raw);
  ASSERT_EQ(0, BE_Book_ReadJobSubObjects(book(), read.get(), 0));
  const BE_ITEM *stored = BE_Job_GetFirstItem(read.get());
  ASSERT_NE(nullptr, stored);
  EXPECT_TRUE(equals(BE_Item_GetSellUnitPriceValue(stored), "3.3333"));
  EXPECT_TRUE(equals(BE_Item_GetSellPriceValue(stored), "10.00"));
  Value price(BE_Item_SellUnitPrice(stored));
  EXPECT_TRUE(equals(price.get(), "3.3333"));
  // A line stored without one (an older book) reads net ÷ quantity; no net, no unit price.
  be::ItemPtr older(BE_Item_dup(stored));
  BE_Item_SetSellUnitPriceValue(older.get(), nullptr);
  BE_Item_SetValue(older.get(), value("4").get());
  price.reset(BE_Item_SellUnitPrice(older.get()));
  EXPECT_TRUE(equals(price.get(), "2.5"));
  BE_Item_SetSellPriceValue(older.get(), nullptr);
  price.reset(BE_Item_SellUnitPrice(older.get()));
  EXPECT_EQ(nullptr, price.get());
  price.reset(BE_Item_BuyUnitPrice(older.get()));
  EXPECT_EQ(nullptr, price.get());
}

}  // namespace
