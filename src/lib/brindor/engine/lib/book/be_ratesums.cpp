// The sums of an invoice per tax rate, the tax of each rate rounded once.
#include <engine/lib/book/be_ratesums.h>

#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_tax_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/init.h>

namespace {

// Adds up invoice lines by currency and tax id in two phases. Adding a line only raises the net
// and the line taxes of its group; the finish step derives tax, gross and totals from them. It
// must therefore run after the last line and before any derived value is read. It leaves its two
// inputs unchanged, so further lines can follow and the finish step can be repeated.
struct RateGroup {
  uint32_t commodityId = 0;
  uint32_t taxId = 0;
  stv::ValuePtr net{STV_Value_new()};
  stv::ValuePtr lineTaxes{STV_Value_new()};  // the lines' own tax sums added
  stv::ValuePtr tax{STV_Value_new()};
  stv::ValuePtr gross{STV_Value_new()};
};

void addLineValue(STV_VALUE *sum, const STV_VALUE *value) {
  if (value) STV_Value_AddValue(sum, value);
}

// Reads a whole table of the book into list; an empty table, or one the book does not have
// open (a book made without it), leaves it empty.
template <typename List>
int readRateTable(BE_BOOK *book, int tableType, int (*read)(BE_BOOK *, int, List *), List *list) {
  // A table id of 0 means the table is not open, so no read is tried.
  if (BE_Book_GetTableId(book, tableType) == 0) return 0;
  const int rv = read(book, tableType, list);
  return rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

}  // namespace

// The three totals are not touched when a line is added; BE_RateSums_Finish rebuilds them from the
// rates.
struct BE_RATESUMS {
  std::vector<RateGroup> rates;
  stv::ValuePtr net{STV_Value_new()};
  stv::ValuePtr tax{STV_Value_new()};
  stv::ValuePtr gross{STV_Value_new()};
};

BE_RATESUMS *BE_RateSums_new(void) { return new BE_RATESUMS; }

void BE_RateSums_free(BE_RATESUMS *sums) { delete sums; }

void BE_RateSums_AddLine(BE_RATESUMS *sums, uint32_t commodityId, uint32_t taxId, const STV_VALUE *net,
                         const STV_VALUE *lineTax) {
  VELK_ASSERT(sums);
  RateGroup *rate = nullptr;
  // Both ids form the key: tax 1 in currencies 1 and 2 makes two groups. A group is added only
  // when this scan finds none, so at most one can match.
  for (RateGroup &r : sums->rates)
    if (r.taxId == taxId && r.commodityId == commodityId) rate = &r;
  if (!rate) {
    sums->rates.emplace_back();
    // Taken after the insertion, because growing the vector can move the groups and invalidate
    // older pointers to them.
    rate = &sums->rates.back();
    rate->commodityId = commodityId;
    rate->taxId = taxId;
  }
  addLineValue(rate->net.get(), net);
  addLineValue(rate->lineTaxes.get(), lineTax);
}

void BE_RateSums_AddItem(BE_RATESUMS *sums, const BE_ITEM *item, int buy, uint32_t defaultCommodityId) {
  // Commodity id 0 means the line names no currency.
  const uint32_t commodityId = BE_Item_GetCommodityId(item) ? BE_Item_GetCommodityId(item) : defaultCommodityId;
  if (buy)
    BE_RateSums_AddLine(sums, commodityId, BE_Item_GetBuyTaxId(item), BE_Item_GetBuyPriceValue(item),
                        BE_Item_GetBuyTaxSumValue(item));
  else
    BE_RateSums_AddLine(sums, commodityId, BE_Item_GetSellTaxId(item), BE_Item_GetSellPriceValue(item),
                        BE_Item_GetSellTaxSumValue(item));
}

void BE_RateSums_AddJob(BE_RATESUMS *sums, const BE_JOB *job, int buy) {
  for (const BE_ITEM *item = BE_Job_GetFirstItem(job); item; item = BE_Item_List_Next(item))
    BE_RateSums_AddItem(sums, item, buy, BE_Job_GetCommodityId(job));
}

void BE_RateSums_Finish(BE_RATESUMS *sums, const BE_TAX_LIST *taxes, const BE_COMMODITY_LIST *currencies) {
  VELK_ASSERT(sums);
  stv::ValuePtr zero(STV_Value_new());
  // The totals restart from zero so that a repeated call does not count the rates twice. The gross
  // total needs no reset, as it is overwritten at the end.
  STV_Value_SetValue(sums->net.get(), zero.get());
  STV_Value_SetValue(sums->tax.get(), zero.get());
  for (RateGroup &r : sums->rates) {
    // Id 0 is never looked up. Without a tax the group falls back to the sum of its lines' own
    // taxes.
    const BE_TAX *tax = r.taxId != 0 && taxes ? BE_Tax_List_GetById(taxes, r.taxId) : nullptr;
    const BE_COMMODITY *currency =
        r.commodityId != 0 && currencies ? BE_Commodity_List_GetById(currencies, r.commodityId) : nullptr;
    const STV_VALUE *unit = currency ? BE_Commodity_GetSmallestUnit(currency) : nullptr;
    // Three lines of net 0.33 at 19 % make 0.99 and a tax of 0.1881, rounded to 0.19. Rounding
    // each line would give 3 × 0.06 = 0.18, which is why the lines' own taxes are not used here.
    if (tax && BE_Tax_GetType(tax) == BE_Tax_Type_PercentualAmount && BE_Tax_GetAmount(tax))
      BE_Tax_CalcFromNetSum(tax, unit, r.net.get(), r.tax.get());
    else
      STV_Value_SetValue(r.tax.get(), r.lineTaxes.get());
    STV_Value_SetValue(r.gross.get(), r.net.get());
    STV_Value_AddValue(r.gross.get(), r.tax.get());
    STV_Value_AddValue(sums->net.get(), r.net.get());
    STV_Value_AddValue(sums->tax.get(), r.tax.get());
  }
  STV_Value_SetValue(sums->gross.get(), sums->net.get());
  STV_Value_AddValue(sums->gross.get(), sums->tax.get());
}

int BE_Book_ReadRateLists(BE_BOOK *book, BE_TAX_LIST *taxes, BE_COMMODITY_LIST *currencies) {
  VELK_ASSERT(book);
  const int rv = readRateTable(book, BE_BOOK_TABLE_TYPE_TAX, BE_Book_ReadTaxList, taxes);
  // A failed tax read returns at once and leaves the currencies unread.
  return rv < 0 ? rv : readRateTable(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Book_ReadCommodityList, currencies);
}

int BE_Book_CalcJobRateSums(BE_BOOK *book, const BE_JOB *job, int buy, BE_RATESUMS *sums) {
  VELK_ASSERT(job);
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  // Both lists are read before any line is added, so a failed read leaves sums as the caller
  // passed it.
  if (int rv = BE_Book_ReadRateLists(book, taxes.get(), currencies.get()); rv < 0) return rv;
  // Nothing clears sums first: a second job passed with the same sums adds to the first, and the
  // finish step then covers both.
  BE_RateSums_AddJob(sums, job, buy);
  BE_RateSums_Finish(sums, taxes.get(), currencies.get());
  return 0;
}

int BE_RateSums_GetCount(const BE_RATESUMS *sums) { return static_cast<int>(sums->rates.size()); }

// The at() call throws std::out_of_range when i is outside the rates, also for a negative i, which
// turns into a huge index.
uint32_t BE_RateSums_GetCommodityId(const BE_RATESUMS *sums, int i) { return sums->rates.at(i).commodityId; }

uint32_t BE_RateSums_GetTaxId(const BE_RATESUMS *sums, int i) { return sums->rates.at(i).taxId; }

// Current after each added line, while tax and gross wait for the finish step.
const STV_VALUE *BE_RateSums_GetNet(const BE_RATESUMS *sums, int i) { return sums->rates.at(i).net.get(); }

const STV_VALUE *BE_RateSums_GetTax(const BE_RATESUMS *sums, int i) { return sums->rates.at(i).tax.get(); }

const STV_VALUE *BE_RateSums_GetGross(const BE_RATESUMS *sums, int i) { return sums->rates.at(i).gross.get(); }

const STV_VALUE *BE_RateSums_GetTotalNet(const BE_RATESUMS *sums) { return sums->net.get(); }

const STV_VALUE *BE_RateSums_GetTotalTax(const BE_RATESUMS *sums) { return sums->tax.get(); }

const STV_VALUE *BE_RateSums_GetTotalGross(const BE_RATESUMS *sums) { return sums->gross.get(); }
