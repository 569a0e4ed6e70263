// Display path of commodities and the lookup by that path.
#include <engine/lib/book/be_commodity_fns.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/error.h>
#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_commodity_p.h"

using namespace be_accounting_detail;

// Builds the text by which a commodity is shown and finds the first list entry whose text begins
// with a given path; both use the same builder, so a change of its format also changes what a
// lookup matches. A separate pair of functions judges amounts: the unit check runs first, and its
// refusal ends the whole-multiple test before anything is divided.
int BE_Commodity_PathToBuffer(const BE_COMMODITY *st, VELK_BUFFER *buf) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  VELK_ASSERT(buf);
  // The code leads when present: "EUR" with the name "Euro" gives "EUR (Euro)". The name stands
  // alone just when there is no code, and the id is the last resort.
  if (hasText(st->code)) {
    VELK_Buffer_AppendString(buf, st->code);
    if (hasText(st->name)) VELK_Buffer_AppendArgs(buf, " (%s)", st->name);
    return 0;
  }
  if (hasText(st->name)) {
    VELK_Buffer_AppendString(buf, st->name);
    return 0;
  }
  if (st->id != 0) {
    VELK_Buffer_AppendArgs(buf, " [%u]", st->id);
    return 0;
  }
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Not enough data to generate a unique string");
  return VELK_ERROR_NO_DATA;
}

BE_COMMODITY *BE_Commodity_List_GetByPath(const BE_COMMODITY_LIST *st, const char *path) {
  VELK_ASSERT(st);
  VELK_ASSERT(path);
  velk::BufferPtr buffer = newBuffer(256);
  for (BE_COMMODITY *commodity = BE_Commodity_List_First(st); commodity;
       commodity = BE_Commodity_List_Next(commodity)) {
    // The builder appends, so without this reset the second record would be matched against the
    // first one's text followed by its own.
    VELK_Buffer_Reset(buffer.get());
    // A commodity without a path leaves the buffer empty and so matches only "".
    if (BE_Commodity_PathToBuffer(commodity, buffer.get()) < 0) VELK_Buffer_Reset(buffer.get());
    if (startsWithNoCase(VELK_Buffer_GetStart(buffer.get()), path)) return commodity;
  }
  return nullptr;
}

int BE_Commodity_IsWholeInSmallestUnit(const BE_COMMODITY *commodity, const STV_VALUE *value) {
  const STV_VALUE *unit = commodity ? BE_Commodity_GetSmallestUnit(commodity) : nullptr;
  if (value == nullptr || !BE_Commodity_IsValidSmallestUnit(unit)) return 0;
  // The division changes its first operand in place, so it works on a copy and leaves the caller's
  // amount alone.
  stv::ValuePtr steps(STV_Value_dup(value));
  stv::ValuePtr cent(STV_Value_fromString("0.01"));
  if (STV_Value_DivValue(steps.get(), unit && !STV_Value_IsZero(unit) ? unit : cent.get()) < 0) return 0;
  // A whole number of steps reads back from its text without decimals.
  velk::BufferPtr text = velk::newBuffer(32);
  if (STV_Value_toHumanReadableString(steps.get(), text.get(), 0) < 0) return 0;
  stv::ValuePtr whole(STV_Value_fromString(VELK_Buffer_GetStart(text.get())));
  // With unit 1, 1000.4 loses its decimals in the text and the number read back differs; 12.34 at
  // unit 0.01 gives 1234, which reads back equal.
  return whole && STV_Value_Compare(whole.get(), steps.get()) == 0;
}

int BE_Commodity_IsValidSmallestUnit(const STV_VALUE *unit) {
  if (!unit) return 0;
  stv::ValuePtr one(STV_Value_fromString("1"));
  // The upper bound is inclusive: 1 passes, 100 does not.
  return STV_Value_IsPositive(unit) && STV_Value_Compare(unit, one.get()) <= 0;
}
