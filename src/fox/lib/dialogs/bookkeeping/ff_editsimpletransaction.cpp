/*
 * Enters a transaction that moves one amount from one account to another, optionally followed by
 * further ones on the same or a later date. toGui() fills the fields from a transaction and
 * fromGui() builds exactly two splits from them, negative on the source account and positive on
 * the target. checkInput() does the same on a throwaway transaction to validate.
 * editTransactions() drives it all through an entry loop: show a copy of the working transaction,
 * read it back, book it, then make it the template of the next pass if a follow-up button ended
 * the dialog. The commodities and accounts read by reload() serve both the amount conversion and
 * the split check.
 */
#include <dialogs/bookkeeping/ff_editsimpletransaction.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_split.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/bookkeeping/ff_entryfields.h>
#include <dialogs/bookkeeping/ff_simpleentryrules.h>
#include <dialogs/vehicles/ff_entryloop.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_memotext.h>

// Stops the build when an id is inserted between these two or the base class shifts its own ids.
static_assert(FF_EditSimpleTransaction::ID_BOOKINGDATE == 63 && FF_EditSimpleTransaction::ID_NEXTMONTH == 73,
              "ids of the simple transaction entry");

// The range entry sends all ids from ID_SAMEDAY to ID_NEXTMONTH to one handler, which tells them
// apart by their offset.
FXDEFMAP(FF_EditSimpleTransaction) FF_EditSimpleTransactionMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FF_EditSimpleTransaction::ID_SAMEDAY, FF_EditSimpleTransaction::ID_NEXTMONTH,
               FF_EditSimpleTransaction::onCmdFollowUp),
    FXMAPFUNC(SEL_COMMAND, FF_EditSimpleTransaction::ID_BOOKINGDATE, FF_EditSimpleTransaction::onCmdBookingDate),
};

FXIMPLEMENT(FF_EditSimpleTransaction, FF_Dialog, FF_EditSimpleTransactionMap, ARRAYNUMBER(FF_EditSimpleTransactionMap))

