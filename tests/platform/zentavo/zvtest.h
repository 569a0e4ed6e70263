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

// Collects the messages of the "zentavo" log domain while it lives.
class LogCatcher {
public:
  LogCatcher();
  ~LogCatcher();
  // Every message joined by line feeds.
  std::string all() const;
};

}  // namespace zvtest
