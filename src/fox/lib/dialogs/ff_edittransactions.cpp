/*
 * Lets the user check and correct proposed transactions before they are booked. The table works on
 * duplicates of the caller's list, and the caller's list is replaced only after an accepted Ok.
 * Automatch, the split editor and the table share the assignment flags on the splits: they decide
 * which rows a later rule match may still change. A rule made from a row is followed by a fresh
 * match, and Ok has to get past the split check and the currency check. Accounts and currencies
 * shown come from the table's caches, which have to be re-read when a sub-dialog may have added
 * some.
 */
#include <dialogs/ff_edittransactions.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_book.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_import_counteraccounts.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <dialogs/rules/ff_statementrules.h>
#include <tables/ff_transactiontable.h>

// The four rule ids fill 63 to 66 between the table and the button, so a new entry in this enum or
// in FF_Dialog's shifts the numbers and stops the build here.
static_assert(FF_EditTransactions::ID_TABLE == 62 && FF_EditTransactions::ID_AUTOMATCH == 67 &&
                  FF_EditTransactions::ID_SPLIT_EDITOR == 68,
              "the ids of the dialog's table, buttons and menu entries are fixed");

namespace {

constexpr const char *kSettingsName = "FF_EditTransactions";
// The width the dialog opens with while no size is kept.
constexpr FXint kEditTransactionsFirstWidth = 440;

// The row kept as the user chose its counter account: automatch leaves it alone.
bool chosenByUser(const BE_TRANSACTION *t) {
  // The assignment state is a value under a mask, hence the masked comparison instead of a test
  // for one bit. A transaction without a counter split counts as not chosen, so automatch still
  // tries it.
  const BE_SPLIT *counter = FF_CounterSplit(t);
  return counter && (BE_Split_GetRuntimeFlags(counter) & BE_SPLIT_RTFLAGS_ASSIGN_MASK) == BE_SPLIT_RTFLAGS_ASSIGN_USER;
}

// The splits the user accepted in the split editor count as chosen by the user (the bank
// account's own split stays fixed), so that the row shows them as certain and automatch
// keeps them.
void markChosenByUser(BE_TRANSACTION *t) {
  BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
  for (BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s)) {
    // The fixed split is skipped before any flag is touched, so its assignment state stays as it
    // was.
    if (BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_FIXED) continue;
    // The old state is cleared first; added on top of it, the user flag could leave a mixture that
    // chosenByUser does not recognise.
    BE_Split_SubRuntimeFlags(s, BE_SPLIT_RTFLAGS_ASSIGN_MASK);
    BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_ASSIGN_USER);
  }
}

// The code of a commodity of the list, or its id in words when the list lacks it.
FXString commodityName(const BE_COMMODITY_LIST *commodities, uint32_t id) {
  const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetById(commodities, id) : nullptr;
  const char *code = c ? BE_Commodity_GetCode(c) : nullptr;
  // An empty code is treated like a missing one, so a message never shows a blank where the
  // currency belongs: id 7 without a code reads "currency 7".
  return code && *code ? FXString(code) : FXStringFormat(FF_Tr("currency %u"), id);
}

// The currency an account keeps: that of its stored balance, else its primary one (0: any).
bool accountTakes(const BE_ACCOUNT *a, uint32_t commodityId, uint32_t *kept) {
  // A stored balance decides alone; the account's primary and secondary currencies are then not
  // looked at. kept is set before the comparison because the caller names it in the refusal.
  if (const BE_ACCOUNTBALANCE *balance = BE_Account_GetBalance(a)) {
    *kept = BE_AccountBalance_GetCommodityId(balance);
    return *kept == commodityId;
  }
  // With primary 0 and secondary 5, kept becomes 5: a booking in 5 passes, one in 7 is refused and
  // reported as kept in 5. With both 0 the account takes every currency.
  const uint32_t primary = BE_Account_GetPrimaryCommodityId(a), secondary = BE_Account_GetSecondaryCommodityId(a);
  *kept = primary ? primary : secondary;
  return (primary == 0 && secondary == 0) || commodityId == primary || commodityId == secondary;
}

