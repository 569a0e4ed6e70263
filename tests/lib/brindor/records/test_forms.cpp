// The three stored forms: configuration tree, XML element and database object.
#include <gtest/gtest.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_load_cellphone.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/error.h>

#include "record_test_support.h"

using namespace rectest;


namespace {

// Sets the members that expectEuro checks and leaves the description at NULL, so each round trip
// also covers a text that was never set. A value changed here has to change in expectEuro too.
Commodity euro() {
  Commodity c(BE_Commodity_new());
  BE_Commodity_SetId(c.get(), 1);
  BE_Commodity_SetFlags(c.get(), 0x4);
  BE_Commodity_SetNameSpace(c.get(), "iso4217code");
  BE_Commodity_SetCode(c.get(), "EUR");
  BE_Commodity_SetName(c.get(), "Euro");
  // The euro sign as UTF-8 bytes, so a round trip also covers text outside ASCII.
  BE_Commodity_SetSymbol(c.get(), "\xE2\x82\xAC");
  // The record keeps its own copy of the value, so this one can be released when the function
  // ends.
  Value cent = value("0.01");
  BE_Commodity_SetSmallestUnit(c.get(), cent.get());
  return c;
}

// Compares the stored members with what euro() sets. The checks are EXPECT, so one run reports all
// the members that a form loses, not just the first.
void expectEuro(const BE_COMMODITY *c) {
  EXPECT_EQ(BE_Commodity_GetId(c), 1u);
  EXPECT_EQ(BE_Commodity_GetFlags(c), 0x4u);
  EXPECT_STREQ(BE_Commodity_GetNameSpace(c), "iso4217code");
  EXPECT_STREQ(BE_Commodity_GetCode(c), "EUR");
  EXPECT_STREQ(BE_Commodity_GetName(c), "Euro");
  EXPECT_STREQ(BE_Commodity_GetSymbol(c), "\xE2\x82\xAC");
  EXPECT_EQ(BE_Commodity_GetDescription(c), nullptr);
  EXPECT_EQ(text(BE_Commodity_GetSmallestUnit(c)), "0.01");
}

// A record with memory-only members set, so that a reader has something to reset.
Account accountWithMemoryMembers() {
  Account a(BE_Account_new());
  BE_Account_SetId(a.get(), 3);
  BE_Account_SetName(a.get(), "Giro");
  BE_Account_SetType(a.get(), BE_AccountType_Bank);
  BE_Account_SetDbId(a.get(), 33);
  BE_Account_SetRuntimeFlags(a.get(), BE_ACCOUNT_RTFLAGS_SELECTED);
  // The rule and both balances are handed over to the account; nothing in the tests frees them
  // separately.
  BE_Rule_List_Add(BE_Rule_new(), BE_Account_GetRules(a.get()));
  BE_Account_SetBalance(a.get(), BE_AccountBalance_new());
  BE_Account_SetBranchBalance(a.get(), BE_AccountBalance_new());
  return a;
}

// After a read the rule list must be there but empty, while the balances must be NULL, just as in
// a new account. ASSERT_NE leaves this helper only: the calling test goes on after a failure here.
void expectMemoryMembersReset(const BE_ACCOUNT *a) {
  EXPECT_EQ(BE_Account_GetDbId(a), 0u);
  EXPECT_EQ(BE_Account_GetRuntimeFlags(a), 0u);
  ASSERT_NE(BE_Account_GetRules(a), nullptr);
  EXPECT_EQ(BE_Rule_List_GetCount(BE_Account_GetRules(a)), 0u);
  EXPECT_EQ(BE_Account_GetBalance(a), nullptr);
  EXPECT_EQ(BE_Account_GetBranchBalance(a), nullptr);
}

}  // namespace

