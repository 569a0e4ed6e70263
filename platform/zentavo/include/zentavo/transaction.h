#pragma once
// Banking transactions: statements, transfers, standing orders, security transactions and
// queued jobs are all one reference-counted record. Lists: ZV_TRANSACTION_LIST owns its
// transactions (a transaction sits in at most one), ZV_TRANSACTION_LIST2 only points.
#include <cstdint>

#include <zentavo/transaction_fields.h>

typedef struct ZV_TRANSACTION ZV_TRANSACTION;
typedef struct ZV_TRANSACTION_LIST ZV_TRANSACTION_LIST;
typedef struct ZV_TRANSACTION_LIST2 ZV_TRANSACTION_LIST2;
typedef struct ZV_TRANSACTION_LIST2_ITERATOR ZV_TRANSACTION_LIST2_ITERATOR;
typedef struct ZV_VALUE ZV_VALUE;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Transaction types (sub-type 0 throughout).
enum {
  ZV_Transaction_TypeNone = 0,
  ZV_Transaction_TypeStatement = 128,
  ZV_Transaction_TypeTransfer = 256,
  ZV_Transaction_TypeStandingOrder = 258,
  ZV_Transaction_TypeSecurity = 260
};

// Commands of jobs.
enum {
  ZV_Transaction_CommandUnknown = -1,
  ZV_Transaction_CommandNone = 0,
  ZV_Transaction_CommandGetBalance = 1,
  ZV_Transaction_CommandGetTransactions = 2,
  ZV_Transaction_CommandGetStandingOrders = 3,
  ZV_Transaction_CommandGetDatedTransfers = 4,
  ZV_Transaction_CommandGetSepaStandingOrders = 5,
  ZV_Transaction_CommandLoadCellPhone = 6,
  ZV_Transaction_CommandGetEStatements = 7,
  ZV_Transaction_CommandTransfer = 0x200,
  ZV_Transaction_CommandDebitNote = 0x201,
  ZV_Transaction_CommandCreateStandingOrder = 0x202,
  ZV_Transaction_CommandModifyStandingOrder = 0x203,
  ZV_Transaction_CommandDeleteStandingOrder = 0x204,
  ZV_Transaction_CommandCreateDatedTransfer = 0x205,
  ZV_Transaction_CommandModifyDatedTransfer = 0x206,
  ZV_Transaction_CommandDeleteDatedTransfer = 0x207,
  ZV_Transaction_CommandInternalTransfer = 0x208,
  ZV_Transaction_CommandGetDepot = 0x209,
  ZV_Transaction_CommandSepaTransfer = 0x600,
  ZV_Transaction_CommandSepaDebitNote = 0x601,
  ZV_Transaction_CommandSepaFlashDebitNote = 0x602,
  ZV_Transaction_CommandSepaCreateStandingOrder = 0x603,
  ZV_Transaction_CommandSepaModifyStandingOrder = 0x604,
  ZV_Transaction_CommandSepaDeleteStandingOrder = 0x605,
  ZV_Transaction_CommandSepaCreateDatedTransfer = 0x606,
  ZV_Transaction_CommandSepaModifyDatedTransfer = 0x607,
  ZV_Transaction_CommandSepaDeleteDatedTransfer = 0x608,
  ZV_Transaction_CommandSepaInternalTransfer = 0x609
};

// Statuses of jobs and transactions.
enum {
  ZV_Transaction_StatusUnknown = -1,
  ZV_Transaction_StatusNone = 0,
  ZV_Transaction_StatusEnqueued = 1,
  ZV_Transaction_StatusSending = 2,
  ZV_Transaction_StatusSent = 3,
  ZV_Transaction_StatusAccepted = 4,
  ZV_Transaction_StatusRejected = 5,
  ZV_Transaction_StatusPending = 6,
  ZV_Transaction_StatusAutoReconciled = 7,
  ZV_Transaction_StatusManuallyReconciled = 8,
  ZV_Transaction_StatusRevoked = 9,
  ZV_Transaction_StatusAborted = 10,
  ZV_Transaction_StatusError = 11
};

// Recurrence periods (0 and -1: none).
enum {
  ZV_Transaction_PeriodUnknown = -1,
  ZV_Transaction_PeriodNone = 0,
  ZV_Transaction_PeriodMonthly = 1,
  ZV_Transaction_PeriodWeekly = 2
};

// Names of the codes above ("sent", "sepaTransfer", "statement"); "unknown" for others.
const char *ZV_Transaction_Status_toString(int status);
int ZV_Transaction_Status_fromString(const char *name);  // -1 for an unknown name
const char *ZV_Transaction_Command_toString(int command);
int ZV_Transaction_Command_fromString(const char *name);  // -1 for an unknown name
const char *ZV_Transaction_Type_toString(int type);
int ZV_Transaction_Type_fromString(const char *name);  // 0 for an unknown name

