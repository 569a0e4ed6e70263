// Sub-objects of records already read, the latest statement, counter readings by date, and
// records found by the record they belong to.
#include <string>
#include <vector>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/trade/be_storage.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Book;
using booktest::Commodity;
using booktest::Job;
using booktest::Owned;
using booktest::Partner;
using booktest::Statement;
using booktest::Transaction;
using booktest::Value;
using booktest::date;
using booktest::text;
using booktest::valueText;

namespace {

// The helpers write through book_, so they fill whatever book that member holds at the time;
// LatestStatement relies on this when it swaps in a book of its own. The tests also rely on a new
// table giving out ids from 1 in the order of the adds, and several expectations are such ids.
class BookSubObjects : public booktest::FullBookTest {
protected:
  // Stores splits that carry nothing but the id of their transaction. No transaction with that id
  // has to be in the book, so tests choose the ids freely.
  void addSplits(uint32_t transactionId, int count) {
    for (int i = 0; i < count; i++) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetTransactionId(s, transactionId);
      ASSERT_EQ(0, BE_Book_AddSplit(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, s, 1));
      BE_Split_free(s);
    }
  }

  // date nullptr: an undated statement. Returns its id.
  uint32_t addStatement(const char *when, int table = BE_BOOK_TABLE_TYPE_BANKSTATEMENT) {
    BE_STATEMENT *s = BE_Statement_new();
    // Without a date the member stays as BE_Statement_new left it, which is how LatestStatement
    // gets its undated records.
    if (when)
      BE_Statement_SetDate(s, date(when).get());
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns an id.
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), table, s, 1));
    // The add gives the record its id, so it can be read only after the add and has to be read
    // before the free.
    uint32_t id = BE_Statement_GetId(s);
    BE_Statement_free(s);
    return id;
  }

  // The owner is stored as given, without a check that it exists; StandingOrderRecurrences uses
  // this to store recurrences with owner 0 and owner 44.
  void addRecurrence(int ownerType, uint32_t ownerId) {
    BE_RECURRENCE *r = BE_Recurrence_new();
    BE_Recurrence_SetOwnerType(r, ownerType);
    BE_Recurrence_SetOwnerId(r, ownerId);
    ASSERT_EQ(0, BE_Book_AddRecurrence(book_.get(), BE_BOOK_TABLE_TYPE_STORECURRENCE, r, 1));
    BE_Recurrence_free(r);
  }
};

}  // namespace

// Reading the splits also decides the flag from their number: three set it, while two, one or none
// clear it. Two is the highest count that still leaves it off. A transaction without splits (id 9)
// is no error.
TEST_F(BookSubObjects, TransactionSplitsSetTheMultiSplitFlag) {
  addSplits(1, 2);
  addSplits(2, 3);
  addSplits(3, 1);
  struct Case {
    uint32_t id;
    uint32_t splits;
    bool multi;
  } cases[] = {{1, 2, false}, {2, 3, true}, {3, 1, false}, {9, 0, false}};
  for (const Case &c : cases) {
    Transaction t(BE_Transaction_new());
    BE_Transaction_SetId(t.get(), c.id);
    // The flag is set before the read, so the cases that expect false show that the read clears it
    // and does not merely leave it alone.
    BE_Transaction_AddRuntimeFlags(t.get(), BE_TRANSACTION_RTFLAGS_MULTISPLIT);
    ASSERT_EQ(0, BE_Book_ReadTransactionSplits(book_.get(), t.get(), BE_BOOK_TABLE_TYPE_SPLIT));
    EXPECT_EQ(c.splits, BE_Split_List_GetCount(BE_Transaction_GetSplitList(t.get()))) << c.id;
    EXPECT_EQ(c.multi, (BE_Transaction_GetRuntimeFlags(t.get()) & BE_TRANSACTION_RTFLAGS_MULTISPLIT) != 0);
  }
}

