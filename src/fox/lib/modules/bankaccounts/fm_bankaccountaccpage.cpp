/*
 * Builds the tree from two lists the page owns: reload() reads groups and accounts, and the rows
 * point into those records, so the rows must go before the lists do. Handlers change the book and
 * then signal the table, which leads back through tableChanged() to a reload; a record pointer
 * taken from the tree must not be used after that. The online update runs from queueOnlineUpdate()
 * through queueRequest() into the application's outbox, and updateOutboxFlags() derives the marks
 * in the tree from that outbox.
 */
#include <modules/bankaccounts/fm_bankaccountaccpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <flows/ff_outbox.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/ff_modulesettings.h>
#include <modules/ff_popupmenu.h>
#include <views/ff_bankaccounttree2.h>
#include <views/ff_editstore.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>

namespace {

constexpr const char *kBankAccountAccSettingsGroup = "accountPage";
// The bank account editor with its group box.
constexpr FXuint kEditBankAccountOpts = FF_EDITBANKACCOUNT_WITH_GROUP | DECOR_TITLE | DECOR_BORDER;

// Type 0 matches as well: bookOpened() passes it to force a reload without naming a table.
bool isOverviewTable(int tableType) {
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_BANKACCOUNT ||
         tableType == BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP || tableType == BE_BOOK_TABLE_TYPE_BOOKEDBALANCE ||
         tableType == BE_BOOK_TABLE_TYPE_NOTEDBALANCE;
}

// With isTransferCommand() this decides which mark a waiting job raises in outboxFlags(); a
// command found in neither raises none.
bool isDownloadCommand(int command) {
  return command == ZV_Transaction_CommandGetBalance || command == ZV_Transaction_CommandGetTransactions;
}

// Every transfer-type command, the internal transfers of both kinds included.
bool isTransferCommand(int command) {
  switch (command) {
  case 6:
  case ZV_Transaction_CommandTransfer:
  case 0x201:
  case 0x202:
  case 0x205:
  case ZV_Transaction_CommandInternalTransfer:
  case ZV_Transaction_CommandSepaTransfer:
  case 0x601:
  case ZV_Transaction_CommandSepaInternalTransfer: return true;
  default: return false;
  }
}

// Passing a null pointer for %s is undefined, so null and empty strings both become a visible mark
// in the log lines and the error box.
const char *orEmptyMark(const char *s) { return s && *s ? s : "<empty>"; }

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_BankAccountAccPage, FF_ModTabPage, FM_BANKACCOUNTACCPAGE_MESSAGES);

