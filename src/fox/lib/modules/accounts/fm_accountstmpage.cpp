#include <modules/accounts/fm_accountstmpage.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/popup.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_memoryrelease.h>
#include <app/ff_menucommand.h>
#include <app/ff_touchedrecords.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_journalread.h>
#include <modules/ff_modulesettings.h>
#include <tables/ff_transactiontable.h>
#include <views/ff_objectview.h>
#include <views/ff_treecells.h>

namespace {

constexpr const char *kAccountStmSettingsGroup = "splitPage";
constexpr FXColor kEvenRowColor = FXRGB(183, 220, 159);
constexpr FXColor kOddRowColor = FXRGB(255, 255, 255);

bool isJournalTable(int tableType) {
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_TRANSACTION || tableType == BE_BOOK_TABLE_TYPE_SPLIT;
}

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_AccountStmPage, FF_ModTabPage, FM_ACCOUNTSTMPAGE_MESSAGES);

FM_AccountStmPage::FM_AccountStmPage(const FXString &name, FF_ModTabBook *book, const BE_ACCOUNT *account, FXuint opts)
    : FF_ModTabPage(name, book, opts),
      ownerBook(dynamic_cast<FM_AccountPage *>(book)),
      accountId(account ? BE_Account_GetId(account) : 0) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  headingLabel = new FOX16_HtmlLabel(frame, FXString(), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FIX_WIDTH, 0, 0, 600);
  // Room for a path on one line.
  headingLabel->setWidthHint(600);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *filterFrame = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(filterFrame, FF_Tr("Filter"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  filterField = new FXTextField(filterFrame, 64, this, ID_FILTER, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);
  table = new FF_TransactionTable(frame, this, ID_TABLE, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  // One line at the width of its text.
  countLabel = new FOX16_HtmlLabel(frame, FXString(), nullptr, 0, LAYOUT_FILL_X);

  // An equity account's rows show where the money came from or went to.
  if (account && BE_AccountType_GetGroup(BE_Account_GetType(account)) == BE_AccountGroup_Equity)
    table->setAccountTypeColors(true);
  // Columns keep the widths stored for them rather than the last one filling the page.
  table->setAutoResize(false);
  for (int colParity = 0; colParity < 2; colParity++) {
    table->setCellBackColor(0, colParity, kEvenRowColor);
    table->setCellBackColor(1, colParity, kOddRowColor);
  }
  table->setIntOption(20);
  table->setAccountId(accountId);
  auto *app = dynamic_cast<FF_App *>(getApp());
  const bool accountingTerms = app && app->getUseAccountingTerms();
  const int columns[] = {
      FF_TransactionTable::COLUMN_DATE,
      FF_TransactionTable::COLUMN_MEMO,
      FF_TransactionTable::COLUMN_COUNTER_ACCOUNT,
      accountingTerms ? FF_TransactionTable::COLUMN_DEBIT : FF_TransactionTable::COLUMN_DEPOSIT,
      accountingTerms ? FF_TransactionTable::COLUMN_CREDIT : FF_TransactionTable::COLUMN_WITHDRAWAL,
      FF_TransactionTable::COLUMN_FLAGS,
  };
  for (int type : columns) table->addColumn(type, 100);
}

// The records of a large journal are most of what the program holds: the tab book that
// deletes the page gives their memory back once the table's rows and caches went too.
FM_AccountStmPage::~FM_AccountStmPage() {
  if (table) dropJournal();
}

void FM_AccountStmPage::create() {
  FF_ModTabPage::create();
  headingLabel->create();
  table->create();
}

FF_App *FM_AccountStmPage::getFFApp() const { return dynamic_cast<FF_App *>(getApp()); }

void FM_AccountStmPage::showHeading() {
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr || accountId == 0) return;
  be::AccountTreePtr tree(BE_Account_Tree_new());
  if (BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()) < 0) return;
  const BE_ACCOUNT *a = BE_Account_Tree_GetById(tree.get(), accountId);
  if (a == nullptr) return;
  const FXString path = ffBufferText([a](VELK_BUFFER *buf) {
    BE_Account_PathToBuffer(a, buf);
    return 0;
  });
  // The path holds names the user typed: shown as text, never as mark-up.
  headingLabel->setText(FXStringFormat(FF_Tr("<h2>%s</h2>"), ffMarkupEscape(path.text()).text()));
}

