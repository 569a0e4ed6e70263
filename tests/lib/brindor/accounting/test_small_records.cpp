// The accounting records without hand-written functions: bank balances, bank accounts,
// recurrences, statements' enums and mobile top-ups, as far as their Parts single them out.
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_load_cellphone.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>

#include <gtest/gtest.h>

#include <string>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

using BankBalanceList = be::BankBalanceListPtr;
using LoadCellPhone = be::LoadCellPhonePtr;

// Balances are added with account ids 3, 0 and 3. Looking up 3 gives "first", so a later duplicate
// is passed over. Id 0 is matched like any other number and finds "none"; an empty list or the
// absent id 4 gives NULL.
TEST(BankBalance, LookupByBankAccountTakesTheFirst) {
  BankBalanceList list(BE_BankBalance_List_new());
  EXPECT_EQ(nullptr, BE_BankBalance_List_GetByAccountId(list.get(), 3));
  const std::pair<uint32_t, const char *> balances[] = {{3, "first"}, {0, "none"}, {3, "second"}};
  for (const auto &[account, memo] : balances) {
    BE_BANKBALANCE *b = BE_BankBalance_new();
    BE_BankBalance_SetAccountId(b, account);
    BE_BankBalance_SetMemo(b, memo);
    BE_BankBalance_List_Add(b, list.get());
  }
  EXPECT_EQ("first", text(BE_BankBalance_GetMemo(BE_BankBalance_List_GetByAccountId(list.get(), 3))));
  EXPECT_EQ("none", text(BE_BankBalance_GetMemo(BE_BankBalance_List_GetByAccountId(list.get(), 0))));
  EXPECT_EQ(nullptr, BE_BankBalance_List_GetByAccountId(list.get(), 4));
}

TEST(AccountingEnums, ConvertersFollowTheirTables) {
  // Both converters work on plain int and text, which lets several enums share one table.
  struct Case {
    int (*fromString)(const char *);
    const char *(*toString)(int);
    const char *text;
    int number;
  };
  const Case cases[] = {
      {BE_BankAccountGroup_fromString, BE_BankAccountGroup_toString, "unused", 2},
      {BE_Recurrence_Period_fromString, BE_Recurrence_Period_toString, "months", 2},
      {BE_Statement_Status_fromString, BE_Statement_Status_toString, "autoReconciled", 6},
      {BE_Statement_Status_fromString, BE_Statement_Status_toString, "sent", 10},
      {BE_Statement_Group_fromString, BE_Statement_Group_toString, "new", 1},
      {BE_LoadCellPhone_Status_fromString, BE_LoadCellPhone_Status_toString, "accepted", 3},
      {BE_LoadCellPhone_Status_fromString, BE_LoadCellPhone_Status_toString, "aborted", 7},
      {BE_RuleCombineMode_fromString, BE_RuleCombineMode_toString, "and", 1},
      {BE_PriceConfidence_fromString, BE_PriceConfidence_toString, "vague", 2},
  };
  for (const Case &c : cases) {
    // The text goes in as upper case and has to come back in the table's spelling:
    // "AUTORECONCILED" gives 6, and 6 gives "autoReconciled".
    std::string upper(c.text);
    // toupper() is undefined for negative arguments other than EOF, hence the step through
    // unsigned char.
    for (char &ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(c.number, c.fromString(upper.c_str())) << c.text;
    EXPECT_STREQ(c.text, c.toString(c.number));
    EXPECT_EQ(-1, c.fromString("")) << c.text;
    EXPECT_EQ(-1, c.fromString(nullptr)) << c.text;
    EXPECT_EQ(-1, c.fromString("unknown")) << c.text;
  }
  // A number outside the enum becomes "unknown", and the loop shows that this text reads back as
  // -1.
  EXPECT_STREQ("unknown", BE_BankAccountGroup_toString(3));
  EXPECT_STREQ("unknown", BE_Statement_Status_toString(11));
  EXPECT_STREQ("unknown", BE_RuleCombineMode_toString(2));
  // Whole words are compared: "months" is 2, but "monthly" is no period.
  EXPECT_EQ(-1, BE_Recurrence_Period_fromString("monthly"));
}

// A new order has status -1, which is stored as "unknown". The stored text is then replaced in the
// same group, and reading that group gives 3, so "Accepted" is recognised despite its capital.
TEST(LoadCellPhone, UnknownStatusRoundTripsAsText) {
  LoadCellPhone order(BE_LoadCellPhone_new());
  EXPECT_EQ(-1, BE_LoadCellPhone_GetStatus(order.get()));
  EXPECT_TRUE(STV_Value_IsZero(BE_LoadCellPhone_GetValue(order.get())));
  DbNode group(VELK_DB_Group_new("order"));
  ASSERT_EQ(0, BE_LoadCellPhone_toDb(order.get(), group.get()));
  EXPECT_EQ("unknown", text(VELK_DB_GetCharValue(group.get(), "status", 0, nullptr)));
  VELK_DB_SetCharValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "status", "Accepted");
  LoadCellPhone read(BE_LoadCellPhone_fromDb(group.get()));
  EXPECT_EQ(3, BE_LoadCellPhone_GetStatus(read.get()));
}

TEST(StatementFlags, JobKindsShareOneMask) {
  // Masking leaves a kind unchanged only if all its bits lie within the mask.
  for (uint32_t kind : {BE_STATEMENT_FLAGS_JOB_TRANSFER, BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER,
                        BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, BE_STATEMENT_FLAGS_JOB_SEPADIRECTDEBIT,
                        BE_STATEMENT_FLAGS_JOB_DATEDTRANSFER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER})
    EXPECT_EQ(kind, kind & BE_STATEMENT_FLAGS_JOB_MASK);
  // The selection test for statements relies on these two numbers: its 9 is 0x1 for modified plus
  // 0x8 for a match.
  EXPECT_EQ(0x8u, BE_STATEMENT_RTFLAGS_MATCHES);
  EXPECT_EQ(0x1u, BE_STATEMENT_RTFLAGS_MODIFIED);
}

}  // namespace
