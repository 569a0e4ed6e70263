#pragma once
// Records read by the record they belong to, so that no caller names the columns that link
// them; each list is appended to, and finding nothing is 0 with the list as it was.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_REFUELING_LIST BE_REFUELING_LIST;
typedef struct BE_RULE_LIST BE_RULE_LIST;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STORAGE BE_STORAGE;

// The matching rules of an account (table rule).
int BE_Book_ReadAccountRules(BE_BOOK *book, uint32_t accountId, BE_RULE_LIST *list);
// The refuelings of a vehicle.
int BE_Book_ReadVehicleRefuelings(BE_BOOK *book, uint32_t vehicleId, BE_REFUELING_LIST *list);
// The bank statement of the own bank account with the latest date, as BE_Book_FindLatestStatement.
int BE_Book_FindLatestBankAccountStatement(BE_BOOK *book, uint32_t bankAccountId, BE_STATEMENT **statement);
// The number of bank statements of the own bank account not yet booked into a transaction.
int BE_Book_CountUnbookedStatements(BE_BOOK *book, uint32_t bankAccountId, uint32_t *count);
// The first depot (table storage) whose name is exactly name, NULL when there is none.
int BE_Book_FindStorageByName(BE_BOOK *book, const char *name, BE_STORAGE **storage);