FM_BankAccountAccPage::FM_BankAccountAccPage(const FXString &name, FM_BankAccountPage *book, FXuint opts)
    : FF_ModTabPage(name, book, opts), owner(book) {
  auto *treeFrame =
      new FXHorizontalFrame(this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // Extended selection lets the user mark several accounts at once, which queueOnlineUpdate() then
  // walks through.
  tree = new FF_BankAccountTree2(treeFrame, this, ID_TREE,
                                 LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_EXTENDEDSELECT | FOLDINGLIST_SHOWS_LINES |
                                     FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  // Relies on the column enumerators being consecutive from COLUMN_BANKNAME to COLUMN_FLAGS. The
  // width of 50 is a start value that restoreSettings() may replace.
  for (int type = FF_BankAccountTree2::COLUMN_BANKNAME; type <= FF_BankAccountTree2::COLUMN_FLAGS; type++)
    tree->addColumn(type, 50);
  // The icons are optional: with another application class or a missing icon the tree is left as
  // it was created.
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  auto *buttons = new FXVerticalFrame(this, LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new ThemeButton(buttons, FF_Tr("Online Update"), nullptr, this, ID_ONLINE_UPDATE, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2,
                  2);
}

// The rows point into the lists: they go first.
FM_BankAccountAccPage::~FM_BankAccountAccPage() { tree->clearItems(); }

// Null when the running application is not an FF_App, hence the null tests at the start of the
// command handlers.
FF_App *FM_BankAccountAccPage::app() const { return dynamic_cast<FF_App *>(getApp()); }

void FM_BankAccountAccPage::restoreSettings(VELK_DB_NODE *db) {
  ffRestorePageLayout(tree, db, kBankAccountAccSettingsGroup);
}

void FM_BankAccountAccPage::storeSettings(VELK_DB_NODE *db) {
  ffStorePageLayout(tree, db, kBankAccountAccSettingsGroup);
}

// The book passed in is not needed, since reload() asks the application for its current one.
void FM_BankAccountAccPage::bookOpened(BE_BOOK *) { tableChanged(0); }

// Drops all that was read from the book, rows first. With accounts empty, updateOutboxFlags() does
// nothing until the next reload.
void FM_BankAccountAccPage::bookClosing() {
  tree->clearItems();
  accounts.reset();
  groups.reset();
}

void FM_BankAccountAccPage::tableChanged(int tableType) {
  if (isOverviewTable(tableType)) reload();
}

// Rebuilds the tree from the book and goes back to the row that was current. Without an open book
// the tree stays empty.
void FM_BankAccountAccPage::reload() {
  // The current row is remembered by id, because its record is freed with the lists below; 0 means
  // there was none.
  const BE_GROUP *currentGroup = tree->getCurrentGroup();
  const uint32_t groupId = currentGroup ? BE_Group_GetId(currentGroup) : 0;
  const BE_BANKACCOUNT *currentAccount = tree->getCurrentBankAccount();
  const uint32_t accountId = currentAccount ? BE_BankAccount_GetId(currentAccount) : 0;
  // false keeps the tree from sending selection messages while its rows are being removed.
  tree->killSelection(false);
  tree->clearItems();
  accounts.reset();
  groups.reset();
  BE_BOOK *book = app() ? app()->getBook() : nullptr;
  if (book == nullptr) return;
  groups.reset(BE_Group_Tree_new());
  int rv = BE_Book_ReadGroupTree(book, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, groups.get());
  // A missing group table result counts as an empty one. Any other failure is logged and the
  // accounts are still read, so they are shown even if the groups can't be.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank account groups (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  accounts.reset(BE_Book_ReadBankAccountsWithBalances(
      book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, BE_BOOK_TABLE_TYPE_NOTEDBALANCE));
  // A null list leaves the groups alone in the tree, unsorted and not expanded by this method.
  if (accounts) {
    for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba))
      tree->addBankAccount(ba, BE_BankAccount_GetBookedBalance(ba), BE_BankAccount_GetNotedBalance(ba));
    // Sorted once after the last row is in, instead of after each insertion.
    tree->sortByGuiSettings();
    tree->expandItems();
  }
  FXFoldingItem *item = nullptr;
  // The account is tried first: with account 7 and group 3 both remembered, row 7 is looked up.
  // With both ids 0 there is nothing to restore.
  if (accountId != 0)
    item = tree->findBankAccountItemById((int)accountId);
  else if (groupId != 0)
    item = tree->findGroupItemById((int)groupId);
  else
    return;
  ffShowRememberedItem(tree, item);
}

int FM_BankAccountAccPage::outboxFlags(const ZV_TRANSACTION_LIST *outbox, uint32_t bankingId) {
  // The bits add up over the jobs: a waiting transfer and a waiting balance request give 1 | 2 =
  // 3, and a second balance request leaves it at 3.
  int flags = 0;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(outbox); job; job = ZV_Transaction_List_Next(job)) {
    // A status below ZV_Transaction_StatusNone still counts as waiting here, whereas isJobQueued()
    // wants exactly that status.
    if (ZV_Transaction_GetStatus(job) > ZV_Transaction_StatusNone) continue;
    if (ZV_Transaction_GetUniqueAccountId(job) != bankingId) continue;
    const int command = ZV_Transaction_GetCommand(job);
    if (isDownloadCommand(command)) flags |= FLAG_DOWNLOAD_QUEUED;
    if (isTransferCommand(command)) flags |= FLAG_TRANSFER_QUEUED;
  }
  return flags;
}