TEST_F(BookSubObjects, TransactionSubObjects) {
  addSplits(1, 2);
  uint32_t statementId = addStatement("20240301");
  // This transaction is not in the book. The read needs only its id, to find the splits, and its
  // statement id, to find the statement.
  Transaction stored(BE_Transaction_new());
  BE_Transaction_SetId(stored.get(), 1);
  BE_Transaction_SetStatementId(stored.get(), statementId);
  ASSERT_EQ(0, BE_Book_ReadTransactionSubObjects(book_.get(), stored.get()));
  EXPECT_EQ(2u, BE_Split_List_GetCount(BE_Transaction_GetSplitList(stored.get())));
  ASSERT_NE(nullptr, BE_Transaction_GetStatement(stored.get()));

  // Id 0: no splits, but the statement still comes.
  Transaction unsaved(BE_Transaction_new());
  BE_Transaction_SetStatementId(unsaved.get(), statementId);
  ASSERT_EQ(0, BE_Book_ReadTransactionSubObjects(book_.get(), unsaved.get()));
  BE_SPLIT_LIST *none = BE_Transaction_GetSplitList(unsaved.get());
  // Both no list and an empty list are accepted for a transaction without an id.
  EXPECT_TRUE(none == nullptr || BE_Split_List_GetCount(none) == 0);
  EXPECT_NE(nullptr, BE_Transaction_GetStatement(unsaved.get()));

  // A statement id that matches no record fails the whole read with NOT_FOUND, unlike splits,
  // where finding none is a success.
  Transaction missing(BE_Transaction_new());
  BE_Transaction_SetStatementId(missing.get(), 77);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, BE_Book_ReadTransactionSubObjects(book_.get(), missing.get()));
}

TEST_F(BookSubObjects, PartnerSubObjects) {
  BE_BOOK *b = book_.get();
  // Owner 4 gets the same three records as owner 5 and gets them first, so a read that ignored the
  // owner would return two of each, and one that took the wrong owner would return the ids of 1.
  for (uint32_t owner : {4u, 5u}) {
    BE_ADDRESS *a = BE_Address_new();
    BE_Address_SetOwnerType(a, BE_BOOK_TABLE_TYPE_PARTNER);
    BE_Address_SetOwnerId(a, owner);
    ASSERT_EQ(0, BE_Book_AddAddress(b, BE_BOOK_TABLE_TYPE_ADDRESS, a, 1));
    BE_Address_free(a);
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetOwnerType(ba, BE_BOOK_TABLE_TYPE_PARTNER);
    BE_BankAccount_SetOwnerId(ba, owner);
    ASSERT_EQ(0, BE_Book_AddBankAccount(b, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 1));
    BE_BankAccount_free(ba);
    BE_RULE *r = BE_Rule_new();
    BE_Rule_SetOwnerType(r, BE_BOOK_TABLE_TYPE_PARTNER);
    BE_Rule_SetOwnerId(r, owner);
    // Rules of a partner come from the PARTNERRULE table; the account rules in
    // RecordsFoundByTheirOwner are kept in the RULE table.
    ASSERT_EQ(0, BE_Book_AddRule(b, BE_BOOK_TABLE_TYPE_PARTNERRULE, r, 1));
    BE_Rule_free(r);
  }
  BE_PARTNER *p = BE_Partner_new();
  BE_Partner_SetId(p, 5);
  ASSERT_EQ(0, BE_Book_ReadPartnerSubObjects(b, p));
  EXPECT_EQ(1u, BE_Address_List_GetCount(BE_Partner_GetAddressList(p)));
  EXPECT_EQ(1u, BE_BankAccount_List_GetCount(BE_Partner_GetBankAccountList(p)));
  EXPECT_EQ(1u, BE_Rule_List_GetCount(BE_Partner_GetRules(p)));
  // Owner 4's address was added first and has id 1, so id 2 shows that the single address found
  // belongs to partner 5.
  EXPECT_EQ(2u, BE_Address_GetId(BE_Address_List_First(BE_Partner_GetAddressList(p))));
  BE_Partner_free(p);
}

