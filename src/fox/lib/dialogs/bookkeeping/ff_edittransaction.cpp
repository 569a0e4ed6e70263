/*
 * Edits a transaction through working copies: toGui duplicates each split into the table, the
 * callbacks change only the table, and fromGui duplicates the rows back into the caller's
 * transaction. The methods are tied together by the last row: toGui puts a balancing split there,
 * onSplitReplaced appends a successor once that row is edited, onCmdDeleteSplit refuses to remove
 * it, and checkInput and fromGui stop one row short of it. checkInput has to accept the input
 * before fromGui runs, because fromGui itself tests only the date.
 */
#include <dialogs/bookkeeping/ff_edittransaction.h>

#include <algorithm>
#include <iterator>

#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/popup.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <dialogs/bookkeeping/ff_entryfields.h>
#include <dialogs/bookkeeping/ff_transactionrules.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_memotext.h>
#include <tables/ff_splittable.h>

// The enum counts on from FF_Dialog::ID_LAST + 2, so an id added to the base class would shift all
// four. The build stops then instead of letting the numbers drift.
static_assert(FF_EditTransaction::ID_TEXTFIELD == 64 && FF_EditTransaction::ID_SPLITTABLE == 65 &&
                  FF_EditTransaction::ID_DATE == 66 && FF_EditTransaction::ID_DELETE_SPLIT == 67,
              "ids of the transaction editor");

// The receipt and memo fields share ID_TEXTFIELD. ID_DATE has no entry, so commands of the date
// field go on to the map of FF_Dialog.
FXDEFMAP(FF_EditTransaction) FF_EditTransactionMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditTransaction::ID_TEXTFIELD, FF_EditTransaction::onCmdTextField),
    FXMAPFUNC(SEL_REPLACED, FF_EditTransaction::ID_SPLITTABLE, FF_EditTransaction::onSplitReplaced),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, FF_EditTransaction::ID_SPLITTABLE, FF_EditTransaction::onSplitRightBtnRelease),
    FXMAPFUNC(SEL_COMMAND, FF_EditTransaction::ID_DELETE_SPLIT, FF_EditTransaction::onCmdDeleteSplit),
};

FXIMPLEMENT(FF_EditTransaction, FF_Dialog, FF_EditTransactionMap, ARRAYNUMBER(FF_EditTransactionMap))

namespace {

constexpr const char *kSettingsName = "FF_EditTransaction";
// The widest a split column makes the dialog (the screen may set a smaller one): longer
// texts give way as the table fits them.
constexpr FXint kMaxSplitColumnWidth = 600;
// init and fini both pass these keys, so the headers are read back under the names they were
// stored with.
constexpr FF_HeaderConfigKeys kSplitHeaderKeys = {"splitsColumns", "splitsSortByColumn", "sortUp"};

constexpr const char *kHint = FF_N_(
    "<font size=\"8\"><b>Hint</b>:<ul><li><b>Assets</b>: <font color=\"green\">Deposit</font> in "
    "<i>Debit</i> column, <font color=\"red\">Withdrawal</font> in <i>Credit</i> column</li><li><b>"
    "Liabilities</b>: <font color=\"green\">Deposit</font> in <i>Credit</i> column, <font color=\"red\">"
    "Withdrawal</font> in <i>Debit</i> column</li><li><b>Income</b>: <font color=\"green\">Deposit</font> in "
    "<i>Credit</i></li><li><b>Expenses</b>: <font color=\"red\">Withdrawal</font> in <i>Debit</i> "
    "column</li></ul></font>");

// TEXTFIELD_ENTER_ONLY makes the field send its command on Enter, not when it merely loses the
// focus. 64 is the visible width in characters, not a limit on the text.
FXTextField *textField(FXComposite *p, FXObject *tgt, FXSelector id) {
  return new FXTextField(p, 64, tgt, id, FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY);
}

// Kept widths and the sort arrow. Without kept widths the columns follow their content;
// an empty one opens wide enough to type an account path or an amount into, rather than
// at the 30 pixels it is added with.
void restoreTableHeaders(FXXTable *table, VELK_DB_NODE *group) {
  // In the order the constructor adds the columns: memo, account, debit, credit. A column added
  // there needs a width here, or it keeps its 30 pixels.
  static constexpr int kEmptyWidths[] = {150, 220, 110, 110};
  for (int i = 0; i < table->getNumHeaders() && i < int(std::size(kEmptyWidths)); i++)
    table->setHeaderSize(i, kEmptyWidths[i]);
  // Comes after the defaults, so that kept widths replace them and not the reverse.
  ffRestoreHeaders(table, group, kSplitHeaderKeys);
}

}  // namespace