void FM_BankAccountAccPage::updateOutboxFlags() {
  // No accounts are held before the first reload and after bookClosing().
  if (!accounts || app() == nullptr) return;
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
    const uint32_t id = BE_BankAccount_GetId(ba);
    const uint32_t bankingId = BE_BankAccount_GetBankingId(ba);
    // A banking id of 0 means the account is not linked. Such accounts are left out, as are those
    // without a row, and their flags stay as they are.
    FXXBaseTreeItem *item = id && bankingId ? tree->findBankAccountItemById((int)id) : nullptr;
    if (item == nullptr) continue;
    // Clears the two outbox bits and keeps the rest, so a mark disappears once its job no longer
    // waits. Flags 7 with just a transfer waiting: 7 & ~3 = 4, then 4 | 1 = 5.
    const int kept = tree->getItemFlags(item) & ~(FLAG_TRANSFER_QUEUED | FLAG_DOWNLOAD_QUEUED);
    tree->setItemFlags(item, kept | outboxFlags(app()->getOutbox(), bankingId));
  }
  // One repaint request after the loop covers all the rows changed in it.
  tree->update();
}

// Guards queueRequest() against a second identical job: status, command and account must all
// match. A job that has left the waiting status no longer blocks a new one.
bool FM_BankAccountAccPage::isJobQueued(uint32_t bankingId, int command) const {
  FF_App *a = app();
  if (a == nullptr) return false;
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(a->getOutbox()); job; job = ZV_Transaction_List_Next(job))
    if (ZV_Transaction_GetStatus(job) == ZV_Transaction_StatusNone && ZV_Transaction_GetCommand(job) == command &&
        ZV_Transaction_GetUniqueAccountId(job) == bankingId)
      return true;
  return false;
}

// Leaves *date untouched when it returns false, so the caller must look at the result first.
bool FM_BankAccountAccPage::findLatestStatementDate(uint32_t bankAccountId, FXDate *date) const {
  BE_BOOK *book = app() ? app()->getBook() : nullptr;
  if (book == nullptr) return false;
  BE_STATEMENT *found = nullptr;
  const int rv = BE_Book_FindLatestBankAccountStatement(book, bankAccountId, &found);
  // The holder takes the statement before rv is looked at, so every return below frees it.
  be::StatementPtr latest(found);
  if (rv < 0) {
    // An account without statements is an ordinary case and is not logged.
    if (rv != VELK_ERROR_NOT_FOUND)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the latest statement of the bank account (%d)", rv);
    return false;
  }
  if (!latest || BE_Statement_GetDate(latest.get()) == nullptr) return false;
  FF_DateEdit::velkDateToFxDate(BE_Statement_GetDate(latest.get()), *date);
  return true;
}

// Checks for a duplicate and for the availability of the command before it builds anything, so a
// result of 0 has no side effect but a log line. Until the job is released at the end, the holder
// frees it on an early return.
int FM_BankAccountAccPage::queueRequest(const BE_BANKACCOUNT *ba, const void *specPtr, int command, bool withDate) {
  // specPtr must point to a ZV_ACCOUNTSPEC; the void pointer keeps that type out of the header,
  // and the cast can't check it.
  const auto *spec = static_cast<const ZV_ACCOUNTSPEC *>(specPtr);
  const uint32_t bankingId = BE_BankAccount_GetBankingId(ba);
  if (isJobQueued(bankingId, command)) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "There already is a job of this type for this account in the queue, not adding");
    return 0;
  }
  // No limits for a command means that the online account doesn't offer it. The result is 0 and
  // not -1, so the update goes on with the next request.
  if (ZV_AccountSpec_GetTransactionLimitsForCommand(spec, command) == nullptr) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Job is not available (%d)", command);
    return 0;
  }
  zv::TransactionPtr job(ZV_Transaction_new());
  ZV_Transaction_SetCommand(job.get(), command);
  ZV_Transaction_SetUniqueAccountId(job.get(), bankingId);
  ZV_Banking_FillTransactionFromAccountSpec(job.get(), spec);
  // A balance request skips this block and goes out without a date.
  if (command == ZV_Transaction_CommandGetTransactions) {
    FXDate latest;
    const bool haveLatest = findLatestStatementDate(BE_BankAccount_GetId(ba), &latest);
    FXDate first;
    bool haveFirst = false;
    if (!withDate) {
      // From the latest statement on (never from a day still to come); none: the bank decides.
      if (haveLatest) {
        // Example: with today 10 May, a latest statement of 20 May gives 10 May as the first date,
        // while one of 3 May is taken as it is.
        const FXDate today = FF_DateEdit::currentDate();
        first = latest > today ? today : latest;
        haveFirst = true;
      }
    } else {
      // This day stands for "no date". It lies before the range accepted below, so getting it back
      // from the picker leaves the request without a first date.
      const FXDate noDate(1800, 1, 1);
      FXDate picked;
      // Cancelling returns -1, which ends the whole update and not just this account; the
      // unfinished job is freed.
      if (!ffDialogs().pickStartDate(this, FF_Tr("Pick Start Date"), noDate, haveLatest ? latest : noDate, 0, &picked))
        return -1;
      // 1 January 1900 is accepted, 31 December 2500 is not. A day outside the range is no error:
      // the request is queued without a first date.
      haveFirst = picked >= FXDate(1900, 1, 1) && picked < FXDate(2500, 12, 31);
      first = picked;
    }
    if (haveFirst) {
      VELK_DATE *d = nullptr;
      if (!FF_DateEdit::fxDateToVelkDate(first, &d)) {
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad date");
        return -1;
      }
      // Frees the converted date at the end of this block, before the job is put into the outbox.
      velk::DatePtr holder(d);
      ZV_Transaction_SetFirstDate(job.get(), d);
    }
  }
  // release() gives the job away, so it must not be touched afterwards. app() was already tested
  // by queueOnlineUpdate().
  ffEnqueueTransaction(app(), job.release());
  return 1;
}

