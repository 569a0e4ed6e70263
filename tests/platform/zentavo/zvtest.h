#pragma once
// Shared helpers of the banking-layer tests: owning holders, a banking handle on a private
// folder, and a log catcher.
#include <zentavo/zentavo.h>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>

#include <testsupport.h>

#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>
#include <zentavo/holders.h>

namespace zvtest {

inline velk::BufferPtr newBuffer() {
  return velk::BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 0));
}

// Exact text of a value, "<none>" for NULL.
std::string text(const ZV_VALUE *v);
// "YYYYMMDD" of a date, "" for NULL.
std::string text(const VELK_DATE *d);
// A text getter's result, "" for NULL.
inline std::string text(const char *s) {
  return s ? s : "";
}
zv::ValuePtr value(const char *text, const char *currency = nullptr);
velk::DatePtr date(const char *yyyymmdd);

// A banking handle on a private folder ("zentavo" below a temporary folder), initialised.
class Banking {
public:
  Banking();
  ~Banking();
  ZV_BANKING *get() const { return banking_; }
  std::string folder() const { return dir_.path() + "/zentavo"; }
  const testsupport::TempDir &dir() const { return dir_; }

private:
  testsupport::TempDir dir_;
  ZV_BANKING *banking_;
};

// Collects the messages of the "zentavo" log domain (and of otherDomain when given) while it
// lives.
class LogCatcher {
public:
  explicit LogCatcher(const char *otherDomain = nullptr);
  ~LogCatcher();
  // Every message joined by line feeds.
  std::string all() const;
};

// The scripted test bank of the session tests (TESTBANK.md): a giro account with balances,
// statements and a standing order, a savings account that offers only balances and
// statements (its statement request fails), TAN methods "opt" (flicker), "pic" (image
// "c.png" in the script's folder), "sms" (text) and "app" (decoupled, two confirmations),
// transfers above 1000 or to kRejectedIban refused. extra goes into the bank group.
extern const char *const kPin;
extern const char *const kTan;
extern const char *const kGiroIban;
extern const char *const kRejectedIban;
std::string testBankScript(const std::string &extra = "");
// SHA-256 of text in lower-case hexadecimal.
std::string sha256Hex(const std::string &text);
// A bank message ("HNHBK:1:3+<12 digits>+...") with its header's size set to its length.
std::string withSize(std::string message);

// Sessions through ZV_Banking_SendCommands: a queued job (status 1) of the stored account,
// filled from its spec (or only naming the account id when there is no such spec), added to
// outbox; the jobs handed over in one list → the call's result; what the result context
// holds for an account (NULL when nothing), and how many transactions of a type.
ZV_TRANSACTION *queueJob(ZV_BANKING *banking, ZV_TRANSACTION_LIST *outbox, int command, uint32_t accountId);
int sendJobs(ZV_BANKING *banking, const std::vector<ZV_TRANSACTION *> &jobs, ZV_IMEXPORTER_CONTEXT *ctx);
ZV_IMEXPORTER_ACCOUNTINFO *accountInfoOf(const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t accountId);
int transactionCountOf(const ZV_IMEXPORTER_CONTEXT *ctx, uint32_t accountId, int type);

// What an import context holds: its account infos in order, and an account info's
// transactions of one type in order.
std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> infosOf(const ZV_IMEXPORTER_CONTEXT *ctx);
std::vector<ZV_TRANSACTION *> transactionsOf(ZV_IMEXPORTER_ACCOUNTINFO *info, int type);

}  // namespace zvtest
