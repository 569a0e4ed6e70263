// Reading the test bank's script file.
#include "testbank_script.h"

#include "../common.h"
#include "../session_internal.h"

#include <velkano/digest.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace zv::testbank {
namespace {

// Loads a bank script into a BankScript and answers the provider's lookups in it. readScript finds
// the file and its "bank" group, readBank fills in the bank's own data, and then the TAN methods
// and accounts are read one by one. The first fault stops the reading with a logged reason and
// leaves the BankScript partly filled, so callers must drop it on a negative result. Digests are
// kept in lower case, the form sha256Hex produces, which lets the provider compare them as plain
// text.
const int defaultTanLength = 6;

// Logs and returns the code in one step, so that each check can leave with "return
// malformed(...)".
int malformed(const char *what) {
  VELK_LOG_ERROR(ZV_LOGDOMAIN, "Test bank script: %s", what);
  return VELK_ERROR_BAD_DATA;
}

std::string lowerCase(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char may hold.
  for (char &c : s)
    c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::set<std::string> textSet(VELK_DB_NODE *group, const char *name) {
  std::set<std::string> values;
  // The null default tells a missing value from a text, and such values are skipped.
  for (int i = 0; i < VELK_DB_ValueCount(group, name); i++)
    if (const char *v = VELK_DB_GetCharValue(group, name, i, nullptr))
      values.insert(v);
  return values;
}

std::set<int> intSet(VELK_DB_NODE *group, const char *name) {
  std::set<int> values;
  for (int i = 0; i < VELK_DB_ValueCount(group, name); i++)
    values.insert(VELK_DB_GetIntValue(group, name, i, 0));
  return values;
}

// "bank.conf" gives ".", and "/bank.conf" gives an empty text; both work because the caller puts
// "/" between folder and file name.
std::string folderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

int readBytes(const std::string &path, std::vector<uint8_t> &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return VELK_ERROR_NOT_FOUND;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as a failure, so an image method never ends up without image data.
  return bytes.empty() ? VELK_ERROR_NO_DATA : 0;
}

int readTanMethod(VELK_DB_NODE *group, const std::string &folder, TanMethodScript &out) {
  TanMethod &m = out.method;
  m.id = getText(group, "id");
  m.name = getText(group, "name");
  if (m.id.empty())
    return malformed("a TAN method without id");
  if (m.name.empty())
    m.name = m.id;
  if (!tanKindFromName(getText(group, "kind"), &m.kind))
    return malformed("a TAN method of unknown kind");
  // Each bound has its own default. A method that sets just minLength 8 keeps maxLength 6 and is
  // refused below; longer TANs need both.
  m.minLength = VELK_DB_GetIntValue(group, "minLength", 0, defaultTanLength);
  m.maxLength = VELK_DB_GetIntValue(group, "maxLength", 0, defaultTanLength);
  if (m.minLength < 1 || m.maxLength < m.minLength)
    return malformed("TAN length bounds");
  for (const std::string &digest : textSet(group, "tanSha256"))
    out.tanDigests.insert(lowerCase(digest));
  out.confirmations = VELK_DB_GetIntValue(group, "confirmations", 0, 1);
  if (m.kind == TanKind::Image) {
    std::string image = getText(group, "image");
    // Image names are relative to the script's folder. The test for ".." is on the text, so a name
    // like "a..b.png" is refused too.
    if (image.empty() || image.find("..") != std::string::npos || image[0] == '/')
      return malformed("an image method needs an image file inside the script's folder");
    if (readBytes(folder + "/" + image, out.image) < 0)
      return malformed("the image file cannot be read");
  }
  return 0;
}

// Copies country, bank code, BIC and name from bank into the account, so these must have been read
// before. Everything else comes from the account's own group.
int readAccount(VELK_DB_NODE *group, const BankScript &bank, AccountScript &out) {
  out.spec.reset(ZV_AccountSpec_new());
  ZV_ACCOUNTSPEC *spec = out.spec.get();
  ZV_AccountSpec_SetCountry(spec, bank.country.c_str());
  ZV_AccountSpec_SetBankCode(spec, bank.bankCode.c_str());
  ZV_AccountSpec_SetBic(spec, bank.bic.c_str());
  ZV_AccountSpec_SetBankName(spec, bank.bankName.c_str());
// One name for the setter and one for the key: ZV_SCRIPT_TEXT(Iban, iban) calls
// ZV_AccountSpec_SetIban with the text stored under "iban".
#define ZV_SCRIPT_TEXT(Name, key) ZV_AccountSpec_Set##Name(spec, getText(group, #key).c_str());
  ZV_SCRIPT_TEXT(AccountNumber, accountNumber)
  ZV_SCRIPT_TEXT(Iban, iban)
  ZV_SCRIPT_TEXT(AccountName, accountName)
  ZV_SCRIPT_TEXT(OwnerName, ownerName)
  ZV_SCRIPT_TEXT(Currency, currency)
#undef ZV_SCRIPT_TEXT
  if (ZV_AccountSpec_GetAccountNumber(spec) == nullptr && ZV_AccountSpec_GetIban(spec) == nullptr)
    return malformed("an account without account number and IBAN");
  out.commands = intSet(group, "commands");
  out.failCommands = intSet(group, "failCommand");
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(group, "balance"); g; g = VELK_DB_FindNextGroup(g, "balance")) {
    std::string type = getText(g, "type");
    // 0 stands for an unknown type and is refused below together with a missing date or value.
    int balanceType = type == "noted" ? ZV_Balance_TypeNoted : type == "booked" ? ZV_Balance_TypeBooked : 0;
    velk::DatePtr date;
    ValuePtr value(ZV_Value_fromDb(VELK_DB_GetGroup(g, VELK_DB_FLAGS_PATHMUSTEXIST, "value")));
    if (balanceType == 0 || !getDate(g, "date", &date) || !value)
      return malformed("a balance needs a type, a date and a value");
    out.balances.emplace_back(ZV_Balance_new(balanceType, date.get(), value.get()));
  }
  // Statements and standing orders are read alike and differ in group name, type and target, so
  // one loop serves both.
  struct {
    const char *name;
    int type;
    std::vector<TransactionPtr> *into;
  } lists[] = {{"statement", ZV_Transaction_TypeStatement, &out.statements},
               {"standingOrder", ZV_Transaction_TypeStandingOrder, &out.standingOrders}};
  for (auto &list : lists)
    for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(group, list.name); g;
         g = VELK_DB_FindNextGroup(g, list.name)) {
      TransactionPtr t(ZV_Transaction_fromDb(g));
      if (!t || ZV_Transaction_GetValue(t.get()) == nullptr)
        return malformed("a statement or standing order without a valid value");
      // The type follows from the group the record stands in and overrides one given inside it.
      ZV_Transaction_SetType(t.get(), list.type);
      list.into->push_back(std::move(t));
    }
  return 0;
}