// Besides the round trip, two variables are read directly, because a writer and a reader that
// agreed on a wrong name would still pass the comparison.
TEST(ConfigTreeForm, RoundTripsEveryStoredMember) {
  Commodity c = euro();
  DbNode g = newGroup();
  ASSERT_EQ(BE_Commodity_toDb(c.get(), g.get()), 0);
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "code", 0, nullptr), "EUR");
  // The default -1 differs from the expected 4, so a missing variable cannot pass for a stored
  // one.
  EXPECT_EQ(VELK_DB_GetIntValue(g.get(), "flags", 0, -1), 4);
  Commodity back(BE_Commodity_fromDb(g.get()));
  expectEuro(back.get());
}

TEST(ConfigTreeForm, NullTextDeletesTheVariableAndWritingTwiceKeepsOneValue) {
  Commodity c = euro();
  DbNode g = newGroup();
  // The second write goes into a group that already holds the values. It must replace them:
  // appending would give a count of 2 for each variable.
  ASSERT_EQ(BE_Commodity_WriteDb(c.get(), g.get()), 0);
  ASSERT_EQ(BE_Commodity_WriteDb(c.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "code"), 1);
  EXPECT_EQ(valueCount(g.get(), "id"), 1);
  EXPECT_EQ(valueCount(g.get(), "smallestUnit"), 1);

  // The group still holds "EUR" and "0.01" from the writes above. If a NULL member were merely
  // skipped, those old values would come back on the next read.
  BE_Commodity_SetCode(c.get(), nullptr);
  BE_Commodity_SetSmallestUnit(c.get(), nullptr);
  ASSERT_EQ(BE_Commodity_WriteDb(c.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "code"), 0);
  EXPECT_EQ(valueCount(g.get(), "smallestUnit"), 0);
  Commodity back(BE_Commodity_fromDb(g.get()));
  EXPECT_EQ(BE_Commodity_GetCode(back.get()), nullptr);
  EXPECT_EQ(BE_Commodity_GetSmallestUnit(back.get()), nullptr);  // missing value: NULL, not zero
}

// The value of a new balance is zero, not NULL, so it is written as the text "0". Unset texts and
// dates are NULL and leave no variable behind, while the numbers are written even when they are 0.
TEST(ConfigTreeForm, NewBalancesWriteOnlyTheirSetMembers) {
  be::AccountBalancePtr ab(BE_AccountBalance_new());
  DbNode g = newGroup();
  ASSERT_EQ(BE_AccountBalance_toDb(ab.get(), g.get()), 0);
  for (const char *present : {"id", "accountId", "value", "commodityId"})
    EXPECT_EQ(valueCount(g.get(), present), 1) << present;
  for (const char *absent : {"memo", "date"})
    EXPECT_EQ(valueCount(g.get(), absent), 0) << absent;
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "value", 0, nullptr), "0");

  be::BankBalancePtr bb(BE_BankBalance_new());
  DbNode g2 = newGroup();
  ASSERT_EQ(BE_BankBalance_toDb(bb.get(), g2.get()), 0);
  EXPECT_EQ(valueCount(g2.get(), "currency"), 0);
  EXPECT_EQ(valueCount(g2.get(), "value"), 1);
}

// The tree reader returns a record even when a date text is bad, and that date becomes NULL. The
// object form is stricter: there a bad date fails the whole read.
TEST(ConfigTreeForm, DatesAreDayTextsAndBadTextsReadAsNull) {
  be::RecurrencePtr r(BE_Recurrence_new());
  Date begin = date("20240131");
  BE_Recurrence_SetBeginDate(r.get(), begin.get());
  DbNode g = newGroup();
  ASSERT_EQ(BE_Recurrence_WriteDb(r.get(), g.get()), 0);
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "beginDate", 0, nullptr), "20240131");
  EXPECT_EQ(valueCount(g.get(), "endDate"), 0);
  // Two texts that are no day in this form: an empty one, and one with dashes where the stored
  // form is eight digits such as 20240131. The good beginDate in the same group must still be
  // read.
  VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "endDate", "");
  VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "lastExecuted", "2024-01-31");
  be::RecurrencePtr back(BE_Recurrence_fromDb(g.get()));
  EXPECT_EQ(text(BE_Recurrence_GetBeginDate(back.get())), "20240131");
  EXPECT_EQ(BE_Recurrence_GetEndDate(back.get()), nullptr);
  EXPECT_EQ(BE_Recurrence_GetLastExecuted(back.get()), nullptr);
}

