#pragma once
// Bank information (from the layer's bank data files) and IBAN checks.
typedef struct ZV_BANKINFO ZV_BANKINFO;
typedef struct VELK_BUFFER VELK_BUFFER;

// Text fields: getters give the text or NULL, setters copy (NULL or "" clears).
#define ZV_BANKINFO_TEXT_FIELDS(X) \
  X(Country, country)              \
  X(BankId, bankId)                \
  X(Bic, bic)                      \
  X(BankName, bankName)            \
  X(Location, location)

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

// Checks an IBAN (ISO 13616: country letters, check digits, mod 97; blanks between groups
// allowed; the length when the country's length is known) → 0 valid, 1 invalid, VELK_ERROR_INVALID for
// NULL.
int ZV_Banking_CheckIban(const char *iban);
// Appends the German IBAN for a bank code (8 digits) and account number (up to 10 digits)
// → 0, VELK_ERROR_INVALID when either does not have that form.
int ZV_Banking_MakeGermanIban(const char *bankCode, const char *accountNumber, VELK_BUFFER *buf);