void FM_AccountStmPage::restoreSettings(VELK_DB_NODE *db) {
  showHeading();
  ffRestoreAccountLayout(table, db, kAccountStmSettingsGroup, accountId);
}

void FM_AccountStmPage::storeSettings(VELK_DB_NODE *db) {
  ffStoreAccountLayout(table, db, kAccountStmSettingsGroup, accountId);
}

// A tab kept open while one book was closed and another opened shows the new book's account
// of its id (the tab book closes it when the new book lacks the account).
void FM_AccountStmPage::bookOpened(BE_BOOK *book) {
  showHeading();
  FF_ModTabPage::bookOpened(book);
}

size_t FM_AccountStmPage::dropJournal() {
  account.reset();
  commodity.reset();
  // The table lets go of the list before it is freed.
  table->showJournal(nullptr, "");
  // No count is left standing over rows that are gone.
  countLabel->setText(FXString());
  // The records the rows showed go with them: a read that fails leaves none for the filter to
  // show again, and one that succeeds takes their room instead of growing by a second journal.
  return fmFreeJournal(transactions);
}

bool FM_AccountStmPage::holdsManyRecords() const {
  return transactions && ffHoldsManyRecords(BE_Transaction_List_GetCount(transactions.get()));
}

void FM_AccountStmPage::bookClosing() { fmJournalFreed(dropJournal()); }

void FM_AccountStmPage::tableChanged(int tableType) {
  if (ignoreTableChanges || !isJournalTable(tableType) || followTouched()) return;
  FF_ModTabPage::bookOpened(nullptr);  // at once when shown, else at the next activation
}

namespace {

// More transactions than the rows follow one by one: the journal is read again instead.
constexpr size_t kMostFollowed = 64;

// The stored transaction with its splits, flagged as the journal's read flags it; NULL when
// the book no longer holds it → 0 or the read's code.
int readStored(BE_BOOK *book, uint32_t id, be::TransactionPtr &out) {
  BE_TRANSACTION *read = nullptr;
  int rv = BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, &read);
  out.reset(read);
  if (rv == VELK_ERROR_NOT_FOUND) {
    out.reset();
    return 0;
  }
  if (rv >= 0) rv = BE_Book_ReadTransactionSplits(book, out.get(), BE_BOOK_TABLE_TYPE_SPLIT);
  return rv < 0 ? rv : 0;
}

}  // namespace

bool FM_AccountStmPage::followTouched() {
  FF_App *app = getFFApp();
  const FF_TouchedRecords *touched = app ? app->getTouchedRecords() : nullptr;
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // The rows show transactions and their splits; balances are not theirs to show.
  if (!touched || !book || !transactions || isReloadPending() || !touched->named() ||
      !touched->onlyTables(
          {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE}))
    return false;
  std::set<uint32_t> ids = touched->transactionIds();
  // A touched split concerns the transaction the rows show it in (it may be gone from the
  // book) and the one the book now gives it.
  const std::set<uint32_t> &splitIds = touched->splitIds();
  if (!splitIds.empty())
    for (const BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t))
      for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
        if (splitIds.count(BE_Split_GetId(s))) ids.insert(BE_Transaction_GetId(t));
  for (uint32_t splitId : splitIds) {
    BE_SPLIT *read = nullptr;
    const int rv = BE_Book_ReadSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, splitId, &read);
    be::SplitPtr split(read);
    if (rv >= 0 && split)
      ids.insert(BE_Split_GetTransactionId(split.get()));
    else if (rv != VELK_ERROR_NOT_FOUND)
      return false;
  }
  if (ids.size() > kMostFollowed) return false;
  // Every version read before any row changes: a failed read leaves the rows for a reload.
  std::vector<std::pair<uint32_t, be::TransactionPtr>> stored;
  for (uint32_t id : ids) {
    be::TransactionPtr t;
    if (readStored(book, id, t) < 0) return false;
    stored.emplace_back(id, std::move(t));
  }
  for (const auto &[id, t] : stored) followStored(id, t.get());
  return true;
}

