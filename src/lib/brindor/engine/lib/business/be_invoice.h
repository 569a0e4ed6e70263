#pragma once
// Splits of invoice and payment transactions made from business jobs. The caller makes the
// transaction, chooses the partner's and the payment account and stores the result.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_JOB BE_JOB;
typedef struct BE_TRANSACTION BE_TRANSACTION;

// Per item of a sent invoice: sell price plus tax on the receivable account, the negated
// price on the item's sell account, the negated tax on the tax's account and, when the item
// has a buy and a cost-of-sales account, the buy price moved from the one to the other.
// 0, or the code of reading the book's taxes (nothing added then).
int BE_Transaction4SellInvoice(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                               uint32_t receivableAccountId);
// Per item of a received invoice: minus (buy price plus tax) on the payable account, the
// price on the item's buy account and the tax on the tax's account.
int BE_Transaction4BuyInvoice(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                              uint32_t payableAccountId);

// Incoming payment: the job's sell total on the payment account, its negation on the
// receivable account, both in the job's commodity.
int BE_Transaction4SellPayment(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                               uint32_t receivableAccountId, uint32_t paymentAccountId);
// Outgoing payment: the job's buy total on the payable account, its negation on the payment
// account, both in the job's commodity.
int BE_Transaction4BuyPayment(BE_BOOK *book, const BE_JOB *job, BE_TRANSACTION *transaction,
                              uint32_t payableAccountId, uint32_t paymentAccountId);