TEST_F(BookSubObjects, JobAndTaskSums) {
  BE_BOOK *b = book_.get();
  // Adds an item to a job by the job's id alone. A null sellTax stores the item without a sales
  // tax sum, and the purchase tax sum is left out for each item.
  auto addItem = [&](uint32_t jobId, const char *sell, const char *sellTax, const char *buy) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetJobId(item, jobId);
    Value s(STV_Value_fromString(sell)), t(sellTax ? STV_Value_fromString(sellTax) : nullptr),
        by(STV_Value_fromString(buy));
    BE_Item_SetSellPriceValue(item, s.get());
    BE_Item_SetSellTaxSumValue(item, t.get());
    BE_Item_SetBuyPriceValue(item, by.get());
    BE_Item_SetBuyTaxSumValue(item, nullptr);
    ASSERT_EQ(0, BE_Book_AddItem(b, BE_BOOK_TABLE_TYPE_ITEM, item, 1));
    BE_Item_free(item);
  };
  // Job 1 then totals 10 + 1.9 + 5 = 16.9 by selling price and 8 + 4 = 12 by buying price. The
  // items are stored before the job they name, which the reads do not mind.
  addItem(1, "10", "1.9", "8");
  addItem(1, "5", nullptr, "4");  // without tax sum: only the price counts
  // These become jobs 1 and 2 of task 3. Both items name job 1, so job 2 stays empty.
  for (int i = 0; i < 2; i++) {
    BE_JOB *job = BE_Job_new();
    BE_Job_SetTaskId(job, 3);
    ASSERT_EQ(0, BE_Book_AddJob(b, BE_BOOK_TABLE_TYPE_JOB, job, 1));
    BE_Job_free(job);
  }
  BE_JOB *job = BE_Job_new();
  BE_Job_SetId(job, 1);
  ASSERT_EQ(0, BE_Book_ReadJobSubObjects(b, job, 0));
  EXPECT_EQ(2u, BE_Item_List_GetCount(BE_Job_GetItems(job)));
  EXPECT_EQ(valueText("16.9"), text(BE_Job_GetTotalSum(job)));
  // The last argument selects the prices: 0 sums the selling side, 1 the buying side. The same job
  // object is read again, so the total has to be replaced; adding to the old one would give 28.9.
  ASSERT_EQ(0, BE_Book_ReadJobSubObjects(b, job, 1));
  EXPECT_EQ(valueText("12"), text(BE_Job_GetTotalSum(job)));
  BE_Job_free(job);

  BE_TASK *task = BE_Task_new();
  BE_Task_SetId(task, 3);
  // Reading a task also reads the items of its jobs and sums them, so no separate call for each
  // job is needed.
  ASSERT_EQ(0, BE_Book_ReadTaskSubObjects(b, task, 0));
  BE_JOB_LIST *jobs = BE_Task_GetJobs(task);
  ASSERT_EQ(2u, BE_Job_List_GetCount(jobs));
  BE_JOB *first = BE_Job_List_First(jobs);
  BE_JOB *second = BE_Job_List_Next(first);
  EXPECT_EQ(valueText("16.9"), text(BE_Job_GetTotalSum(first)));
  EXPECT_EQ(0u, BE_Item_List_GetCount(BE_Job_GetItems(second)));
  // A job without items gets a total of zero.
  EXPECT_EQ(valueText("0"), text(BE_Job_GetTotalSum(second)));
  BE_Task_free(task);
}

TEST_F(BookSubObjects, LatestStatement) {
  struct Case {
    std::vector<const char *> dates;  // nullptr: undated
    uint32_t expectedId;              // 0: none
  } cases[] = {
      {{}, 0},
      {{"20240301", "20240305", "20240305"}, 2},  // first of the latest day
      {{nullptr, "20240301", "20240305"}, 3},     // undated first is replaced
      {{"20240301", nullptr}, 1},                 // undated never replaces
      {{nullptr, nullptr}, 1},
  };
  // Each case gets a book with a name of its own, so ids start at 1 again and no statement of an
  // earlier case can be the latest.
  int round = 0;
  for (const Case &c : cases) {
    Book book = createFullBook("dir://", "latest" + std::to_string(round++));
    // addStatement writes to book_, so the case's book has to take its place. The swap at the end
    // of the round puts the fixture's book back and leaves the case's book to be released with the
    // loop variable.
    std::swap(book, book_);
    for (const char *d : c.dates)
      addStatement(d);
    // A pointer that is not null shows that the call itself sets the result to null when there is
    // no statement. Were it left as it is, held would try to free it.
    BE_STATEMENT *latest = reinterpret_cast<BE_STATEMENT *>(0x1);
    ASSERT_EQ(0, BE_Book_FindLatestStatement(book_.get(), nullptr, &latest));
    Statement held(latest);
    // round has already been incremented here, so a failure in the book "latest0" is reported as
    // 1.
    EXPECT_EQ(c.expectedId, latest ? BE_Statement_GetId(latest) : 0u) << round;
    std::swap(book, book_);
  }
}

