/*
 * Shows the accounts of the book in a tree that a filter text narrows, and returns the id of the
 * one chosen. Nearly everything passes through reload(), which rebuilds the tree from the book and
 * selects an account anew, starting from preselectedId. Creating or editing an account sets
 * preselectedId before the rebuild, so the account in question is the one marked afterwards. The
 * result is read from the tree's selection, not from preselectedId.
 */
#include <dialogs/accounts/ff_selectaccount.h>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <dialogs/accounts/ff_accountrules.h>
#include <dialogs/accounts/ff_storeaccount.h>
#include <views/ff_accounttree.h>
#include <views/ff_grouptree.h>

static_assert(FF_SelectAccount::ID_TREE == 62 && FF_SelectAccount::ID_FILTER == 65, "ids of the account picker");

FXDEFMAP(FF_SelectAccount) FF_SelectAccountMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SelectAccount::ID_CREATE, FF_SelectAccount::onCmdCreate),
    FXMAPFUNC(SEL_COMMAND, FF_SelectAccount::ID_EDIT, FF_SelectAccount::onCmdEdit),
    FXMAPFUNC(SEL_CHANGED, FF_SelectAccount::ID_FILTER, FF_SelectAccount::onChgFilter),
    FXMAPFUNC(SEL_DOUBLECLICKED, FF_SelectAccount::ID_TREE, FF_SelectAccount::onTreeDoubleClicked),
};

FXIMPLEMENT(FF_SelectAccount, FF_Dialog, FF_SelectAccountMap, ARRAYNUMBER(FF_SelectAccountMap))

namespace {

// The first account of a filtered tree that matches the filter itself: every account
// without children there does, while one with children may only lead to a match.
const BE_ACCOUNT *firstFound(const FF_AccountTree *tree) {
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    if (auto *item = dynamic_cast<FF_AccountTreeItem *>(i); item && item->getAccount() && !i->getFirst())
      return item->getAccount();
  return nullptr;
}

}  // namespace

FF_SelectAccount::FF_SelectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t accountId, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), preselectedId(accountId) {
  build(false);
}

// The cast gives null for an application that is not an FF_App. The tree then shows no accounts,
// and the handlers for creating and editing return at once.
FF_SelectAccount::FF_SelectAccount(FXApp *app, const FXString &title, uint32_t accountId, FXuint opts)
    : FF_Dialog(app, title, opts), app(dynamic_cast<FF_App *>(app)), preselectedId(accountId) {
  build(true);
}

FF_SelectAccount::~FF_SelectAccount() = default;

// Builds the widgets without reading the book; the tree is filled by the first reload().
void FF_SelectAccount::build(bool onApp) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  label = ffExplanation(frame, FF_Tr("Please select the account from the list below"));
  auto *filterRow = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(filterRow, FF_Tr("Filter"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  filterField = new FXTextField(filterRow, 64, this, ID_FILTER, FXuint(TEXTFIELD_NORMAL) | LAYOUT_FILL_X);
  FXuint treeOpts = FXuint(FOLDINGLIST_SINGLESELECT) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y;
  if (onApp) treeOpts |= FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES;
  tree = new FF_AccountTree(frame, this, ID_TREE, treeOpts);
  const FF_ButtonRow buttons = ffButtonRow(frame, this);
  new ThemeButton(buttons.row, FF_Tr("Create Account"), nullptr, this, ID_CREATE, FXuint(BUTTON_NORMAL) | LAYOUT_LEFT);
  if (onApp)
    new ThemeButton(buttons.row, FF_Tr("Edit Account"), nullptr, this, ID_EDIT, FXuint(BUTTON_NORMAL) | LAYOUT_LEFT);
  keepSettings("FF_SelectAccount", FF_FallbackSize(320, 480), tree);
}

void FF_SelectAccount::create() {
  FF_Dialog::create();
  label->create();
  tree->create();
}

// Safe to call repeatedly, as the tree is emptied first. It leaves preselectedId and the filter
// text alone.
void FF_SelectAccount::reload() {
  tree->clearItems();
  tree->readCommodities();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book) {
    be::AccountTreePtr accounts(BE_Account_Tree_new());
    if (int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()); rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    } else {
      // The Balance column: each account's balance with those of the accounts below it.
      BE_Account_Tree_ClearBranchBalances(accounts.get());
      // A failed read of the balances is logged and the accounts are listed all the same, so one
      // can still be chosen.
      if (int brv = BE_Book_ReadAccountTreeBalances(book, accounts.get()); brv < 0)
        VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account balances (%d)", brv);
      BE_Account_Tree_CalcBranchBalances(accounts.get());
      FXString text = filterField->getText();
      // Blanks at the ends are dropped and runs of them inside become one, so "  petty   cash "
      // searches for "petty cash".
      text.simplify();
      BE_Account_Tree_SelectMatching(accounts.get(), text.text());
      tree->addSelectedAccountTree(accounts.get(), 0);
    }
  }
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *item = dynamic_cast<FF_AccountTreeItem *>(i);
    // Items with an account come from the branch above, which needs a book and thus app; that is
    // why app is used below without a test.
    if (!item || !item->getAccount()) continue;
    const int type = BE_Account_GetType(item->getAccount());
    // An account whose type has no group keeps the tree's usual colours.
    if (!ffAccountTypeHasGroup(type)) continue;
    item->setBackColor(app->getAccountTypeColor(static_cast<uint32_t>(type)));
    item->setTextColor(tree->getTextColor());
    item->setUseColors(true);
  }
  tree->sort();
  tree->expandAll();
  tree->killSelection(false);
  const auto choose = [this](int id) {
    tree->selectAccount(id, true);
    tree->makeAccountVisible(id);
    tree->setCurrentAccount(id, false);
  };
  // A filter that leaves the preselected account out chooses the first account it found, so
  // that Enter takes what the user searched for.
  const BE_ACCOUNT *found = filterField->getText().empty() ? nullptr : firstFound(tree);
  // The choice made here is not written back to preselectedId. With 12 pre-selected and a filter
  // that leaves only 30, account 30 is selected; once the filter is cleared, 12 is selected again.
  if (preselectedId != 0 && tree->findAccountItemById(static_cast<int>(preselectedId)))
    choose(static_cast<int>(preselectedId));
  else if (found)
    choose(static_cast<int>(BE_Account_GetId(found)));
  else
    tree->setCurrentItem(nullptr, false);
  tree->update();
}

