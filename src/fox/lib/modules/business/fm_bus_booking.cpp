// The task page's commands that connect a job to the bookkeeping and banking side: booking
// an invoice or a payment as a transaction (built from the job's items against the
// partner's payable or receivable account and, for payments, the cash account of the job's
// currency), editing that booking, and a planned transfer that pays a received invoice.
// The transaction and the job's link to it are stored in one edit; the row's job takes the
// link only after the book kept it, and a refused store shows "Database Error" with its
// step and code and reloads the page.
#include <app/ff_text.h>
#include <modules/business/fm_bus_taskpage.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/be_invoice.h>
#include <strovia/value.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/transfers/ff_transferentries.h>
#include <views/ff_jobtree.h>

namespace {

// The text key of a transfer made for an invoice.
constexpr int kTransferTextKey = 51;
// The transfer editor's form mode for a single transfer.
constexpr int kTransferFormMode = 0;

// Whether one of the partner's bank accounts has an IBAN (a transfer to it is a SEPA one).
bool partnerHasIban(BE_BOOK *book, uint32_t partnerId) {
  if (partnerId == 0) return false;
  BE_PARTNER *raw = nullptr;
  if (BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partnerId, &raw) < 0 || raw == nullptr) return false;
  be::PartnerPtr partner(raw);
  if (BE_Book_ReadPartnerSubObjects(book, partner.get()) < 0) return false;
  const BE_BANKACCOUNT_LIST *accounts = BE_Partner_GetBankAccountList(partner.get());
  for (const BE_BANKACCOUNT *ba = accounts ? BE_BankAccount_List_First(accounts) : nullptr; ba;
       ba = BE_BankAccount_List_Next(ba))
    if (ffHasText(BE_BankAccount_GetIban(ba))) return true;
  return false;
}

using BookingBuilder = int (*)(BE_BOOK *, const BE_JOB *, BE_TRANSACTION *, uint32_t partnerAccountId,
                               uint32_t cashAccountId);

// One kind of booking: the page's direction and the job's type choose the builder of the
// splits, the dialog's title and the word of the memo.
struct BookingKind {
  bool incoming;
  int jobType;
  BookingBuilder build;
  const char *title;
  const char *memoWord;
  const char *buildError;
};

const BookingKind kBookingKinds[] = {
    {true, BE_Job_Type_Invoice,
     [](BE_BOOK *b, const BE_JOB *j, BE_TRANSACTION *t, uint32_t partner, uint32_t) {
       return BE_Transaction4BuyInvoice(b, j, t, partner);
     },
     FF_N_("Create Transaction for Received Invoice"), FF_N_("Invoice"),
     FF_N_("Could not create a transaction for this invoice (%d)")},
    {false, BE_Job_Type_Invoice,
     [](BE_BOOK *b, const BE_JOB *j, BE_TRANSACTION *t, uint32_t partner, uint32_t) {
       return BE_Transaction4SellInvoice(b, j, t, partner);
     },
     FF_N_("Create Transaction for Sent Invoice"), FF_N_("Invoice"),
     FF_N_("Could not create a transaction for this invoice (%d)")},
    {true, BE_Job_Type_Payment, BE_Transaction4BuyPayment, FF_N_("Create Transaction for Outgoing Payment"),
     FF_N_("Payment"), FF_N_("Could not create a transaction for this payment (%d)")},
    {false, BE_Job_Type_Payment, BE_Transaction4SellPayment, FF_N_("Create Transaction for Incoming Payment"),
     FF_N_("Payment"), FF_N_("Could not create a transaction for this payment (%d)")},
};

const BookingKind *bookingKind(bool incoming, int jobType) {
  for (const BookingKind &k : kBookingKinds)
    if (k.incoming == incoming && k.jobType == jobType) return &k;
  return nullptr;
}

// A new transaction dated on the job's entry date, with the job's memo, or the kind's word
// followed by the job's code.
BE_TRANSACTION *newBookingTransaction(const BE_JOB *job, const BookingKind &kind) {
  BE_TRANSACTION *t = BE_Transaction_new();
  BE_Transaction_SetDate(t, BE_Job_GetEnterDate(job));
  if (ffHasText(BE_Job_GetMemo(job))) {
    BE_Transaction_SetMemo(t, BE_Job_GetMemo(job));
  } else {
    FXString memo = FF_Tr(kind.memoWord);
    if (ffHasText(BE_Job_GetCode(job))) memo += FXString(" ") + BE_Job_GetCode(job);
    BE_Transaction_SetMemo(t, memo.text());
  }
  return t;
}

// The stored transaction with its splits → 0 or the failing code.
int readTransactionWithSplits(BE_BOOK *book, uint32_t id, be::TransactionPtr &out) {
  BE_TRANSACTION *read = nullptr;
  int rv = BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, &read);
  out.reset(read);
  if (rv >= 0) rv = BE_Book_ReadTransactionSubObjects(book, out.get());
  return rv;
}