void FM_AccountStmPage::reload() {
  dropJournal();
  if (ownerBook) table->setLastSeenId(ownerBook->getLastTransactionId());
  table->readBookData();
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;
  if (accountId != 0) {
    BE_ACCOUNT *a = nullptr;
    int rv = BE_Book_ReadAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accountId, &a);
    account.reset(a);
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Could not read account from database (error: %d)", rv);
      return;
    }
    // An equity account's rows show where the money came from or went to.
    table->setAccountTypeColors(BE_AccountType_GetGroup(BE_Account_GetType(account.get())) == BE_AccountGroup_Equity);
    if (const uint32_t commodityId = BE_Account_GetPrimaryCommodityId(account.get())) {
      BE_COMMODITY *c = nullptr;
      rv = BE_Book_ReadCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodityId, &c);
      commodity.reset(c);
      if (rv < 0) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account's currency %u (%d)", commodityId, rv);
        FF_ShowDatabaseError(app, this, "Could not read commodity (error: %d)", rv);
        return;
      }
    }
  }
  be::TransactionListPtr read(BE_Transaction_List_new());
  // A journal that cannot be read says so; an empty list would pass for an account without
  // bookings.
  if (const int rv = fmReadAccountJournal(book, accountId, read.get(), &bookReads); rv < 0) {
    countLabel->setText(FF_Tr("The journal could not be read."));
    FF_ShowDatabaseError(app, this, "Could not read the journal of the account (error: %d)", rv);
    return;
  }
  transactions = std::move(read);
  applyFilter();
}

FXString FM_AccountStmPage::filterText() const {
  FXString text = filterField->getText();
  text.simplify();
  return text;
}

void FM_AccountStmPage::showCount() {
  countLabel->setText(FXStringFormat(FF_Tr("%d transactions (of %d)"), table->getNumberOfRows(),
                                     (int)BE_Transaction_List_GetCount(transactions.get())));
}

void FM_AccountStmPage::applyFilter() {
  // The rows share the transactions: each takes a reference of its own, all in one pass, in
  // the order the header's arrow gives, which the table keeps between keystrokes.
  table->showJournal(transactions.get(), filterText().text());
  if (!transactions) return;
  showCount();
  layout();
}

namespace {

bool hasSplitOn(const BE_TRANSACTION *t, uint32_t accountId) {
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetAccountId(s) == accountId) return true;
  return false;
}

}  // namespace

void FM_AccountStmPage::followStored(uint32_t id, const BE_TRANSACTION *stored) {
  if (!transactions) return;
  BE_TRANSACTION *old = BE_Transaction_List_First(transactions.get());
  while (old && BE_Transaction_GetId(old) != id) old = BE_Transaction_List_Next(old);
  const int row = old ? table->rowOfTransaction(old) : -1;
  if (old) {
    // The row holds a reference of its own until it is replaced or removed.
    BE_Transaction_List_Del(old);
    BE_Transaction_free(old);
    table->journalChanged();
  }
  BE_TRANSACTION *kept = nullptr;
  if (stored && hasSplitOn(stored, accountId)) {
    kept = BE_Transaction_dup(stored);
    BE_Transaction_List_Add(kept, transactions.get());
    table->journalChanged();
  }
  if (kept && BE_Transaction_Matches(kept, filterText().text())) {
    BE_Transaction_Attach(kept);  // the row's reference
    if (row < 0) {
      table->addTransactionInOrder(kept);
    } else if (const int now = table->replaceTransaction(row, kept); now != row) {
      selectOnly(now);
    }
  } else if (row >= 0) {
    table->removeTransaction(row);
    selectOnly(std::min(row, table->getNumberOfRows() - 1));
  }
  showCount();
}

void FM_AccountStmPage::selectOnly(int row) {
  table->deselectAll();
  if (row < 0) return;
  table->setCurrentItem(row, std::max(table->getCurrentColumn(), 0));
  table->selectRows(row, row);
  table->makeRowVisible(row);
}