// Needs an open book and the banking library; without either, or with no account selected, it
// returns silently. For each selected account that is linked it queues a transactions request and
// then a balance request.
void FM_BankAccountAccPage::queueOnlineUpdate(bool withDate) {
  FF_App *a = app();
  if (a == nullptr || a->getBook() == nullptr || a->getBanking() == nullptr) return;
  be::BankAccountList2Ptr selected(BE_BankAccount_List2_new());
  tree->getSelectedBankAccounts(selected.get());
  if (BE_BankAccount_List2_IsEmpty(selected.get())) return;
  ZV_ACCOUNTSPEC_LIST *read = nullptr;
  const int rv = ZV_Banking_GetAccountSpecList(a->getBanking(), &read);
  // Takes the list over before the result is tested, so that it is freed on the error path as
  // well.
  zv::AccountSpecListPtr specs(read);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No account specs available (%d)", rv);
    return;
  }
  bool queued = false;
  BE_BANKACCOUNT_LIST2_ITERATOR *it = BE_BankAccount_List2_First(selected.get());
  for (BE_BANKACCOUNT *ba = it ? BE_BankAccount_List2Iterator_Data(it) : nullptr; ba;
       ba = BE_BankAccount_List2Iterator_Next(it)) {
    const uint32_t bankingId = BE_BankAccount_GetBankingId(ba);
    // Null for an unlinked account, and also for one whose id is not among the online accounts
    // read above; both are skipped and the others go on.
    const ZV_ACCOUNTSPEC *spec = bankingId ? ZV_AccountSpec_List_GetByUniqueId(specs.get(), bankingId) : nullptr;
    if (spec == nullptr) continue;
    // Asked first because this request can be cancelled: on -1 the balance request of the same
    // account isn't queued either.
    const int transactions = queueRequest(ba, spec, ZV_Transaction_CommandGetTransactions, withDate);
    // Leaves by break and not by return, so that the iterator is freed and the outbox change is
    // signalled. If the picker is cancelled at the second account, the first one's new jobs are
    // still announced.
    if (transactions < 0) break;  // jobs queued for earlier accounts stay
    queued |= transactions > 0;
    // With this command and no date, queueRequest() returns 0 or 1, so no cancel has to be handled
    // here.
    queued |= queueRequest(ba, spec, ZV_Transaction_CommandGetBalance, false) > 0;
  }
  if (it) BE_BankAccount_List2Iterator_free(it);
  // One signal for the whole batch. If nothing was queued, the selection stays as the user made
  // it.
  if (queued) {
    tree->killSelection(false);
    a->signalOutboxChanged();
  }
}

// Handles the message without acting on it; the current row is read when a command needs it.
long FM_BankAccountAccPage::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_BankAccountAccPage::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  const auto *ba = static_cast<const BE_BANKACCOUNT *>(
      FF_GroupTree2::itemData(static_cast<FXFoldingItem *>(ptr), FF_GroupTree2::ITEM_TYPE_OBJECT));
  // A row that carries no bank account record, such as a group, opens nothing.
  if (ba) owner->openBankAccount(ba);
  return 1;
}