// The account is read back into itself. Its memory-only members are still set at that moment, so
// they end up empty only if the reader clears them; reading into a new record would prove nothing.
TEST(ConfigTreeForm, ReadingResetsMemoryOnlyMembers) {
  Account a = accountWithMemoryMembers();
  DbNode g = newGroup();
  ASSERT_EQ(BE_Account_toDb(a.get(), g.get()), 0);
  BE_Account_ReadDb(a.get(), g.get());
  expectMemoryMembersReset(a.get());
  EXPECT_STREQ(BE_Account_GetName(a.get()), "Giro");
  EXPECT_EQ(BE_Account_GetType(a.get()), BE_AccountType_Bank);
}

TEST(XmlForm, RoundTripsEveryStoredMember) {
  Commodity c = euro();
  XmlNode e = newElement();
  BE_Commodity_toXml(c.get(), e.get());
  // Reads the element by name, so that a name mistaken in the same way by writer and reader does
  // not go unnoticed.
  EXPECT_STREQ(VELK_XMLNode_GetCharValue(e.get(), "nameSpace", nullptr), "iso4217code");
  Commodity back(BE_Commodity_fromXml(e.get()));
  expectEuro(back.get());
}

// A NULL amount and a NULL memo are treated differently on writing: the amount gets no element,
// the memo gets one. Both must still come back as NULL, so the reader may not turn the memo's
// element into an empty text.
TEST(XmlForm, NullValuesAndDatesAreLeftOutAndReadBackAsNull) {
  be::SplitPtr s(BE_Split_new());
  // The amount is set to NULL explicitly, so that no default value of a new split can be written.
  BE_Split_SetAmount(s.get(), nullptr);
  XmlNode e = newElement();
  BE_Split_WriteXml(s.get(), e.get());
  EXPECT_EQ(VELK_XMLNode_FindFirstTag(e.get(), "amount", nullptr, nullptr), nullptr);
  EXPECT_NE(VELK_XMLNode_FindFirstTag(e.get(), "memo", nullptr, nullptr), nullptr);  // NULL text
  be::SplitPtr back(BE_Split_fromXml(e.get()));
  EXPECT_EQ(BE_Split_GetAmount(back.get()), nullptr);
  EXPECT_EQ(BE_Split_GetMemo(back.get()), nullptr);
}

// Same approach as for the tree: the account that still has its memory-only members set is the one
// read into.
TEST(XmlForm, ReadingResetsMemoryOnlyMembers) {
  Account a = accountWithMemoryMembers();
  XmlNode e = newElement();
  BE_Account_toXml(a.get(), e.get());
  BE_Account_ReadXml(a.get(), e.get());
  expectMemoryMembersReset(a.get());
  EXPECT_STREQ(BE_Account_GetName(a.get()), "Giro");
}

// The enum converters and how each form holds an enum member.
struct StatusTextCase {
  // May be NULL, which is a case of its own beside the empty text.
  const char *text;
  // The status number, or -1 for a text that names no status.
  int expected;
};

// Adds nothing to the gtest base; it exists to give the cases their parameter type.
class StatementStatusText : public ::testing::TestWithParam<StatusTextCase> {};

// Apart from case the whole text has to match: "SENT" gives 10, but "sent " with its trailing
// blank gives -1.
TEST_P(StatementStatusText, ReadsIgnoringCase) {
  EXPECT_EQ(BE_Statement_Status_fromString(GetParam().text), GetParam().expected);
}

