#include <dialogs/business/ff_businesstext.h>

#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

FXString ffFullValueText(const STV_VALUE *value) {
  if (!value) return FXString();
  velk::BufferPtr buf = velk::newBuffer(32);
  if (STV_Value_toString(value, buf.get()) < 0) return FXString();
  FXString text(VELK_Buffer_GetStart(buf.get()), static_cast<FXint>(VELK_Buffer_GetUsedBytes(buf.get())));
  if (text.find('/') >= 0) return text;  // no finite decimal: the exact fraction
  const FXint point = text.find('.');
  const FXint decimals = point < 0 ? 0 : text.length() - point - 1;
  if (point < 0) text += '.';
  for (FXint i = decimals; i < 2; i++) text += '0';
  return text;
}

FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities) {
  FXString text = ffFullValueText(value);
  if (text.empty() || !commodities) return text;
  const BE_COMMODITY *c = BE_Commodity_List_GetById(commodities, commodityId);
  if (!c) return text;
  for (const char *label : {BE_Commodity_GetSymbol(c), BE_Commodity_GetCode(c), BE_Commodity_GetName(c)})
    if (label && *label) return text + " " + label;
  return text;
}

FXString ffFullValueAndUnitsText(const STV_VALUE *value, const char *units) {
  FXString text = ffFullValueText(value);
  if (!text.empty() && units && *units) text += FXString(" ") + units;
  return text;
}