// Records read by the record they belong to: only the owner's, nothing found is an empty
// list, and a depot name is compared exactly, never read as part of the query.
TEST_F(BookSubObjects, RecordsFoundByTheirOwner) {
  BE_BOOK *book = book_.get();
  uint32_t accountRule = 0;
  // Each of the two rules that must not be found differs from the wanted one in a single field:
  // the second has the same owner id but another type, the third the same type but another id. A
  // query that tested only one of them would return two rules.
  for (auto [ownerType, ownerId] : {std::pair{BE_BOOK_TABLE_TYPE_ACCOUNT, 5u}, std::pair{BE_BOOK_TABLE_TYPE_PARTNER, 5u},
                                    std::pair{BE_BOOK_TABLE_TYPE_ACCOUNT, 6u}}) {
    be::RulePtr r(BE_Rule_new());
    BE_Rule_SetOwnerType(r.get(), ownerType);
    BE_Rule_SetOwnerId(r.get(), ownerId);
    ASSERT_EQ(0, BE_Book_AddRule(book, BE_BOOK_TABLE_TYPE_RULE, r.get(), 1));
    // Keeps the id of the first rule, the only one owned by account 5; 0 means that none has been
    // kept yet.
    if (accountRule == 0) accountRule = BE_Rule_GetId(r.get());
  }
  be::RuleListPtr rules(BE_Rule_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountRules(book, 5, rules.get()));
  ASSERT_EQ(1u, BE_Rule_List_GetCount(rules.get()));
  EXPECT_EQ(accountRule, BE_Rule_GetId(BE_Rule_List_First(rules.get())));

  for (uint32_t vehicle : {3u, 3u, 4u}) {
    be::RefuelingPtr r(BE_Refueling_new());
    BE_Refueling_SetVehicleId(r.get(), vehicle);
    ASSERT_EQ(0, BE_Book_AddRefueling(book, BE_BOOK_TABLE_TYPE_REFUELING, r.get(), 1));
  }
  // Vehicle 9 has no refuelings: the call succeeds and the list stays empty.
  for (auto [vehicle, count] : {std::pair{3u, 2u}, std::pair{4u, 1u}, std::pair{9u, 0u}}) {
    be::RefuelingListPtr list(BE_Refueling_List_new());
    EXPECT_EQ(0, BE_Book_ReadVehicleRefuelings(book, vehicle, list.get())) << vehicle;
    EXPECT_EQ(count, BE_Refueling_List_GetCount(list.get())) << vehicle;
  }

  // A transactionId other than 0 marks a statement as booked. Bank account 1 has statements 1, 2
  // and 4, of which 2 is booked, so two count as unbooked.
  struct StatementSpec {
    uint32_t bankAccountId;
    const char *date;
    uint32_t transactionId;
  } statements[] = {{1, "20240301", 0}, {1, "20240210", 7}, {2, "20240401", 0}, {1, "20240115", 0}};
  for (const StatementSpec &spec : statements) {
    Statement st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), spec.bankAccountId);
    BE_Statement_SetDate(st.get(), date(spec.date).get());
    BE_Statement_SetTransactionId(st.get(), spec.transactionId);
    ASSERT_EQ(0, BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
  }
  BE_STATEMENT *found = nullptr;
  // Statement 3 has the latest date of all but belongs to bank account 2, so the answer for
  // account 1 is statement 1, dated 20240301.
  ASSERT_EQ(0, BE_Book_FindLatestBankAccountStatement(book, 1, &found));
  Statement latest(found);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(1u, BE_Statement_GetId(found));
  for (auto [bankAccount, count] : {std::pair{1u, 2u}, std::pair{2u, 1u}, std::pair{3u, 0u}}) {
    // Starts at a value no case expects, so the 0 for bank account 3 must have been written by the
    // call.
    uint32_t unbooked = 99;
    EXPECT_EQ(0, BE_Book_CountUnbookedStatements(book, bankAccount, &unbooked)) << bankAccount;
    EXPECT_EQ(count, unbooked) << bankAccount;
  }

  be::StoragePtr depot(BE_Storage_new());
  BE_Storage_SetName(depot.get(), "Main");
  ASSERT_EQ(0, BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1));
  // The third name holds quotes and an operator; taken as query text it could match "Main", taken
  // as a name it matches nothing. The empty name finds nothing either.
  for (auto [name, expected] : {std::pair{"Main", BE_Storage_GetId(depot.get())}, std::pair{"main", 0u},
                                std::pair{"x\" || $name!=\"x", 0u}, std::pair{"", 0u}}) {
    // As in LatestStatement, the pointer starts out not null: an unknown name returns 0 and has to
    // set the result to null.
    BE_STORAGE *storage = reinterpret_cast<BE_STORAGE *>(0x1);
    EXPECT_EQ(0, BE_Book_FindStorageByName(book, name, &storage)) << name;
    be::StoragePtr held(storage);
    EXPECT_EQ(expected, storage ? BE_Storage_GetId(storage) : 0u) << name;
  }
}

