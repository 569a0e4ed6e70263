#pragma once
// Bank information (from the layer's bank data files) and IBAN checks.
typedef struct ZV_BANKINFO ZV_BANKINFO;
typedef struct ZV_BANKINFO_LIST ZV_BANKINFO_LIST;
typedef struct VELK_BUFFER VELK_BUFFER;

// Text fields: getters give the text or NULL, setters copy (NULL or "" clears). The check
// method is the code of the account check-digit method the bank uses ("00" ... "D0"; see
// BANKDATA.md).
#define ZV_BANKINFO_TEXT_FIELDS(X) \
  X(Country, country)              \
  X(BankId, bankId)                \
  X(Bic, bic)                      \
  X(BankName, bankName)            \
  X(Location, location)            \
  X(CheckMethod, checkMethod)

ZV_BANKINFO *ZV_BankInfo_new(void);
void ZV_BankInfo_free(ZV_BANKINFO *info);
ZV_BANKINFO *ZV_BankInfo_dup(const ZV_BANKINFO *info);
// Accessors of ZV_BANKINFO_TEXT_FIELDS.
const char *ZV_BankInfo_GetCountry(const ZV_BANKINFO *info);
void ZV_BankInfo_SetCountry(ZV_BANKINFO *info, const char *text);
const char *ZV_BankInfo_GetBankId(const ZV_BANKINFO *info);
void ZV_BankInfo_SetBankId(ZV_BANKINFO *info, const char *text);
const char *ZV_BankInfo_GetBic(const ZV_BANKINFO *info);
void ZV_BankInfo_SetBic(ZV_BANKINFO *info, const char *text);
const char *ZV_BankInfo_GetBankName(const ZV_BANKINFO *info);
void ZV_BankInfo_SetBankName(ZV_BANKINFO *info, const char *text);
const char *ZV_BankInfo_GetLocation(const ZV_BANKINFO *info);
void ZV_BankInfo_SetLocation(ZV_BANKINFO *info, const char *text);
const char *ZV_BankInfo_GetCheckMethod(const ZV_BANKINFO *info);
void ZV_BankInfo_SetCheckMethod(ZV_BANKINFO *info, const char *text);

// A list of bank informations, as a template search returns them.
ZV_BANKINFO_LIST *ZV_BankInfo_List_new(void);
// Frees the list with its entries. NULL is ignored.
void ZV_BankInfo_List_free(ZV_BANKINFO_LIST *list);
// Appends and takes over the bank info.
void ZV_BankInfo_List_Add(ZV_BANKINFO_LIST *list, ZV_BANKINFO *info);
ZV_BANKINFO *ZV_BankInfo_List_First(const ZV_BANKINFO_LIST *list);
ZV_BANKINFO *ZV_BankInfo_List_Next(const ZV_BANKINFO *info);
unsigned int ZV_BankInfo_List_GetCount(const ZV_BANKINFO_LIST *list);

// Checks an IBAN (ISO 13616): blanks (the printed form) are skipped and lower-case letters
// taken as upper case; country letters, check digits 02 to 98, the mod-97 check of ISO 7064,
// and for a country of the layer's IBAN table its length and account-part format
// → 0 valid, 1 invalid, VELK_ERROR_INVALID for NULL.
int ZV_Banking_CheckIban(const char *iban);
// Appends the German IBAN for a bank code (8 digits) and account number (up to 10 digits)
// → 0, VELK_ERROR_INVALID when either does not have that form.
int ZV_Banking_MakeGermanIban(const char *bankCode, const char *accountNumber, VELK_BUFFER *buf);