namespace {

// As wide as the one-line fields beside it.
constexpr FXint kMemoColumns = 40;

FXMatrix *twoColumns(FXComposite *p) {
  return new FXMatrix(p, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

FXGroupBox *groupBox(FXComposite *p, const char *title, FXuint extra = 0) {
  return new FXGroupBox(p, FF_Tr(title), FXuint(GROUPBOX_NORMAL) | FRAME_GROOVE | LAYOUT_FILL_X | extra);
}

// With TEXTFIELD_ENTER_ONLY the field sends its command on Enter only, not when it loses the
// focus.
FXTextField *textField(FXComposite *p, FXObject *tgt, FXSelector id) {
  return new FXTextField(p, 40, tgt, id, FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X);
}

}  // namespace

// EDITSIMPLETRANSACTION_CREATE_ANOTHER is no window option: it is masked out for the base class
// and only decides below whether the follow-up buttons are built.
FF_EditSimpleTransaction::FF_EditSimpleTransaction(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts & ~EDITSIMPLETRANSACTION_CREATE_ANOTHER), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *dates = twoColumns(frame);
  const FXString dateTemplate = ffDateTemplate();
  ffFieldLabel(dates, FF_N_("BE_Transaction|Booking Date"));
  bookingDate = new FF_DateEdit(dates, this, ID_BOOKINGDATE, dateTemplate, TEXTFIELD_NORMAL);
  ffFieldLabel(dates, FF_N_("BE_Transaction|Valuta Date"));
  valutaDate = new FF_DateEdit(dates, this, ID_VALUTADATE, dateTemplate, TEXTFIELD_NORMAL);

  FXMatrix *fromTo = twoColumns(groupBox(frame, FF_N_("FF_EditSimpleTransaction|Transaction from/to")));
  const FXuint fill = LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
  ffFieldLabel(fromTo, FF_N_("BE_Transaction|From Account"));
  fromAccount = new FF_AccountEdit(fromTo, this, ID_FROM, fill);
  ffFieldLabel(fromTo, FF_N_("BE_Transaction|To Account"));
  toAccount = new FF_AccountEdit(fromTo, this, ID_TO, fill);

  FXMatrix *basic = twoColumns(groupBox(frame, FF_N_("FF_EditSimpleTransaction|Basic Information")));
  ffFieldLabel(basic, FF_N_("BE_Transaction|Amount"));
  amountField = textField(basic, this, ID_AMOUNT);
  ffFieldLabel(basic, FF_N_("BE_Transaction|Check Number"));
  checkNumberField = textField(basic, this, ID_CHECKNUMBER);
  ffFieldLabel(basic, FF_N_("BE_Transaction|Memo"));
  memoField = ffMemoField(basic, this, ID_MEMO, kMemoColumns);

  if (opts & EDITSIMPLETRANSACTION_CREATE_ANOTHER) {
    FXGroupBox *another =
        groupBox(frame, FF_N_("FF_EditSimpleTransaction|Create another transaction..."), LAYOUT_FILL_Y);
    auto *row = new FXHorizontalFrame(another, FXuint(PACK_UNIFORM_WIDTH) | LAYOUT_FILL_X);
    // The order of the labels must match the ids from ID_SAMEDAY on and the follow-up choices. The
    // button at index 2, "Next Week", sends ID_SAMEDAY + 2, which onCmdFollowUp() turns into
    // FF_FOLLOWUP_SAME_DAY + 2.
    const char *labels[] = {FF_N_("&Same Day"), FF_N_("Next &Day"), FF_N_("Next &Week"), FF_N_("Next &Month")};
    for (int i = 0; i < 4; i++) new ThemeButton(row, FF_Tr(labels[i]), nullptr, this, ID_SAMEDAY + i, BUTTON_NORMAL);
  }
  new FXFrame(frame, LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
  keepSettings("FF_EditSimpleTransaction", FF_FallbackSize(100));
}

FF_EditSimpleTransaction::~FF_EditSimpleTransaction() = default;

long FF_EditSimpleTransaction::onCmdFollowUp(FXObject *, FXSelector sel, void *) {
  static const char *const logs[] = {"Another on same day", "Another on next day", "Another on next week",
                                     "Another on next month"};
  const int choice = FXSELID(sel) - ID_SAMEDAY + FF_FOLLOWUP_SAME_DAY;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s", logs[choice - FF_FOLLOWUP_SAME_DAY]);
  // Bad input is reported to the user and the dialog stays open with followUp unchanged, so a
  // refused click leaves no choice behind.
  if (checkInput(false) != 0) return 1;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "GUI data seems to be ok");
  followUp = choice;
  // Ends the modal run with 1, the code FOX dialogs use for acceptance, so the entry is stored
  // just as after Ok; followUp has to be set before this.
  getApp()->stopModal(this, 1);
  return 1;
}

// The valuta date follows each valid booking date, which also replaces a different valuta date
// typed earlier.
long FF_EditSimpleTransaction::onCmdBookingDate(FXObject *, FXSelector, void *) {
  FXDate date;
  if (bookingDate->getFxDate(date)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Setting valuta date to booking date");
    valutaDate->setFxDate(date, false);
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No valid date yet");
  }
  return 1;
}

// Each list is read into a new holder and swapped in only on success, so a failed read keeps the
// previous one. When only the accounts fail, the new currencies are already in place and the
// account fields are not reloaded.
int FF_EditSimpleTransaction::reload() {
  BE_BOOK *book = app->getBook();
  be::CommodityListPtr newCommodities(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, newCommodities.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    return rv;
  }
  commodities = std::move(newCommodities);
  if (int rv = readAccounts(); rv < 0) return rv;
  fromAccount->reloadList();
  toAccount->reloadList();
  return 0;
}

// Also used by primaryCurrencyOf() to pick up accounts that the tree held so far lacks. Pointers
// into the old tree are invalid after a successful call.
int FF_EditSimpleTransaction::readAccounts() {
  be::AccountTreePtr newAccounts(BE_Account_Tree_new());
  if (int rv = BE_Book_ReadAccountTree(app->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, newAccounts.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    return rv;
  }
  accounts = std::move(newAccounts);
  return 0;
}

void FF_EditSimpleTransaction::showMemo(const BE_TRANSACTION *t) {
  const char *memo = BE_Transaction_GetMemo(t);
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
  const BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr;
  // When the transaction has no memo of its own, the first non-empty memo of its first two splits
  // stands in.
  for (int i = 0; i < 2 && s && !(memo && *memo); i++, s = BE_Split_List_Next(s)) memo = BE_Split_GetMemo(s);
  if (memo && *memo) ffShowMemo(memoField, memo);
  // Remembers the text as the field holds it, which fromGui() passes along when it reads the memo
  // back.
  shownMemo = memoField->getText();
}

int FF_EditSimpleTransaction::toGui(const BE_TRANSACTION *t) {
  if (!app->getBook()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Internal error: No book??");
    return VELK_ERROR_INTERNAL;
  }
  fromAccount->reloadList();
  toAccount->reloadList();
  if (const VELK_DATE *d = BE_Transaction_GetDate(t)) bookingDate->setDate(d, false);
  if (const VELK_DATE *d = BE_Transaction_GetValutaDate(t)) valutaDate->setDate(d, false);
  ffShowFieldText(checkNumberField, BE_Transaction_GetCheckNumber(t));
  showMemo(t);
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
  const BE_SPLIT *first = splits ? BE_Split_List_First(splits) : nullptr;
  // Without splits only the dates, check number and memo are shown.
  if (!first) return 0;
  const STV_VALUE *amount = nullptr;
  uint32_t currency = 0;
  bool fromSet = false, toSet = false;
  // The first two splits; further ones are ignored.
  const BE_SPLIT *second = BE_Split_List_Next(first);
  for (const BE_SPLIT *s : {first, second}) {
    if (!s) break;
    if (const STV_VALUE *v = BE_Split_GetAmount(s)) {
      // The sign decides the side: a negative amount names the source account, any other, zero
      // included, the target. Splits of -25 on account 3 and 25 on account 7 show 3 as source, 7
      // as target and 25 as the amount. If both have the same sign, only the first one sets an
      // account.
      const bool negative = STV_Value_IsNegative(v);
      bool &shown = negative ? fromSet : toSet;
      if (!shown) {
        (negative ? fromAccount : toAccount)->setAccountId(BE_Split_GetAccountId(s));
        shown = true;
      }
      if (!amount) amount = v;
    }
    // The first non-zero currency id counts, even if it comes from a split without an amount.
    if (!currency) currency = BE_Split_GetCommodityId(s);
  }
  if (!amount) return 0;
  // The value belongs to the const transaction, so the sign is removed on a copy.
  stv::ValuePtr shown(STV_Value_dup(amount));
  if (STV_Value_IsNegative(shown.get())) STV_Value_Negate(shown.get());
  amountField->setText(ffAmountText(shown.get(), currency, commodities.get()));
  return 0;
}

// An unknown id other than 0 triggers one new read of the account tree, since the account may have
// been added after reload(). The result is 0 when the account is still not found.
uint32_t FF_EditSimpleTransaction::primaryCurrencyOf(uint32_t accountId) {
  const BE_ACCOUNT *a = accounts ? BE_Account_Tree_GetById(accounts.get(), accountId) : nullptr;
  if (a == nullptr && accountId != 0 && readAccounts() == 0) a = BE_Account_Tree_GetById(accounts.get(), accountId);
  return a ? BE_Account_GetPrimaryCommodityId(a) : 0;
}

// Replaces the split list of t and then checks the fields one after another, stopping at the first
// bad one. A refusal leaves t partly filled, so callers pass a scratch transaction or a copy they
// can drop.
int FF_EditSimpleTransaction::fromGui(BE_TRANSACTION *t, bool quiet) {
  BE_SPLIT_LIST *splits = BE_Split_List_new();
  BE_Transaction_SetSplitList(t, splits);
  BE_SPLIT *from = BE_Split_new();
  BE_SPLIT *to = BE_Split_new();
  // Both splits join the list, and through it t, before any check, so the early returns below need
  // not free them.
  BE_Split_List_Add(from, splits);
  BE_Split_List_Add(to, splits);

  VELK_DATE *raw = nullptr;
  if (!bookingDate->getDate(&raw)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad booking date");
    return FF_RefuseInput(quiet, this, bookingDate, FF_N_("Bad booking date input"), VELK_ERROR_BAD_DATA);
  }
  velk::DatePtr date(raw);
  BE_Transaction_SetDate(t, date.get());
  raw = nullptr;
  if (!valutaDate->getDate(&raw)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad valuta date");
    return FF_RefuseInput(quiet, this, valutaDate, FF_N_("Bad valuta date input"), VELK_ERROR_BAD_DATA);
  }
  date.reset(raw);
  BE_Transaction_SetValutaDate(t, date.get());
  BE_Transaction_SetCheckNumber(t, ffTextOrNull(ffSimplifiedText(checkNumberField)));
  BE_Transaction_SetMemo(t, ffTextOrNull(ffMemoFromField(memoField, shownMemo.text())));

  const uint32_t fromId = fromAccount->getAccountId();
  if (fromId == 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No \"from\" account");
    return FF_RefuseInput(quiet, this, fromAccount, FF_N_("Missing source account"), VELK_ERROR_BAD_DATA);
  }
  BE_Split_SetAccountId(from, fromId);
  const uint32_t toId = toAccount->getAccountId();
  if (toId == 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No \"to\" account");
    return FF_RefuseInput(quiet, this, toAccount, FF_N_("Missing destination account"), VELK_ERROR_BAD_DATA);
  }
  BE_Split_SetAccountId(to, toId);

