// Shared parts of the statement file importers: profiles, filing, amounts, SEPA purposes.
#include "statement_file.h"

#include "profile_search.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include <cctype>
#include <cstring>

namespace zv {
namespace {

// Turns what a bank wrote in a statement file into profiles, account infos and transactions for
// the importers. An importer loads its profile first, then gets the account info for each account,
// makes a statement transaction, gives it an amount and a purpose, and files it with addStatement,
// which takes ownership. The key table is shared state that never changes: it drives both the
// splitting of purposes and the test for empty references, so a key added there affects both.
// Malformed profiles come back as error codes, malformed amounts as NULL.
int statementProfileFromDb(VELK_DB_NODE *group, StatementProfile *profile) {
  StatementProfile p;
  p.name = getText(group, "name");
  // A missing charset keeps the default "UTF-8", whereas one that is present but empty fails the
  // check below.
  if (VELK_DB_VariableExists(group, "charset"))
    p.charset = getText(group, "charset");
  if (p.charset.empty() || !VELK_Text_IsKnownCharset(p.charset.c_str())) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\": unknown charset", p.name.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  if (VELK_DB_VariableExists(group, "entryStatus")) {
    // A list in the profile replaces the default "BOOK" instead of adding to it: with "PDNG"
    // alone, booked entries are no longer selected.
    p.entryStatuses.clear();
    int count = VELK_DB_ValueCount(group, "entryStatus");
    for (int i = 0; i < count; i++) {
      const char *status = VELK_DB_GetCharValue(group, "entryStatus", i, "");
      std::string s = status ? status : "";
      if (s != "BOOK" && s != "PDNG" && s != "INFO") {
        VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\": entryStatus must be \"BOOK\", \"PDNG\" or \"INFO\"",
                       p.name.c_str());
        return VELK_ERROR_BAD_DATA;
      }
      p.entryStatuses.push_back(s);
    }
  }
  *profile = std::move(p);
  return 0;
}

// One row of the key table. Rows with set and get both null have no field of their own;
// applyPurpose tells "SVWZ+" from the others by its text, and tests set before it calls get.
struct SepaKey {
  const char *key;  // with its "+"
  void (*set)(ZV_TRANSACTION *, const char *);
  const char *(*get)(const ZV_TRANSACTION *);
};

// Keys whose value goes to a field of its own; the others stay in the purpose.
const SepaKey sepaKeys[] = {
    {"EREF+", ZV_Transaction_SetEndToEndReference, ZV_Transaction_GetEndToEndReference},
    {"KREF+", ZV_Transaction_SetCustomerReference, ZV_Transaction_GetCustomerReference},
    {"ABWA+", ZV_Transaction_SetUltimateDebtor, ZV_Transaction_GetUltimateDebtor},
    {"ABWE+", ZV_Transaction_SetUltimateCreditor, ZV_Transaction_GetUltimateCreditor},
    {"IBAN+", ZV_Transaction_SetRemoteIban, ZV_Transaction_GetRemoteIban},
    {"BIC+", ZV_Transaction_SetRemoteBic, ZV_Transaction_GetRemoteBic},
    {"SVWZ+", nullptr, nullptr},
    {"MREF+", nullptr, nullptr},
    {"CRED+", nullptr, nullptr},
    {"DEBT+", nullptr, nullptr},
    {"COAM+", nullptr, nullptr},
    {"OAMT+", nullptr, nullptr},
};

// The key starting at pos, or NULL.
const SepaKey *keyAt(const std::string &text, size_t pos) {
  // compare looks at no more than the key's length from pos, so a key cut off at the end of the
  // text does not match. pos must not exceed text.size().
  for (const SepaKey &k : sepaKeys)
    if (text.compare(pos, std::strlen(k.key), k.key) == 0)
      return &k;
  return nullptr;
}

// Counts characters by skipping continuation bytes (10xxxxxx), because the bank's width is in
// characters: "Müll" has five bytes but counts as 4. Counting bytes would take a short chunk with
// umlauts for a full one.
size_t utf8Length(const std::string &text) {
  size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      n++;
  return n;
}

// Joins the chunks of a purpose: a chunk of the full width continues in the next one without
// break (the bank cut the text there, often inside a word); a shorter one ended a piece of
// text and is followed by the separator. Chunks of blanks only are left out.
std::string joinChunks(const std::vector<std::string> &chunks, size_t fullWidth, const char *separator) {
  // With fullWidth 5 and separator " ", the chunks "HELLO", "WORLD", "AB", "C" give "HELLOWORLDAB
  // C": the first two are full and run on, "AB" is short and ends its piece.
  std::string out;
  bool continued = false;
  for (const std::string &chunk : chunks) {
    if (trimmedBlanks(chunk).empty()) {
      // A blank chunk ends the piece even after a full one, so the next text gets a separator.
      continued = false;
      continue;
    }
    if (!out.empty() && !continued)
      out += separator;
    // The chunk goes in untrimmed, since a blank at its edge may be the gap between two words cut
    // at the full width.
    out += chunk;
    continued = fullWidth > 0 && utf8Length(chunk) >= fullWidth;
  }
  return out;
}

std::string joinLines(const std::vector<std::string> &lines, const char *separator) {
  std::string out;
  for (const std::string &l : lines) {
    if (!out.empty() && *separator)
      out += separator;
    out += l;
  }
  return out;
}

}  // namespace

