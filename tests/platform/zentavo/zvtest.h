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

namespace zvtest {

template <typename T, void (*Free)(T *)>
struct Deleter {
  void operator()(T *p) const { Free(p); }
};
using ContextPtr = std::unique_ptr<ZV_IMEXPORTER_CONTEXT, Deleter<ZV_IMEXPORTER_CONTEXT, ZV_ImExporterContext_free>>;
using TransactionPtr = std::unique_ptr<ZV_TRANSACTION, Deleter<ZV_TRANSACTION, ZV_Transaction_free>>;
using ValuePtr = std::unique_ptr<ZV_VALUE, Deleter<ZV_VALUE, ZV_Value_free>>;
using DatePtr = std::unique_ptr<VELK_DATE, Deleter<VELK_DATE, VELK_Date_free>>;
using BufferPtr = std::unique_ptr<VELK_BUFFER, Deleter<VELK_BUFFER, VELK_Buffer_free>>;
using NodePtr = std::unique_ptr<VELK_DB_NODE, Deleter<VELK_DB_NODE, VELK_DB_Group_free>>;
using SpecPtr = std::unique_ptr<ZV_ACCOUNTSPEC, Deleter<ZV_ACCOUNTSPEC, ZV_AccountSpec_free>>;
using SpecListPtr = std::unique_ptr<ZV_ACCOUNTSPEC_LIST, Deleter<ZV_ACCOUNTSPEC_LIST, ZV_AccountSpec_List_free>>;
using BankInfoPtr = std::unique_ptr<ZV_BANKINFO, Deleter<ZV_BANKINFO, ZV_BankInfo_free>>;

inline BufferPtr newBuffer() {
  return BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 0));
}

// Exact text of a value, "<none>" for NULL.
std::string text(const ZV_VALUE *v);
// "YYYYMMDD" of a date, "" for NULL.
std::string text(const VELK_DATE *d);
// A text getter's result, "" for NULL.
inline std::string text(const char *s) {
  return s ? s : "";
}
ValuePtr value(const char *text, const char *currency = nullptr);
DatePtr date(const char *yyyymmdd);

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

// Collects the messages of the "zentavo" log domain while it lives.
class LogCatcher {
public:
  LogCatcher();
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

}  // namespace zvtest