  // The amount is read in view of the primary currencies of both accounts, which is why the
  // accounts are checked first. Both splits then get the one currency this yields.
  FF_SimpleAmount amount =
      ffReadSimpleAmount(amountField->getText(), commodities.get(), primaryCurrencyOf(fromId), primaryCurrencyOf(toId));
  if (amount.rv < 0) return FF_RefuseInput(quiet, this, amountField, amount.message, VELK_ERROR_BAD_DATA);
  BE_Split_SetCommodityId(from, amount.currencyId);
  BE_Split_SetCommodityId(to, amount.currencyId);
  // An entered 25 becomes 25 on the target split and, after the negation, -25 on the source split,
  // so the two sum to zero. toGui() relies on these signs to tell the accounts apart.
  BE_Split_SetAmount(to, amount.value.get());
  STV_Value_Negate(amount.value.get());
  BE_Split_SetAmount(from, amount.value.get());
  return 0;
}

// Only tests the input; the transaction built here is dropped, and the entry loop reads the fields
// again for storing.
int FF_EditSimpleTransaction::checkInput(bool quiet) {
  be::TransactionPtr t(BE_Transaction_new());
  if (fromGui(t.get(), quiet) < 0 || !app->checkSplits(this, accounts.get(), commodities.get(), t.get(), quiet)) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "here");
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

