#pragma once
// Import/export contexts: what a file import or an online session hands back, or what an
// export writes. A context holds account infos; each holds transactions and balances.
#include <cstdint>

#include <zentavo/account_fields.h>

typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;
typedef struct ZV_IMEXPORTER_ACCOUNTINFO ZV_IMEXPORTER_ACCOUNTINFO;
typedef struct ZV_TRANSACTION ZV_TRANSACTION;
typedef struct ZV_BALANCE ZV_BALANCE;
typedef struct ZV_BALANCE_LIST ZV_BALANCE_LIST;
typedef struct VELK_DB_NODE VELK_DB_NODE;

ZV_IMEXPORTER_CONTEXT *ZV_ImExporterContext_new(void);
// Frees the context with everything in it. NULL is ignored.
void ZV_ImExporterContext_free(ZV_IMEXPORTER_CONTEXT *ctx);
// Moves every account info of src to the end of dst; src is left empty.
void ZV_ImExporterContext_AddContext(ZV_IMEXPORTER_CONTEXT *dst, ZV_IMEXPORTER_CONTEXT *src);

// Writes the context into the group: one group "accountInfo" per account info, each with
// its fields, groups "transaction" and groups "balance" → 0 or negative.
int ZV_ImExporterContext_toDb(const ZV_IMEXPORTER_CONTEXT *ctx, VELK_DB_NODE *group);
// → new context, NULL when the group holds malformed data.
ZV_IMEXPORTER_CONTEXT *ZV_ImExporterContext_fromDb(VELK_DB_NODE *group);

ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterContext_GetFirstAccountInfo(const ZV_IMEXPORTER_CONTEXT *ctx);
// The account info that agrees with the given keys (0 and NULL or "" mean "not given"), or a
// new one carrying them. An info agrees when every key given on both sides is equal and
// the account id, the IBAN or the account number is among them; with no key at all only
// an info without any key agrees.
ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterContext_GetOrAddAccountInfo(
    ZV_IMEXPORTER_CONTEXT *ctx, uint32_t uniqueAccountId, const char *iban, const char *bankCode,
    const char *accountNumber, int accountType);
// Takes t over and files it under the account info of its unique account id, local IBAN,
// bank code and account number (created when missing); a transaction without a type
// becomes a statement (128).
void ZV_ImExporterContext_AddTransaction(ZV_IMEXPORTER_CONTEXT *ctx, ZV_TRANSACTION *t);
// Number of account infos.
unsigned int ZV_ImExporterContext_GetAccountInfoCount(const ZV_IMEXPORTER_CONTEXT *ctx);

ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterAccountInfo_List_Next(const ZV_IMEXPORTER_ACCOUNTINFO *info);

uint32_t ZV_ImExporterAccountInfo_GetAccountId(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetAccountId(ZV_IMEXPORTER_ACCOUNTINFO *info, uint32_t id);
// The account type the info was created with (ZV_ImExporterContext_GetOrAddAccountInfo).
int ZV_ImExporterAccountInfo_GetAccountType(const ZV_IMEXPORTER_ACCOUNTINFO *info);

// Identity fields: texts or NULL; setters copy (NULL or "" clears).
#define ZV_ACCOUNTINFO_TEXT_FIELDS(X) ZV_ACCOUNT_TEXT_FIELDS(X)
// Accessors of ZV_ACCOUNTINFO_TEXT_FIELDS.
const char *ZV_ImExporterAccountInfo_GetBankCode(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetBankCode(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetAccountNumber(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetAccountNumber(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetIban(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetIban(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetBic(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetBic(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetBankName(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetBankName(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetAccountName(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetAccountName(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetOwnerName(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetOwnerName(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);
const char *ZV_ImExporterAccountInfo_GetCurrency(const ZV_IMEXPORTER_ACCOUNTINFO *info);
void ZV_ImExporterAccountInfo_SetCurrency(ZV_IMEXPORTER_ACCOUNTINFO *info, const char *text);

// Takes t over (a transaction without a type becomes a statement).
void ZV_ImExporterAccountInfo_AddTransaction(ZV_IMEXPORTER_ACCOUNTINFO *info, ZV_TRANSACTION *t);
// First transaction of the type (128, 256, 258, 260) and sub-type, or NULL; walk on with
// ZV_Transaction_List_FindNextByType.
ZV_TRANSACTION *ZV_ImExporterAccountInfo_GetFirstTransaction(const ZV_IMEXPORTER_ACCOUNTINFO *info,
                                                             int type, int subType);
int ZV_ImExporterAccountInfo_GetTransactionCount(const ZV_IMEXPORTER_ACCOUNTINFO *info, int type,
                                                 int subType);
// Takes the balance over.
void ZV_ImExporterAccountInfo_AddBalance(ZV_IMEXPORTER_ACCOUNTINFO *info, ZV_BALANCE *balance);
// The info's balance list (owned by the info; empty when there are none).
ZV_BALANCE_LIST *ZV_ImExporterAccountInfo_GetBalanceList(const ZV_IMEXPORTER_ACCOUNTINFO *info);
