// Invoice and payment transactions from business jobs.
#include "engine/lib/business/be_invoice.h"

#include <memory>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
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
  STV_VALUE *(*taxSum)(const BE_ITEM *);
  uint32_t (*taxId)(const BE_ITEM *);
  uint32_t (*account)(const BE_ITEM *);
  int partnerSign;
  bool movesCostOfSales;
};

constexpr InvoiceSide kSellInvoice{&BE_Item_GetSellPriceValue, &BE_Item_GetSellTaxSumValue,
                                   &BE_Item_GetSellTaxId,      &BE_Item_GetSellAccountId,
                                   +1,                         true};
constexpr InvoiceSide kBuyInvoice{&BE_Item_GetBuyPriceValue, &BE_Item_GetBuyTaxSumValue,
                                  &BE_Item_GetBuyTaxId,      &BE_Item_GetBuyAccountId,
                                  -1,                        false};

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

void addItemSplits(BE_TRANSACTION *transaction, const BE_TAX_LIST *taxes, const BE_ITEM *item,
                   const InvoiceSide &side, uint32_t partnerAccountId) {
  const uint32_t commodityId = BE_Item_GetCommodityId(item);
  const STV_VALUE *price = side.price(item);
  const STV_VALUE *taxSum = side.taxSum(item);

  stv::ValuePtr gross = newValue();
  if (price) STV_Value_AddValue(gross.get(), price);
  if (taxSum) STV_Value_AddValue(gross.get(), taxSum);
  if (side.partnerSign < 0) STV_Value_Negate(gross.get());
  addSplit(transaction, partnerAccountId, commodityId, gross.get());
  addSplit(transaction, side.account(item), commodityId, signedCopy(price, -side.partnerSign).get());

  // The tax sum is in the partner's split whatever the tax id, so it needs its counter split
  // even on a line without tax id; otherwise the transaction would not balance.
  const uint32_t taxId = side.taxId(item);
  if (taxId != 0 || (taxSum && !STV_Value_IsZero(taxSum)))
    addTaxSplit(transaction, taxes, taxId, commodityId, signedCopy(taxSum, -side.partnerSign).get());

  const uint32_t buyAccountId = BE_Item_GetBuyAccountId(item);
  const uint32_t costOfSalesAccountId = BE_Item_GetCostOfSalesAccountId(item);
  if (side.movesCostOfSales && buyAccountId != 0 && costOfSalesAccountId != 0) {
    const STV_VALUE *buyPrice = BE_Item_GetBuyPriceValue(item);
    addSplit(transaction, costOfSalesAccountId, commodityId, buyPrice);
    addSplit(transaction, buyAccountId, commodityId, signedCopy(buyPrice, -1).get());
  }
}

int invoiceSplits(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                  const InvoiceSide &side, uint32_t partnerAccountId) {
  VELK_ASSERT(book);
  VELK_ASSERT(job);
  VELK_ASSERT(transaction);
  be::TaxListPtr taxes(BE_Tax_List_new());
  int rv = BE_Book_ReadTaxList(book, BE_BOOK_TABLE_TYPE_TAX, taxes.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the taxes (%d)", rv);
    return rv;
  }
  for (const BE_ITEM *item = BE_Job_GetFirstItem(job); item; item = BE_Item_List_Next(item))
    addItemSplits(transaction, taxes.get(), item, side, partnerAccountId);
  return 0;
}

// The job's total on plusAccountId and its negation on minusAccountId, in the job's commodity.
int paymentSplits(const BE_JOB *job, BE_TRANSACTION *transaction, uint32_t plusAccountId,
                  uint32_t minusAccountId, int (*totalOf)(const BE_JOB *, STV_VALUE *)) {
  VELK_ASSERT(job);
  VELK_ASSERT(transaction);
  stv::ValuePtr total = newValue();
  int rv = totalOf(job, total.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to compute the total of the job (%d)", rv);
    return rv;
  }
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
  return paymentSplits(job, transaction, paymentAccountId, receivableAccountId,
                       &BE_Job_CalculateSellTotalSum);
}

int BE_Transaction4BuyPayment(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                              uint32_t payableAccountId, uint32_t paymentAccountId) {
  return paymentSplits(job, transaction, payableAccountId, paymentAccountId,
                       &BE_Job_CalculateBuyTotalSum);
}