int loadStatementProfile(const ZV_BANKING *banking, const char *importer, const char *profileName,
                         const char *profileFile, StatementProfile *profile) {
  // A malformed group's error code reaches findProfile as the callback's result.
  return findProfile(banking, importer, profileName, profileFile,
                     [profile](VELK_DB_NODE *group) { return statementProfileFromDb(group, profile); });
}

TransactionPtr newStatement() {
  TransactionPtr t(ZV_Transaction_new());
  ZV_Transaction_SetType(t.get(), ZV_Transaction_TypeStatement);
  return t;
}

ZV_IMEXPORTER_ACCOUNTINFO *accountInfoFor(ZV_IMEXPORTER_CONTEXT *ctx, const StatementAccount &account) {
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(
      ctx, 0, textOrNull(account.iban), textOrNull(account.bankCode), textOrNull(account.accountNumber), 0);
  // Fills gaps and never overwrites: when several statements name the same account, the values
  // already in the info stay, and a later statement can still add, say, an owner name the first
  // one lacked.
  auto fill = [info](const char *(*get)(const ZV_IMEXPORTER_ACCOUNTINFO *),
                     void (*set)(ZV_IMEXPORTER_ACCOUNTINFO *, const char *), const std::string &text) {
    if (get(info) == nullptr && !text.empty())
      set(info, text.c_str());
  };
  fill(ZV_ImExporterAccountInfo_GetIban, ZV_ImExporterAccountInfo_SetIban, account.iban);
  fill(ZV_ImExporterAccountInfo_GetBic, ZV_ImExporterAccountInfo_SetBic, account.bic);
  fill(ZV_ImExporterAccountInfo_GetBankCode, ZV_ImExporterAccountInfo_SetBankCode, account.bankCode);
  fill(ZV_ImExporterAccountInfo_GetAccountNumber, ZV_ImExporterAccountInfo_SetAccountNumber, account.accountNumber);
  fill(ZV_ImExporterAccountInfo_GetCurrency, ZV_ImExporterAccountInfo_SetCurrency, account.currency);
  fill(ZV_ImExporterAccountInfo_GetOwnerName, ZV_ImExporterAccountInfo_SetOwnerName, account.ownerName);
  return info;
}

void addStatement(ZV_IMEXPORTER_ACCOUNTINFO *info, const StatementAccount &account, TransactionPtr t) {
  ZV_TRANSACTION *tr = t.get();
  ZV_Transaction_SetLocalIban(tr, textOrNull(account.iban));
  ZV_Transaction_SetLocalBic(tr, textOrNull(account.bic));
  ZV_Transaction_SetLocalBankCode(tr, textOrNull(account.bankCode));
  ZV_Transaction_SetLocalAccountNumber(tr, textOrNull(account.accountNumber));
  ZV_Transaction_SetLocalName(tr, textOrNull(account.ownerName));
  // release() hands the transaction over to the info, so the local fields are set before it and t
  // is empty afterwards.
  ZV_ImExporterAccountInfo_AddTransaction(info, t.release());
}