// "none" is a real status with the number 0 and must not be confused with -1, which stands for
// "unknown", for the empty text and for NULL alike.
INSTANTIATE_TEST_SUITE_P(Texts, StatementStatusText,
                         ::testing::Values(StatusTextCase{"SENT", 10}, StatusTextCase{"autoreconciled", 6},
                                           StatusTextCase{"none", 0}, StatusTextCase{"unknown", -1},
                                           StatusTextCase{"", -1}, StatusTextCase{nullptr, -1},
                                           StatusTextCase{"sent ", -1}));

// A number without a name turns into "unknown", and a text without a number into -1. The pairs run
// over several converters, since each enum has its own.
TEST(EnumConverters, TextsOfNumbersAndUnknownNumbers) {
  EXPECT_STREQ(BE_Statement_Status_toString(6), "autoReconciled");
  EXPECT_STREQ(BE_Statement_Status_toString(11), "unknown");
  EXPECT_STREQ(BE_Statement_Status_toString(-1), "unknown");
  EXPECT_EQ(BE_AccountType_fromString("TAXINCOME"), 0x60000001);
  EXPECT_EQ(BE_AccountType_fromString("asset "), -1);
  // 0x80000001 is too large for a positive 32-bit int, so the cast makes it negative. The
  // converter must still find its name and not take it for an unknown number as it does with -1.
  EXPECT_STREQ(BE_AccountType_toString(static_cast<int>(0x80000001u)), "taxExpense");
  EXPECT_STREQ(BE_AccountType_toString(-1), "unknown");
  EXPECT_EQ(BE_AccountGroup_fromString("Expense"), 4);
  EXPECT_EQ(BE_BankAccountGroup_fromString("UNUSED"), 2);
  EXPECT_STREQ(BE_BankAccountGroup_toString(3), "unknown");
  EXPECT_EQ(BE_RuleCombineMode_fromString("AND"), 1);
  EXPECT_EQ(BE_RuleCombineMode_fromString(""), -1);
  EXPECT_STREQ(BE_RuleCombineMode_toString(2), "unknown");
  EXPECT_EQ(BE_Recurrence_Period_fromString("MONTHS"), 2);
  // Only the enum's own name counts: "monthly" is not "months".
  EXPECT_EQ(BE_Recurrence_Period_fromString("monthly"), -1);
  EXPECT_EQ(BE_LoadCellPhone_Status_fromString("Accepted"), 3);
  EXPECT_STREQ(BE_PriceConfidence_toString(2), "vague");
  EXPECT_EQ(BE_Statement_Group_fromString("New"), 1);
}

// A new statement has status -1. Tree and XML write that as the word "unknown", the object as the
// number -1, and all three must read it back as -1.
TEST(EnumMembers, UnknownIsTextInTreesAndMinusOneInTheDatabase) {
  Statement s(BE_Statement_new());
  DbNode g = newGroup();
  ASSERT_EQ(BE_Statement_toDb(s.get(), g.get()), 0);
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "status", 0, nullptr), "unknown");
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "value", 0, nullptr), "0");
  // The temporary Statement owns the record that was read and frees it at the end of this
  // statement, after the status has been fetched.
  EXPECT_EQ(BE_Statement_GetStatus(Statement(BE_Statement_fromDb(g.get())).get()), -1);

  XmlNode e = newElement();
  BE_Statement_toXml(s.get(), e.get());
  EXPECT_STREQ(VELK_XMLNode_GetCharValue(e.get(), "status", nullptr), "unknown");
  EXPECT_EQ(BE_Statement_GetStatus(Statement(BE_Statement_fromXml(e.get())).get()), -1);

  Object o(STV_Object_new(1, 1, 34));
  ASSERT_EQ(BE_Statement_toObject(s.get(), o.get()), 0);
  EXPECT_EQ(int64Field(o.get(), 25), -1);  // "status" is field 25
  // fromObject returns an error code and hands the record out through the pointer; the caller then
  // owns it, hence the free below.
  BE_STATEMENT *back = nullptr;
  ASSERT_EQ(BE_Statement_fromObject(o.get(), &back), 0);
  EXPECT_EQ(BE_Statement_GetStatus(back), -1);
  BE_Statement_free(back);

  // Stored names are read without regard to case too: "SENT" gives 10.
  VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "status", "SENT");
  EXPECT_EQ(BE_Statement_GetStatus(Statement(BE_Statement_fromDb(g.get())).get()), 10);
}