TEST_F(BookSubObjects, StandingOrderRecurrences) {
  uint32_t first = addStatement("20240101", BE_BOOK_TABLE_TYPE_STANDINGORDER);
  uint32_t second = addStatement("20240101", BE_BOOK_TABLE_TYPE_STANDINGORDER);
  addRecurrence(BE_BOOK_TABLE_TYPE_STANDINGORDER, first);   // 1
  addRecurrence(BE_BOOK_TABLE_TYPE_STANDINGORDER, first);   // 2
  addRecurrence(BE_BOOK_TABLE_TYPE_STANDINGORDER, 0);       // 3: no owner
  addRecurrence(BE_BOOK_TABLE_TYPE_STANDINGORDER, 44);      // 4: owner not in the list

  // Read alone, an order with several recurrences gets the first of them, id 1; the list read
  // further down gives the same order the last, id 2.
  Statement single(BE_Statement_new());
  BE_Statement_SetId(single.get(), first);
  ASSERT_EQ(0, BE_Book_ReadBankStandingOrderSubObjects(book_.get(), single.get()));
  ASSERT_NE(nullptr, BE_Statement_GetRecurrence(single.get()));
  EXPECT_EQ(1u, BE_Recurrence_GetId(BE_Statement_GetRecurrence(single.get())));

  BE_STATEMENT_LIST *orders = BE_Statement_List_new();
  // The orders have to be in the list first, as the next read only attaches recurrences to
  // statements it finds there.
  ASSERT_EQ(0, BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER, orders));
  // Capturing starts just before the call under test, so the count below covers its messages.
  booktest::LogCapture log;
  ASSERT_EQ(0, BE_Book_ReadBankStandingOrderListSubObjects(book_.get(), orders));
  BE_STATEMENT *o1 = BE_Statement_List_First(orders);
  BE_STATEMENT *o2 = BE_Statement_List_Next(o1);
  ASSERT_NE(nullptr, BE_Statement_GetRecurrence(o1));
  EXPECT_EQ(2u, BE_Recurrence_GetId(BE_Statement_GetRecurrence(o1)));  // the one read last
  EXPECT_EQ(second, BE_Statement_GetId(o2));
  EXPECT_EQ(nullptr, BE_Statement_GetRecurrence(o2));
  // A recurrence without an owner is logged as an error, once, but does not make the list read
  // fail.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Statement with id 0 not found"));
  BE_Statement_List_free(orders);
}