// What a booking of nothing selected is refused with.
constexpr const char *kNothingToBook =
    FF_N_("Please select an invoice or a payment to create a booking transaction for.");

}  // namespace

be::JobPtr FM_BusinessTaskPage::currentStoredJob() const {
  FF_App *app = ffApp();
  const BE_JOB *job = jobTree->getCurrentJob();
  if (app == nullptr || app->getBook() == nullptr || job == nullptr || BE_Job_GetId(job) == 0) return nullptr;
  return be::JobPtr(BE_Job_dup(job));
}

int FM_BusinessTaskPage::storeBooking(const BE_JOB *job, const BE_TRANSACTION *transaction, const char **step) {
  BE_BOOK *book = ffApp()->getBook();
  // A copy is stored: the ids an aborted edit gives out stay out of the user's input, which
  // the dialog shows again.
  be::TransactionPtr stored(BE_Transaction_dup(transaction));
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  *step = "Could not lock database (%d)";
  if (rv < 0) return rv;
  rv = BE_Book_ApplyTransaction(book, stored.get(), nullptr, 0);
  *step = "Could not store transaction (%d)";
  if (rv < 0) return edit.fail(rv);
  // The job as the command read it, with the booking's id: a job another program changed or
  // deleted meanwhile refuses the whole store.
  be::JobPtr booked(BE_Job_dup(job));
  BE_Job_SetTransactionId(booked.get(), BE_Transaction_GetId(stored.get()));
  rv = BE_Book_ApplyJob(book, booked.get(), const_cast<BE_JOB *>(job), 0);
  *step = "Could not store job (%d)";
  if (rv < 0) return edit.fail(rv);
  *step = "Could not apply changes to database (%d)";
  return edit.finish();
}

int FM_BusinessTaskPage::storeEditedBooking(BE_TRANSACTION *transaction, BE_TRANSACTION *base, const char **step) {
  BE_BOOK *book = ffApp()->getBook();
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  *step = "Could not lock database (%d)";
  if (rv < 0) return rv;
  // Replaces the version read before the dialog and corrects the balances by the difference;
  // a transaction changed since is refused.
  rv = BE_Book_ApplyTransaction(book, transaction, base, 0);
  *step = "Could not store transaction (%d)";
  if (rv < 0) return edit.fail(rv);
  *step = "Could not apply changes to database (%d)";
  return edit.finish();
}

long FM_BusinessTaskPage::onCmdCreateBookingTransaction(FXObject *, FXSelector, void *) {
  be::JobPtr kept = currentStoredJob();
  const BE_JOB *job = kept.get();
  if (job == nullptr) return 1;
  FF_App *app = ffApp();
  BE_BOOK *book = app->getBook();
  const BookingKind *kind = bookingKind(incoming, BE_Job_GetType(job));
  if (kind == nullptr) {
    FF_ShowErrorBox(app, this, "Selection Error", FF_Tr(kNothingToBook));
    return 1;
  }

  be::AccountTreePtr accounts(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0) {
    FF_ShowDatabaseError(app, this, "Could not read account tree (%d)", rv);
    return 1;
  }
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv < 0) {
    FF_ShowDatabaseError(app, this, "Could not read commodity list (%d)", rv);
    return 1;
  }
  be::PartnerPtr partner;
  if (const uint32_t partnerId = BE_Job_GetPartnerId(job)) {
    BE_PARTNER *read = nullptr;
    rv = BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partnerId, &read);
    partner.reset(read);
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Could not read the partner assigned to the job (%d)", rv);
      return 1;
    }
  }

  be::TransactionPtr transaction(newBookingTransaction(job, *kind));

  // The partner's account: payable on the "Buys" page, receivable on the "Sells" page;
  // without partner the splits stay unassigned for the user to fill in.
  uint32_t partnerAccountId = 0;
  if (partner) {
    partnerAccountId =
        incoming ? BE_Partner_GetPayableAccountId(partner.get()) : BE_Partner_GetReceivableAccountId(partner.get());
    if (partnerAccountId == 0) {
      const BE_ACCOUNT *a = incoming ? app->getOrCreatePayableAccount(this, accounts.get(), partner.get(), true)
                                     : app->getOrCreateReceivableAccount(this, accounts.get(), partner.get(), true);
      if (a == nullptr) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "No partner account");
        return 1;
      }
      partnerAccountId = BE_Account_GetId(a);
    }
  }
  uint32_t cashAccountId = 0;
  if (kind->jobType == BE_Job_Type_Payment) {
    const BE_COMMODITY *commodity = BE_Commodity_List_GetById(commodities.get(), BE_Job_GetCommodityId(job));
    if (commodity == nullptr) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Commodity of the payment not found");
    } else {
      const BE_ACCOUNT *cash = app->getOrCreateCashAccount(this, accounts.get(), commodity, true);
      if (cash == nullptr) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "No cash account");
        return 1;
      }
      cashAccountId = BE_Account_GetId(cash);
    }
  }

  rv = kind->build(book, job, transaction.get(), partnerAccountId, cashAccountId);
  if (rv < 0) {
    FXString text;
    text.format(FF_Tr(kind->buildError), rv);
    FF_ShowErrorBox(app, this, FF_N_("Transaction Error"), text);
    return 1;
  }
  // A refused store is shown in words and the dialog offered again with what was typed.
  if (!editUntilStored([&] { return ffDialogs().editTransaction(app, this, FF_Tr(kind->title), transaction.get()); },
                       [&](const char **step) { return storeBooking(job, transaction.get(), step); }))
    return 1;
  const uint32_t jobId = BE_Job_GetId(job);
  signalWritten({BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE,
                 BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB});
  selectJob(jobId);
  return 1;
}

