// The simple entry's rules without a window: which amount texts it books in which currency
// and which it refuses, and how far each follow-up button moves the booking date.
#include <string>

#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>

#include <dialogs/bookkeeping/ff_simpleentryrules.h>

#include "foxtest.h"

namespace {

// Checks two plain functions against tables of cases. The amount reader gets a text, a small
// currency list and the currencies of the two accounts, and gives back a value with its currency
// or an error with a message. The day counter gets a follow-up choice with year and month and
// gives back the number of days to add.
constexpr uint32_t kEur = 1, kUsd = 2;

be::CommodityListPtr currencies() {
  be::CommodityListPtr list(BE_Commodity_List_new());
  struct {
    uint32_t id;
    const char *code, *symbol, *name;
  } rows[] = {{kEur, "EUR", "€", "Euro"}, {kUsd, "USD", "$", "US Dollar"}};
  for (const auto &r : rows) {
    BE_COMMODITY *c = BE_Commodity_new();
    BE_Commodity_SetId(c, r.id);
    BE_Commodity_SetCode(c, r.code);
    BE_Commodity_SetSymbol(c, r.symbol);
    BE_Commodity_SetName(c, r.name);
    BE_Commodity_List_Add(c, list.get());
  }
  return list;
}

TEST(SimpleEntryRules, AmountTextsAndTheirCurrency) {
  be::CommodityListPtr list = currencies();
  // For a refused text the amount and currency are placeholders and are not compared. A comma and
  // a point each work as the decimal mark, but not together, and a currency code may be written in
  // small letters.
  struct Case {
    const char *text;
    uint32_t from, to;
    bool accepted;
    double amount;
    uint32_t currency;
  } cases[] = {
      {"12,50", kEur, kEur, true, 12.5, kEur},
      {"1234.50", kEur, kEur, true, 1234.5, kEur},
      {"1234,50", kEur, kEur, true, 1234.5, kEur},
      {"-3", kEur, kEur, true, -3, kEur},
      {"100 usd", kUsd, kUsd, true, 100, kUsd},
      {"1.234,50", kEur, kEur, false, 0, 0},  // both decimal marks
      {"", kEur, kEur, false, 0, 0},          // nothing to book
      {"   ", kEur, kEur, false, 0, 0},
      {"abc", kEur, kEur, false, 0, 0},      // no number
      {"100 XYZ", kEur, kEur, false, 0, 0},  // a unit the book lacks
      {"100 USD", kEur, kEur, false, 0, 0},  // not the accounts' currency
      {"100", kEur, kUsd, false, 0, 0},      // accounts in two currencies
      {"100", 0, kEur, false, 0, 0},         // an account without a currency
  };
  for (const Case &c : cases) {
    FF_SimpleAmount a = ffReadSimpleAmount(c.text, list.get(), c.from, c.to);
    EXPECT_EQ(c.accepted, a.rv == 0) << c.text;
    if (!c.accepted) {
      // A refusal must bring a message, so that the dialog has words to show.
      EXPECT_NE(nullptr, a.message) << c.text;
      continue;
    }
    EXPECT_DOUBLE_EQ(c.amount, STV_Value_GetValueAsDouble(a.value.get())) << c.text;
    EXPECT_EQ(c.currency, a.currencyId) << c.text;
  }
  // Wrapped in a std::string so that the characters are compared and not the pointers.
  EXPECT_EQ(std::string("Multiple types of comma detected, use only one comma type."),
            ffReadSimpleAmount("1.234,50", list.get(), kEur, kEur).message);
}

TEST(SimpleEntryRules, FollowUpDays) {
  // The next-month choice adds the length of the starting month: 31 days from 2023/01/31 lead past
  // February to 2023/03/03. February has 29 days in 2024 and 2000 but 28 in 1900, as a century
  // year is a leap year only when divisible by 400. Month 13 does not exist and yields 30.
  struct Case {
    int choice, year, month, days;
  } cases[] = {
      {FF_FOLLOWUP_SAME_DAY, 2023, 1, 0},     {FF_FOLLOWUP_NEXT_DAY, 2023, 12, 1},
      {FF_FOLLOWUP_NEXT_WEEK, 2023, 12, 7},   {FF_FOLLOWUP_NEXT_MONTH, 2023, 1, 31},  // 2023/01/31 → 2023/03/03
      {FF_FOLLOWUP_NEXT_MONTH, 2024, 1, 31},  {FF_FOLLOWUP_NEXT_MONTH, 2024, 2, 29},
      {FF_FOLLOWUP_NEXT_MONTH, 2023, 2, 28},  {FF_FOLLOWUP_NEXT_MONTH, 1900, 2, 28},
      {FF_FOLLOWUP_NEXT_MONTH, 2000, 2, 29},  {FF_FOLLOWUP_NEXT_MONTH, 2023, 4, 30},  // 2023/04/30 → 2023/05/30
      {FF_FOLLOWUP_NEXT_MONTH, 2023, 12, 31}, {FF_FOLLOWUP_NEXT_MONTH, 2023, 13, 30},
      {FF_FOLLOWUP_NONE, 2023, 5, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(c.days, ffFollowUpDays(c.choice, c.year, c.month)) << c.year << "/" << c.month;
}

}  // namespace