TEST(EnumMembers, AccountTypesTravelAsTextOrSignedNumber) {
  Account a(BE_Account_new());
  BE_Account_SetType(a.get(), BE_AccountType_TaxExpense);
  DbNode g = newGroup();
  ASSERT_EQ(BE_Account_toDb(a.get(), g.get()), 0);
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "type", 0, nullptr), "taxExpense");
  Object o(STV_Object_new(1, 1, 12));
  ASSERT_EQ(BE_Account_toObject(a.get(), o.get()), 0);
  // 0x80000001 is 2147483649; taken as a signed 32-bit number it is 2147483649 - 4294967296 =
  // -2147483647. The field keeps that signed number, not the unsigned one.
  EXPECT_EQ(int64Field(o.get(), 2), -2147483647);
  Account back(BE_Account_new());
  ASSERT_EQ(BE_Account_ReadObject(back.get(), o.get()), 0);
  // Cast back to unsigned, so that the bits are compared and the sign plays no part.
  EXPECT_EQ(static_cast<uint32_t>(BE_Account_GetType(back.get())), 0x80000001u);
}

// The number 2 has the name "vague" in the converter, yet this member is stored as "2" in tree and
// XML and as 2 in the object. Writing the name would change the stored form, unlike for the status
// and account type above.
TEST(EnumMembers, NumericEnumFieldsStayNumbersInEveryForm) {
  Price p(BE_Price_new());
  BE_Price_SetConfidence(p.get(), 2);
  DbNode g = newGroup();
  ASSERT_EQ(BE_Price_toDb(p.get(), g.get()), 0);
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "confidence", 0, nullptr), "2");
  XmlNode e = newElement();
  BE_Price_toXml(p.get(), e.get());
  EXPECT_STREQ(VELK_XMLNode_GetCharValue(e.get(), "confidence", nullptr), "2");
  Object o(STV_Object_new(1, 1, 10));
  ASSERT_EQ(BE_Price_toObject(p.get(), o.get()), 0);
  EXPECT_EQ(int64Field(o.get(), 8), 2);
}

TEST(ObjectForm, RoundTripsEveryStoredMember) {
  Commodity c = euro();
  Object o(STV_Object_new(2, 1, 8));
  ASSERT_EQ(BE_Commodity_toObject(c.get(), o.get()), 0);
  BE_COMMODITY *back = nullptr;
  ASSERT_EQ(BE_Commodity_fromObject(o.get(), &back), 0);
  expectEuro(back);
  EXPECT_EQ(BE_Commodity_GetDbId(back), 0u);  // the book's readers set it afterwards
  BE_Commodity_free(back);
}

// 4294967295 is the largest unsigned 32-bit number. Narrowed to a signed int it would become -1,
// the very value given to ownerType, so the test shows that the two stay distinct: the id is
// widened without a sign, the owner type with it.
TEST(ObjectForm, ExtremeIntegersKeepTheirValues) {
  be::BankAccountPtr b(BE_BankAccount_new());
  BE_BankAccount_SetId(b.get(), 4294967295u);
  BE_BankAccount_SetOwnerType(b.get(), -1);
  Object o(STV_Object_new(6, 1, 15));
  ASSERT_EQ(BE_BankAccount_toObject(b.get(), o.get()), 0);
  // Field numbers start at 0, and the id comes first.
  EXPECT_EQ(int64Field(o.get(), 0), 4294967295LL);
  EXPECT_EQ(int64Field(o.get(), 12), -1);  // ownerType
  be::BankAccountPtr back(BE_BankAccount_new());
  ASSERT_EQ(BE_BankAccount_ReadObject(back.get(), o.get()), 0);
  EXPECT_EQ(BE_BankAccount_GetId(back.get()), 4294967295u);
  EXPECT_EQ(BE_BankAccount_GetOwnerType(back.get()), -1);
}

