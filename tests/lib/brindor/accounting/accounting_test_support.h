#pragma once
// Owning holders and short helpers shared by the accounting tests.
#include <memory>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>

namespace acctest {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *p) const { FreeFn(p); }
};
template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

using Buffer = Owned<VELK_BUFFER, VELK_Buffer_free>;
using Value = Owned<STV_VALUE, STV_Value_free>;
using Date = Owned<VELK_DATE, VELK_Date_free>;
using DbNode = Owned<VELK_DB_NODE, VELK_DB_Group_free>;
using Commodity = Owned<BE_COMMODITY, BE_Commodity_free>;
using CommodityListPtr = Owned<BE_COMMODITY_LIST, BE_Commodity_List_free>;
using PriceListPtr = Owned<BE_PRICE_LIST, BE_Price_List_free>;
using Rule = Owned<BE_RULE, BE_Rule_free>;
using AccountTree = Owned<BE_ACCOUNT_TREE, BE_Account_Tree_free>;
using Account = Owned<BE_ACCOUNT, BE_Account_free>;
using Statement = Owned<BE_STATEMENT, BE_Statement_free>;
using StatementListPtr = Owned<BE_STATEMENT_LIST, BE_Statement_List_free>;
using Split = Owned<BE_SPLIT, BE_Split_free>;
using Transaction = Owned<BE_TRANSACTION, BE_Transaction_free>;
using TransactionListPtr = Owned<BE_TRANSACTION_LIST, BE_Transaction_List_free>;

inline Buffer newBuffer(const char *initial = "") {
  Buffer b(VELK_Buffer_new(nullptr, 64, 0, 0));
  VELK_Buffer_AppendString(b.get(), initial);
  return b;
}
inline std::string text(const VELK_BUFFER *b) {
  return std::string(VELK_Buffer_GetStart(b), VELK_Buffer_GetUsedBytes(b));
}
inline Value value(const char *text) { return Value(STV_Value_fromString(text)); }
inline Date date(const char *text) { return Date(VELK_Date_fromString(text)); }
// The exact text of a value, "<null>" for NULL.
inline std::string text(const STV_VALUE *v) {
  if (!v) return "<null>";
  Buffer b = newBuffer();
  STV_Value_toString(v, b.get());
  return text(b.get());
}
inline std::string str(const char *s) { return s ? s : "<null>"; }

// Collects the messages logged while it lives.
class LogCapture {
public:
  LogCapture() { previous_ = VELK_Logger_SetHookFn(&LogCapture::hook); current() = this; }
  ~LogCapture() { VELK_Logger_SetHookFn(previous_); current() = nullptr; }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;
  // True when some message at that level contains part.
  bool contains(int level, const std::string &part) const {
    for (const auto &[l, t] : lines_)
      if (l == level && t.find(part) != std::string::npos) return true;
    return false;
  }
  size_t count() const { return lines_.size(); }

private:
  static LogCapture *&current() {
    static LogCapture *c = nullptr;
    return c;
  }
  static void hook(const char *, int level, const char *text) {
    if (current()) current()->lines_.emplace_back(level, text ? text : "");
  }
  VELK_LOGGER_HOOK_FN previous_;
  std::vector<std::pair<int, std::string>> lines_;
};

}  // namespace acctest