// Both ends of the range are inclusive and a null date leaves that end open. From 20240115 to
// 20240131, counter 1 has two readings, one on each boundary; the reading of counter 2 on 20240115
// must not be counted.
TEST_F(BookSubObjects, CounterReadingsByDate) {
  struct Reading {
    uint32_t counter;
    const char *day;
  } readings[] = {{1, "20240101"}, {1, "20240115"}, {1, "20240131"}, {2, "20240115"}, {1, "20240201"}};
  for (const Reading &r : readings) {
    BE_COUNTER_VALUE *v = BE_CounterValue_new();
    BE_CounterValue_SetCounterId(v, r.counter);
    BE_CounterValue_SetDate(v, date(r.day).get());
    ASSERT_EQ(0, BE_Book_AddCounterValue(book_.get(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, v, 1));
    BE_CounterValue_free(v);
  }
  struct Case {
    const char *first;
    const char *last;
    uint32_t count;
  } cases[] = {{nullptr, nullptr, 4}, {"20240115", "20240131", 2}, {"20240131", nullptr, 2},
               {nullptr, "20240115", 2}, {"20240301", nullptr, 0}};
  for (const Case &c : cases) {
    BE_COUNTER_VALUE_LIST *list = BE_CounterValue_List_new();
    booktest::Date first = c.first ? date(c.first) : nullptr;
    booktest::Date last = c.last ? date(c.last) : nullptr;
    ASSERT_EQ(0, BE_Book_ReadCounterValueListByDateAndType(book_.get(), 1, first.get(), last.get(), list));
    EXPECT_EQ(c.count, BE_CounterValue_List_GetCount(list))
        << (c.first ? c.first : "-") << " " << (c.last ? c.last : "-");
    // A count alone could be right with the wrong readings in the list, so the counter of each one
    // is checked too.
    for (BE_COUNTER_VALUE *v = BE_CounterValue_List_First(list); v; v = BE_CounterValue_List_Next(v))
      EXPECT_EQ(1u, BE_CounterValue_GetCounterId(v));
    BE_CounterValue_List_free(list);
  }
}

// Ids above 2^31 are written into queries as unsigned numbers, so records with such ids and
// their sub-objects are found like any other.
TEST_F(BookSubObjects, IdsAboveTwoToTheThirtyFirstAreQueriedUnsigned) {
  BE_BOOK *b = book_.get();
  Commodity stored(BE_Commodity_new());
  BE_Commodity_SetCode(stored.get(), "BIG");
  ASSERT_EQ(0, BE_Book_AddCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, stored.get(), 1));
  // The add assigns an id itself, so the large one is set afterwards and written over the stored
  // record. The record then answers to 3000000000 and no longer to 1, as the NOT_FOUND below
  // confirms.
  BE_Commodity_SetId(stored.get(), 3000000000u);
  ASSERT_EQ(0, BE_Book_WriteCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, stored.get(), 1));
  BE_COMMODITY *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, 3000000000u, &raw));
  Commodity read(raw);
  EXPECT_STREQ("BIG", BE_Commodity_GetCode(read.get()));
  // The commodity read before now belongs to the wrapper, so raw is cleared before it is used
  // again.
  raw = nullptr;
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, BE_Book_ReadCommodity(b, BE_BOOK_TABLE_TYPE_COMMODITY, 1, &raw));

  // As a signed 32-bit number this id would be -294967296, and a query written with that would not
  // find the address.
  constexpr uint32_t kOwner = 4000000000u;
  BE_ADDRESS *address = BE_Address_new();
  BE_Address_SetOwnerType(address, BE_BOOK_TABLE_TYPE_PARTNER);
  BE_Address_SetOwnerId(address, kOwner);
  ASSERT_EQ(0, BE_Book_AddAddress(b, BE_BOOK_TABLE_TYPE_ADDRESS, address, 1));
  BE_Address_free(address);
  Partner partner(BE_Partner_new());
  BE_Partner_SetId(partner.get(), kOwner);
  ASSERT_EQ(0, BE_Book_ReadPartnerSubObjects(b, partner.get()));
  EXPECT_EQ(1u, BE_Address_List_GetCount(BE_Partner_GetAddressList(partner.get())));

  // The largest 32-bit id, which would be written as -1 if it were taken as signed.
  constexpr uint32_t kJob = 4294967295u;
  BE_ITEM *item = BE_Item_new();
  BE_Item_SetJobId(item, kJob);
  ASSERT_EQ(0, BE_Book_AddItem(b, BE_BOOK_TABLE_TYPE_ITEM, item, 1));
  BE_Item_free(item);
  Job job(BE_Job_new());
  BE_Job_SetId(job.get(), kJob);
  ASSERT_EQ(0, BE_Book_ReadJobSubObjects(b, job.get(), 0));
  EXPECT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(job.get())));
}