long FM_BankAccountAccPage::onTreeRightBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A press that comes with a mouse movement opens no menu.
  if (event == nullptr || event->moved) return 1;
  const bool haveGroup = tree->getCurrentGroup() != nullptr;
  const BE_BANKACCOUNT *ba = tree->getCurrentBankAccount();
  // The update entries follow the current row, but queueOnlineUpdate() works on the selection and
  // skips the unlinked accounts in it.
  const bool linked = ba && BE_BankAccount_GetBankingId(ba) != 0;
  ffRunPopup(this, this, event,
             {{"Add Group", ID_ADD_GROUP, true},
              {"Add Account", ID_ADD_ACCOUNT, true},
              {nullptr, 0, false},
              {"Edit Group", ID_EDIT_GROUP, haveGroup},
              {nullptr, 0, false},
              {"Edit Account", ID_EDIT_ACCOUNT, ba != nullptr},
              {"Delete Account", ID_DELETE_ACCOUNT, ba != nullptr},
              {nullptr, 0, false},
              {"Assign Online Account", ID_ASSIGN_ONLINE_ACCOUNT, ba != nullptr},
              {"Import Online Accounts", ID_IMPORT_ONLINE_ACCOUNTS, true},
              {nullptr, 0, false},
              {"Online Update", ID_ONLINE_UPDATE, linked},
              {"Online Update (with date)", ID_ONLINE_UPDATE_WITH_DATE, linked}});
  return 1;
}

long FM_BankAccountAccPage::onCmdOnlineUpdate(FXObject *, FXSelector sel, void *) {
  // Both update ids arrive here; the id part of the selector tells whether dates are to be asked
  // for.
  queueOnlineUpdate(FXSELID(sel) == ID_ONLINE_UPDATE_WITH_DATE);
  return 1;
}

long FM_BankAccountAccPage::onCmdAddGroup(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  if (a == nullptr || a->getBook() == nullptr) return 1;
  const BE_GROUP *parent = tree->getCurrentGroup();
  be::GroupPtr group(BE_Group_new());
  // The new group goes below the current one, or to the top level with parent id 0. The parent's
  // id is read before the dialog opens, so its record isn't needed afterwards.
  BE_Group_SetParentId(group.get(), parent ? BE_Group_GetId(parent) : 0);
  // A refused add offers the dialog again with what was typed.
  const long answer = ffAddGroupUntilStored(
      getApp(), this, a->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, group.get(), "Unable to add group (%d)",
      [&] { return ffDialogs().editBankAccountGroup(a, this, FF_Tr("Add Bank Account Group"), group.get()); });
  // Every answer except FF_VIEW_STORE_KEEP_INPUT is signalled, so the tree is read again even when
  // nothing may have changed.
  if (answer != FF_VIEW_STORE_KEEP_INPUT) a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP);
  return 1;
}

long FM_BankAccountAccPage::onCmdEditGroup(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  const BE_GROUP *current = tree->getCurrentGroup();
  if (a == nullptr || a->getBook() == nullptr || current == nullptr) return 1;
  // Edited on a copy (a reload while the dialog is open frees the tree's records), stored
  // against the version shown.
  be::GroupPtr base(BE_Group_dup(current));
  // The dialog changes this copy, while base keeps the values shown; the store call needs both to
  // tell the user's changes from those made elsewhere.
  be::GroupPtr group(BE_Group_dup(current));
  const long answer = ffEditAndStore(
      getApp(), this, "Unable to edit group (%d)",
      [&] { return ffDialogs().editBankAccountGroup(a, this, FF_Tr("Edit Bank Account Group"), group.get()); },
      [&] {
        return BE_Book_ReplaceGroup(a->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, group.get(), base.get(), 1);
      });
  if (answer != FF_VIEW_STORE_KEEP_INPUT) a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP);
  return 1;
}

// Holds the place of ID_UNUSED, which is 59. Without that id ID_ADD_ACCOUNT would slip from 60 to
// 59 and the static_assert on the ids would fail.
long FM_BankAccountAccPage::onCmdUnused(FXObject *, FXSelector, void *) { return 1; }

