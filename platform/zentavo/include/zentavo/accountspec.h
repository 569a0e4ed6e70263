#pragma once
// Account specs: the layer's description of one online account, with the limits of the
// commands the bank offers for it.
#include <cstdint>

typedef struct ZV_ACCOUNTSPEC ZV_ACCOUNTSPEC;
typedef struct ZV_ACCOUNTSPEC_LIST ZV_ACCOUNTSPEC_LIST;
typedef struct ZV_TRANSACTIONLIMITS ZV_TRANSACTIONLIMITS;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Text fields of a spec: getters give the text or NULL, setters copy (NULL or "" clears).
#define ZV_ACCOUNTSPEC_TEXT_FIELDS(X) \
  X(Country, country)                 \
  X(BankCode, bankCode)               \
  X(AccountNumber, accountNumber)     \
  X(Iban, iban)                       \
  X(Bic, bic)                         \
  X(BankName, bankName)               \
  X(AccountName, accountName)         \
  X(OwnerName, ownerName)             \
  X(Currency, currency)

ZV_ACCOUNTSPEC *ZV_AccountSpec_new(void);
void ZV_AccountSpec_free(ZV_ACCOUNTSPEC *spec);
ZV_ACCOUNTSPEC *ZV_AccountSpec_dup(const ZV_ACCOUNTSPEC *spec);
uint32_t ZV_AccountSpec_GetUniqueId(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetUniqueId(ZV_ACCOUNTSPEC *spec, uint32_t id);
// The unique id of the banking user (user.h) whose login reaches the account; 0 = none.
uint32_t ZV_AccountSpec_GetUniqueUserId(const ZV_ACCOUNTSPEC *spec);
void ZV_AccountSpec_SetUniqueUserId(ZV_ACCOUNTSPEC *spec, uint32_t id);
#define ZV_DECLARE_SPEC_TEXT(Name, key)                               \
  const char *ZV_AccountSpec_Get##Name(const ZV_ACCOUNTSPEC *spec);   \
  void ZV_AccountSpec_Set##Name(ZV_ACCOUNTSPEC *spec, const char *text);
ZV_ACCOUNTSPEC_TEXT_FIELDS(ZV_DECLARE_SPEC_TEXT)
#undef ZV_DECLARE_SPEC_TEXT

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
#define ZV_DECLARE_LIMITS_INT(Name, key)                                 \
  int ZV_TransactionLimits_Get##Name(const ZV_TRANSACTIONLIMITS *limits); \
  void ZV_TransactionLimits_Set##Name(ZV_TRANSACTIONLIMITS *limits, int v);
// Get gives the array (NULL when empty), GetUsed its length; Set copies count bytes.
#define ZV_DECLARE_LIMITS_ARRAY(Name, key)                                          \
  const uint8_t *ZV_TransactionLimits_Get##Name(const ZV_TRANSACTIONLIMITS *limits);  \
  int ZV_TransactionLimits_Get##Name##Used(const ZV_TRANSACTIONLIMITS *limits);       \
  void ZV_TransactionLimits_Set##Name(ZV_TRANSACTIONLIMITS *limits, const uint8_t *values, \
                                      int count);
ZV_TRANSACTIONLIMITS_INT_FIELDS(ZV_DECLARE_LIMITS_INT)
ZV_TRANSACTIONLIMITS_ARRAY_FIELDS(ZV_DECLARE_LIMITS_ARRAY)
#undef ZV_DECLARE_LIMITS_INT
#undef ZV_DECLARE_LIMITS_ARRAY
