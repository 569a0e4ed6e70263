// Helpers of the banking-layer tests.
#include "zvtest.h"

#include <velkano/digest.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace zvtest {

// The null case gives a readable marker, so a comparison with an expected amount fails with a
// clear message instead of a crash. The returned string is built as a copy before the buffer is
// released at the end of the function.
std::string text(const ZV_VALUE *v) {
  if (v == nullptr)
    return "<none>";
  velk::BufferPtr buf = newBuffer();
  ZV_Value_toString(v, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

std::string text(const VELK_DATE *d) {
  return d ? VELK_Date_GetString(d) : "";
}

// A refused text gives an empty holder, and the currency is then skipped, so the caller has to
// check the result when the text may be invalid.
zv::ValuePtr value(const char *t, const char *currency) {
  zv::ValuePtr v(ZV_Value_fromString(t));
  if (v)
    ZV_Value_SetCurrency(v.get(), currency);
  return v;
}

velk::DatePtr date(const char *yyyymmdd) {
  return velk::DatePtr(VELK_Date_fromString(yyyymmdd));
}

// folder() reads dir_, which is declared before banking_ and so already exists here. The checks
// are EXPECT, since the fatal ASSERT forms cannot be used in a constructor.
Banking::Banking() {
  banking_ = ZV_Banking_new("brindor-test", folder().c_str(), 0);
  EXPECT_NE(banking_, nullptr);
  EXPECT_EQ(ZV_Banking_Init(banking_), 0);
}

// Fini comes before free, as it needs the live handle. dir_ is destroyed after this body, so the
// folder still exists while the handle shuts down.
Banking::~Banking() {
  ZV_Banking_Fini(banking_);
  ZV_Banking_free(banking_);
}

namespace {
// The hook is a plain function without a context pointer, so its messages land in these file-wide
// variables. All catchers share them, and creating a new one clears what an earlier one gathered;
// use one at a time.
std::vector<std::string> caught;
std::string caughtOther;
// Messages without a domain are dropped. The level is not looked at, so messages of every level
// that reach the hook are kept.
void catchMessage(const char *domain, int level, const char *text) {
  if (domain != nullptr && (std::string(domain) == "zentavo" || (!caughtOther.empty() && domain == caughtOther)))
    caught.push_back(text);
}
}  // namespace

// The old messages and the extra domain are settled before the hook is set, so the first message
// caught already meets the right filter.
LogCatcher::LogCatcher(const char *otherDomain) {
  caught.clear();
  caughtOther = otherDomain ? otherDomain : "";
  VELK_Logger_SetHookFn(catchMessage);
}

LogCatcher::~LogCatcher() {
  VELK_Logger_SetHookFn(nullptr);
}

std::string LogCatcher::all() const {
  std::string joined;
  for (const std::string &m : caught)
    joined += m + "\n";
  return joined;
}

const char *const kPin = "Zq9#pin";
const char *const kTan = "x7TanQ";
const char *const kGiroIban = "DE45120300001234567890";
const char *const kRejectedIban = "DE12500105170648489890";

namespace {
// more is placed just before the closing brace, so it must be whole lines of settings, such as the
// image line of "pic". All methods accept the same TAN, stored as its digest.
std::string tanMethod(const char *id, const char *kind, const std::string &more = "") {
  return std::string(" tanMethod {\n  id = \"") + id + "\"\n  kind = \"" + kind + "\"\n  tanSha256 = \"" +
         sha256Hex(kTan) + "\"\n" + more + " }\n";
}

std::string amount(const char *value) {
  return std::string("value {\n value = \"") + value + "\"\n currency = \"EUR\"\n }\n";
}

}  // namespace

// Writes the length over the end of the twelve-digit field after the first "+". For a message of
// 345 bytes the last three digits are replaced, giving 000000000345. The field must hold zeros
// beforehand, since the digits in front stay as they are. The replacement keeps the length
// unchanged, so the number stays true.
std::string withSize(std::string message) {
  const size_t at = message.find('+') + 1;
  const std::string size = std::to_string(message.size());
  message.replace(at + 12 - size.size(), size.size(), size);
  return message;
}

std::string sha256Hex(const std::string &text) {
  velk::MDigestPtr md(VELK_MDigest_Sha256_new());
  VELK_MDigest_Begin(md.get());
  VELK_MDigest_Update(md.get(), reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()));
  VELK_MDigest_End(md.get());
  std::string hex;
  char two[3];
  // Each byte gives two digits with a leading zero, so 0x0a becomes "0a"; the third char of two
  // holds the terminating NUL.
  for (unsigned i = 0; i < VELK_MDigest_GetDigestSize(md.get()); i++) {
    snprintf(two, sizeof(two), "%02x", VELK_MDigest_GetDigestPtr(md.get())[i]);
    hex += two;
  }
  return hex;
}

// A test bank with a giro account (balances, statements, a standing order) and a savings
// account that offers only balances and statements, whose statement request fails.
// extra goes into the bank group.
std::string testBankScript(const std::string &extra) {
  // The PIN enters the script as a digest, like the TAN. extra stands between the bank's own
  // settings and its TAN methods, so it must be complete settings or groups ending in a line feed.
  return "bank {\n"
         " bankCode = \"12030000\"\n bic = \"TESTDEFFXXX\"\n bankName = \"Testbank\"\n"
         " pinSha256 = \"" + sha256Hex(kPin) + "\"\n"
         " maxAmount = \"1000\"\n rejectIban = \"" + kRejectedIban + "\"\n" +
         extra + tanMethod("opt", "flicker") + tanMethod("pic", "image", "  image = \"c.png\"\n") +
         tanMethod("sms", "text") + tanMethod("app", "decoupled", "  confirmations = 2\n") +
         " account {\n"
         "  accountNumber = \"1234567890\"\n  iban = \"" + kGiroIban + "\"\n  currency = \"EUR\"\n"
         "  balance {\n type = \"booked\"\n date = \"20261201\"\n" + amount("2315.4") + "}\n"
         "  balance {\n type = \"noted\"\n date = \"20261201\"\n" + amount("2290.4") + "}\n"
         "  statement {\n date = \"20261101\"\n purpose = \"old\"\n" + amount("-10") + "}\n"
         "  statement {\n date = \"20261125\"\n remoteName = \"Employer\"\n" + amount("2850") + "}\n"
         "  statement {\n date = \"20261127\"\n remoteName = \"Power\"\n" + amount("-84.6") + "}\n"
         "  standingOrder {\n remoteName = \"Rent\"\n period = 1\n" + amount("-450") + "}\n"
         " }\n"
         " account {\n  accountNumber = \"9876543210\"\n  commands = 1, 2\n  failCommand = 2\n }\n"
         "}\n";
}

// The pointer returned is the one put in outbox, not a copy, so a test can pass it to sendJobs and
// look at the same job afterwards.
ZV_TRANSACTION *queueJob(ZV_BANKING *banking, ZV_TRANSACTION_LIST *outbox, int command, uint32_t accountId) {
  ZV_TRANSACTION *t = ZV_Transaction_new();
  ZV_Transaction_SetCommand(t, command);
  ZV_Transaction_SetUniqueId(t, ZV_Banking_ReserveJobId(banking));
  ZV_Transaction_SetStatus(t, ZV_Transaction_StatusEnqueued);
  ZV_ACCOUNTSPEC *found = nullptr;
  if (ZV_Banking_GetAccountSpecByUniqueId(banking, accountId, &found) == 0) {
    // The spec found is owned here; the holder releases it once the job has been filled.
    zv::AccountSpecPtr spec(found);
    ZV_Banking_FillTransactionFromAccountSpec(t, spec.get());
  } else {
    ZV_Transaction_SetUniqueAccountId(t, accountId);
  }
  ZV_Transaction_List_Add(outbox, t);
  return t;
}

// Builds a temporary list for one call, with the jobs in the order of the vector.
int sendJobs(ZV_BANKING *banking, const std::vector<ZV_TRANSACTION *> &jobs, ZV_IMEXPORTER_CONTEXT *ctx) {
  zv::TransactionList2Ptr list(ZV_Transaction_List2_new());
  for (ZV_TRANSACTION *t : jobs)
    ZV_Transaction_List2_PushBack(list.get(), t);
  return ZV_Banking_SendCommands(banking, list.get(), ctx);
}

ZV_IMEXPORTER_ACCOUNTINFO *accountInfoOf(const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t accountId) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx); i;
       i = ZV_ImExporterAccountInfo_List_Next(i))
    if (ZV_ImExporterAccountInfo_GetAccountId(i) == accountId)
      return i;
  return nullptr;
}

// An account without an entry in the context counts as 0, so the result does not tell it from an
// entry without transactions; use accountInfoOf where that matters.
int transactionCountOf(const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t accountId, int type) {
  ZV_IMEXPORTER_ACCOUNTINFO *info = accountInfoOf(ctx, accountId);
  return info ? ZV_ImExporterAccountInfo_GetTransactionCount(info, type, 0) : 0;
}

std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> infosOf(const ZV_IMEXPORTER_CONTEXT *ctx) {
  std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> all;
  for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx); i;
       i = ZV_ImExporterAccountInfo_List_Next(i))
    all.push_back(i);
  return all;
}

// The first call finds the first match within the account info, and each later one searches on
// from the transaction just stored. The pointers are those held by info, so they must not be used
// after it is gone.
std::vector<ZV_TRANSACTION *> transactionsOf(ZV_IMEXPORTER_ACCOUNTINFO *info, int type) {
  std::vector<ZV_TRANSACTION *> all;
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, type, 0))
    all.push_back(t);
  return all;
}

}  // namespace zvtest