int readBank(VELK_DB_NODE *bank, const std::string &folder, BankScript &out) {
  std::string country = getText(bank, "country");
  // Without a country in the script, the one out already has stays.
  if (!country.empty())
    out.country = country;
  out.bankCode = getText(bank, "bankCode");
  out.bic = getText(bank, "bic");
  out.bankName = getText(bank, "bankName");
  out.userId = getText(bank, "userId");
  out.pinDigest = lowerCase(getText(bank, "pinSha256"));
  // The digest must not be empty: sha256Hex returns an empty text when hashing fails, and the two
  // would then count as equal at login.
  if (out.bankCode.empty() || out.pinDigest.empty())
    return malformed("the bank needs a bank code and a PIN digest");
  out.unreachable = VELK_DB_GetIntValue(bank, "unreachable", 0, 0) != 0;
  std::string maxAmount = getText(bank, "maxAmount");
  if (!maxAmount.empty()) {
    // Left null when the script names no limit, which the provider takes as no upper bound; a text
    // that does not parse is an error instead of a missing limit.
    out.maxAmount.reset(ZV_Value_fromString(maxAmount.c_str()));
    if (!out.maxAmount)
      return malformed("maxAmount is no amount");
  }
  out.rejectIbans = textSet(bank, "rejectIban");
  // The certificate is optional. Without the group the list stays empty and login asks nothing
  // about it. The texts are matched to the fields by position.
  if (VELK_DB_NODE *c = VELK_DB_GetGroup(bank, VELK_DB_FLAGS_PATHMUSTEXIST, "certificate"))
    out.certificate.push_back({getText(c, "subject"), getText(c, "issuer"), getText(c, "fingerprint"),
                               getText(c, "validFrom"), getText(c, "validUntil"), getText(c, "statusText")});
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(bank, "tanMethod"); g; g = VELK_DB_FindNextGroup(g, "tanMethod")) {
    // The entry is added first and filled in place, so a method that fails to read is still in the
    // list when the error is returned.
    out.tanMethods.emplace_back();
    int rv = readTanMethod(g, folder, out.tanMethods.back());
    if (rv < 0)
      return rv;
  }
  // Comes after the bank's own fields, which readAccount copies into each account.
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(bank, "account"); g; g = VELK_DB_FindNextGroup(g, "account")) {
    out.accounts.emplace_back();
    int rv = readAccount(g, out, out.accounts.back());
    if (rv < 0)
      return rv;
  }
  return 0;
}

}  // namespace

