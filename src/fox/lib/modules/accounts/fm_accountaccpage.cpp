/*
 * Shows the accounts of the open book as a filtered, coloured tree with balances, and offers
 * commands to add, edit, delete, export and recalculate accounts and to assign a bank account.
 * tableChanged reads accounts and balances into bookAccounts, rebuildTree fills the tree widget
 * from it and colourItems paints the rows; bookClosing empties both. Export, deletion and
 * assignment keep only the account's id across their dialogs and go back to the book with it.
 * Changes are then announced through the application or reloaded through tableChanged.
 */
#include <modules/accounts/fm_accountaccpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/xml.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_app_delete.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_savefile.h>
#include <app/ff_tr.h>
#include <dialogs/accounts/ff_accountrules.h>
#include <dialogs/accounts/ff_storeaccount.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/ff_modulesettings.h>
#include <modules/ff_popupmenu.h>
#include <views/ff_accounttree.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>

namespace {

constexpr const char *kSettingsGroup = "accountPage";
// Headers and comments written, indented, UTF-8.
constexpr uint32_t kXmlWriteFlags =
    VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS | VELK_XML_FLAGS_INDENT | VELK_XML_FLAGS_UTF8;

// Table type 0 stands for all tables. Splits and balances count as well as accounts, because the
// tree shows amounts next to the names.
bool isTreeTable(int tableType) {
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_ACCOUNT || tableType == BE_BOOK_TABLE_TYPE_SPLIT ||
         tableType == BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE;
}

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_AccountAccPage, FF_ModTabPage, FM_ACCOUNTACCPAGE_MESSAGES);

// ownerBook is null when the page sits in another kind of tab book; a double click then opens
// nothing. The filter and the tree report to this page through ID_FILTER and ID_TREE.
FM_AccountAccPage::FM_AccountAccPage(const FXString &name, FF_ModTabBook *book, FXuint opts)
    : FF_ModTabPage(name, book, opts), ownerBook(dynamic_cast<FM_AccountPage *>(book)) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  auto *filterFrame = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(filterFrame, FF_Tr("Filter"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  filterField = new FXTextField(filterFrame, 64, this, ID_FILTER, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);
  auto *treeFrame =
      new FXHorizontalFrame(frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  tree = new FF_AccountTree(treeFrame, this, ID_TREE,
                            LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SINGLESELECT | FOLDINGLIST_SHOWS_LINES |
                                FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  // Until settings say otherwise: room for nested names, descriptions and amounts.
  const FXint widths[] = {200, 70, 220, 130};
  // Bounded by both counts, so a tree with fewer columns than the four widths is not overrun and
  // any further columns keep their own width.
  for (FXint i = 0; i < tree->getNumHeaders() && i < (FXint)ARRAYNUMBER(widths); i++) tree->setHeaderSize(i, widths[i]);
}

FM_AccountAccPage::~FM_AccountAccPage() = default;

void FM_AccountAccPage::restoreSettings(VELK_DB_NODE *db) { ffRestorePageLayout(tree, db, kSettingsGroup); }

void FM_AccountAccPage::storeSettings(VELK_DB_NODE *db) { ffStorePageLayout(tree, db, kSettingsGroup); }

void FM_AccountAccPage::bookOpened(BE_BOOK *) { tableChanged(0); }

// The rows go before the records they show. With bookAccounts empty, rebuildTree returns at once
// until a book is read again.
void FM_AccountAccPage::bookClosing() {
  tree->clearItems();
  bookAccounts.reset();
}

void FM_AccountAccPage::tableChanged(int tableType) {
  if (!isTreeTable(tableType)) return;
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    bookAccounts.reset(BE_Account_Tree_new());
    int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, bookAccounts.get());
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    } else {
      // Branch sums are cleared first and computed last, since they are built from the accounts'
      // own balances read in between.
      BE_Account_Tree_ClearBranchBalances(bookAccounts.get());
      rv = BE_Book_ReadAccountTreeBalances(book, bookAccounts.get());
      if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account balances (%d)", rv);
      BE_Account_Tree_CalcBranchBalances(bookAccounts.get());
    }
  }
  rebuildTree();
}