// A new balance has the value zero, so the value is set to NULL first. NULL has to remain distinct
// from zero: the field stays unset rather than holding "0", and reading leaves NULL, even though
// the target starts with a zero value.
TEST(ObjectForm, NullValueIsAnUnsetFieldAndReadsBackAsNull) {
  be::BankBalancePtr b(BE_BankBalance_new());
  BE_BankBalance_SetValue(b.get(), nullptr);
  Object o(STV_Object_new(21, 1, 6));
  ASSERT_EQ(BE_BankBalance_toObject(b.get(), o.get()), 0);
  EXPECT_FALSE(STV_Object_IsFieldSet(o.get(), 4));
  be::BankBalancePtr back(BE_BankBalance_new());
  ASSERT_EQ(BE_BankBalance_ReadObject(back.get(), o.get()), 0);
  EXPECT_EQ(BE_BankBalance_GetValue(back.get()), nullptr);
}

// Each record is written and then read back into itself while its memory-only members are still
// set. The four parts take account, transaction, statement and rule in turn.
TEST(ObjectForm, ReadingResetsMemoryOnlyMembers) {
  Account a = accountWithMemoryMembers();
  Object o(STV_Object_new(3, 1, 12));
  ASSERT_EQ(BE_Account_toObject(a.get(), o.get()), 0);
  ASSERT_EQ(BE_Account_ReadObject(a.get(), o.get()), 0);
  expectMemoryMembersReset(a.get());

  be::TransactionPtr t(BE_Transaction_new());
  BE_Split_List_Add(BE_Split_new(), BE_Transaction_GetSplitList(t.get()));
  // Any comparison function will do, as it only has to be present. Setting another one returns the
  // one it replaces, which is how the check further down finds out that the reader left none.
  BE_Split_List_SetSortFn(BE_Transaction_GetSplitList(t.get()),
                          [](const BE_SPLIT *, const BE_SPLIT *, int) { return 0; });
  BE_Transaction_SetStatement(t.get(), BE_Statement_new());
  BE_Transaction_SetPartnerId(t.get(), 4);
  Object to(STV_Object_new(4, 1, 10));
  ASSERT_EQ(BE_Transaction_toObject(t.get(), to.get()), 0);
  ASSERT_EQ(BE_Transaction_ReadObject(t.get(), to.get()), 0);
  EXPECT_EQ(BE_Split_List_GetCount(BE_Transaction_GetSplitList(t.get())), 0u);
  // The list is as a new record's: without a sort function.
  EXPECT_EQ(BE_Split_List_SetSortFn(BE_Transaction_GetSplitList(t.get()), nullptr), nullptr);
  EXPECT_EQ(BE_Transaction_GetStatement(t.get()), nullptr);
  EXPECT_EQ(BE_Transaction_GetPartnerId(t.get()), 0u);

  Statement s(BE_Statement_new());
  // The hash is kept in memory only, so the text must be gone after the read, just as the
  // recurrence is.
  BE_Statement_SetHash(s.get(), "abc");
  BE_Statement_SetRecurrence(s.get(), BE_Recurrence_new());
  Object so(STV_Object_new(14, 1, 34));
  ASSERT_EQ(BE_Statement_toObject(s.get(), so.get()), 0);
  ASSERT_EQ(BE_Statement_ReadObject(s.get(), so.get()), 0);
  EXPECT_EQ(BE_Statement_GetHash(s.get()), nullptr);
  EXPECT_EQ(BE_Statement_GetRecurrence(s.get()), nullptr);

  be::RulePtr rule(BE_Rule_new());
  // The compiled query belongs to the rule and is not stored; reading has to drop it, because it
  // may no longer fit the expression just read.
  BE_Rule_SetQuery(rule.get(), STV_Query_new());
  Object ro(STV_Object_new(23, 1, 8));
  ASSERT_EQ(BE_Rule_toObject(rule.get(), ro.get()), 0);
  ASSERT_EQ(BE_Rule_ReadObject(rule.get(), ro.get()), 0);
  EXPECT_EQ(BE_Rule_GetQuery(rule.get()), nullptr);
}

