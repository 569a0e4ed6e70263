// Invoice and payment transactions from business jobs.
#include "engine/lib/business/be_invoice.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <strovia/holders.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace {

stv::ValuePtr newValue() { return stv::ValuePtr(STV_Value_new()); }

// A copy of value multiplied by sign (+1 or -1); no value for no value.
stv::ValuePtr signedCopy(const STV_VALUE *value, int sign) {
  stv::ValuePtr copy(value ? STV_Value_dup(value) : nullptr);
  if (copy && sign < 0) STV_Value_Negate(copy.get());
  return copy;
}

void addSplit(BE_TRANSACTION *transaction, uint32_t accountId, uint32_t commodityId,
              const STV_VALUE *amount, const char *memo = nullptr) {
  BE_SPLIT *split = BE_Split_new();
  BE_Split_SetTransactionId(split, BE_Transaction_GetId(transaction));
  BE_Split_SetAccountId(split, accountId);
  BE_Split_SetCommodityId(split, commodityId);
  BE_Split_SetAmount(split, amount);
  if (memo) BE_Split_SetMemo(split, memo);
  BE_Transaction_AddSplit(transaction, split);
}

// One side of an invoice. partnerSign is the sign of the partner's split: a sent invoice
// raises the receivable, a received one the payable (a liability, so negative).
struct InvoiceSide {
  STV_VALUE *(*price)(const BE_ITEM *);
  uint32_t (*account)(const BE_ITEM *);
  int partnerSign;
  bool movesCostOfSales;
};

constexpr InvoiceSide kSellInvoice{&BE_Item_GetSellPriceValue, &BE_Item_GetSellAccountId, +1, true};
constexpr InvoiceSide kBuyInvoice{&BE_Item_GetBuyPriceValue, &BE_Item_GetBuyAccountId, -1, false};

// The tax split: on the tax's account, or without account and marked by its memo when the
// book has no such tax.
void addTaxSplit(BE_TRANSACTION *transaction, const BE_TAX_LIST *taxes, uint32_t taxId,
                 uint32_t commodityId, const STV_VALUE *amount) {
  const BE_TAX *tax = taxId != 0 ? BE_Tax_List_GetById(taxes, taxId) : nullptr;
  if (tax) {
    addSplit(transaction, BE_Tax_GetAccountId(tax), commodityId, amount);
    return;
  }
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Tax not found");
  addSplit(transaction, 0, commodityId, amount,
           VELK_I18N_Translate("brindor", "Split for unknown tax"));
}

void addItemSplits(BE_TRANSACTION *transaction, const BE_JOB *job, const BE_ITEM *item, const InvoiceSide &side) {
  // The line's own currency, the job's where it names none (as its rate's).
  const uint32_t commodityId = BE_Item_GetCommodityId(item) ? BE_Item_GetCommodityId(item) : BE_Job_GetCommodityId(job);
  addSplit(transaction, side.account(item), commodityId, signedCopy(side.price(item), -side.partnerSign).get());
  const uint32_t buyAccountId = BE_Item_GetBuyAccountId(item);
  const uint32_t costOfSalesAccountId = BE_Item_GetCostOfSalesAccountId(item);
  if (side.movesCostOfSales && buyAccountId != 0 && costOfSalesAccountId != 0) {
    const STV_VALUE *buyPrice = BE_Item_GetBuyPriceValue(item);
    addSplit(transaction, costOfSalesAccountId, commodityId, buyPrice);
    addSplit(transaction, buyAccountId, commodityId, signedCopy(buyPrice, -1).get());
  }
}