// The matrix has two columns and is filled in creation order, so each label must be created
// directly before its field; a widget slipped in between would shift all later pairs.
FF_EditTransaction::FF_EditTransaction(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *fields = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  ffFieldLabel(fields, FF_N_("Date"));
  dateField = new FF_DateEdit(fields, this, ID_DATE, ffDateTemplate(), TEXTFIELD_NORMAL);
  ffFieldLabel(fields, FF_N_("Receipt"));
  receiptField = textField(fields, this, ID_TEXTFIELD);
  ffFieldLabel(fields, FF_N_("Memo"));
  memoField = ffMemoField(fields, this, ID_TEXTFIELD);
  new FXFrame(fields, LAYOUT_FILL_X);

  auto *box =
      new FXGroupBox(frame, FF_Tr("Splits"), FXuint(GROUPBOX_NORMAL) | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  splitTable = new FF_SplitTable(box, this, ID_SPLITTABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  // The order matters beyond the looks: checkInput opens column 1 for input when a split lacks its
  // account.
  for (int type : {FF_SplitTable::COLUMN_MEMO, FF_SplitTable::COLUMN_ACCOUNT, FF_SplitTable::COLUMN_DEBIT_AMOUNT,
                   FF_SplitTable::COLUMN_CREDIT_AMOUNT})
    splitTable->addColumn(type, 30);

  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X);
  ffExplanation(frame, FF_Tr(kHint));
  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X);
  ffOkCancelRow(frame, this);
  keepSettings(kSettingsName, FF_FallbackSize(100));
}

FF_EditTransaction::~FF_EditTransaction() = default;

// Swallows Enter in the receipt and memo fields: returning 1 marks the message as handled. The
// texts are read only by checkInput and fromGui, so nothing needs storing here.
long FF_EditTransaction::onCmdTextField(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}

// Keeps a new-split row at the end after an edit. With three rows, an edit in row 2 (2 + 1 == 3)
// may append one, while an edit in row 1 changes an existing split and appends nothing.
long FF_EditTransaction::onSplitReplaced(FXObject *, FXSelector, void *ptr) {
  auto *info = static_cast<FXXTable::ColumnInfo *>(ptr);
  if (!info) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No ci");
    return 1;
  }
  const int row = info->getRow();
  const int rows = splitTable->getNumberOfRows();
  if (row + 1 != rows) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Row %d is not the last row (%d)", row, rows);
    return 1;
  }
  // An edit the table refused (an unknown account) leaves the new-split row as it was.
  const BE_SPLIT *split = splitTable->getSplit(row);
  if (!split || !(BE_Split_GetRuntimeFlags(split) & BE_SPLIT_RTFLAGS_MODIFIED)) return 1;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Adding empty split");
  // The appended split is plain, without the balancing amount toGui works out for the first
  // new-split row.
  splitTable->addSplit(BE_Split_new());
  splitTable->rebuild();
  return 1;
}

long FF_EditTransaction::onSplitRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A release after the mouse has moved ends a drag and opens no menu.
  if (!event || event->moved) return 1;
  FXMenuPane pane(this);
  // The command comes back to this dialog as onCmdDeleteSplit, which acts on the table's current
  // row. "Back" is sent to the pane itself and just closes it.
  ffMenuCommand(&pane, "Delete Split", this, ID_DELETE_SPLIT);
  ffMenuSeparator(&pane);
  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  FXXRunPopup(&pane, event->root_x, event->root_y);
  return 1;
}

long FF_EditTransaction::onCmdDeleteSplit(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Delete split");
  // With four rows, rows 0 to 2 can be deleted; row 3 meets row + 1 >= 4 and stays. A negative row
  // means that none is current.
  const int row = splitTable->getCurrentRow();
  // The new-split row stays: the table always ends with it.
  if (row < 0 || row + 1 >= splitTable->getNumberOfRows() || !splitTable->getSplit(row) || !app->getBook()) return 1;
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Split"),
                  FF_Tr("Are you sure you want to delete the selected split?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  // Only the table's copy goes; the caller's transaction loses the split when fromGui builds the
  // new list.
  splitTable->removeSplit(row);
  splitTable->rebuild();
  return 1;
}

int FF_EditTransaction::toGui(const BE_TRANSACTION *t) {
  splitTable->readBookData();
  // The field starts with today; a transaction without a date shows none.
  if (const VELK_DATE *d = BE_Transaction_GetDate(t))
    dateField->setDate(d, false);
  else
    dateField->setText(FXString());
  ffShowFieldText(receiptField, BE_Transaction_GetReceipt(t));
  // A missing memo is held as an empty text; in fromGui ffTextOrNull makes NULL of an empty one
  // again.
  shownMemo = BE_Transaction_GetMemo(t) ? BE_Transaction_GetMemo(t) : "";
  ffShowMemo(memoField, shownMemo.text());
  if (const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t)) {
    // The table gets duplicates, so edits followed by Cancel leave the splits of t as they were.
    for (const BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s))
      splitTable->addSplit(BE_Split_dup(s));
    splitTable->addSplit(ffBalancingSplit(t));
  }
  // A kept size narrower than the splits' texts need grows to them.
  growToContent();
  return 0;
}

