#pragma once
// Shared by the depot reading, the overview and the trade import: owning holders of the
// depot's record lists and value arithmetic on optional figures.
#include <string>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>

namespace be_trade {

using velk::Owned;
using stv::ValuePtr;

// total += part, only when both are present (an absent figure stays absent, an absent part
// is skipped).
inline void addIfPresent(STV_VALUE *total, const STV_VALUE *part) {
  if (total && part) STV_Value_AddValue(total, part);
}

// The day in the template's form ("YYYY-MM-DD"); empty without a day.
inline std::string dayText(const VELK_DATE *day, const char *tmpl) {
  if (!day) return std::string();
  velk::BufferPtr b(VELK_Buffer_new(nullptr, 16, 0, 0));
  VELK_Date_toStringWithTemplate(day, tmpl, b.get());
  return VELK_Buffer_GetStart(b.get());
}

}  // namespace be_trade