long FM_BankAccountAccPage::onCmdAddAccount(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  if (a == nullptr || a->getBook() == nullptr) return 1;
  const BE_GROUP *group = tree->getCurrentGroup();
  be::BankAccountPtr ba(BE_BankAccount_new());
  // The account starts in the current group, or in none with id 0. It lives outside the dialog
  // callback, so what was typed survives a further attempt.
  BE_BankAccount_SetGroupId(ba.get(), group ? BE_Group_GetId(group) : 0);
  // A refused add offers the dialog again with what was typed.
  const long answer = ffAddUntilStored(
      getApp(), this, "Unable to add bank account (%d)",
      [&] { return ffDialogs().editBankAccount(a, this, FF_Tr("Add Bank Account"), kEditBankAccountOpts, ba.get()); },
      [&] { return BE_Book_AddBankAccount(a->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1); });
  if (answer != FF_VIEW_STORE_KEEP_INPUT) a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  return 1;
}

long FM_BankAccountAccPage::onCmdEditAccount(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  const BE_BANKACCOUNT *current = tree->getCurrentBankAccount();
  if (a == nullptr || a->getBook() == nullptr || current == nullptr) return 1;
  // Edited on a copy, stored against the version shown (see onCmdEditGroup).
  be::BankAccountPtr base(BE_BankAccount_dup(current));
  be::BankAccountPtr ba(BE_BankAccount_dup(current));
  // The first callback runs the dialog on ba, the second stores it; both may use ba and base
  // because these outlive the call.
  const long answer = ffEditAndStore(
      getApp(), this, "Unable to write bank account (%d)",
      [&] { return ffDialogs().editBankAccount(a, this, FF_Tr("Edit Bank Account"), kEditBankAccountOpts, ba.get()); },
      [&] {
        return BE_Book_ReplaceBankAccount(a->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), base.get(), 1);
      });
  if (answer != FF_VIEW_STORE_KEEP_INPUT) a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  return 1;
}

long FM_BankAccountAccPage::onCmdDeleteAccount(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  const BE_BANKACCOUNT *ba = tree->getCurrentBankAccount();
  if (a == nullptr || a->getBook() == nullptr || ba == nullptr) return 1;
  // The application gets the id and not the record, which belongs to this page and may be freed by
  // a reload.
  const uint32_t id = BE_BankAccount_GetId(ba);
  if (id != 0) a->deleteBankAccount(id);
  // Signalled whatever became of the deletion, so the tree shows what the book holds now.
  a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  return 1;
}

long FM_BankAccountAccPage::onCmdAssignOnlineAccount(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  const BE_BANKACCOUNT *current = tree->getCurrentBankAccount();
  if (a == nullptr || a->getBook() == nullptr || current == nullptr) return 1;
  // Only the id outlives the picker: the one field changes on the bank account as the book
  // holds it then, read and written in one edit so that no other program's change falls
  // between.
  const uint32_t id = BE_BankAccount_GetId(current);
  // Goes into the picker with the present link and comes back with the chosen one. If the picker
  // returns false, nothing is written.
  uint32_t bankingId = BE_BankAccount_GetBankingId(current);
  if (!ffDialogs().selectZvAccount(a, this, FF_Tr("Assign Online Banking Account"), &bankingId)) return 1;
  BE_BOOK *book = a->getBook();
  be::EditGuard edit(book, 1);
  // From here each step runs only if those before it succeeded, and rv carries the first failure
  // down to the single error exit.
  int rv = edit.begin();
  BE_BANKACCOUNT *raw = nullptr;
  if (rv >= 0) rv = BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, id, &raw);
  // Takes over whatever the read delivered, null included; ba is used below only after a
  // successful read.
  be::BankAccountPtr ba(raw);
  if (rv >= 0) {
    BE_BankAccount_SetBankingId(ba.get(), bankingId);
    // The last argument is 0 inside an edit opened by the guard; the handlers that store without a
    // guard pass 1.
    rv = BE_Book_WriteBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 0);
  }
  // Ends the edit on both paths. A failing finish() also lands in rv and is reported just like a
  // failed read or write.
  rv = rv < 0 ? edit.fail(rv) : edit.finish();
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to store the bank account change (%d)", rv);
    FF_ShowDatabaseError(getApp(), this, "Unable to write bank account (%d)", rv);
  }
  // Sent after a failure too, so the tree is rebuilt from what the book really holds.
  a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  return 1;
}