// The toolkit's width already contains the table's default width, so only the difference is added.
// If the dialog wants 500, the table's default is 400 and its texts need 550, the result is 650;
// if they need 300, the difference is negative and 500 stays.
FXint FF_EditTransaction::getDefaultWidth() {
  const FXint more = splitTable->getNeededWidth(kMaxSplitColumnWidth) - splitTable->getDefaultWidth();
  return FF_Dialog::getDefaultWidth() + std::max<FXint>(more, 0);
}

// Tests date, accounts, currencies and balance in that order and stops at the first failure. With
// quiet set this method shows no message of its own, and a bad date just receives the focus.
int FF_EditTransaction::checkInput(bool quiet) {
  velk::DatePtr date;
  VELK_DATE *raw = nullptr;
  if (!dateField->getDate(&raw)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad date");
    if (quiet)
      dateField->setFocus();
    else
      FF_ShowInputError(this, dateField, FF_N_("Invalid Date"));
    return VELK_ERROR_INVALID;
  }
  // The date was parsed only to prove it readable; the holder frees it on every return.
  date.reset(raw);

  // A throwaway transaction collects copies of the rows, so the balance can be tested without
  // touching the caller's record.
  be::TransactionPtr probe(BE_Transaction_new());
  BE_Transaction_SetSplitList(probe.get(), BE_Split_List_new());
  // The last row is skipped: it may hold a balancing amount but no account, and would fail the
  // next test although the user never filled it.
  for (int row = 0; row + 1 < splitTable->getNumberOfRows(); row++) {
    const BE_SPLIT *s = splitTable->getSplit(row);
    if (!s) continue;
    if (BE_Split_GetAccountId(s) == 0) {
      if (!quiet) {
        FF_ShowInputError(this, nullptr, FF_N_("No account assigned to split. Please select an account."));
        splitTable->setCurrentItem(row, 1, false);
        splitTable->startInput(row, 1);
      }
      return VELK_ERROR_BAD_DATA;
    }
    if (BE_Split_GetCommodityId(s) == 0) {
      if (!quiet) FF_ShowInputError(this, nullptr, FF_N_("At least one row has no currency."));
      return VELK_ERROR_BAD_DATA;
    }
    BE_Transaction_AddSplit(probe.get(), BE_Split_dup(s));
  }
  return app->checkTransaction(this, probe.get(), quiet) ? 0 : VELK_ERROR_BAD_DATA;
}

int FF_EditTransaction::fromGui(BE_TRANSACTION *t) {
  VELK_DATE *raw = nullptr;
  if (!dateField->getDate(&raw)) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad date");
    return VELK_ERROR_INVALID;
  }
  velk::DatePtr date(raw);
  BE_Transaction_SetDate(t, date.get());
  BE_Transaction_SetReceipt(t, ffTextOrNull(ffSimplifiedText(receiptField)));
  BE_Transaction_SetMemo(t, ffTextOrNull(ffMemoFromField(memoField, shownMemo.text())));
  // The list is built anew rather than merged into the old one, so deleted rows vanish by not
  // being copied.
  BE_SPLIT_LIST *splits = BE_Split_List_new();
  for (int row = 0; row + 1 < splitTable->getNumberOfRows(); row++)
    if (const BE_SPLIT *s = splitTable->getSplit(row)) BE_Split_List_Add(BE_Split_dup(s), splits);
  BE_Transaction_SetSplitList(t, splits);
  // Set after every successful run, even when the user changed nothing.
  BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED);
  return 0;
}

void FF_EditTransaction::init() {
  FF_Dialog::init();
  velk::DbNodePtr group = ffReadDialogConfig(getApp(), kSettingsName);
  restoreTableHeaders(splitTable, group.get());
}

void FF_EditTransaction::fini() {
  // The headers join the size in one group, which is then written once under the name init reads.
  velk::DbNodePtr group = ffSizeConfig(this);
  ffStoreHeaders(splitTable, group.get(), kSplitHeaderKeys);
  ffWriteDialogConfig(getApp(), kSettingsName, group.get());
}

// A NULL t ends the && before any dialog is created, and the result is false.
bool FF_EditTransaction::editTransaction(FF_App *app, FXWindow *owner, const FXString &title, BE_TRANSACTION *t) {
  return ffRecordGiven(t, "No transaction") && ffEditRecord<FF_EditTransaction>(app, owner, title, t);
}