long FM_BusinessTaskPage::onCmdEditBookingTransaction(FXObject *, FXSelector, void *) {
  be::JobPtr kept = currentStoredJob();
  const BE_JOB *job = kept.get();
  if (job == nullptr) return 1;
  FF_App *app = ffApp();
  BE_BOOK *book = app->getBook();
  if (bookingKind(incoming, BE_Job_GetType(job)) == nullptr) {
    FF_ShowErrorBox(app, this, "Selection Error", FF_Tr(kNothingToBook));
    return 1;
  }
  const uint32_t transactionId = BE_Job_GetTransactionId(job);
  if (transactionId == 0) {
    FF_ShowErrorBox(app, this, FF_N_("Internal Error"), FF_Tr("No transaction stored for this job."));
    return 1;
  }
  be::TransactionPtr base;
  int rv = readTransactionWithSplits(book, transactionId, base);
  if (rv < 0) {
    FF_ShowDatabaseError(app, this, "Could not read transaction (%d)", rv);
    return 1;
  }
  be::TransactionPtr transaction(BE_Transaction_dup(base.get()));
  // A refused store is shown in words and the dialog offered again with what was typed.
  if (!editUntilStored(
          [&] { return ffDialogs().editTransaction(app, this, FF_Tr("Edit Transaction"), transaction.get()); },
          [&](const char **step) { return storeEditedBooking(transaction.get(), base.get(), step); }))
    return 1;
  const uint32_t jobId = BE_Job_GetId(job);
  signalWritten({BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE,
                 BE_BOOK_TABLE_TYPE_TASK});
  selectJob(jobId);
  return 1;
}

long FM_BusinessTaskPage::onCmdCreateTransfer(FXObject *, FXSelector, void *) {
  be::JobPtr kept = currentStoredJob();
  const BE_JOB *job = kept.get();
  if (job == nullptr) return 1;
  FF_App *app = ffApp();
  BE_BOOK *book = app->getBook();
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv < 0) {
    FF_ShowDatabaseError(app, this, "Could not load commodity list (error: %d)", rv);
    return 1;
  }
  if (BE_Job_GetType(job) != BE_Job_Type_Invoice) {
    FF_ShowErrorBox(app, this, FF_N_("Not an Invoice"), FF_Tr("Please select an invoice to create a transfer for."));
    return 1;
  }

  be::StatementPtr transfer(BE_Statement_new());
  BE_Statement_SetTextKey(transfer.get(), kTransferTextKey);
  if (const STV_VALUE *open = BE_Job_GetOpenSum(job)) BE_Statement_SetValue(transfer.get(), open);
  if (const uint32_t commodityId = BE_Job_GetCommodityId(job)) {
    const BE_COMMODITY *c = BE_Commodity_List_GetById(commodities.get(), commodityId);
    if (c && ffHasText(BE_Commodity_GetCode(c))) BE_Statement_SetCurrency(transfer.get(), BE_Commodity_GetCode(c));
  }
  BE_Statement_SetPartnerId(transfer.get(), BE_Job_GetPartnerId(job));
  // The purpose the invoice names, else its memo, else its number, so that the payee can tell
  // which invoice is paid.
  const char *purpose = ffHasText(BE_Job_GetPurpose(job)) ? BE_Job_GetPurpose(job)
                        : ffHasText(BE_Job_GetMemo(job))  ? BE_Job_GetMemo(job)
                                                          : BE_Job_GetCode(job);
  if (ffHasText(purpose)) BE_Statement_SetPurpose(transfer.get(), purpose);

  // A partner account with an IBAN is paid by a SEPA transfer, filled from the partner.
  const bool sepa = partnerHasIban(book, BE_Job_GetPartnerId(job));
  const FF_EditTransferEntry &edit = sepa ? ffDialogs().editSepaTransfer : ffDialogs().editTransfer;
  // A refused store is shown in words and the dialog offered again with what was typed.
  if (!editUntilStored(
          [&] {
            return edit(app, kTransferFormMode, this, FF_Tr(sepa ? "Create SEPA Transfer" : "Create Bank Transfer"),
                        transfer.get(), DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE);
          },
          [&](const char **step) {
            *step = "Could not add transfer (error: %d)";
            return BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, transfer.get(), 1);
          }))
    return 1;
  signalWritten({BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED});
  return 1;
}