void FM_AccountAccPage::rebuildTree() {
  if (!bookAccounts) return;
  const BE_ACCOUNT *current = tree->getCurrentAccount();
  const int currentId = current ? (int)BE_Account_GetId(current) : 0;
  tree->clearItems();
  tree->readCommodities();
  FXString text = filterField->getText();
  // simplify trims the ends and folds inner blanks: "  cash   box " is matched as "cash box", and
  // a field of blanks counts as empty.
  text.simplify();
  // Matching marks the accounts in bookAccounts and addSelectedAccountTree then takes up the
  // marked ones, so the filter hides rows without dropping records.
  BE_Account_Tree_SelectMatching(bookAccounts.get(), text.text());
  tree->addSelectedAccountTree(bookAccounts.get(), 0);
  tree->expandAll();
  tree->sort();
  if (currentId != 0 && tree->findAccountItemById(currentId)) {
    tree->selectAccount(currentId, true);
    tree->makeAccountVisible(currentId);
    tree->setCurrentAccount(currentId, false);
  } else {
    tree->setCurrentItem(nullptr, false);  // no command may hit an account the user did not choose
  }
  colourItems();
}

// Each account row takes the colour of its account group; other rows keep the tree's.
void FM_AccountAccPage::colourItems() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (app == nullptr) return;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *item = dynamic_cast<FF_AccountTreeItem *>(i);
    const BE_ACCOUNT *account = item ? item->getAccount() : nullptr;
    if (account == nullptr) continue;
    const int type = BE_Account_GetType(account);
    const int group = BE_AccountType_GetGroup(type);
    // The groups from Asset to Expense are taken as one unbroken range of numbers; an account
    // whose group falls outside it keeps the tree's colours.
    if (group < BE_AccountGroup_Asset || group > BE_AccountGroup_Expense) continue;
    item->setBackColor(app->getAccountTypeColor((uint32_t)type));
    item->setTextColor(tree->getTextColor());
    item->setUseColors(true);
    tree->updateItem(item);
  }
}

// Nothing to do on a change of row: the commands ask the tree for its current account when they
// run. Returning 1 tells FOX the message was handled.
long FM_AccountAccPage::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

// ptr is the item that was clicked; a null one, or a row without an account, ends in the null
// checks and opens nothing.
long FM_AccountAccPage::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_AccountTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item && item->getAccount() && ownerBook) ownerBook->openAccount(item->getAccount());
  return 1;
}

long FM_AccountAccPage::onTreeRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A release after dragging is no click, so no menu appears.
  if (event == nullptr || event->moved) return 1;
  // The list made the row the user pointed at current on the press (none below the last row).
  const bool haveAccount = tree->getCurrentAccount() != nullptr;
  ffRunPopup(this, this, event,
             {{"Add Account", ID_ADD_ACCOUNT, true},
              {"Edit Account", ID_EDIT_ACCOUNT, haveAccount},
              {"Delete Account", ID_DELETE_ACCOUNT, haveAccount},
              {nullptr, 0, false},
              {"Export Account Branch to XML", ID_EXPORT_BRANCH, haveAccount},
              {nullptr, 0, false},
              {"Assign Bank Account", ID_ASSIGN_BANKACCOUNT, haveAccount},
              {nullptr, 0, false},
              {"Recalculate", ID_RECALCULATE, true}});
  return 1;
}

// Both outputs are written even when the answer is false, so they may be used only after true. The
// account belongs to the tree and is gone after a reload, which is why a command that opens a
// dialog first takes its id.
bool FM_AccountAccPage::getCommandContext(FF_App *&app, BE_ACCOUNT *&account) const {
  app = dynamic_cast<FF_App *>(getApp());
  account = tree->getCurrentAccount();
  return app != nullptr && app->getBook() != nullptr && account != nullptr;
}

