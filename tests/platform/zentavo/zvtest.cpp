// Helpers of the banking-layer tests.
#include "zvtest.h"

#include <velkano/logger.h>

#include <gtest/gtest.h>

namespace zvtest {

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

zv::ValuePtr value(const char *t, const char *currency) {
  zv::ValuePtr v(ZV_Value_fromString(t));
  if (v)
    ZV_Value_SetCurrency(v.get(), currency);
  return v;
}

velk::DatePtr date(const char *yyyymmdd) {
  return velk::DatePtr(VELK_Date_fromString(yyyymmdd));
}

Banking::Banking() {
  banking_ = ZV_Banking_new("brindor-test", folder().c_str(), 0);
  EXPECT_NE(banking_, nullptr);
  EXPECT_EQ(ZV_Banking_Init(banking_), 0);
}

Banking::~Banking() {
  ZV_Banking_Fini(banking_);
  ZV_Banking_free(banking_);
}

namespace {
std::vector<std::string> caught;
void catchMessage(const char *domain, int level, const char *text) {
  if (domain != nullptr && std::string(domain) == "zentavo")
    caught.push_back(text);
}
}  // namespace

LogCatcher::LogCatcher() {
  caught.clear();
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

}  // namespace zvtest
