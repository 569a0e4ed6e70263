#pragma once
// The pure rules of the transfer pages: month groups of sent transfers, the due colours of
// planned transfers and the group names of standing orders.
#include <cstdint>

#include <fx.h>

typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
typedef struct VELK_DATE VELK_DATE;

// The id of the month group of date: year * 256 + month; 0 without date.
int fmMonthGroupId(const VELK_DATE *date);
// "2024/03 - March 2024"; a month outside 1 to 12 gives only "YYYY/MM".
FXString fmMonthGroupName(int year, int month);

// The colour mode of a planned transfer due in days (negative: overdue): 2 for two days or
// fewer, 1 for three to nine, else 0.
int fmDueColorMode(int days);
// The same for a planned date seen from today; 0 without date.
int fmDueColorModeOfDate(const VELK_DATE *date, const VELK_DATE *today);

// The name of the group of a bank account's standing orders: the bank part (bank name, else
// bank code, else BIC), "/" when both parts are there, and the account part (account name,
// else account number, else IBAN).
FXString fmBankAccountGroupName(const BE_BANKACCOUNT *bankAccount);