void FF_SelectAccount::reloadShowingPreselection() {
  reload();
  // Id 0 names no account to look for, so the filter the user typed is kept.
  if (preselectedId == 0 || tree->findAccountItemById(static_cast<int>(preselectedId))) return;
  // Set without notifying, so that onChgFilter does not run as well; the reload below is the one
  // that shows the full tree.
  filterField->setText(FXString::null, false);
  reload();
}

int FF_SelectAccount::setPreselectedAccountId(uint32_t id) {
  preselectedId = id;
  reload();
  return 0;
}

// Keeps the dialog from being accepted with nothing selected, the case in which
// getSelectedAccountId would have no id to give.
int FF_SelectAccount::checkInput(bool) { return tree->getFirstSelectedAccount() ? 0 : VELK_ERROR_GENERIC; }

int FF_SelectAccount::getSelectedAccountId(uint32_t *id) const {
  const BE_ACCOUNT *a = tree->getFirstSelectedAccount();
  if (!a) return VELK_ERROR_GENERIC;
  *id = BE_Account_GetId(a);
  return 0;
}

// SEL_CHANGED arrives while the user types, so the book is read again with each change of the
// text.
long FF_SelectAccount::onChgFilter(FXObject *, FXSelector, void *) {
  reload();
  return 1;
}

long FF_SelectAccount::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  // The pointer arrives as void * and must first become the item type the list sends, as
  // dynamic_cast cannot start from void *. A null pointer stays null and ends in the return below.
  auto *item = dynamic_cast<FF_AccountTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (!item || !item->getAccount()) return 1;
  // The result is the first selected account, so the item clicked has to be the sole selection
  // before the dialog is accepted.
  tree->killSelection(false);
  tree->selectItem(item, false);
  return handle(this, FXSEL(SEL_COMMAND, ID_ACCEPT), nullptr);
}

long FF_SelectAccount::onCmdCreate(FXObject *, FXSelector, void *) {
  if (!app || !app->getBook()) return 1;
  // The tree's current account is proposed as the parent. The holder frees the new record at the
  // end of the method, whether or not it was stored.
  be::AccountPtr account(ffNewAccountUnder(tree->getCurrentAccount(), app->getBook()));
  ffEditAndStoreAccount(app, this, FF_Tr("Create Account"), account.get(), nullptr);
  // The new account is selected when it was stored; otherwise nothing is.
  preselectedId = BE_Account_GetId(account.get());
  reloadShowingPreselection();
  return 1;
}

long FF_SelectAccount::onCmdEdit(FXObject *, FXSelector, void *) {
  if (!app || !app->getBook()) return 1;
  // Works on the current item, which the keyboard can move, and not on the selection that Ok
  // returns.
  BE_ACCOUNT *current = tree->getCurrentAccount();
  if (!current) return 1;
  // The editor works on a copy: the tree's own record goes with the reload below.
  preselectedId = BE_Account_GetId(current);
  ffEditStoredAccount(app, this, FF_Tr("Edit Account"), current);
  reloadShowingPreselection();
  return 1;
}

bool FF_SelectAccount::run(FF_SelectAccount &dialog, uint32_t *accountId) {
  // The first step fills the tree with *accountId as its pre-selection, and the second writes the
  // choice to the same variable. The constructor was given the id too but did not load the tree.
  return ffRunDialog(
      dialog, [&] { return dialog.setPreselectedAccountId(*accountId); },
      [&] { return dialog.getSelectedAccountId(accountId); });
}

bool FF_SelectAccount::selectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *accountId) {
  FF_SelectAccount dialog(app, ffDialogOwner(owner), title, *accountId);
  return run(dialog, accountId);
}

bool FF_SelectAccount::selectAccountOnApp(FXApp *app, const FXString &title, uint32_t *accountId) {
  FF_SelectAccount dialog(app, title, *accountId);
  return run(dialog, accountId);
}
