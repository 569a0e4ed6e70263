#include <app/ff_currencyrules.h>

#include <strings.h>

#include <cstdio>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

// Every column by which a record refers to a currency, with the kind of record it names.
struct CurrencyReference {
  int tableType;
  const char *column;
  const char *kind;
};

const CurrencyReference kCurrencyReferences[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "primaryCommodityId", FF_N_("accounts")},
    {BE_BOOK_TABLE_TYPE_ACCOUNT, "secondaryCommodityId", FF_N_("accounts")},
    {BE_BOOK_TABLE_TYPE_SPLIT, "commodityId", FF_N_("splits")},
    {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, "commodityId", FF_N_("account balances")},
    {BE_BOOK_TABLE_TYPE_SHAREPRICE, "commodityId", FF_N_("prices")},
    {BE_BOOK_TABLE_TYPE_SHAREPRICE, "priceCommodityId", FF_N_("prices")},
    {BE_BOOK_TABLE_TYPE_SHAREPRICE, "rangeCommodityId", FF_N_("prices")},
    {BE_BOOK_TABLE_TYPE_ITEM, "commodityId", FF_N_("items")},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "commodityId", FF_N_("item templates")},
    {BE_BOOK_TABLE_TYPE_JOB, "commodityId", FF_N_("jobs")},
    {BE_BOOK_TABLE_TYPE_PARTNER, "commodityId", FF_N_("partners")},
    {BE_BOOK_TABLE_TYPE_TAX, "commodityId", FF_N_("taxes")},
    {BE_BOOK_TABLE_TYPE_REFUELING, "commodityId", FF_N_("refuelings")},
};

}  // namespace

uint32_t ffCurrencyWithCode(const BE_COMMODITY_LIST *currencies, const char *code, uint32_t exceptId) {
  if (!currencies || !code) return 0;
  for (const BE_COMMODITY *c = BE_Commodity_List_First(currencies); c; c = BE_Commodity_List_Next(c)) {
    const char *other = BE_Commodity_GetCode(c);
    if (BE_Commodity_GetId(c) != exceptId && other && strcasecmp(other, code) == 0) return BE_Commodity_GetId(c);
  }
  return 0;
}

int ffCurrencyUsers(BE_BOOK *book, uint32_t currencyId, std::vector<std::string> *kinds) {
  for (const CurrencyReference &ref : kCurrencyReferences) {
    if (!kinds->empty() && kinds->back() == ref.kind) continue;
    char query[96];
    std::snprintf(query, sizeof(query), "$%s==%u", ref.column, currencyId);
    uint32_t dbId = 0;
    const int rv = BE_Book_GetFirstDbIdForQuery(book, ref.tableType, query, &dbId);
    if (rv == 0)
      kinds->push_back(ref.kind);
    else if (rv != VELK_ERROR_NOT_FOUND)
      return rv;
  }
  return 0;
}

bool ffMayDeleteCurrency(FF_App *app, FXWindow *owner, uint32_t currencyId) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return false;
  std::vector<std::string> kinds;
  if (const int rv = ffCurrencyUsers(book, currencyId, &kinds); rv < 0) {
    FF_ShowDatabaseError(app, owner, "Unable to find the records that use the currency (%d)", rv);
    return false;
  }
  if (kinds.empty()) return true;
  FXString list;
  for (const std::string &kind : kinds) list += FXString(list.empty() ? "" : ", ") + FF_Tr(kind.c_str());
  FF_ShowErrorBox(app, owner, "Delete Currency",
                  FXStringFormat(FF_Tr("The currency cannot be deleted: it is still used by %s."), list.text()));
  return false;
}

FXString ffSmallestUnitText(const STV_VALUE *unit) {
  // A new record carries a zero value where no unit was ever set.
  if (!unit || STV_Value_IsZero(unit)) return "0.01";
  const FXString text = ffFullAmountText(unit);
  return text.empty() ? FXString("0.01") : text;
}