long FM_AccountStmPage::onTableCommand(FXObject *, FXSelector, void *) { return 1; }

void FM_AccountStmPage::signalTransactionsChanged(bool ignoreOwn, bool everyTable) {
  FF_App *app = getFFApp();
  const bool former = ignoreTableChanges;
  ignoreTableChanges = ignoreOwn;
  if (everyTable)
    app->signalTableChanged(0);
  else
    for (int type : {BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE})
      app->signalTableChanged(type);
  ignoreTableChanges = former;
}

long FM_AccountStmPage::onTableReplaced(FXObject *, FXSelector, void *ptr) {
  auto *info = static_cast<FXXTable::ColumnInfo *>(ptr);
  BE_TRANSACTION *t = info ? table->getTransaction(info->getRow()) : nullptr;
  if (t == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No transaction");
    return 1;
  }
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return 1;
  if (!(BE_Transaction_GetRuntimeFlags(t) &
        (BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED))) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Transaction not modified");
    return 1;
  }
  // Against the transaction as the row showed it before the change, never as read now: one
  // another program changed meanwhile (its date, its memo) is refused in words, not
  // overwritten with what the row showed.
  const bool stored = BE_Transaction_GetId(t) != 0;
  const BE_TRANSACTION *shown = stored ? table->getShownVersion(t) : nullptr;
  if (stored && shown == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No version the edit started from");
    reload();
    return 1;
  }
  // A copy: the kept version stays as it was for a store tried again.
  be::TransactionPtr base(shown ? BE_Transaction_dup(shown) : nullptr);
  const int rv = BE_Book_ApplyTransaction(book, t, base.get(), 1);
  const long answer =
      ffViewStoreAnswer(app, this, "Could not write transaction and splits to database (error: %d)", rv);
  if (answer == FF_VIEW_STORE_RELOAD) {
    reload();  // the rows show the book again, the typed change dropped as the user asked
    return 1;
  }
  // Refused: the row keeps what was typed, marked as not stored.
  if (answer != FF_VIEW_STORED) return 1;
  BE_Transaction_SubRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  table->forgetShownVersion(t);
  // The row already shows the edit; every other page reloads.
  signalTransactionsChanged(true);
  return 1;
}

long FM_AccountStmPage::onTableRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  if (event == nullptr || event->moved) return 1;
  // The menu and its submenus live for this call only: their entries target the page, which
  // a closed tab deletes.
  FXMenuPane pane(this);
  FXMenuPane incoming(this);
  FXMenuPane outgoing(this);
  FXMenuPane selected(this);
  auto entry = [this](FXComposite *menu, const char *text, FXSelector id) { ffMenuCommand(menu, text, this, id); };
  entry(&pane, "Add Transaction(s)", ID_ADD_TRANSACTIONS);
  entry(&pane, "Split Editor", ID_SPLIT_EDITOR);
  ffMenuSeparator(&pane);
  auto cascade = [&pane](const char *text, FXMenuPane *sub) { ffMenuCascade(&pane, text, sub); };
  cascade("Handle As Incoming Payment (Sell)...", &incoming);
  entry(&incoming, "Assign to Incoming Payment (Sell)", ID_ASSIGN_INCOMING_PAYMENT);
  entry(&incoming, "Create Incoming Payment (Sell)", ID_CREATE_INCOMING_PAYMENT);
  cascade("Handle As Outgoing Payment (Buy)...", &outgoing);
  entry(&outgoing, "Assign to Outgoing Payment (Buy)", ID_ASSIGN_OUTGOING_PAYMENT);
  entry(&outgoing, "Create Outgoing Payment (Buy)", ID_CREATE_OUTGOING_PAYMENT);
  ffMenuSeparator(&pane);
  cascade("Selected Transactions...", &selected);
  entry(&selected, "Move to Another Account", ID_MOVE_TRANSACTIONS);
  entry(&selected, "Delete Transaction(s)", ID_DELETE_TRANSACTIONS);
  ffMenuSeparator(&pane);
  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  FXXRunPopup(&pane, event->root_x, event->root_y);
  return 1;
}

