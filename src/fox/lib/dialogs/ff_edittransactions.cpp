#include <dialogs/ff_edittransactions.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_import_counteraccounts.h>
#include <app/ff_tr.h>

namespace {

// The amount of the transaction's first split, as exact text.
FXString amountOf(const BE_TRANSACTION *t) {
  const BE_SPLIT *split = BE_Split_List_First(BE_Transaction_GetSplitList(t));
  const STV_VALUE *value = split ? BE_Split_GetAmount(split) : nullptr;
  if (value == nullptr)
    return FXString();
  velk::BufferPtr text = velk::newBuffer(32);
  STV_Value_toString(value, text.get());
  return VELK_Buffer_GetStart(text.get());
}

// The statement's remote name and purpose, or the transaction's memo.
FXString textOf(const BE_TRANSACTION *t) {
  const BE_STATEMENT *st = BE_Transaction_GetStatement(t);
  FXString text;
  if (st && BE_Statement_GetRemoteName(st))
    text = BE_Statement_GetRemoteName(st);
  if (st && BE_Statement_GetPurpose(st))
    text += FXString(text.empty() ? "" : ": ") + BE_Statement_GetPurpose(st);
  if (text.empty() && BE_Transaction_GetMemo(t))
    text = BE_Transaction_GetMemo(t);
  text.substitute('\n', ' ');
  text.substitute('\t', ' ');
  return text;
}

// The account's path from the top of the tree ("Income:Salary").
FXString accountPath(BE_ACCOUNT_LIST *accounts, uint32_t id) {
  FXString path;
  // The depth bound keeps a broken parent chain from looping.
  for (int depth = 0; id != 0 && depth < 64; ++depth) {
    const BE_ACCOUNT *a = BE_Account_List_GetById(accounts, id);
    if (a == nullptr)
      break;
    const char *name = BE_Account_GetName(a);
    path = path.empty() ? FXString(name ? name : "") : FXString(name ? name : "") + ":" + path;
    id = BE_Account_GetParentId(a);
  }
  return path;
}

// The counter account a row is booked on, marked when nothing but the automatic equity
// account was found for it.
FXString counterAccountOf(const BE_TRANSACTION *t, BE_ACCOUNT_LIST *accounts) {
  const BE_SPLIT *split = FF_CounterSplit(t);
  if (split == nullptr)
    return FF_Tr("(none)");
  FXString text = accountPath(accounts, BE_Split_GetAccountId(split));
  if (text.empty())
    text = FF_Tr("(unknown account)");
  if ((BE_Split_GetRuntimeFlags(split) & BE_SPLIT_RTFLAGS_ASSIGN_MASK) == 0)
    text = FXStringFormat(FF_Tr("%s (no rule, category or partner)"), text.text());
  return text;
}

}  // namespace

FXIMPLEMENT(FF_EditTransactions, FF_Dialog, nullptr, 0)

FF_EditTransactions::FF_EditTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                                         const BE_TRANSACTION_LIST *transactions)
    : FF_Dialog(owner, title, DECOR_ALL) {
  setFallbackSize(FF_FallbackSize(0, 760, 360));
  FXVerticalFrame *frame = ffDialogFrame(this);
  new FXLabel(frame, FF_Tr("These transactions are booked from the new statements. Rows marked \"no rule, category "
                           "or partner\"\nare booked on the account shown; Cancel discards the whole import."),
              nullptr, JUSTIFY_LEFT | LABEL_NORMAL);
  auto *listFrame = new FXVerticalFrame(frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                        0, 0, 0, 0, 0, 0);
  list = new FXIconList(listFrame, nullptr, 0, ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_FILL_X |
                                                   LAYOUT_FILL_Y);
  list->appendHeader(FF_Tr("Date"), nullptr, 90);
  list->appendHeader(FF_Tr("Value"), nullptr, 80);
  list->appendHeader(FF_Tr("Counter Account"), nullptr, 260);
  list->appendHeader(FF_Tr("Text"), nullptr, 300);
  be::AccountListPtr accounts(BE_Account_List_new());
  if (app && app->getBook())
    BE_Book_ReadAccountList(app->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    const VELK_DATE *date = BE_Transaction_GetDate(t);
    list->appendItem(FXString(date ? VELK_Date_GetString(date) : "") + "\t" + amountOf(t) + "\t" +
                     counterAccountOf(t, accounts.get()) + "\t" + textOf(t));
  }
  ffOkCancelRow(frame, this);
}

FF_EditTransactions::~FF_EditTransactions() = default;

bool FF_EditTransactions::confirmCancel() {
  return FXMessageBox::question(this, MBOX_YES_NO, FF_Tr("Cancel Booking Import"), "%s",
                                FF_Tr("Cancelling discards this import: the new bank statements are not kept and "
                                      "nothing is booked.\nImporting the same data again offers them again.\n"
                                      "Are you sure you want to cancel the import?")) == MBOX_CLICKED_YES;
}

bool FF_EditTransactions::editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                                           BE_TRANSACTION_LIST *transactions) {
  FF_EditTransactions dialog(app, owner ? owner : app->getRootWindow(), title, transactions);
  return ffRunDialog(dialog, {}, {});
}
