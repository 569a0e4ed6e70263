// The tax of an invoice in another currency than the euro, stated also in euro as a German
// tax office asks: each rate's tax converted with the book's price of its currency on the
// invoice's day (a price of the currency in euro, or of the euro in the currency).
#include <print/br_print.h>

#include <strings.h>

#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_tax_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "br_print_p.h"

namespace {

const BE_COMMODITY *euroOf(const BE_COMMODITY_LIST *currencies) {
  for (const BE_COMMODITY *c = currencies ? BE_Commodity_List_First(currencies) : nullptr; c;
       c = BE_Commodity_List_Next(c))
    if (BE_Commodity_GetCode(c) && strcasecmp(BE_Commodity_GetCode(c), "EUR") == 0) return c;
  return nullptr;
}

const char *labelOf(const BE_COMMODITY *c) {
  const char *code = BE_Commodity_GetCode(c);
  return code && *code ? code : BE_Commodity_GetName(c) ? BE_Commodity_GetName(c) : "";
}

// The euro one unit of the currency was worth on the day, from the book's prices; NULL when
// the book has none of that day (or the prices cannot be read, logged).
STV_VALUE *euroPerUnit(BE_BOOK *book, uint32_t currencyId, uint32_t euroId, const VELK_DATE *day) {
  be::PriceListPtr prices(BE_Price_List_new());
  if (int rv = BE_Book_ReadPriceList(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, prices.get()); rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the book's prices (%d)", rv);
    return nullptr;
  }
  for (const BE_PRICE *p = BE_Price_List_First(prices.get()); p; p = BE_Price_List_Next(p)) {
    const STV_VALUE *amount = BE_Price_GetPriceAmount(p);
    if (!amount || STV_Value_IsZero(amount) || !BE_Price_GetDate(p) ||
        VELK_Date_Compare(BE_Price_GetDate(p), day) != 0)
      continue;
    if (BE_Price_GetCommodityId(p) == currencyId && BE_Price_GetPriceCommodityId(p) == euroId)
      return STV_Value_dup(amount);
    if (BE_Price_GetCommodityId(p) == euroId && BE_Price_GetPriceCommodityId(p) == currencyId) {
      STV_VALUE *inverse = STV_Value_fromString("1");
      STV_Value_DivValue(inverse, amount);
      return inverse;
    }
  }
  return nullptr;
}

// Whether the job's document states its tax: an invoice of the business in a currency the
// book knows that is not the euro, while the book has a euro.
bool needsEuroTax(const BE_JOB *job, int incoming, const BE_COMMODITY_LIST *currencies, const BE_COMMODITY **euro,
                  const BE_COMMODITY **currency) {
  if (incoming || BE_Job_GetType(job) != BE_Job_Type_Invoice) return false;
  *euro = euroOf(currencies);
  *currency = currencies ? BE_Commodity_List_GetById(currencies, BE_Job_GetCommodityId(job)) : nullptr;
  return *euro && *currency && *currency != *euro;
}

std::string dayText(const VELK_DATE *day) {
  velk::BufferPtr buf = velk::newBuffer(16);
  if (!day || VELK_Date_toStringWithTemplate(day, "DD.MM.YYYY", buf.get()) < 0) return "(no date)";
  return VELK_Buffer_GetStart(buf.get());
}

}  // namespace

int BR_Print_MissingEuroPrice(BE_BOOK *book, const BE_JOB *job, int incoming, VELK_BUFFER *words) {
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  if (BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get()) < 0) return 0;
  const BE_COMMODITY *euro = nullptr, *currency = nullptr;
  if (!needsEuroTax(job, incoming, currencies.get(), &euro, &currency)) return 0;
  stv::ValuePtr rate(euroPerUnit(book, BE_Commodity_GetId(currency), BE_Commodity_GetId(euro),
                                 BE_Job_GetEnterDate(job)));
  if (rate) return 0;
  if (words)
    VELK_Buffer_AppendArgs(words, "price of %s in EUR on %s", labelOf(currency),
                           dayText(BE_Job_GetEnterDate(job)).c_str());
  return 1;
}

int brAddEuroVars(BE_BOOK *book, const BE_JOB *job, int incoming, const BE_COMMODITY_LIST *currencies,
                  const BE_TAX_LIST *taxes, const Style &style, VELK_DB_NODE *vars) {
  const BE_COMMODITY *euro = nullptr, *currency = nullptr;
  if (!needsEuroTax(job, incoming, currencies, &euro, &currency)) return 0;
  stv::ValuePtr rate(euroPerUnit(book, BE_Commodity_GetId(currency), BE_Commodity_GetId(euro),
                                 BE_Job_GetEnterDate(job)));
  if (!rate) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No price of %s in EUR on %s: the invoice cannot state its tax in euro",
                   labelOf(currency), dayText(BE_Job_GetEnterDate(job)).c_str());
    return VELK_ERROR_NOT_FOUND;
  }
  be::RateSumsPtr sums(BE_RateSums_new());
  BE_RateSums_AddJob(sums.get(), job, 0);
  BE_RateSums_Finish(sums.get(), taxes, currencies);
  // Each rate's tax in euro, rounded once to the euro's smallest unit; the total is their sum.
  VELK_DB_NODE *group = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_OVERWRITE_GROUPS, "euro");
  stv::ValuePtr total(STV_Value_new());
  for (int i = 0; i < BE_RateSums_GetCount(sums.get()); i++) {
    const STV_VALUE *rateTax = BE_RateSums_GetTax(sums.get(), i);
    stv::ValuePtr tax(rateTax ? STV_Value_dup(rateTax) : STV_Value_new());
    STV_Value_MultValue(tax.get(), rate.get());
    BE_Tax_RoundToUnit(tax.get(), BE_Commodity_GetSmallestUnit(euro));
    STV_Value_AddValue(total.get(), tax.get());
    const std::string name = "tax" + std::to_string(i + 1);
    brSetPrintAmount(group, name.c_str(), tax.get(), BE_Commodity_GetId(euro), currencies, style);
  }
  brSetPrintAmount(group, "taxSum", total.get(), BE_Commodity_GetId(euro), currencies, style);
  velk::BufferPtr rateText = velk::newBuffer(16);
  STV_Value_toString(rate.get(), rateText.get());
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "rate",
                       brStyledNumber(VELK_Buffer_GetStart(rateText.get()), style).c_str());
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "currency", labelOf(currency));
  brSetPrintDate(group, "date", BE_Job_GetEnterDate(job), style);
  return 0;
}
