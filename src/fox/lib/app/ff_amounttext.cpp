/*
 * Turns amounts into display text and checks amounts against units. The STV_VALUE forms all pass
 * through withUnit, which is given one of two writers, rounded or full, and a unit text; the
 * commodity forms first look up a label to use as that unit. withUnit keeps one static buffer
 * between calls, so these functions must not run on two threads at once.
 */
#include <app/ff_amounttext.h>

#include <algorithm>

#include <engine/be_utils.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <zentavo/value.h>

#include <app/ff_tr.h>

namespace {

// The number followed by " unit" when unit is not empty; empty for NULL or a failed text.
FXString withUnit(const STV_VALUE *value, const char *unit, int (*write)(const STV_VALUE *, VELK_BUFFER *)) {
  if (value == nullptr) return FXString();
  // One buffer for every text: the GUI formats on one thread, and a tree formats thousands.
  static velk::BufferPtr buf = velk::newBuffer(64);
  // The writers add to the buffer, and writeFull scans it from the start, so leftovers of the
  // previous amount would end up in this one.
  VELK_Buffer_Reset(buf.get());
  if (write(value, buf.get()) < 0) return FXString();
  if (unit && *unit) {
    VELK_Buffer_AppendByte(buf.get(), ' ');
    VELK_Buffer_AppendString(buf.get(), unit);
  }
  // The string takes its own copy, so the next call can reuse the buffer without changing texts
  // already returned.
  return FXString(VELK_Buffer_GetStart(buf.get()), static_cast<FXint>(VELK_Buffer_GetUsedBytes(buf.get())));
}

int writeRounded(const STV_VALUE *value, VELK_BUFFER *buf) { return STV_Value_toHumanReadableString(value, buf, 2); }

// The exact text, padded to two decimals; a fraction ("1/3") stays as it is.
int writeFull(const STV_VALUE *value, VELK_BUFFER *buf) {
  if (int rv = STV_Value_toString(value, buf); rv < 0) return rv;
  // These pointers are last used before the first append, which may move the buffer's memory.
  const char *start = VELK_Buffer_GetStart(buf);
  const char *end = start + VELK_Buffer_GetUsedBytes(buf);
  if (std::find(start, end, '/') != end) return 0;
  const char *point = std::find(start, end, '.');
  // "8.875" has three decimals and gets nothing added, "2.5" has one and becomes "2.50", and "10"
  // has no point, so it gets one and two zeros: "10.00".
  const long decimals = point == end ? 0 : end - point - 1;
  if (point == end) VELK_Buffer_AppendByte(buf, '.');
  for (long i = decimals; i < 2; i++) VELK_Buffer_AppendByte(buf, '0');
  return 0;
}

}  // namespace

FXString ffAmountText(const STV_VALUE *value) { return withUnit(value, nullptr, writeRounded); }

FXString ffAmountText(const ZV_VALUE *value) {
  if (value == nullptr) return FXString();
  // A value of another library with its own writer, so it does not fit withUnit and uses a buffer
  // of its own.
  velk::BufferPtr buf = velk::newBuffer(32);
  if (ZV_Value_toHumanReadableString(value, buf.get(), 2, 0) < 0) return FXString();
  return FXString(VELK_Buffer_GetStart(buf.get()), static_cast<FXint>(VELK_Buffer_GetUsedBytes(buf.get())));
}

FXString ffAmountText(const STV_VALUE *value, const char *unit) { return withUnit(value, unit, writeRounded); }

FXString ffAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities) {
  return withUnit(value, ffCommodityLabel(commodityId, commodities), writeRounded);
}

FXString ffFullAmountText(const STV_VALUE *value) { return withUnit(value, nullptr, writeFull); }

FXString ffFullAmountText(const STV_VALUE *value, const char *unit) { return withUnit(value, unit, writeFull); }

FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities) {
  return withUnit(value, ffCommodityLabel(commodityId, commodities), writeFull);
}

// The result is not the caller's to free and should not be used after the list is gone.
const char *ffCommodityLabel(uint32_t commodityId, const BE_COMMODITY_LIST *commodities) {
  const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetById(commodities, commodityId) : nullptr;
  if (c == nullptr) return "";
  for (const char *label : {BE_Commodity_GetSymbol(c), BE_Commodity_GetCode(c), BE_Commodity_GetName(c)})
    if (label && *label) return label;
  return "";
}

FXString ffNotInSmallestUnit(const STV_VALUE *value, const BE_COMMODITY *commodity) {
  if (!value || !commodity || BE_Commodity_IsWholeInSmallestUnit(commodity, value)) return FXString();
  const STV_VALUE *unit = BE_Commodity_GetSmallestUnit(commodity);
  const char *code = BE_Commodity_GetCode(commodity);
  // The symbol is passed over here, unlike in ffCommodityLabel: the message names the code, or the
  // name if there is no code.
  const char *name = code && *code ? code : BE_Commodity_GetName(commodity);
  // Writes the value unrounded. Rounded to two decimals, 1.004 would read "1.00", and the message
  // would deny that 1.00 is a multiple of 0.01.
  const auto exact = [](const STV_VALUE *v) {
    velk::BufferPtr buf = velk::newBuffer(32);
    STV_Value_toString(v, buf.get());
    return FXString(VELK_Buffer_GetStart(buf.get()));
  };
  // The temporary strings made by exact live until the whole expression ends, so their text
  // pointers hold while the message is formatted. A missing or zero smallest unit is shown as
  // 0.01.
  return FXStringFormat(FF_Tr("%s is no whole multiple of %s, the smallest unit of %s."), exact(value).text(),
                        unit && !STV_Value_IsZero(unit) ? exact(unit).text() : "0.01", name ? name : "");
}

bool ffAmountNamesUnit(const char *text) {
  velk::BufferPtr number = velk::newBuffer(32), unit = velk::newBuffer(16);
  // A text that cannot be parsed counts as naming no unit.
  return BE_Utils_ParseValueAndUnits(text, number.get(), unit.get()) == 0 && *VELK_Buffer_GetStart(unit.get()) != 0;
}