// The rule commands of the pop-up menu.
const FF_RuleCommandIds kRuleCommands = {FF_EditTransactions::ID_RULE_BY_PURPOSE, FF_EditTransactions::ID_RULE_BY_NAME,
                                         FF_EditTransactions::ID_RULE_BY_IBAN, FF_EditTransactions::ID_RULE_BY_ACCOUNT};

}  // namespace

FXString ffForeignCurrencyProblem(const BE_ACCOUNT_TREE *accounts, const BE_COMMODITY_LIST *commodities,
                                  const BE_TRANSACTION *t) {
  // Stops at the first split that does not fit, so a transaction with several such splits reports
  // one at a time.
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s)) {
    const BE_ACCOUNT *a = BE_Account_Tree_GetById(accounts, BE_Split_GetAccountId(s));
    uint32_t kept = 0;
    // A split whose account is not in the tree is passed over, since only currencies are judged
    // here; checkInput runs checkSplits before this.
    if (a == nullptr || accountTakes(a, BE_Split_GetCommodityId(s), &kept)) continue;
    // The temporary strings behind text() live until the end of this full expression, so the
    // format call has to stay in the same statement.
    return FXStringFormat(FF_Tr("the account \"%s\" is kept in %s, the booking is in %s."),
                          BE_Account_GetName(a) ? BE_Account_GetName(a) : "", commodityName(commodities, kept).text(),
                          commodityName(commodities, BE_Split_GetCommodityId(s)).text());
  }
  return FXString();
}

// The rule commands are mapped as a range from purpose to name, which takes in account and IBAN
// only because the enum places them between the two.
FXDEFMAP(FF_EditTransactions) FF_EditTransactionsMap[] = {
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, FF_EditTransactions::ID_TABLE, FF_EditTransactions::onTableRightBtnRelease),
    FXMAPFUNCS(SEL_COMMAND, FF_EditTransactions::ID_RULE_BY_PURPOSE, FF_EditTransactions::ID_RULE_BY_NAME,
               FF_EditTransactions::onCmdCreateRule),
    FXMAPFUNC(SEL_COMMAND, FF_EditTransactions::ID_AUTOMATCH, FF_EditTransactions::onCmdAutomatch),
    FXMAPFUNC(SEL_COMMAND, FF_EditTransactions::ID_SPLIT_EDITOR, FF_EditTransactions::onCmdSplitEditor),
};

FXIMPLEMENT(FF_EditTransactions, FF_Dialog, FF_EditTransactionsMap, ARRAYNUMBER(FF_EditTransactionsMap))

FF_EditTransactions::FF_EditTransactions(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, FF_Tr("Please edit the transactions below."));
  // The table sends its messages to this dialog under ID_TABLE, which is how a right click reaches
  // onTableRightBtnRelease.
  table = new FF_TransactionTable(frame, this, ID_TABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // Memo (name and purpose) and counter account (a path) open wide enough to be read; kept
  // widths replace these.
  const struct {
    int type;
    int width;
  } columns[] = {
      {FF_TransactionTable::COLUMN_DATE, 100},   {FF_TransactionTable::COLUMN_MEMO, 200},
      {FF_TransactionTable::COLUMN_AMOUNT, 100}, {FF_TransactionTable::COLUMN_COUNTER_ACCOUNT, 180},
      {FF_TransactionTable::COLUMN_FLAGS, 100},  {FF_TransactionTable::COLUMN_IMPORT, 100},
  };
  for (const auto &c : columns) table->addColumn(c.type, c.width);
  table->setMatchColors(true);
  // A purpose of several lines shows whole.
  table->setIntOption(20);
  FF_ButtonRow buttons = ffButtonRow(frame, this);
  new ThemeButton(buttons.row, FF_Tr("Automatch"), nullptr, this, ID_AUTOMATCH,
                  BUTTON_NORMAL | LAYOUT_LEFT | LAYOUT_CENTER_Y);
  // Without a kept size the height fits the content and leaves room for rows.
  keepSettings(kSettingsName, FF_FallbackSize(100, kEditTransactionsFirstWidth));
}

