// Assignment of a context's account infos to the book's own bank accounts.
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/statements/be_stm_import.h>
#include <engine/lib/statements/be_stm_p.h>
#include <velkano/logger.h>
#include <zentavo/imexporter.h>

#include <string>
#include <vector>

namespace {

// Replaces the account id in each account info of an import context: it comes in as the banking
// layer's id and goes out as the id of the matching own bank account, or 0. The bank accounts are
// read once, and each info is then looked up by banking id and, failing that, by bank data. Since
// the same field is read and overwritten, a second run on the same context would take the new ids
// for banking ids.
bool isOwnBankAccount(const BE_BANKACCOUNT *ba) {
  return BE_BankAccount_GetOwnerType(ba) == 0 && BE_BankAccount_GetOwnerId(ba) == 0;
}

bool agreesByBankData(const BE_BANKACCOUNT *ba, const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  return be_stm::bankDataAgree(BE_BankAccount_GetBankCode(ba), BE_BankAccount_GetAccountNumber(ba),
                               BE_BankAccount_GetIban(ba), ZV_ImExporterAccountInfo_GetBankCode(info),
                               ZV_ImExporterAccountInfo_GetAccountNumber(info), ZV_ImExporterAccountInfo_GetIban(info));
}

// Each part starts with a blank, and so does the fallback text, so the result is never empty and
// its first character can be dropped in any case.
std::string accountWords(const char *bankCode, const char *number, const char *iban) {
  auto part = [](const char *label, const char *text) {
    return be_stm::hasText(text) ? std::string(" ") + label + " \"" + text + "\"" : std::string();
  };
  std::string words = part("bank code", bankCode) + part("account number", number) + part("IBAN", iban);
  return words.empty() ? " no bank code, account number or IBAN" : words;
}

std::string infoWords(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  return accountWords(ZV_ImExporterAccountInfo_GetBankCode(info), ZV_ImExporterAccountInfo_GetAccountNumber(info),
                      ZV_ImExporterAccountInfo_GetIban(info));
}

// The own bank account of the info: the one bound to its banking account, else the only one
// whose bank data agree with the info's. NULL when none or several agree (logged).
BE_BANKACCOUNT *findOwnAccount(BE_BANKACCOUNT_LIST *accounts, const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  const uint32_t bankingId = ZV_ImExporterAccountInfo_GetAccountId(info);
  // 0 means that the info names no banking account. Searching for it would return the first own
  // account that is not bound to one.
  if (bankingId != 0)
    for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts); ba; ba = BE_BankAccount_List_Next(ba))
      if (isOwnBankAccount(ba) && BE_BankAccount_GetBankingId(ba) == bankingId) return ba;
  // All agreeing accounts are gathered instead of taking the first, because a wrong pick would put
  // the statements on another account. Accounts bound to a different banking id are candidates
  // here as well.
  std::vector<BE_BANKACCOUNT *> agreeing;
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts); ba; ba = BE_BankAccount_List_Next(ba))
    if (isOwnBankAccount(ba) && agreesByBankData(ba, info)) agreeing.push_back(ba);
  if (agreeing.size() == 1) return agreeing.front();
  if (agreeing.empty()) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Account not found");
    return nullptr;
  }
  std::string which;
  for (const BE_BANKACCOUNT *ba : agreeing)
    which += std::string(which.empty() ? "" : ", ") + "\"" +
             (BE_BankAccount_GetAccountName(ba) ? BE_BankAccount_GetAccountName(ba) : "") + "\"";
  // The + 1 skips the leading blank that infoWords() puts in front.
  VELK_LOG_WARN(BE_LOGDOMAIN, "The file's account (%s) agrees with several own bank accounts (%s); assigned none",
                infoWords(info).c_str() + 1, which.c_str());
  return nullptr;
}

}  // namespace

int BE_StatementImport_ContextAssignAccountIds(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context) {
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  int rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
  // A book without bank accounts is no error: the loop below still runs, so each info gets 0 and
  // does not keep its banking id.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the bank accounts (%d)", rv);
    return rv;
  }
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(context); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    BE_BANKACCOUNT *ba = findOwnAccount(accounts.get(), info);
    ZV_ImExporterAccountInfo_SetAccountId(info, ba ? BE_BankAccount_GetId(ba) : 0);
  }
  return 0;
}