long FM_AccountStmPage::onCmdAddTransactions(FXObject *, FXSelector, void *) {
  be::TransactionPtr tmpl(BE_Transaction_new());
  if (account) {
    BE_SPLIT *s = BE_Split_new();
    BE_Split_SetAccountId(s, accountId);
    BE_Split_SetCommodityId(s, BE_Account_GetPrimaryCommodityId(account.get()));
    BE_Transaction_AddSplit(tmpl.get(), s);
  }
  // The dialog books every entry itself and broadcasts the change.
  ffDialogs().editSimpleTransactions(getFFApp(), this, FF_Tr("Enter Transaction(s)"), tmpl.get());
  return 1;
}

long FM_AccountStmPage::onCmdSplitEditor(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  be::TransactionPtr base = copyCurrentTransaction();
  if (app == nullptr || app->getBook() == nullptr || !base) return 1;
  // The dialog edits a copy of its own; a refused store brings it back with what was typed.
  be::TransactionPtr edited(BE_Transaction_dup(base.get()));
  const long stored = ffEditUntilStored(
      [&] { return ffDialogs().editTransaction(app, this, FF_Tr("Edit Splits"), edited.get()); },
      [&] {
        FF_TransactionTable::updateTransactionFlags(edited.get());
        const int rv = BE_Book_ApplyTransaction(app->getBook(), edited.get(), base.get(), 1);
        return ffViewStoreAnswer(app, this, "The original transaction could not be applied (error: %d)", rv);
      });
  if (stored == FF_VIEW_STORED) {
    // The rows follow the stored version; the journal is not read again.
    followStored(BE_Transaction_GetId(edited.get()), edited.get());
    signalTransactionsChanged(true);
  } else if (stored == FF_VIEW_STORE_RELOAD)
    reload();  // the rows show the book again
  return 1;
}

be::TransactionListPtr FM_AccountStmPage::copySelectedTransactions() const {
  be::TransactionListPtr out(BE_Transaction_List_new());
  for (int row = 0; row < table->getNumberOfRows(); row++)
    if (table->isRowSelected(row))
      if (const BE_TRANSACTION *t = table->getTransaction(row))
        BE_Transaction_List_Add(BE_Transaction_dup(t), out.get());
  return out;
}

be::TransactionPtr FM_AccountStmPage::copyCurrentTransaction() const {
  const BE_TRANSACTION *t = table->getCurrentTransaction();
  return be::TransactionPtr(t ? BE_Transaction_dup(t) : nullptr);
}

void FM_AccountStmPage::afterRefusedStore(int rv) {
  if (rv < 0 && rv != VELK_ERROR_USER_ABORTED) reload();
}

long FM_AccountStmPage::onCmdDeleteTransactions(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  be::TransactionListPtr chosen = copySelectedTransactions();
  if (app == nullptr || app->getBook() == nullptr || BE_Transaction_List_GetCount(chosen.get()) == 0) return 1;
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Transactions"),
                  FF_Tr("Are you sure you want to delete the selected transaction(s)?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  const int rv = deleteTransactions(chosen.get());
  if (rv == 0) {
    for (BE_TRANSACTION *t = BE_Transaction_List_First(chosen.get()); t; t = BE_Transaction_List_Next(t))
      followStored(BE_Transaction_GetId(t), nullptr);
    // The conflict solutions may have touched any table; they touch no other transaction.
    signalTransactionsChanged(true, true);
  } else
    afterRefusedStore(rv);
  return 1;
}

int FM_AccountStmPage::inOneEdit(const std::function<int(BE_BOOK *)> &steps) {
  FF_App *app = getFFApp();
  be::EditGuard edit(app->getBook(), 1);
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error on begin edit: %d", rv);
    FF_ShowDatabaseError(app, this, "Could not lock database for write access (error: %d)", rv);
    return rv;
  }
  rv = steps(app->getBook());
  if (rv < 0) return edit.fail(rv);
  rv = edit.finish();
  if (rv < 0) FF_ShowDatabaseError(app, this, "Could not apply changes to the database (error: %d)", rv);
  return rv;
}

