#pragma once
// Owning holders and short builders shared by the business tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/logger.h>

namespace biztest {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *p) const { FreeFn(p); }
};
template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

using Buffer = Owned<VELK_BUFFER, VELK_Buffer_free>;
using Value = Owned<STV_VALUE, STV_Value_free>;
using Partner = Owned<BE_PARTNER, BE_Partner_free>;
using PartnerList = Owned<BE_PARTNER_LIST, BE_Partner_List_free>;
using Tax = Owned<BE_TAX, BE_Tax_free>;
using TaxList = Owned<BE_TAX_LIST, BE_Tax_List_free>;
using Item = Owned<BE_ITEM, BE_Item_free>;
using ItemList = Owned<BE_ITEM_LIST, BE_Item_List_free>;
using Job = Owned<BE_JOB, BE_Job_free>;
using JobList = Owned<BE_JOB_LIST, BE_Job_List_free>;
using Task = Owned<BE_TASK, BE_Task_free>;
using TaskList = Owned<BE_TASK_LIST, BE_Task_List_free>;

inline Buffer newBuffer(const char *initial = "") {
  Buffer b(VELK_Buffer_new(nullptr, 64, 0, 0));
  VELK_Buffer_AppendString(b.get(), initial);
  return b;
}
inline std::string text(const VELK_BUFFER *b) {
  return std::string(VELK_Buffer_GetStart(b), VELK_Buffer_GetUsedBytes(b));
}
// A value from its text; NULL for NULL.
inline Value value(const char *text) { return Value(text ? STV_Value_fromString(text) : nullptr); }
inline Value zero() { return Value(STV_Value_new()); }
// Exact comparison of a value with a decimal text; "<null>" stands for no value.
inline bool equals(const STV_VALUE *v, const char *expected) {
  if (!v || !expected) return !v && !expected;
  Value e = value(expected);
  return STV_Value_Compare(v, e.get()) == 0;
}
inline std::string text(const STV_VALUE *v) {
  if (!v) return "<null>";
  Buffer b = newBuffer();
  STV_Value_toString(v, b.get());
  return text(b.get());
}

// The amounts of one side of an item line; NULL leaves the value absent.
struct SideAmounts {
  uint32_t taxId = 0;
  const char *price = nullptr;
  const char *taxSum = nullptr;
};

// An item line with the given amounts on the buy and sell side (absent where NULL).
inline BE_ITEM *newItem(const SideAmounts &buy, const SideAmounts &sell) {
  BE_ITEM *item = BE_Item_new();
  Value v = value(buy.price);
  BE_Item_SetBuyPriceValue(item, v.get());
  v = value(buy.taxSum);
  BE_Item_SetBuyTaxSumValue(item, v.get());
  BE_Item_SetBuyTaxId(item, buy.taxId);
  v = value(sell.price);
  BE_Item_SetSellPriceValue(item, v.get());
  v = value(sell.taxSum);
  BE_Item_SetSellTaxSumValue(item, v.get());
  BE_Item_SetSellTaxId(item, sell.taxId);
  return item;
}

// Collects the messages logged while it lives.
class LogCapture {
public:
  LogCapture() {
    current() = this;
    previous_ = VELK_Logger_SetHookFn(&LogCapture::hook);
  }
  ~LogCapture() {
    VELK_Logger_SetHookFn(previous_);
    current() = nullptr;
  }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;
  // Number of messages at level whose text contains part.
  int count(int level, const std::string &part) const {
    int n = 0;
    for (const auto &[l, t] : lines_)
      if (l == level && t.find(part) != std::string::npos) n++;
    return n;
  }
  size_t size() const { return lines_.size(); }

private:
  static LogCapture *&current() {
    static LogCapture *c = nullptr;
    return c;
  }
  static void hook(const char *, int level, const char *text) {
    if (current()) current()->lines_.emplace_back(level, text ? text : "");
  }
  VELK_LOGGER_HOOK_FN previous_ = nullptr;
  std::vector<std::pair<int, std::string>> lines_;
};

}  // namespace biztest