// Works without a current account and so checks application and book itself instead of calling
// getCommandContext, which would refuse.
long FM_AccountAccPage::onCmdAddAccount(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (app == nullptr || app->getBook() == nullptr) return 1;
  // Below the current account, none: at the top level.
  be::AccountPtr account(ffNewAccountUnder(tree->getCurrentAccount(), app->getBook()));
  // The account with its rules in one edit; the tables are broadcast after the commit. A
  // refused store brings the dialog back with what was typed.
  if (ffEditAndStoreAccount(app, this, FF_Tr("Add Account"), account.get(), nullptr) == FF_VIEW_STORE_RELOAD)
    tableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 1;
}

long FM_AccountAccPage::onCmdEditAccount(FXObject *, FXSelector, void *) {
  FF_App *app = nullptr;
  BE_ACCOUNT *current = nullptr;
  if (!getCommandContext(app, current)) return 1;
  // Edited on a copy: a store that fails leaves the tree showing the book.
  if (ffEditStoredAccount(app, this, FF_Tr("Edit Account"), current) == FF_VIEW_STORE_RELOAD)
    tableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 1;
}

long FM_AccountAccPage::onCmdDeleteAccount(FXObject *, FXSelector, void *) {
  FF_App *app = nullptr;
  BE_ACCOUNT *account = nullptr;
  if (!getCommandContext(app, account)) return 1;
  const uint32_t id = BE_Account_GetId(account);
  // The account as asked about: one another program changes meanwhile is not deleted.
  stv::ObjectPtr asked = ffReadAskedVersion(app, BE_BOOK_TABLE_TYPE_ACCOUNT, id);
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Account"),
                  FF_Tr("Are you sure you want to delete the selected account?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 1;
  }
  // The solutions of the deletion's conflicts may change any table.
  const bool deleted = ffDeleteAskedRecord(app, BE_BOOK_TABLE_TYPE_ACCOUNT, id, asked.get());
  // 0 announces a change of all tables; after a deletion that did not happen, only the account
  // table is announced.
  app->signalTableChanged(deleted ? 0 : BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 1;
}

long FM_AccountAccPage::onCmdExportBranch(FXObject *, FXSelector, void *) {
  FF_App *app = nullptr;
  BE_ACCOUNT *account = nullptr;
  if (!getCommandContext(app, account)) return 1;
  // exportBranch looks the account up again by this id, since the file dialog may outlast the
  // tree's records.
  const uint32_t id = BE_Account_GetId(account);
  const FXString fileName =
      ffAskSaveFileName(this, FF_Tr("Select Name of XML File"), FF_Tr("All Files (*)\nXML Files (*.xml)"));
  if (!fileName.empty()) exportBranch(id, fileName);
  return 1;
}

// Expects an open book, which onCmdExportBranch has checked through getCommandContext. Returns the
// writer's code or the error of the step that failed, after a box for it.
int FM_AccountAccPage::exportBranch(uint32_t accountId, const FXString &fileName) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app->getBook();
  // The file replaces its target: inside the book's folder that could be the database.
  if (BE_Book_HoldsPath(book, fileName.text())) {
    FF_ShowErrorBox(app, this, "File Error", FF_Tr("The XML file must lie outside the book's folder."));
    return VELK_ERROR_INVALID;
  }
  // Read anew rather than taken from bookAccounts, so the export follows the book's present state
  // and not the tree loaded earlier.
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    FF_ShowDatabaseError(app, this, FF_N_("Error reading account tree from database (%d)"), rv);
    return rv;
  }
  // Points into accounts, which therefore has to live until the XML is built.
  BE_ACCOUNT *account = BE_Account_Tree_GetById(accounts.get(), accountId);
  if (account == nullptr) {
    FF_ShowDatabaseError(app, this,
                         FF_N_("Account not found in database. Maybe the account was deleted by another process?"));
    return VELK_ERROR_NOT_FOUND;
  }
  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "accounts"));
  VELK_XMLNode_AddHeader(root.get(), VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml"));
  BE_Book_WriteAccountTreeXml(book, accounts.get(), account, root.get());
  // Written to a new owner-only file that replaces the target only when complete.
  rv = VELK_XMLNode_WriteFile(root.get(), fileName.text(), kXmlWriteFlags);
  if (rv < 0) FF_ShowErrorBox(app, this, "File Error", ffStepErrorText("Error writing XML file: %d", rv));
  return rv;
}