int FM_AccountStmPage::deleteTransactions(const BE_TRANSACTION_LIST *chosen) {
  FF_App *app = getFFApp();
  return inOneEdit([&](BE_BOOK *book) {
    be::DbConflictListPtr conflicts(BE_DbConflict_List_new());
    for (BE_TRANSACTION *t = BE_Transaction_List_First(chosen); t; t = BE_Transaction_List_Next(t)) {
      int rv = BE_Book_GetConflicts(book, BE_BOOK_CONFLICT_OPERATION_DELETE, BE_BOOK_TABLE_TYPE_TRANSACTION,
                                    BE_Transaction_GetId(t), conflicts.get());
      // Gone since the user chose it: another program deleted it meanwhile.
      if (rv == VELK_ERROR_NOT_FOUND) {
        FF_ShowDatabaseError(app, this, "Could not apply changes to the database (error: %d)", STV_ERROR_CHANGED);
        return STV_ERROR_CHANGED;
      }
      if (rv < 0) {
        FF_ShowDatabaseError(app, this, FF_N_("Error getting conflicts for transaction %08x (error: %d)"),
                             BE_Transaction_GetId(t), rv);
        return rv;
      }
    }
    int rv = app->presentConflictList(
        FF_Tr("Data Conflicts"),
        FF_Tr("<p>Deleting these transactions leads to the following conflicts. Please select appropriate "
              "solutions.</p><p>Click <i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>"),
        conflicts.release());
    if (rv < 0) return rv;
    // Each transaction leaves the book with its splits; their amounts leave the balances. One
    // changed or deleted since the user chose it refuses the whole deletion.
    for (BE_TRANSACTION *t = BE_Transaction_List_First(chosen); t; t = BE_Transaction_List_Next(t)) {
      rv = BE_Book_ApplyTransaction(book, nullptr, t, 0);
      if (rv < 0) {
        FF_ShowDatabaseError(app, this, "Could not apply changes to the database (error: %d)", rv);
        return rv;
      }
    }
    return 0;
  });
}

long FM_AccountStmPage::onCmdMoveTransactions(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  be::TransactionListPtr chosen = copySelectedTransactions();
  if (app == nullptr || app->getBook() == nullptr || BE_Transaction_List_GetCount(chosen.get()) == 0) return 1;
  uint32_t targetId = 0;
  if (!ffDialogs().selectAccount(app, this, FF_Tr("Select Target Account"), &targetId) || targetId == 0) return 1;
  const int rv = moveTransactions(chosen.get(), targetId);
  if (rv == 0) {
    // Every split of the account went to the target: the rows go with them.
    if (targetId != accountId)
      for (BE_TRANSACTION *t = BE_Transaction_List_First(chosen.get()); t; t = BE_Transaction_List_Next(t))
        followStored(BE_Transaction_GetId(t), nullptr);
    signalTransactionsChanged(true);
  } else
    afterRefusedStore(rv);
  return 1;
}

int FM_AccountStmPage::moveTransactions(const BE_TRANSACTION_LIST *chosen, uint32_t targetId) {
  FF_App *app = getFFApp();
  return inOneEdit([&](BE_BOOK *book) {
    for (BE_TRANSACTION *t = BE_Transaction_List_First(chosen); t; t = BE_Transaction_List_Next(t)) {
      be::TransactionPtr moved(BE_Transaction_dup(t));
      for (BE_SPLIT *s = BE_Split_List_First(BE_Transaction_GetSplitList(moved.get())); s; s = BE_Split_List_Next(s)) {
        if (BE_Split_GetAccountId(s) != accountId) continue;
        BE_Split_SetAccountId(s, targetId);
        BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
        BE_Transaction_AddRuntimeFlags(moved.get(),
                                       BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
      }
      if (!(BE_Transaction_GetRuntimeFlags(moved.get()) & BE_TRANSACTION_RTFLAGS_MODIFIED)) continue;
      const int rv = BE_Book_ApplyTransaction(book, moved.get(), t, 0);
      if (rv < 0) {
        FF_ShowDatabaseError(app, this, "Could not apply changes to the database (error: %d)", rv);
        return rv;
      }
    }
    return 0;
  });
}
