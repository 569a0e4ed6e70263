#pragma once
// Account balances reported by a bank or a statement file.
typedef struct ZV_BALANCE ZV_BALANCE;
typedef struct ZV_BALANCE_LIST ZV_BALANCE_LIST;
typedef struct ZV_VALUE ZV_VALUE;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Balance types.
enum { ZV_Balance_TypeNoted = 1, ZV_Balance_TypeBooked = 2 };

// A new balance of the type; value and date are copied (either may be NULL).
ZV_BALANCE *ZV_Balance_new(int type, const VELK_DATE *date, const ZV_VALUE *value);
void ZV_Balance_free(ZV_BALANCE *balance);
ZV_BALANCE *ZV_Balance_dup(const ZV_BALANCE *balance);
int ZV_Balance_GetType(const ZV_BALANCE *balance);
// Owned by the balance; NULL when absent.
const ZV_VALUE *ZV_Balance_GetValue(const ZV_BALANCE *balance);
const VELK_DATE *ZV_Balance_GetDate(const ZV_BALANCE *balance);

ZV_BALANCE_LIST *ZV_Balance_List_new(void);
void ZV_Balance_List_free(ZV_BALANCE_LIST *list);
// Appends and takes over the balance.
void ZV_Balance_List_Add(ZV_BALANCE_LIST *list, ZV_BALANCE *balance);
ZV_BALANCE *ZV_Balance_List_First(const ZV_BALANCE_LIST *list);
ZV_BALANCE *ZV_Balance_List_Next(const ZV_BALANCE *balance);
unsigned int ZV_Balance_List_GetCount(const ZV_BALANCE_LIST *list);
// The balance of that type with the latest date (of equal dates the one added last; one
// without date counts as older than any dated one), or NULL.
ZV_BALANCE *ZV_Balance_List_GetLatestByType(const ZV_BALANCE_LIST *list, int type);

// Stored form: "type", "date" ("YYYYMMDD") and a group "value" → 0 or negative.
int ZV_Balance_toDb(const ZV_BALANCE *balance, VELK_DB_NODE *group);
// → new balance, NULL when the date or amount is malformed.
ZV_BALANCE *ZV_Balance_fromDb(VELK_DB_NODE *group);