// The pointer leads into the accounts vector and holds as long as the script lives and its list is
// not changed. If two entries match, the first one wins.
const AccountScript *BankScript::findAccount(const ZV_ACCOUNTSPEC *spec) const {
  for (const AccountScript &account : accounts)
    if (sameAccount(account.spec.get(), spec))
      return &account;
  return nullptr;
}

const TanMethodScript *BankScript::tanMethod(const std::string &id) const {
  for (const TanMethodScript &m : tanMethods)
    if (m.method.id == id)
      return &m;
  // An unknown or empty id gets the first method of the script, so users who have chosen none can
  // still send orders.
  return tanMethods.empty() ? nullptr : &tanMethods.front();
}

int readScript(const std::string &serverUrl, BankScript &script) {
  std::string path = serverUrl;
  const std::string scheme = "file://";
  if (path.compare(0, scheme.size(), scheme) == 0)
    path = path.substr(scheme.size());
  if (path.empty())
    return malformed("the user names no script");
  velk::DbNodePtr tree(VELK_DB_Group_new("testbank"));
  int rv = VELK_DB_ReadFile(tree.get(), path.c_str(), 0);
  if (rv < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read the test bank script \"%s\" (%d)", path.c_str(), rv);
    return rv;
  }
  VELK_DB_NODE *bank = VELK_DB_GetGroup(tree.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "bank");
  if (bank == nullptr)
    return malformed("no group \"bank\"");
  // The folder of the script goes along as the base for image files.
  return readBank(bank, folderOf(path), script);
}

std::string sha256Hex(const std::string &text) {
  velk::Owned<VELK_MDIGEST, VELK_MDigest_free> md(VELK_MDigest_Sha256_new());
  if (!md || VELK_MDigest_Begin(md.get()) < 0 ||
      VELK_MDigest_Update(md.get(), reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size())) < 0 ||
      VELK_MDigest_End(md.get()) < 0)
    return "";
  std::string hex;
  const uint8_t *digest = VELK_MDigest_GetDigestPtr(md.get());
  // Room for two digits and the terminating zero. "%02x" keeps the leading zero, so byte 10 gives
  // "0a"; without it the text would be too short to match a digest.
  char two[3];
  for (unsigned i = 0; i < VELK_MDigest_GetDigestSize(md.get()); i++) {
    snprintf(two, sizeof(two), "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

}  // namespace zv::testbank