long FM_BankAccountAccPage::onCmdImportOnlineAccounts(FXObject *, FXSelector, void *) {
  FF_App *a = app();
  BE_BOOK *book = a ? a->getBook() : nullptr;
  if (book == nullptr || a->getBanking() == nullptr) return 1;
  ZV_ACCOUNTSPEC_LIST *read = nullptr;
  int rv = ZV_Banking_GetAccountSpecList(a->getBanking(), &read);
  zv::AccountSpecListPtr specs(read);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No data");
    return 1;
  }
  be::BankAccountListPtr stored(BE_BankAccount_List_new());
  rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, stored.get());
  // An empty table is fine: then every online account is a candidate. Any other failure has to
  // stop here, because with an incomplete list accounts already linked would be offered and added
  // a second time.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank accounts (%d)", rv);
    return 1;
  }
  // Only the online accounts no bank account of the book is linked to.
  zv::AccountSpecListPtr candidates(ZV_AccountSpec_List_new());
  for (ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_List_First(specs.get()); spec; spec = ZV_AccountSpec_List_Next(spec)) {
    // Example: with bank accounts linked to 11 and 12 and online accounts 11, 12 and 13, only 13
    // becomes a candidate.
    bool linked = false;
    for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(stored.get()); ba && !linked; ba = BE_BankAccount_List_Next(ba))
      linked = BE_BankAccount_GetBankingId(ba) == ZV_AccountSpec_GetUniqueId(spec);
    // A copy, because the original belongs to specs, which is freed right after the loop while the
    // candidates are still needed.
    if (!linked) ZV_AccountSpec_List_Add(candidates.get(), ZV_AccountSpec_dup(spec));
  }
  specs.reset();
  // Everything is linked already, so no dialog appears.
  if (ZV_AccountSpec_List_GetCount(candidates.get()) == 0) return 1;
  be::BankAccountListPtr chosen(ffDialogs().selectZvAccounts(
      a, this, FF_Tr("Select Zentavo Accounts to Import"),
      FF_Tr("<p>This is the list of bank accounts known to <b>Zentavo</b>, the online banking library. Please select "
            "the accounts to import.</p>"),
      candidates.get()));
  candidates.reset();
  // A null or an empty list means nothing was chosen; this ends the import before any edit is
  // begun.
  if (!chosen || BE_BankAccount_List_GetCount(chosen.get()) == 0) return 1;
  // All of them or none.
  be::EditGuard edit(book, 1);
  rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to begin the edit of the bank accounts (%d)", rv);
    FF_ShowDatabaseError(getApp(), this, "Could not lock database (error: %d)", rv);
    return 1;
  }
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(chosen.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
    // Widened to the type %llu expects in the log line and the error text; a 32-bit value passed
    // there would not match the format.
    const unsigned long long bankingId = BE_BankAccount_GetBankingId(ba);
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Adding bank account %llu (IBAN: %s, account number: %s)", bankingId,
                  orEmptyMark(BE_BankAccount_GetIban(ba)), orEmptyMark(BE_BankAccount_GetAccountNumber(ba)));
    rv = BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 0);
    if (rv < 0) {
      // Ends the edit before the error box opens, so it isn't kept open while the user reads. If
      // the third of five accounts fails, the first two are given up as well and no table change
      // is signalled.
      edit.fail(rv);
      FF_ShowErrorBox(getApp(), this, "Input Error",
                      FXStringFormat(FF_Tr("Error adding bank account %llu (IBAN: %s, account number: %s): %d"),
                                     bankingId, orEmptyMark(BE_BankAccount_GetIban(ba)),
                                     orEmptyMark(BE_BankAccount_GetAccountNumber(ba)), rv));
      return 1;
    }
  }
  rv = edit.finish();
  if (rv < 0) {
    FF_ShowDatabaseError(getApp(), this, "Error applying changes to database (error: %d)", rv);
    return 1;
  }
  // Reached only after finish() has succeeded; one signal brings all the new accounts into the
  // tree.
  a->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  return 1;
}