FF_EditTransactions::~FF_EditTransactions() = default;

void FF_EditTransactions::init() {
  FF_Dialog::init();
  velk::DbNodePtr group = ffReadDialogConfig(getApp(), kSettingsName);
  ffRestoreHeaders(table, group.get(), kFF_HeaderConfigKeys);
}

void FF_EditTransactions::fini() {
  // Size and headers share one group, so the headers have to be added before the single write;
  // init reads them back under the same name.
  velk::DbNodePtr group = ffSizeConfig(this);
  ffStoreHeaders(table, group.get(), kFF_HeaderConfigKeys);
  ffWriteDialogConfig(getApp(), kSettingsName, group.get());
}

int FF_EditTransactions::toGui(const BE_TRANSACTION_LIST *list) {
  table->readBookData();
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(list); t; t = BE_Transaction_List_Next(t))
    table->addTransaction(BE_Transaction_dup(t));
  table->sort();
  automatch();
  return 0;
}

int FF_EditTransactions::fromGui(BE_TRANSACTION_LIST *list) {
  // The rows are duplicated because the table ends with the dialog, while the list handed out has
  // to outlive both.
  for (int row = 0; row < table->getNumberOfRows(); row++)
    if (const BE_TRANSACTION *t = table->getTransaction(row)) BE_Transaction_List_Add(BE_Transaction_dup(t), list);
  return 0;
}

int FF_EditTransactions::checkInput(bool quiet) {
  // An empty table is accepted, and Ok then yields an empty list.
  if (app == nullptr || table->getNumberOfRows() == 0) return 0;
  BE_BOOK *book = app->getBook();
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  if (book) BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  // The accounts with their stored balances: a booking in another currency than the one an
  // account keeps cannot be stored, and is refused here rather than after Ok.
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  // If there is no book or either read fails, the currency check is left out and checkSplits alone
  // decides.
  const bool accountsRead = book && BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()) >= 0 &&
                            BE_Book_ReadAccountTreeBalances(book, accounts.get()) >= 0;
  for (int row = 0; row < table->getNumberOfRows(); row++) {
    const BE_TRANSACTION *t = table->getTransaction(row);
    if (t == nullptr) continue;
    bool bookable = app->checkSplits(this, nullptr, commodities.get(), t, quiet);
    // The currency is looked at only for a row that passed checkSplits, so a row is refused for
    // one reason at a time.
    if (bookable && accountsRead) {
      const FXString problem = ffForeignCurrencyProblem(accounts.get(), commodities.get(), t);
      if (!problem.empty()) {
        bookable = false;
        // Rows count from 0 inside and from 1 for the user: row 0 is reported as "Row 1", while
        // the debug log below keeps the 0.
        const FXString text = FXStringFormat(FF_Tr("Row %d cannot be booked: %s"), row + 1, problem.text());
        FF_RefuseInput(quiet, this, table, text.text(), VELK_ERROR_BAD_DATA);
      }
    }
    if (bookable) continue;
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Row %d cannot be booked", row);
    // The refused row is made current in quiet mode too. Returning here leaves later rows
    // unchecked until the next attempt.
    table->setCurrentItem(row, 0);
    table->selectRows(row, row);
    table->makeRowVisible(row);
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

void FF_EditTransactions::automatch() {
  if (table->getNumberOfRows() == 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No transactions");
    return;
  }
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;
  // The rules are read from the book on each call, so a rule stored a moment ago by
  // onCmdCreateRule already takes part.
  be::RuleListPtr rules(BE_Statement2Transaction_ReadAndPrepareMatchRules(book));
  if (!rules) return;
  bool changed = false;
  for (int row = 0; row < table->getNumberOfRows(); row++) {
    BE_TRANSACTION *t = table->getTransaction(row);
    if (t == nullptr || chosenByUser(t)) continue;
    if (BE_Statement2Transaction_MatchTransaction(book, rules.get(), t) == 1) changed = true;
  }
  // One rebuild after the loop serves all rows, and a run that matched nothing leaves the display
  // alone.
  if (changed) table->rebuild();
}

bool FF_EditTransactions::confirmCancel() {
  // Anything but a clear Yes keeps the dialog open. The wording depends on statementsStored, which
  // editTransactions sets before the dialog runs.
  const bool yes =
      FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Cancel Booking Import"),
                  statementsStored
                      ? FF_Tr("Cancelling books nothing: the statements stay in the book without booking, and "
                              "\"Book Statements\" offers them again.\nKept are the currencies you added and "
                              "the filter rules made here.\nAre you sure you want to cancel the booking?")
                      : FF_Tr("Cancelling discards this import: the new bank statements are not kept and "
                              "nothing is booked.\nImporting the same data again offers them again.\nKept are "
                              "the bank accounts you chose or created for it, the currencies you added and the "
                              "filter rules made here.\nAre you sure you want to cancel the import?")) ==
      MBOX_CLICKED_YES;
  if (yes) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
  return yes;
}