// A new empty transaction holding one reference.
ZV_TRANSACTION *ZV_Transaction_new(void);
// Adds a reference.
void ZV_Transaction_Attach(ZV_TRANSACTION *t);
// Drops a reference; the last one frees the transaction. NULL is ignored. A transaction
// still in an owning list is freed by that list, not here.
void ZV_Transaction_free(ZV_TRANSACTION *t);
// A copy of every field, in no list, with one reference.
ZV_TRANSACTION *ZV_Transaction_dup(const ZV_TRANSACTION *t);

// Accessors of the fields listed in transaction_fields.h, in the order of the lists.
const char *ZV_Transaction_GetLocalCountry(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalCountry(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetLocalBankCode(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalBankCode(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetLocalAccountNumber(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalAccountNumber(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetLocalIban(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalIban(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetLocalBic(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalBic(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetLocalName(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLocalName(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteCountry(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteCountry(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteBankCode(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteBankCode(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteAccountNumber(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteAccountNumber(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteIban(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteIban(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteBic(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteBic(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetRemoteName(const ZV_TRANSACTION *t);
void ZV_Transaction_SetRemoteName(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetUltimateDebtor(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUltimateDebtor(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetUltimateCreditor(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUltimateCreditor(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetFiId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetFiId(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetPrimanota(const ZV_TRANSACTION *t);
void ZV_Transaction_SetPrimanota(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetTransactionText(const ZV_TRANSACTION *t);
void ZV_Transaction_SetTransactionText(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetCustomerReference(const ZV_TRANSACTION *t);
void ZV_Transaction_SetCustomerReference(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetBankReference(const ZV_TRANSACTION *t);
void ZV_Transaction_SetBankReference(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetPurpose(const ZV_TRANSACTION *t);
void ZV_Transaction_SetPurpose(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetCategory(const ZV_TRANSACTION *t);
void ZV_Transaction_SetCategory(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetEndToEndReference(const ZV_TRANSACTION *t);
void ZV_Transaction_SetEndToEndReference(ZV_TRANSACTION *t, const char *text);
const char *ZV_Transaction_GetUnitId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUnitId(ZV_TRANSACTION *t, const char *text);

int ZV_Transaction_GetType(const ZV_TRANSACTION *t);
void ZV_Transaction_SetType(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetSubType(const ZV_TRANSACTION *t);
void ZV_Transaction_SetSubType(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetCommand(const ZV_TRANSACTION *t);
void ZV_Transaction_SetCommand(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetStatus(const ZV_TRANSACTION *t);
void ZV_Transaction_SetStatus(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetTextKey(const ZV_TRANSACTION *t);
void ZV_Transaction_SetTextKey(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetPeriod(const ZV_TRANSACTION *t);
void ZV_Transaction_SetPeriod(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetCycle(const ZV_TRANSACTION *t);
void ZV_Transaction_SetCycle(ZV_TRANSACTION *t, int v);
int ZV_Transaction_GetExecutionDay(const ZV_TRANSACTION *t);
void ZV_Transaction_SetExecutionDay(ZV_TRANSACTION *t, int v);

uint32_t ZV_Transaction_GetUniqueId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUniqueId(ZV_TRANSACTION *t, uint32_t v);
uint32_t ZV_Transaction_GetUniqueAccountId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUniqueAccountId(ZV_TRANSACTION *t, uint32_t v);
uint32_t ZV_Transaction_GetIdForApplication(const ZV_TRANSACTION *t);
void ZV_Transaction_SetIdForApplication(ZV_TRANSACTION *t, uint32_t v);
uint32_t ZV_Transaction_GetSessionId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetSessionId(ZV_TRANSACTION *t, uint32_t v);
uint32_t ZV_Transaction_GetGroupId(const ZV_TRANSACTION *t);
void ZV_Transaction_SetGroupId(ZV_TRANSACTION *t, uint32_t v);

const VELK_DATE *ZV_Transaction_GetDate(const ZV_TRANSACTION *t);
void ZV_Transaction_SetDate(ZV_TRANSACTION *t, const VELK_DATE *d);
const VELK_DATE *ZV_Transaction_GetValutaDate(const ZV_TRANSACTION *t);
void ZV_Transaction_SetValutaDate(ZV_TRANSACTION *t, const VELK_DATE *d);
const VELK_DATE *ZV_Transaction_GetFirstDate(const ZV_TRANSACTION *t);
void ZV_Transaction_SetFirstDate(ZV_TRANSACTION *t, const VELK_DATE *d);
const VELK_DATE *ZV_Transaction_GetLastDate(const ZV_TRANSACTION *t);
void ZV_Transaction_SetLastDate(ZV_TRANSACTION *t, const VELK_DATE *d);
const VELK_DATE *ZV_Transaction_GetNextDate(const ZV_TRANSACTION *t);
void ZV_Transaction_SetNextDate(ZV_TRANSACTION *t, const VELK_DATE *d);

const ZV_VALUE *ZV_Transaction_GetValue(const ZV_TRANSACTION *t);
void ZV_Transaction_SetValue(ZV_TRANSACTION *t, const ZV_VALUE *v);
const ZV_VALUE *ZV_Transaction_GetUnits(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUnits(ZV_TRANSACTION *t, const ZV_VALUE *v);
const ZV_VALUE *ZV_Transaction_GetUnitPriceValue(const ZV_TRANSACTION *t);
void ZV_Transaction_SetUnitPriceValue(ZV_TRANSACTION *t, const ZV_VALUE *v);
const ZV_VALUE *ZV_Transaction_GetFees(const ZV_TRANSACTION *t);
void ZV_Transaction_SetFees(ZV_TRANSACTION *t, const ZV_VALUE *v);
const ZV_VALUE *ZV_Transaction_GetTaxes(const ZV_TRANSACTION *t);
void ZV_Transaction_SetTaxes(ZV_TRANSACTION *t, const ZV_VALUE *v);

// Appends a category text; several categories are separated by a line feed.
void ZV_Transaction_AddCategory(ZV_TRANSACTION *t, const char *category);

// Stored form: every set field as a variable of the group named as in transaction_fields.h;
// amounts as sub-groups (see ZV_Value_toDb), dates as "YYYYMMDD" → 0 or negative.
int ZV_Transaction_toDb(const ZV_TRANSACTION *t, VELK_DB_NODE *group);
// → new transaction, NULL when a stored date or amount is malformed.
ZV_TRANSACTION *ZV_Transaction_fromDb(VELK_DB_NODE *group);

// Owning list.
ZV_TRANSACTION_LIST *ZV_Transaction_List_new(void);
// Frees the list with every transaction in it. NULL is ignored.
void ZV_Transaction_List_free(ZV_TRANSACTION_LIST *list);
// Appends t and takes over the caller's reference → 0, VELK_ERROR_INVALID when t sits in a list already.
int ZV_Transaction_List_Add(ZV_TRANSACTION_LIST *list, ZV_TRANSACTION *t);
// Takes t out of its list and hands the list's reference to the caller → 0, VELK_ERROR_INVALID when in
// none.
int ZV_Transaction_List_Del(ZV_TRANSACTION *t);
// Removes and frees every transaction.
void ZV_Transaction_List_Clear(ZV_TRANSACTION_LIST *list);
ZV_TRANSACTION *ZV_Transaction_List_First(const ZV_TRANSACTION_LIST *list);
ZV_TRANSACTION *ZV_Transaction_List_Next(const ZV_TRANSACTION *t);
uint32_t ZV_Transaction_List_GetCount(const ZV_TRANSACTION_LIST *list);
// First transaction of type and sub-type in the list, or NULL.
ZV_TRANSACTION *ZV_Transaction_List_FindFirstByType(const ZV_TRANSACTION_LIST *list, int type,
                                                    int subType);
// The next transaction after t in its list with that type and sub-type, or NULL.
ZV_TRANSACTION *ZV_Transaction_List_FindNextByType(const ZV_TRANSACTION *t, int type, int subType);

// List of pointers that owns nothing.
ZV_TRANSACTION_LIST2 *ZV_Transaction_List2_new(void);
void ZV_Transaction_List2_free(ZV_TRANSACTION_LIST2 *list);
void ZV_Transaction_List2_PushBack(ZV_TRANSACTION_LIST2 *list, ZV_TRANSACTION *t);
uint32_t ZV_Transaction_List2_GetSize(const ZV_TRANSACTION_LIST2 *list);
// New iterator on the first entry, NULL when the list is empty; the caller frees it.
ZV_TRANSACTION_LIST2_ITERATOR *ZV_Transaction_List2_First(const ZV_TRANSACTION_LIST2 *list);
ZV_TRANSACTION *ZV_Transaction_List2Iterator_Data(const ZV_TRANSACTION_LIST2_ITERATOR *it);
// Moves on → the next transaction or NULL at the end.
ZV_TRANSACTION *ZV_Transaction_List2Iterator_Next(ZV_TRANSACTION_LIST2_ITERATOR *it);
void ZV_Transaction_List2Iterator_free(ZV_TRANSACTION_LIST2_ITERATOR *it);