long FM_AccountAccPage::onCmdRecalculate(FXObject *, FXSelector, void *) {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (app == nullptr || app->getBook() == nullptr) return 1;
  // The balance table is announced only after the commit; a failure has already been shown in a
  // box and reloads just this page.
  if (recalculateBalances() == 0)
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE);
  else
    tableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 1;
}

// Rebuilds the stored account sums from the bookings: read, clear, calculate and write, each step
// only after the one before succeeded. Returns 0, or the code of the failing step after a box.
// Expects an open book, which onCmdRecalculate has checked.
int FM_AccountAccPage::recalculateBalances() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app->getBook();
  auto fail = [&](const char *format, int rv) {
    FF_ShowDatabaseError(app, this, format, rv);
    return rv;
  };
  // Reading the splits and writing the sums in one edit: no booking slips in between.
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return fail("Could not lock database: %d", rv);
  be::AccountTreePtr accounts(BE_Account_Tree_new());
  rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  // edit.fail(rv) is evaluated as an argument, so the edit is given up before the box opens and
  // waits for the user.
  if (rv < 0) return fail("Error reading accounts from database (%d)", edit.fail(rv));
  rv = BE_Book_ReadAccountTreeBalances(book, accounts.get());
  if (rv < 0) return fail("Error reading account balances from database (%d)", edit.fail(rv));
  // The calculation starts from cleared sums, so the stored ones do not enter the result.
  BE_Account_Tree_ClearBalances(accounts.get());
  rv = BE_Book_CalcAccountTreeBalances(book, accounts.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error calculating account balances");
    return fail("Error calculating accounts balances (%d)", edit.fail(rv));
  }
  rv = BE_Book_WriteAccountTreeBalances(book, accounts.get(), 0);
  if (rv < 0) return fail("Error writing account balances to database (%d)", edit.fail(rv));
  rv = edit.finish();
  if (rv < 0) return fail("Error committing data: %d", rv);
  return 0;
}

long FM_AccountAccPage::onCmdAssignBankAccount(FXObject *, FXSelector, void *) {
  FF_App *app = nullptr;
  BE_ACCOUNT *current = nullptr;
  if (!getCommandContext(app, current)) return 1;
  // Only the id outlives the picker (a reload meanwhile frees the tree's records): the one
  // field changes on the account as the book holds it then, read and written in one edit so
  // that no other program's change falls between.
  const uint32_t accountId = BE_Account_GetId(current);
  // Preset with the present assignment, which the picker receives and may replace; a cancelled
  // picker returns before an edit is opened.
  uint32_t bankAccountId = BE_Account_GetBankAccountId(current);
  if (!ffDialogs().selectBankAccount(app, this, FF_Tr("Assign Bank Account"), nullptr, &bankAccountId)) return 1;
  BE_BOOK *book = app->getBook();
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  BE_ACCOUNT *raw = nullptr;
  // Each step runs only while rv is not negative, so a failure in begin, read or write falls
  // through to the one place that ends the edit.
  if (rv >= 0) rv = BE_Book_ReadAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accountId, &raw);
  be::AccountPtr account(raw);
  if (rv >= 0) {
    BE_Account_SetBankAccountId(account.get(), bankAccountId);
    rv = BE_Book_WriteAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), 0);
  }
  rv = rv < 0 ? edit.fail(rv) : edit.finish();
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to write account (%d)", rv);
    FF_ShowDatabaseError(app, this, FF_N_("Unable to write account (%d)"), rv);
  }
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 1;
}