void FF_EditTransactions::refreshTable() {
  // The caches come first, because the rebuilt rows are drawn from them.
  table->readBookData();
  table->rebuild();
}

long FF_EditTransactions::onTableRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A release after the mouse was moved ends a drag and opens no menu.
  if (event == nullptr || event->moved) return 1;
  const BE_TRANSACTION *t = table->getCurrentTransaction();
  const BE_STATEMENT *st = t ? BE_Transaction_GetStatement(t) : nullptr;
  // The pane lives on the stack, so the popup has to be finished before this method returns.
  FXMenuPane pane(this);
  ffMenuCommand(&pane, "Split Editor", this, ID_SPLIT_EDITOR);
  ffMenuSeparator(&pane);
  ffRunRulePopup(&pane, this, st, kRuleCommands, event);
  return 1;
}

long FF_EditTransactions::onCmdCreateRule(FXObject *, FXSelector sel, void *) {
  // The menu passes on only the command id; the row is looked up again as the table's current one.
  const BE_TRANSACTION *t = table->getCurrentTransaction();
  const BE_STATEMENT *st = t ? BE_Transaction_GetStatement(t) : nullptr;
  if (st == nullptr || app == nullptr) return 1;
  const FF_StatementRuleKind kind = ffRuleKindOf(FXSELID(sel), kRuleCommands);
  // Only a positive result counts as a new rule, and only then are the other views told and the
  // rows matched again.
  if (ffCreateStatementRule(app, this, st, kind, FF_IbanRuleForm::Contains) > 0) {
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_RULE);
    automatch();
  }
  // The rule editor may have made accounts.
  refreshTable();
  return 1;
}

long FF_EditTransactions::onCmdAutomatch(FXObject *, FXSelector, void *) {
  automatch();
  return 1;
}

long FF_EditTransactions::onCmdSplitEditor(FXObject *, FXSelector, void *) {
  // The split editor works directly on the table's own transaction, not on a further copy, so
  // accepted changes are in the row at once.
  BE_TRANSACTION *t = table->getCurrentTransaction();
  if (t == nullptr || app == nullptr) return 1;
  if (ffDialogs().editTransaction(app, this, FF_Tr("Edit Splits"), t)) {
    FF_TransactionTable::updateTransactionFlags(t);
    markChosenByUser(t);
  }
  refreshTable();
  return 1;
}

bool FF_EditTransactions::editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                                           BE_TRANSACTION_LIST *list, bool statementsStored) {
  FF_EditTransactions dialog(app, ffDialogOwner(owner), title, DECOR_ALL);
  dialog.setStatementsStored(statementsStored);
  // The rows are collected in a separate list, so the caller's proposals stay whole until the
  // dialog was accepted.
  be::TransactionListPtr edited(BE_Transaction_List_new());
  if (!ffRunDialog(
          dialog, [&] { return dialog.toGui(list); }, [&] { return dialog.fromGui(edited.get()); }))
    return false;
  // Without this the edited copies would join the originals: three proposals would come back as
  // six transactions, each booking doubled.
  BE_Transaction_List_Clear(list);
  BE_Transaction_List_AddList(list, edited.get());
  return true;
}