ValuePtr amountValue(const std::string &text, const std::string &currency, bool debit) {
  if (text.empty() || text.size() > 24)
    return nullptr;
  std::string s = text;
  // Signs are refused along with letters and blanks; the direction comes from debit alone.
  for (char c : s)
    if (!isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '.')
      return nullptr;
  // The number is completed on both sides before parsing: ",5" becomes "0,5" and "12," becomes
  // "12".
  if (s.front() == ',' || s.front() == '.')
    s.insert(0, 1, '0');  // as one character, which GCC 12 does not misread (-Wrestrict)
  if (s.back() == ',' || s.back() == '.')
    s.pop_back();
  // A fraction of the currency's smallest unit is no amount a bank books.
  if (!currency.empty() && significantDecimals(s, ".,") > currencyDecimals(currency))
    return nullptr;
  ValuePtr v(ZV_Value_fromString(s.c_str()));
  if (!v)
    return nullptr;
  // Zero is left alone so that a debit of nothing does not become a negative zero.
  if (debit && !ZV_Value_IsZero(v.get()))
    ZV_Value_Negate(v.get());
  if (!currency.empty())
    ZV_Value_SetCurrency(v.get(), currency.c_str());
  return v;
}

std::string trimmedBlanks(const std::string &text) {
  // Blanks here are spaces; tabs and line breaks stay. For "  ab " b is 2 and e is 3, which gives
  // the two characters "ab".
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos)
    return "";
  size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

bool isNoReference(const std::string &text) {
  if (text.empty() || text == "NOTPROVIDED" || text == "NONREF")
    return true;
  // Some banks write the bare key of the reference ("KREF+") where it has none.
  for (const SepaKey &k : sepaKeys)
    if (text == k.key)
      return true;
  return false;
}

void applyPurpose(ZV_TRANSACTION *t, const std::vector<std::string> &lines, size_t fullWidth) {
  // Keys may run across the chunks of a bank, so they are looked for in the chunks joined.
  std::string joined = joinChunks(lines, fullWidth, " ");
  // Positions point at the key itself; the value's start is worked out below by adding the key's
  // length.
  std::vector<std::pair<const SepaKey *, size_t>> found;  // key and where its value starts
  bool sepa = false;
  for (size_t pos = 0; pos < joined.size(); pos++) {
    const SepaKey *k = keyAt(joined, pos);
    if (k == nullptr)
      continue;
    found.emplace_back(k, pos);
    // "DEBT+", "COAM+" and "OAMT+" make a purpose a keyed one just when they open it. Further in,
    // they are split off if another key has already marked or later marks the text as keyed.
    sepa = sepa || pos == 0 || k->set != nullptr || std::strcmp(k->key, "SVWZ+") == 0 ||
           std::strcmp(k->key, "MREF+") == 0 || std::strcmp(k->key, "CRED+") == 0;
    // Steps to the key's last character; the loop's own pos++ then moves on to the value.
    pos += std::strlen(k->key) - 1;
  }
  if (!sepa || found.empty()) {
    // Joined afresh from the chunks, because the text above has blanks where a purpose without
    // keys needs line breaks.
    std::string purpose = joinChunks(lines, fullWidth, "\n");
    ZV_Transaction_SetPurpose(t, purpose.empty() ? nullptr : purpose.c_str());
    return;
  }
  std::vector<std::string> purpose;
  std::vector<std::string> keptKeys;
  std::string before = trimmedBlanks(joined.substr(0, found.front().second));
  if (!before.empty())
    purpose.push_back(before);
  for (size_t i = 0; i < found.size(); i++) {
    const SepaKey *k = found[i].first;
    size_t from = found[i].second + std::strlen(k->key);
    size_t to = i + 1 < found.size() ? found[i + 1].second : joined.size();
    // A value runs to the next key or to the end. In "EREF+123 SVWZ+Rent" the keys are at 0 and 9,
    // so the first value is characters 5 to 8, trimmed to "123", and the second is "Rent".
    std::string value = trimmedBlanks(joined.substr(from, to - from));
    if (value.empty())
      continue;
    if (std::strcmp(k->key, "SVWZ+") == 0)
      purpose.push_back(value);
    else if (k->set == nullptr)
      keptKeys.push_back(std::string(k->key) + value);
    else if (k->get(t) == nullptr && !isNoReference(value))
      k->set(t, value.c_str());
  }
  // Kept keys go behind the readable text, whatever their order in the file.
  purpose.insert(purpose.end(), keptKeys.begin(), keptKeys.end());
  std::string text = joinLines(purpose, "\n");
  ZV_Transaction_SetPurpose(t, text.empty() ? nullptr : text.c_str());
}

}  // namespace zv