// Per currency of the lines: the gross total on the partner's account; per line its net on
// the line's account (and the cost of sales moved); per rate its tax, computed once from the
// rate's net, on the tax's account, where it is not zero. A rate without tax id gets its split
// only for a tax sum of its lines: the sum is in the partner's split, so it needs its counter
// split.
int invoiceSplits(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                  const InvoiceSide &side, uint32_t partnerAccountId) {
  VELK_ASSERT(book);
  VELK_ASSERT(job);
  VELK_ASSERT(transaction);
  // The tax splits need the taxes' accounts: a book without its tax table books nothing.
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TAX) == 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the taxes (%d)", VELK_ERROR_NOT_OPEN);
    return VELK_ERROR_NOT_OPEN;
  }
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadRateLists(book, taxes.get(), currencies.get()); rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the taxes or currencies (%d)", rv);
    return rv;
  }
  be::RateSumsPtr sums(BE_RateSums_new());
  BE_RateSums_AddJob(sums.get(), job, side.partnerSign < 0);
  BE_RateSums_Finish(sums.get(), taxes.get(), currencies.get());
  const int rates = BE_RateSums_GetCount(sums.get());

  std::vector<uint32_t> lineCurrencies;
  for (int i = 0; i < rates; i++) {
    const uint32_t commodityId = BE_RateSums_GetCommodityId(sums.get(), i);
    if (std::find(lineCurrencies.begin(), lineCurrencies.end(), commodityId) == lineCurrencies.end())
      lineCurrencies.push_back(commodityId);
  }
  for (uint32_t commodityId : lineCurrencies) {
    stv::ValuePtr gross = newValue();
    for (int i = 0; i < rates; i++)
      if (BE_RateSums_GetCommodityId(sums.get(), i) == commodityId)
        STV_Value_AddValue(gross.get(), BE_RateSums_GetGross(sums.get(), i));
    addSplit(transaction, partnerAccountId, commodityId, signedCopy(gross.get(), side.partnerSign).get());
  }
  for (const BE_ITEM *item = BE_Job_GetFirstItem(job); item; item = BE_Item_List_Next(item))
    addItemSplits(transaction, job, item, side);
  for (int i = 0; i < rates; i++) {
    const uint32_t taxId = BE_RateSums_GetTaxId(sums.get(), i);
    const STV_VALUE *tax = BE_RateSums_GetTax(sums.get(), i);
    // A rate whose tax is nothing (0 %) books no split of 0.00.
    if (tax != nullptr && !STV_Value_IsZero(tax))
      addTaxSplit(transaction, taxes.get(), taxId, BE_RateSums_GetCommodityId(sums.get(), i),
                  signedCopy(tax, -side.partnerSign).get());
  }
  return 0;
}

// The job's gross total (its tax per rate) on plusAccountId and its negation on
// minusAccountId, in the job's commodity.
int paymentSplits(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction, uint32_t plusAccountId,
                  uint32_t minusAccountId, int buy) {
  VELK_ASSERT(job);
  VELK_ASSERT(transaction);
  be::RateSumsPtr sums(BE_RateSums_new());
  int rv = BE_Book_CalcJobRateSums(book, job, buy, sums.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to compute the total of the job (%d)", rv);
    return rv;
  }
  stv::ValuePtr total(STV_Value_dup(BE_RateSums_GetTotalGross(sums.get())));
  const uint32_t commodityId = BE_Job_GetCommodityId(job);
  addSplit(transaction, plusAccountId, commodityId, total.get());
  STV_Value_Negate(total.get());
  addSplit(transaction, minusAccountId, commodityId, total.get());
  return 0;
}

}  // namespace

int BE_Transaction4SellInvoice(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                               uint32_t receivableAccountId) {
  return invoiceSplits(book, job, transaction, kSellInvoice, receivableAccountId);
}

int BE_Transaction4BuyInvoice(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                              uint32_t payableAccountId) {
  return invoiceSplits(book, job, transaction, kBuyInvoice, payableAccountId);
}

int BE_Transaction4SellPayment(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                               uint32_t receivableAccountId, uint32_t paymentAccountId) {
  return paymentSplits(book, job, transaction, paymentAccountId, receivableAccountId, 0);
}

int BE_Transaction4BuyPayment(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                              uint32_t payableAccountId, uint32_t paymentAccountId) {
  return paymentSplits(book, job, transaction, payableAccountId, paymentAccountId, 1);
}
