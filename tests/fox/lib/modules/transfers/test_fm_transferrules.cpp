// The pure rules of the transfer pages: month groups, due colours and the group names of
// standing orders.
#include <gtest/gtest.h>

#include <engine/lib/book/be_bankaccount.h>
#include <modules/transfers/fm_transferrules.h>
#include <velkano/date.h>
#include <velkano/holders.h>

namespace {

// The id is year * 256 + month, so March 2024 is 518144 + 3 = 518147. A month fits below 256, so
// ids grow with time: December 2023 (517900) comes before January 2024 (518145).
TEST(TransferRules, MonthIdsAndNames) {
  const struct {
    int year, month;
    int id;
    const char *name;
  } cases[] = {
      {2024, 3, 2024 * 256 + 3, "2024/03 - March 2024"},
      {2023, 12, 2023 * 256 + 12, "2023/12 - December 2023"},
      {2025, 1, 2025 * 256 + 1, "2025/01 - January 2025"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    velk::DatePtr d(VELK_Date_fromGregorian(c.year, c.month, 15));
    EXPECT_EQ(c.id, fmMonthGroupId(d.get()));
    EXPECT_STREQ(c.name, fmMonthGroupName(c.year, c.month).text());
  }
  EXPECT_EQ(0, fmMonthGroupId(nullptr));
  // A month outside 1 to 12 keeps its two digits but gets no month name.
  EXPECT_STREQ("2024/13", fmMonthGroupName(2024, 13).text());
  EXPECT_STREQ("2024/00", fmMonthGroupName(2024, 0).text());
}

// Days from today to the planned date: two or fewer (also overdue) orange, three to nine
// yellow, later or no date the tree's colours.
TEST(TransferRules, DueColours) {
  const struct {
    int days;
    // 2 is orange, 1 yellow and 0 the tree's own colours. The rows sit on both sides of each
    // limit: 2 and 3, 9 and 10.
    int mode;
  } cases[] = {{-30, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 1}, {9, 1}, {10, 0}, {400, 0}};
  // Two days on is already 1 January 2027, so the distance must be counted in whole days and not
  // taken from the day or month fields.
  velk::DatePtr today(VELK_Date_fromGregorian(2026, 12, 30));  // across a year's end
  for (const auto &c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(c.mode, fmDueColorMode(c.days));
    velk::DatePtr due(VELK_Date_AddDays(today.get(), c.days));
    // The due date comes first. Swapped, the row of -30 days would count as 30 and give 0 instead
    // of 2.
    EXPECT_EQ(c.mode, fmDueColorModeOfDate(due.get(), today.get()));
  }
  EXPECT_EQ(0, fmDueColorModeOfDate(nullptr, today.get()));
}

// The bank part is the first filled one of name, code and BIC, the account part the first of name,
// number and IBAN. The slash appears only when both parts exist: the second row gives
// "12030000/1234", the fourth just "Giro".
TEST(TransferRules, StandingOrderGroupNames) {
  const struct {
    const char *bankName, *bankCode, *bic, *accountName, *accountNumber, *iban;
    const char *name;
  } cases[] = {
      {"Testbank", "12030000", "TESTDEFF", "Giro", "1234", "DE45", "Testbank/Giro"},
      {nullptr, "12030000", "TESTDEFF", nullptr, "1234", "DE45", "12030000/1234"},
      {"", "", "TESTDEFF", "", "", "DE45", "TESTDEFF/DE45"},
      {nullptr, nullptr, nullptr, "Giro", nullptr, nullptr, "Giro"},
      {"Testbank", nullptr, nullptr, nullptr, nullptr, nullptr, "Testbank"},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    be::BankAccountPtr ba(BE_BankAccount_new());
    // NULL and "" both count as not filled, so the next field in line is used.
    BE_BankAccount_SetBankName(ba.get(), c.bankName);
    BE_BankAccount_SetBankCode(ba.get(), c.bankCode);
    BE_BankAccount_SetBic(ba.get(), c.bic);
    BE_BankAccount_SetAccountName(ba.get(), c.accountName);
    BE_BankAccount_SetAccountNumber(ba.get(), c.accountNumber);
    BE_BankAccount_SetIban(ba.get(), c.iban);
    EXPECT_STREQ(c.name, fmBankAccountGroupName(ba.get()).text());
  }
}

}  // namespace
