// The record pattern's lifecycle, members and copies, shown on the accounting records.
#include <gtest/gtest.h>

#include <cstdlib>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>

#include "record_test_support.h"

using namespace rectest;

using LifecycleCommodityList = be::CommodityListPtr;

// In a child process, so that an assertion or a crash fails the case by its exit.
TEST(RecordLifecycleDeathTest, FreeOfNullDoesNothing) {
  // The statement has to end the child process itself, so exit code 0 proves that both calls
  // returned. One type has a reference count and the other has none, so both kinds of free are
  // covered. The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        BE_Commodity_free(nullptr);
        BE_Recurrence_free(nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A record in a list leaves it when it is destroyed: the list's count shows whether a free
// destroyed the record or only dropped a reference, also without a sanitizer.
TEST(RecordLifecycle, FreeWithTwoReferencesLeavesTheRecordWithOne) {
  // A new record has one reference and Attach makes it two. The first free goes down to one and
  // the record stays in the list; the second destroys it, and the count falls from 1 to 0.
  LifecycleCommodityList list(BE_Commodity_List_new());
  BE_COMMODITY *c = BE_Commodity_new();
  BE_Commodity_SetCode(c, "EUR");
  BE_Commodity_List_Add(c, list.get());
  BE_Commodity_Attach(c);
  BE_Commodity_free(c);
  // Has to stop the test on failure: if the record were already gone, the next lines would touch
  // freed memory.
  ASSERT_EQ(1u, BE_Commodity_List_GetCount(list.get()));
  EXPECT_STREQ(BE_Commodity_GetCode(c), "EUR");
  BE_Commodity_free(c);
  EXPECT_EQ(0u, BE_Commodity_List_GetCount(list.get()));
}

// Without a reference count a single free destroys the record, which also takes it out of the
// list.
TEST(RecordLifecycle, FreeOfARecordWithoutReferenceCountDestroysIt) {
  be::RecurrenceListPtr list(BE_Recurrence_List_new());
  BE_RECURRENCE *r = BE_Recurrence_new();
  BE_Recurrence_SetMemo(r, "monthly rent");
  BE_Recurrence_List_Add(r, list.get());
  ASSERT_EQ(1u, BE_Recurrence_List_GetCount(list.get()));
  BE_Recurrence_free(r);
  EXPECT_EQ(0u, BE_Recurrence_List_GetCount(list.get()));
}

// The patterns are matched against the error output of the dying process, so the parameter names
// are part of what is tested: renaming p_struct, p_src or p_list breaks these checks. They need a
// build with assertions switched on.
TEST(RecordLifecycleDeathTest, NullArgumentsAreAssertionsNamingTheArgument) {
  EXPECT_DEATH(BE_Commodity_GetCode(nullptr), "p_struct");
  EXPECT_DEATH(BE_Commodity_Attach(nullptr), "p_struct");
  EXPECT_DEATH(BE_Commodity_dup(nullptr), "p_src");
  EXPECT_DEATH(BE_Commodity_List_GetById(nullptr, 1), "p_list");
}

// The starting values differ by kind: ids are 0, texts, dates and sub-records NULL, the enum
// members checked here -1. Value members start as a real zero and the rule list as an empty list,
// so neither is NULL.
TEST(RecordLifecycle, NewRecordsHoldTheirDefaults) {
  Commodity c(BE_Commodity_new());
  EXPECT_EQ(BE_Commodity_GetId(c.get()), 0u);
  EXPECT_EQ(BE_Commodity_GetCode(c.get()), nullptr);
  ASSERT_NE(BE_Commodity_GetSmallestUnit(c.get()), nullptr);
  EXPECT_EQ(text(BE_Commodity_GetSmallestUnit(c.get())), "0");

  Price p(BE_Price_new());
  EXPECT_EQ(text(BE_Price_GetPriceAmount(p.get())), "0");
  EXPECT_EQ(text(BE_Price_GetRangeBegin(p.get())), "0");
  EXPECT_EQ(text(BE_Price_GetRangeEnd(p.get())), "0");
  EXPECT_EQ(BE_Price_GetDate(p.get()), nullptr);

  Account a(BE_Account_new());
  EXPECT_EQ(BE_Account_GetType(a.get()), -1);
  ASSERT_NE(BE_Account_GetRules(a.get()), nullptr);
  EXPECT_EQ(BE_Rule_List_GetCount(BE_Account_GetRules(a.get())), 0u);
  EXPECT_EQ(BE_Account_GetBalance(a.get()), nullptr);

  Statement s(BE_Statement_new());
  EXPECT_EQ(BE_Statement_GetStatus(s.get()), -1);
  EXPECT_EQ(BE_Statement_GetRecurrence(s.get()), nullptr);
}

TEST(RecordLifecycle, StringSetterCopiesAndNullReleases) {
  Commodity c(BE_Commodity_new());
  std::string code = "EUR";
  BE_Commodity_SetCode(c.get(), code.c_str());
  // Changes the caller's buffer after the call; a setter that kept the pointer would now show
  // "XUR".
  code[0] = 'X';
  EXPECT_STREQ(BE_Commodity_GetCode(c.get()), "EUR");
  // Here the new text is the old one. A setter that released the old text before copying would
  // read freed memory.
  BE_Commodity_SetCode(c.get(), BE_Commodity_GetCode(c.get()));  // own text back: still sound
  EXPECT_STREQ(BE_Commodity_GetCode(c.get()), "EUR");
  BE_Commodity_SetCode(c.get(), nullptr);
  EXPECT_EQ(BE_Commodity_GetCode(c.get()), nullptr);
}

// Short texts live in pools by size and long ones on the heap: every length across those
// bounds, replaced by each other, reads back whole and is released where it came from.
TEST(RecordLifecycle, TextsOfEveryRoomSizeCopyAndReleaseSoundly) {
  // The lengths lie on and beside the bounds, and the terminating zero takes one more byte: 15
  // characters need 16 bytes, 127 need 128. With 14 lengths the loops try 196 pairs, so each
  // change of size happens in both directions. Length 0 must read back as an empty text, not as
  // NULL.
  const size_t lengths[] = {0, 1, 15, 16, 31, 32, 47, 63, 64, 95, 127, 128, 129, 500};
  Commodity c(BE_Commodity_new());
  for (size_t first : lengths)
    for (size_t second : lengths) {
      // Different letters make leftovers visible: after 500 times 'a', a single 'b' must read back
      // as just "b".
      const std::string a(first, 'a'), b(second, 'b');
      BE_Commodity_SetCode(c.get(), a.c_str());
      EXPECT_EQ(a, BE_Commodity_GetCode(c.get()));
      BE_Commodity_SetCode(c.get(), b.c_str());
      EXPECT_EQ(b, BE_Commodity_GetCode(c.get()));
    }
}

// A value setter copies into the record's own value when it has one, so the record never
// shares the caller's value, in either of the value's forms.
TEST(RecordLifecycle, ValueSetterCopiesAndNullReleases) {
  Price p(BE_Price_new());
  // A short decimal, a number with more digits than a 64-bit integer holds, and a fraction that
  // has no finite decimal form. Each must read back as exactly the same text.
  for (const char *figure : {"12.5", "123456789012345678901234567890.5", "-1/3"}) {
    Value v = value(figure);
    BE_Price_SetPriceAmount(p.get(), v.get());
    // Changes the caller's value after the call: it becomes -12.5 in the first round, while the
    // record must still say 12.5.
    STV_Value_Negate(v.get());
    EXPECT_EQ(text(BE_Price_GetPriceAmount(p.get())), figure);
    // Source and target are the same value here, so the copy must not clear the target first.
    BE_Price_SetPriceAmount(p.get(), BE_Price_GetPriceAmount(p.get()));  // own value back
    EXPECT_EQ(text(BE_Price_GetPriceAmount(p.get())), figure);
  }
  // After NULL the record has no value to copy into, so the next set has to create one, and it
  // must not simply adopt the caller's.
  BE_Price_SetPriceAmount(p.get(), nullptr);
  EXPECT_EQ(BE_Price_GetPriceAmount(p.get()), nullptr);
  Value two = value("2");
  BE_Price_SetPriceAmount(p.get(), two.get());
  EXPECT_NE(BE_Price_GetPriceAmount(p.get()), two.get());
  EXPECT_EQ(text(BE_Price_GetPriceAmount(p.get())), "2");

  // A new price starts with a zero range begin. The copy has to replace that with NULL rather than
  // skip the member because the source has none.
  Price copy(BE_Price_new());
  BE_Price_SetRangeBegin(p.get(), nullptr);
  BE_Price_copy(copy.get(), p.get());
  EXPECT_EQ(BE_Price_GetRangeBegin(copy.get()), nullptr);
  EXPECT_EQ(text(BE_Price_GetPriceAmount(copy.get())), "2");
  EXPECT_NE(BE_Price_GetPriceAmount(copy.get()), BE_Price_GetPriceAmount(p.get()));
}

// The getter gives out the value itself, not a copy: adding 10 to it changes the balance from 0 to
// 10. A caller that wants to calculate without changing the record needs its own copy.
TEST(RecordLifecycle, ValueGetterReturnsTheRecordsOwnValue) {
  be::AccountBalancePtr b(BE_AccountBalance_new());
  Value ten = value("10");
  STV_Value_AddValue(BE_AccountBalance_GetValue(b.get()), ten.get());
  EXPECT_EQ(text(BE_AccountBalance_GetValue(b.get())), "10");

  // The duplicate has a separate value: adding 10 again makes it 20 and leaves the original at 10.
  be::AccountBalancePtr copy(BE_AccountBalance_dup(b.get()));
  STV_Value_AddValue(BE_AccountBalance_GetValue(copy.get()), ten.get());
  EXPECT_EQ(text(BE_AccountBalance_GetValue(b.get())), "10");
  EXPECT_EQ(text(BE_AccountBalance_GetValue(copy.get())), "20");
}

// Unlike reading from a stored form, duplicating keeps the database id and the runtime flags. A
// NULL amount stays NULL and does not fall back to the zero of a new record.
TEST(RecordLifecycle, DupKeepsIdsRuntimeFlagsAndNullValues) {
  Price p(BE_Price_new());
  BE_Price_SetId(p.get(), 4);
  BE_Price_SetDbId(p.get(), 5);
  BE_Price_SetRuntimeFlags(p.get(), 0x1);
  BE_Price_SetPriceAmount(p.get(), nullptr);
  Date day = date("20240105");
  BE_Price_SetDate(p.get(), day.get());
  BE_Price_SetNote(p.get(), "note");

  Price copy(BE_Price_dup(p.get()));
  EXPECT_EQ(BE_Price_GetId(copy.get()), 4u);
  EXPECT_EQ(BE_Price_GetDbId(copy.get()), 5u);
  EXPECT_EQ(BE_Price_GetRuntimeFlags(copy.get()), 0x1u);
  EXPECT_EQ(BE_Price_GetPriceAmount(copy.get()), nullptr);
  EXPECT_EQ(text(BE_Price_GetRangeBegin(copy.get())), "0");
  EXPECT_EQ(text(BE_Price_GetDate(copy.get())), "20240105");
  // Equal content at different addresses: date and note are copied, so either record can be freed
  // first.
  EXPECT_NE(BE_Price_GetDate(copy.get()), BE_Price_GetDate(p.get()));
  EXPECT_NE(BE_Price_GetNote(copy.get()), BE_Price_GetNote(p.get()));
}

// Copying replaces the members only. The links of the list and the reference count belong to the
// target and must stay as they are, or the list would break or b would be freed at the wrong time.
TEST(RecordLifecycle, CopyIntoAListedRecordKeepsItsPlaceAndReferences) {
  LifecycleCommodityList list(BE_Commodity_List_new());
  BE_COMMODITY *a = BE_Commodity_new();
  BE_COMMODITY *b = BE_Commodity_new();
  BE_COMMODITY *c = BE_Commodity_new();
  BE_Commodity_List_Add(a, list.get());
  BE_Commodity_List_Add(b, list.get());
  BE_Commodity_List_Add(c, list.get());
  // Gives b a second reference, which the free at the end uses up.
  BE_Commodity_Attach(b);

  Commodity src(BE_Commodity_new());
  BE_Commodity_SetId(src.get(), 9);
  BE_Commodity_SetDbId(src.get(), 19);
  BE_Commodity_SetCode(src.get(), "USD");
  // b still has its zero value at this point, so the copy has to remove it.
  BE_Commodity_SetSmallestUnit(src.get(), nullptr);
  EXPECT_EQ(BE_Commodity_copy(b, src.get()), b);

  EXPECT_EQ(BE_Commodity_List_Next(a), b);
  EXPECT_EQ(BE_Commodity_List_Next(b), c);
  EXPECT_EQ(BE_Commodity_List_GetCount(list.get()), 3u);
  EXPECT_EQ(BE_Commodity_GetId(b), 9u);
  EXPECT_EQ(BE_Commodity_GetDbId(b), 19u);
  EXPECT_STREQ(BE_Commodity_GetCode(b), "USD");
  EXPECT_EQ(BE_Commodity_GetSmallestUnit(b), nullptr);
  // Releasing the old members before copying would destroy the source here, as both are the same
  // record.
  EXPECT_EQ(BE_Commodity_copy(b, b), b);  // onto itself: unchanged
  EXPECT_STREQ(BE_Commodity_GetCode(b), "USD");

  BE_Commodity_free(b);  // the extra reference: b stays in the list
  EXPECT_EQ(BE_Commodity_List_Next(a), b);
}

// The setter takes over the caller's reference without adding one, so whoever wants to go on using
// the sub-record must attach to it first.
TEST(RecordLifecycle, SubRecordSetterTakesOverAndFreeingTheOwnerFreesIt) {
  Account account(BE_Account_new());
  BE_ACCOUNTBALANCE *kept = BE_AccountBalance_new();
  BE_AccountBalance_Attach(kept);  // the caller keeps using it
  BE_Account_SetBalance(account.get(), kept);
  EXPECT_EQ(BE_Account_GetBalance(account.get()), kept);
  // The balance has two references now. If the setter freed the old one here, one would be left,
  // account.reset() would use it up, and the read of kept below would hit freed memory.
  BE_Account_SetBalance(account.get(), kept);  // the same again changes nothing
  account.reset();
  EXPECT_EQ(BE_AccountBalance_GetAccountId(kept), 0u);
  // Gives up the last reference, the one gained by Attach.
  BE_AccountBalance_free(kept);

  be::BankAccountPtr bank(BE_BankAccount_new());
  BE_BankAccount_SetBookedBalance(bank.get(), BE_BankBalance_new());
  // A wrong release in these lines shows up under a memory checker, as there is no value to
  // compare.
  BE_BankAccount_SetBookedBalance(bank.get(), BE_BankBalance_new());  // frees the first
  BE_BankAccount_SetNotedBalance(bank.get(), BE_BankBalance_new());
}

TEST(RecordLifecycle, DupCopiesSubRecordsAndListsDeeply) {
  be::BankAccountPtr bank(BE_BankAccount_new());
  BE_BANKBALANCE *booked = BE_BankBalance_new();
  BE_BankBalance_SetCurrency(booked, "EUR");
  BE_BankAccount_SetBookedBalance(bank.get(), booked);
  BE_BANKACCOUNT *copy = BE_BankAccount_dup(bank.get());
  // The original goes first, so the currency below can only come from a balance that the copy owns
  // itself.
  bank.reset();
  ASSERT_NE(BE_BankAccount_GetBookedBalance(copy), nullptr);
  EXPECT_STREQ(BE_BankBalance_GetCurrency(BE_BankAccount_GetBookedBalance(copy)), "EUR");
  EXPECT_EQ(BE_BankAccount_GetNotedBalance(copy), nullptr);
  BE_BankAccount_free(copy);

  // The same the other way round: here the copy is destroyed first, and the original's recurrence
  // must still be intact.
  Statement order(BE_Statement_new());
  BE_RECURRENCE *rec = BE_Recurrence_new();
  BE_Recurrence_SetPeriod(rec, 2);
  BE_Statement_SetRecurrence(order.get(), rec);
  Statement orderCopy(BE_Statement_dup(order.get()));
  ASSERT_NE(BE_Statement_GetRecurrence(orderCopy.get()), nullptr);
  EXPECT_NE(BE_Statement_GetRecurrence(orderCopy.get()), rec);
  orderCopy.reset();
  EXPECT_EQ(BE_Recurrence_GetPeriod(rec), 2);
}

// Partner and category id are copied although reading from an object resets the partner id: a copy
// carries over the memory-only members too.
TEST(RecordLifecycle, TransactionCopyOwnsCopiesOfItsSplits) {
  Transaction t(BE_Transaction_new());
  BE_SPLIT *split = BE_Split_new();
  BE_Split_SetMemo(split, "rent");
  BE_Split_List_Add(split, BE_Transaction_GetSplitList(t.get()));
  BE_Transaction_SetPartnerId(t.get(), 8);
  BE_Transaction_SetCategoryId(t.get(), 9);

  Transaction copy(BE_Transaction_dup(t.get()));
  BE_SPLIT *copied = BE_Split_List_First(BE_Transaction_GetSplitList(copy.get()));
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, split);
  // Changing the copied split must not reach the original, which keeps "rent".
  BE_Split_SetMemo(copied, "changed");
  EXPECT_STREQ(BE_Split_GetMemo(split), "rent");
  EXPECT_EQ(BE_Transaction_GetPartnerId(copy.get()), 8u);
  EXPECT_EQ(BE_Transaction_GetCategoryId(copy.get()), 9u);

  // A new transaction has an empty split list. With NULL in the source the duplicate must have
  // NULL as well, not that empty list.
  BE_Transaction_SetSplitList(t.get(), nullptr);
  Transaction noList(BE_Transaction_dup(t.get()));
  EXPECT_EQ(BE_Transaction_GetSplitList(noList.get()), nullptr);
}

// The copy goes down two levels: the split's transaction is duplicated, and with it the two splits
// in its list. Copying a split can therefore cost far more than its own members.
TEST(RecordLifecycle, SplitCopyCopiesItsTransactionWithAllSplits) {
  BE_TRANSACTION *t = BE_Transaction_new();
  BE_Split_List_Add(BE_Split_new(), BE_Transaction_GetSplitList(t));
  BE_Split_List_Add(BE_Split_new(), BE_Transaction_GetSplitList(t));
  // Stands outside the transaction's list, so the count there stays at 2.
  Split s(BE_Split_new());
  // The split takes the transaction over, and likewise the commodity below; neither is freed here.
  BE_Split_SetTmpTransaction(s.get(), t);
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Split_SetTmpCommodity(s.get(), eur);

  Split copy(BE_Split_dup(s.get()));
  BE_TRANSACTION *ct = BE_Split_GetTmpTransaction(copy.get());
  ASSERT_NE(ct, nullptr);
  EXPECT_NE(ct, t);
  EXPECT_EQ(BE_Split_List_GetCount(BE_Transaction_GetSplitList(ct)), 2u);
  EXPECT_NE(BE_Split_GetTmpCommodity(copy.get()), eur);
  // Destroying the copy frees its own transaction and must leave the original's two splits alone.
  copy.reset();
  EXPECT_EQ(BE_Split_List_GetCount(BE_Transaction_GetSplitList(t)), 2u);
}

// The query is the one member left out, in both directions: a duplicate starts without one, and
// copying into a rule that has one does not remove it. Database id and runtime flags are copied as
// usual.
TEST(RecordLifecycle, RuleCopiesLeaveTheCompiledQueryOut) {
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetExpression(rule.get(), "purpose\t?contains\trent\n");
  BE_Rule_SetDbId(rule.get(), 3);
  BE_Rule_SetRuntimeFlags(rule.get(), BE_RULE_RTFLAGS_MODIFIED);
  BE_Rule_SetQuery(rule.get(), STV_Query_new());
  ASSERT_NE(BE_Rule_GetQuery(rule.get()), nullptr);

  be::RulePtr copy(BE_Rule_dup(rule.get()));
  EXPECT_EQ(BE_Rule_GetQuery(copy.get()), nullptr);
  EXPECT_EQ(BE_Rule_GetDbId(copy.get()), 3u);
  EXPECT_EQ(BE_Rule_GetRuntimeFlags(copy.get()), BE_RULE_RTFLAGS_MODIFIED);

  // The source of the next copy has no query, so an ordinary member copy would set NULL here.
  STV_QUERY *held = BE_Rule_GetQuery(rule.get());
  BE_Rule_copy(rule.get(), copy.get());
  EXPECT_EQ(BE_Rule_GetQuery(rule.get()), held);  // the target's query is left alone
  BE_Rule_SetQuery(rule.get(), nullptr);          // frees the held query
  EXPECT_EQ(BE_Rule_GetQuery(rule.get()), nullptr);
}

// Traced: 0x5 with 0x2 added is 0x7, and without 0x4 it is 0x3.
TEST(RecordLifecycle, FlagOperationsSetAndClearBits) {
  Commodity c(BE_Commodity_new());
  BE_Commodity_SetFlags(c.get(), 0x5);
  BE_Commodity_AddFlags(c.get(), 0x2);
  BE_Commodity_SubFlags(c.get(), 0x4);
  EXPECT_EQ(BE_Commodity_GetFlags(c.get()), 0x3u);

  Split s(BE_Split_new());
  BE_Split_SetRuntimeFlags(s.get(), BE_SPLIT_RTFLAGS_FIXED | BE_SPLIT_RTFLAGS_ASSIGN_GUESSED);
  // Clears the whole assignment field before setting a new state. Adding alone would leave the
  // bits of the guessed state mixed with those of the certain one. The fixed flag lies outside the
  // mask and survives, so two bits are set in the result.
  BE_Split_SubRuntimeFlags(s.get(), BE_SPLIT_RTFLAGS_ASSIGN_MASK);
  BE_Split_AddRuntimeFlags(s.get(), BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
  EXPECT_EQ(BE_Split_GetRuntimeFlags(s.get()), 0x90000000u);
}