TEST(ObjectForm, BadDateTextFailsWithInvalidValueAndLeavesTheResultAlone) {
  be::TransactionPtr t(BE_Transaction_new());
  BE_Transaction_SetMemo(t.get(), "rent");
  Object o(STV_Object_new(4, 1, 10));
  ASSERT_EQ(BE_Transaction_toObject(t.get(), o.get()), 0);
  ASSERT_EQ(STV_Object_SetFieldString(o.get(), 2, "2024-13-01"), 0);  // "date"
  // An address that is never followed. It is neither NULL nor a real record, so finding it
  // unchanged shows that the failed call did not write to the result at all.
  BE_TRANSACTION *back = reinterpret_cast<BE_TRANSACTION *>(0x1);
  EXPECT_EQ(BE_Transaction_fromObject(o.get(), &back), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(back, reinterpret_cast<BE_TRANSACTION *>(0x1));

  // An empty date text is no failure: the date is simply missing.
  ASSERT_EQ(STV_Object_SetFieldString(o.get(), 2, ""), 0);
  // Clears the marker address before the pointer is used for a real record.
  back = nullptr;
  ASSERT_EQ(BE_Transaction_fromObject(o.get(), &back), 0);
  EXPECT_EQ(BE_Transaction_GetDate(back), nullptr);
  EXPECT_STREQ(BE_Transaction_GetMemo(back), "rent");
  BE_Transaction_free(back);
}

// A stored amount that does not read is damage, as a date that is no day: the record does not
// read, rather than being read without its amount.
TEST(ObjectForm, AmountTextThatDoesNotReadFails) {
  be::SplitPtr s(BE_Split_new());
  Object o(STV_Object_new(5, 1, 12));
  ASSERT_EQ(BE_Split_toObject(s.get(), o.get()), 0);
  // One stored text with the return code it must give and, for a successful read, whether an
  // amount results.
  struct Case {
    const char *stored;
    int rv;
    bool hasAmount;
  };
  // "1250/100" is a fraction and reads as an amount. "garbage" fails, while an empty text counts
  // as a missing amount: the read succeeds and the amount is NULL.
  for (const Case &c : {Case{"1250/100", 0, true}, Case{"garbage", VELK_ERROR_BAD_DATA, false}, Case{"", 0, false}}) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(STV_Object_SetFieldString(o.get(), 4, c.stored), 0);  // "amount"
    // Stays NULL if the read fails, so the owning pointer below then has nothing to free.
    BE_SPLIT *back = nullptr;
    EXPECT_EQ(BE_Split_fromObject(o.get(), &back), c.rv);
    be::SplitPtr owned(back);
    // After a failed read there is no record to ask, so the amount is looked at on success only.
    if (c.rv == 0) EXPECT_EQ(BE_Split_GetAmount(back) != nullptr, c.hasAmount);
  }
}

// The status of a new record is -1 and has to survive as a signed number in field 10; the value
// starts as zero.
TEST(ObjectForm, LoadCellPhoneStatusMinusOneRoundTrips) {
  be::LoadCellPhonePtr l(BE_LoadCellPhone_new());
  EXPECT_EQ(text(BE_LoadCellPhone_GetValue(l.get())), "0");
  Object o(STV_Object_new(1, 1, 12));
  ASSERT_EQ(BE_LoadCellPhone_toObject(l.get(), o.get()), 0);
  EXPECT_EQ(int64Field(o.get(), 10), -1);
  BE_LOADCELLPHONE *back = nullptr;
  ASSERT_EQ(BE_LoadCellPhone_fromObject(o.get(), &back), 0);
  EXPECT_EQ(BE_LoadCellPhone_GetStatus(back), -1);
  BE_LoadCellPhone_free(back);
}