namespace {

// The working copy's booking and valuta date moved by the follow-up choice.
void moveDates(BE_TRANSACTION *t, int choice) {
  const VELK_DATE *d = BE_Transaction_GetDate(t);
  // Choices up to FF_FOLLOWUP_SAME_DAY keep both dates, and so does a transaction without a
  // booking date.
  if (choice <= FF_FOLLOWUP_SAME_DAY || d == nullptr) return;
  const int days = ffFollowUpDays(choice, VELK_Date_GetYear(d), VELK_Date_GetMonth(d));
  // Adding to the Julian day number carries over month and year ends: one day after 31 January is
  // 1 February.
  velk::DatePtr next(VELK_Date_fromJulian(VELK_Date_GetJulian(d) + days));
  BE_Transaction_SetDate(t, next.get());
  // The valuta date is set to the moved booking date as well, so a gap between the two is not
  // carried into the next entry.
  BE_Transaction_SetValutaDate(t, next.get());
}

}  // namespace

// work is the template that lasts from pass to pass, t the copy that one pass shows, reads and
// books. Without tmpl the first pass starts from an empty transaction. Returns false at once when
// no book is open, otherwise the answer of the entry loop.
bool FF_EditSimpleTransaction::editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                                                const BE_TRANSACTION *tmpl) {
  BE_BOOK *book = app->getBook();
  if (!book) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No open book");
    return false;
  }
  FF_EditSimpleTransaction dialog(app, ffDialogOwner(owner), title, DECOR_ALL | EDITSIMPLETRANSACTION_CREATE_ANOTHER);
  be::TransactionPtr work(tmpl ? BE_Transaction_dup(tmpl) : BE_Transaction_new());
  be::TransactionPtr t;
  FF_EntryLoop loop;
  loop.showEntry = [&] {
    dialog.reload();
    t.reset(BE_Transaction_dup(work.get()));
    // Clears the choice of the previous pass; otherwise Ok would be taken for another follow-up.
    dialog.followUp = FF_FOLLOWUP_NONE;
    return dialog.toGui(t.get()) != 0 ? -1 : 0;
  };
  loop.readEntry = [&] {
    // fromGui() has to come first: it can replace the account tree through primaryCurrencyOf(),
    // and accounts.get() must be fetched after that. Both calls are quiet here.
    const bool read = dialog.fromGui(t.get(), true) == 0 &&
                      app->checkSplits(&dialog, dialog.accounts.get(), dialog.commodities.get(), t.get(), true);
    return read ? 0 : -1;
  };
  loop.storeEntry = [&] {
    const int booked = BE_Book_ApplyTransaction(book, t.get(), nullptr, 1);
    if (booked < 0) {
      // The aborted edit's ids are free again: the record must not keep them.
      BE_Transaction_SetId(t.get(), 0);
      BE_Transaction_SetDbId(t.get(), 0);
    }
    return booked;
  };
  loop.nextEntry = [&] {
    // The next entry is a new transaction and must not carry the ids of the one just booked.
    BE_Transaction_SetId(t.get(), 0);
    BE_Transaction_SetDbId(t.get(), 0);
    // The booked entry becomes the template, and t stays empty until showEntry copies work again.
    // The dates move here because showEntry resets followUp.
    work = std::move(t);
    moveDates(work.get(), dialog.followUp);
  };
  // showEntry clears followUp and onCmdFollowUp() sets it after a successful check, so an entry
  // accepted with Ok asks for no other.
  loop.wantsAnother = [&] { return dialog.followUp != FF_FOLLOWUP_NONE; };
  loop.focus = dialog.bookingDate;
  loop.laterFocus = dialog.memoField;
  loop.storeStep = FF_N_("Unable to book transaction (%d)");
  loop.tableTypes = {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE};
  return ffRunEntryLoop(app, dialog, loop);
}
