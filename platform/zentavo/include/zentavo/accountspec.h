#pragma once
// Account specs: the layer's description of one online account, with the limits of the
// commands the bank offers for it.
#include <cstdint>

#include <zentavo/account_fields.h>

typedef struct ZV_ACCOUNTSPEC ZV_ACCOUNTSPEC;
typedef struct ZV_ACCOUNTSPEC_LIST ZV_ACCOUNTSPEC_LIST;
typedef struct ZV_TRANSACTIONLIMITS ZV_TRANSACTIONLIMITS;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Text fields of a spec: getters give the text or NULL, setters copy (NULL or "" clears).
#define ZV_ACCOUNTSPEC_TEXT_FIELDS(X) X(Country, country) ZV_ACCOUNT_TEXT_FIELDS(X)

ZV_ACCOUNTSPEC *ZV_AccountSpec_new(void);
void ZV_AccountSpec_free(ZV_ACCOUNTSPEC *spec);
ZV_ACCOUNTSPEC *ZV_AccountSpec_dup(const ZV_ACCOUNTSPEC *spec);
uint32_t ZV_AccountSpec_GetUniqueId(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetUniqueId(ZV_ACCOUNTSPEC *spec, uint32_t id);
// The unique id of the banking user (user.h) whose login reaches the account; 0 = none.
uint32_t ZV_AccountSpec_GetUniqueUserId(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetUniqueUserId(ZV_ACCOUNTSPEC *spec, uint32_t id);
// Accessors of ZV_ACCOUNTSPEC_TEXT_FIELDS.
const char *ZV_AccountSpec_GetCountry(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetCountry(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetBankCode(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetBankCode(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetAccountNumber(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetAccountNumber(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetIban(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetIban(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetBic(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetBic(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetBankName(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetBankName(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetAccountName(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetAccountName(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetOwnerName(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetOwnerName(ZV_ACCOUNTSPEC *spec, const char *text);
const char *ZV_AccountSpec_GetCurrency(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetCurrency(ZV_ACCOUNTSPEC *spec, const char *text);

// Limits of a command (owned by the account spec), or NULL when the bank does not offer it.
const ZV_TRANSACTIONLIMITS *ZV_AccountSpec_GetTransactionLimitsForCommand(const ZV_ACCOUNTSPEC *spec,
                                                                           int command);
// Offers the command with a copy of limits (replacing earlier ones); NULL limits withdraw it.
void ZV_AccountSpec_SetTransactionLimitsForCommand(ZV_ACCOUNTSPEC *spec, int command,
                                                   const ZV_TRANSACTIONLIMITS *limits);

// Stored form (the account file of the layer) → 0 or negative; NULL for malformed data.
int ZV_AccountSpec_toDb(const ZV_ACCOUNTSPEC *spec, VELK_DB_NODE *group);
ZV_ACCOUNTSPEC *ZV_AccountSpec_fromDb(VELK_DB_NODE *group);

ZV_ACCOUNTSPEC_LIST *ZV_AccountSpec_List_new(void);
// Frees the list with its specs. NULL is ignored.
void ZV_AccountSpec_List_free(ZV_ACCOUNTSPEC_LIST *list);
// Appends and takes over the account spec.
void ZV_AccountSpec_List_Add(ZV_ACCOUNTSPEC_LIST *list, ZV_ACCOUNTSPEC *spec);
ZV_ACCOUNTSPEC *ZV_AccountSpec_List_First(const ZV_ACCOUNTSPEC_LIST *list);
ZV_ACCOUNTSPEC *ZV_AccountSpec_List_Next(const ZV_ACCOUNTSPEC *spec);
unsigned int ZV_AccountSpec_List_GetCount(const ZV_ACCOUNTSPEC_LIST *list);
ZV_ACCOUNTSPEC *ZV_AccountSpec_List_GetByUniqueId(const ZV_ACCOUNTSPEC_LIST *list, uint32_t id);

// Limits of one command for one account. Integers below 1 mean "unset" for the lengths;
// -1 means "not allowed" / "locked" for the Allow fields.
#define ZV_TRANSACTIONLIMITS_INT_FIELDS(X)            \
  X(MaxLinesPurpose, maxLinesPurpose)                 \
  X(MaxLenPurpose, maxLenPurpose)                     \
  X(MaxLenRemoteName, maxLenRemoteName)               \
  X(AllowWeekly, allowWeekly)                         \
  X(AllowMonthly, allowMonthly)                       \
  X(AllowChangeCycle, allowChangeCycle)               \
  X(AllowChangePeriod, allowChangePeriod)             \
  X(AllowChangeExecutionDay, allowChangeExecutionDay)
// Byte arrays with their used counts: allowed cycles, execution days of the week
// (0 all days, 1-7 Monday-Sunday) and of the month (1-31; 98 and 99 special).
#define ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(X)          \
  X(ValuesCycleWeek, valuesCycleWeek)                 \
  X(ValuesCycleMonth, valuesCycleMonth)               \
  X(ValuesExecutionDayWeek, valuesExecutionDayWeek)   \
  X(ValuesExecutionDayMonth, valuesExecutionDayMonth)

ZV_TRANSACTIONLIMITS *ZV_TransactionLimits_new(void);
ZV_TRANSACTIONLIMITS *ZV_TransactionLimits_dup(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_free(ZV_TRANSACTIONLIMITS *limits);
// Accessors of ZV_TRANSACTIONLIMITS_INT_FIELDS and ZV_TRANSACTIONLIMITS_ARRAY_FIELDS.
int ZV_TransactionLimits_GetMaxLinesPurpose(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetMaxLinesPurpose(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetMaxLenPurpose(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetMaxLenPurpose(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetMaxLenRemoteName(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetMaxLenRemoteName(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetAllowWeekly(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetAllowWeekly(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetAllowMonthly(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetAllowMonthly(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetAllowChangeCycle(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetAllowChangeCycle(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetAllowChangePeriod(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetAllowChangePeriod(ZV_TRANSACTIONLIMITS *limits, int v);
int ZV_TransactionLimits_GetAllowChangeExecutionDay(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetAllowChangeExecutionDay(ZV_TRANSACTIONLIMITS *limits, int v);
// Arrays: Get gives the array (NULL when empty), GetUsed its length; Set copies count bytes.
const uint8_t *ZV_TransactionLimits_GetValuesCycleWeek(const ZV_TRANSACTIONLIMITS *limits);
int ZV_TransactionLimits_GetValuesCycleWeekUsed(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetValuesCycleWeek(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, int count);
const uint8_t *ZV_TransactionLimits_GetValuesCycleMonth(const ZV_TRANSACTIONLIMITS *limits);
int ZV_TransactionLimits_GetValuesCycleMonthUsed(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetValuesCycleMonth(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, int count);
const uint8_t *ZV_TransactionLimits_GetValuesExecutionDayWeek(const ZV_TRANSACTIONLIMITS *limits);
int ZV_TransactionLimits_GetValuesExecutionDayWeekUsed(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetValuesExecutionDayWeek(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, int count);
const uint8_t *ZV_TransactionLimits_GetValuesExecutionDayMonth(const ZV_TRANSACTIONLIMITS *limits);
int ZV_TransactionLimits_GetValuesExecutionDayMonthUsed(const ZV_TRANSACTIONLIMITS *limits);
void ZV_TransactionLimits_SetValuesExecutionDayMonth(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, int count);
