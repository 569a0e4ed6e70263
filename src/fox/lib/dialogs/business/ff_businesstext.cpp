/*
 * Puts a unit behind a number written in full; an empty number text stays empty, so a unit never
 * stands alone.
 */
#include <dialogs/business/ff_businesstext.h>

#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>

FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities) {
  FXString text = ffFullValueText(value);
  if (text.empty() || !commodities) return text;
  const BE_COMMODITY *c = BE_Commodity_List_GetById(commodities, commodityId);
  if (!c) return text;
  // The first label that is neither NULL nor empty wins, so a commodity without a symbol shows its
  // code.
  for (const char *label : {BE_Commodity_GetSymbol(c), BE_Commodity_GetCode(c), BE_Commodity_GetName(c)})
    if (label && *label) return text + " " + label;
  return text;
}

FXString ffFullValueAndUnitsText(const STV_VALUE *value, const char *units) {
  FXString text = ffFullValueText(value);
  if (!text.empty() && units && *units) text += FXString(" ") + units;
  return text;
}
