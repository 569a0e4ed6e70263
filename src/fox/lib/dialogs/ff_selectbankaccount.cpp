/*
 * Fills a tree with account groups and accounts from the open book and returns the id of the
 * selected one. The dialog owns the group tree and the account list, while the tree's rows only
 * point into them, so rows are removed before those records are freed. toGui loads both, shows the
 * optional pattern and sets the selection. Creating an account stores it in the book first, then
 * adds it to the same list and tree and selects it, so that accepting it works as for an account
 * read earlier.
 */
#include <dialogs/ff_selectbankaccount.h>

#include <engine/lib/book/be_book.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_pickedid.h>
#include <views/ff_bankaccounttree2.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>
#include <views/ff_treecells.h>

namespace {

constexpr FXuint kEditorOptions = FF_EDITBANKACCOUNT_WITH_GROUP | DECOR_TITLE | DECOR_BORDER;
// Single selection fits checkInput and fromGui, which look only at the first selected account.
constexpr FXuint kSelectBankAccountTreeOptions = FXuint(FOLDINGLIST_SINGLESELECT) | FOLDINGLIST_SHOWS_LINES |
                                                 FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X |
                                                 LAYOUT_FILL_Y;

// A pattern's value as mark-up, the translated "unknown" when it has none.
FXString patternValue(const char *text) { return text && *text ? ffMarkupEscape(text) : FXString(FF_Tr("unknown")); }

}  // namespace

FXDEFMAP(FF_SelectBankAccount) FF_SelectBankAccountMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SelectBankAccount::ID_CREATE, FF_SelectBankAccount::onCmdCreate),
};
FXIMPLEMENT(FF_SelectBankAccount, FF_Dialog, FF_SelectBankAccountMap, ARRAYNUMBER(FF_SelectBankAccountMap))

FF_SelectBankAccount::FF_SelectBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  label = new FOX16_HtmlLabel(frame, "", nullptr, 0, FXuint(LAYOUT_FILL_X) | FOX16_HTMLLABEL_WRAP);
  label->setWidthHint(150);
  tree = new FF_BankAccountTree2(frame, this, ID_TREE, kSelectBankAccountTreeOptions);
  struct Column {
    int type, width;
  } columns[] = {
      {FF_BankAccountTree2::COLUMN_ID, 30},
      {FF_BankAccountTree2::COLUMN_BANKNAME, 50},
      {FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 50},
      {FF_BankAccountTree2::COLUMN_BANKCODE, 50},
      {FF_BankAccountTree2::COLUMN_ACCOUNTNUMBER, 50},
      {FF_BankAccountTree2::COLUMN_BIC, 50},
      {FF_BankAccountTree2::COLUMN_IBAN, 50},
  };
  for (const Column &c : columns) tree->addColumn(c.type, c.width);
  keepSettings("FF_SelectBankAccount", FF_FallbackSize(100), tree);
  // The folder icons are optional: with another application class, or an icon that is not found,
  // the tree keeps what it has.
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  const FF_ButtonRow buttons = ffButtonRow(frame, this);
  okButton = buttons.ok;
  new ThemeButton(buttons.row, FF_Tr("Create"), nullptr, this, ID_CREATE, FXuint(BUTTON_NORMAL) | LAYOUT_LEFT);
}

// Adds the scroll bar and 16 pixels of margins to the header width, and never goes below the base
// dialog's width. Headers of 330 and a scroll bar of 15 ask for at least 361.
FXint FF_SelectBankAccount::getDefaultWidth() {
  const FXint headers = tree->getContentWidth();
  // The tree's frame and vertical scroll bar, and the dialog's margins around it.
  const FXint around = tree->verticalScrollBar()->getDefaultWidth() + 4 * 4;
  return FXMAX(FF_Dialog::getDefaultWidth(), headers + around);
}

// The tree's rows point into the lists: they go first.
FF_SelectBankAccount::~FF_SelectBankAccount() { tree->clearItems(); }

void FF_SelectBankAccount::sortAndExpand() {
  tree->sortByGuiSettings();
  tree->expandItems();
}

int FF_SelectBankAccount::toGui(const BE_BANKACCOUNT *p, uint32_t preselectId) {
  // Selection and rows go before the resets below, which free the records the rows point to. This
  // matters when toGui runs on a tree that is already filled.
  tree->killSelection();
  tree->clearItems();
  // Only the pointer is kept, and onCmdCreate reads it later, so the caller's record must outlive
  // the run of the dialog.
  pattern = p;
  groups.reset(BE_Group_Tree_new());
  // The fresh list is made before the test for a book, so it exists, though empty, even when this
  // method fails.
  accounts.reset(BE_BankAccount_List_new());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book");
    return VELK_ERROR_NOT_OPEN;
  }
  // VELK_ERROR_NOT_FOUND just means there are no groups. Any other failure is logged and the
  // groups are left out, but the accounts are still loaded.
  if (int rv = BE_Book_ReadGroupTree(book, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, groups.get());
      rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank account groups (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  if (int rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
      rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank accounts (%d)", rv);
  // Only accounts with both owner type and owner id 0 get a row. The others stay in the list,
  // unseen, and are freed with it.
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba))
    if (BE_BankAccount_GetOwnerType(ba) == 0 && BE_BankAccount_GetOwnerId(ba) == 0)
      tree->addBankAccount(ba, nullptr, nullptr);
  sortAndExpand();

  uint32_t selectId = preselectId;
  // A pattern's own id replaces preselectId, even when it is 0: with preselectId 7 and a pattern
  // of id 0, nothing is selected.
  if (pattern) {
    // The translated text serves as the format string, so a translation must keep the four %s in
    // this order: bank name, account name, bank code, account number. The values are escaped, so a
    // '<' in a name is not read as markup.
    FXString text = FF_Tr(
        "Please select the bank account which matches this:<br><b>Bank Name</b> <i>%s,</i>"
        "<b>Account Name</b> <i>%s,</i><b>Bank Code</b> <i>%s,</i><b>Account Number</b> "
        "<i>%s,</i>");
    FXString shown;
    shown.format(text.text(), patternValue(BE_BankAccount_GetBankName(pattern)).text(),
                 patternValue(BE_BankAccount_GetAccountName(pattern)).text(),
                 patternValue(BE_BankAccount_GetBankCode(pattern)).text(),
                 patternValue(BE_BankAccount_GetAccountNumber(pattern)).text());
    label->setText(shown);
    tree->deselectAll();
    selectId = BE_BankAccount_GetId(pattern);
  } else {
    label->setText(FF_Tr("Please select the bank account to assign from the list below"));
  }
  // An id of 0 stands for no account, so the tree is left without a selection and checkInput fails
  // until the user picks one.
  if (selectId != 0) {
    tree->selectBankAccount(static_cast<int>(selectId), TRUE);
    tree->makeBankAccountVisible(static_cast<int>(selectId));
  }
  return 0;
}

int FF_SelectBankAccount::checkInput(bool) { return tree->getFirstSelectedBankAccount() ? 0 : VELK_ERROR_GENERIC; }

int FF_SelectBankAccount::fromGui(uint32_t *id) {
  return ffPickedId(tree->getFirstSelectedBankAccount(), BE_BankAccount_GetId, id);
}

// Works on a copy of the pattern, or on an empty account without one, so the caller's record stays
// unchanged whatever is typed.
long FF_SelectBankAccount::onCmdCreate(FXObject *, FXSelector, void *) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return 1;
  be::BankAccountPtr ba(pattern ? BE_BankAccount_dup(pattern) : BE_BankAccount_new());
  // A copied pattern brings its ids along; both are cleared so that the account is added as a new
  // record and not under the pattern's identity.
  BE_BankAccount_SetId(ba.get(), 0);
  BE_BankAccount_SetDbId(ba.get(), 0);
  // A refused add offers the dialog again with what was typed.
  const long answer = ffAddUntilStored(
      app, this, FF_N_("Unable to add bank account (%d)"),
      [&] { return ffDialogs().editBankAccount(app, this, FF_Tr("Add Bank Account"), kEditorOptions, ba.get()); },
      [&] { return BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1); });
  // With any other answer ba still owns the account and frees it on return; list and tree are
  // untouched.
  if (answer != FF_VIEW_STORED) return 1;
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  // Ownership moves from ba to the list, which now frees the account; without the release it would
  // be freed twice. The tree gets the bare pointer, so the account has to stay in the list as long
  // as its row exists.
  BE_BANKACCOUNT *kept = ba.release();
  BE_BankAccount_List_Add(kept, accounts.get());
  tree->addBankAccount(kept, nullptr, nullptr);
  // The new row has to be sorted in among the old ones; it is selected and scrolled to afterwards,
  // at its final place.
  sortAndExpand();
  tree->deselectAll();
  // The id is read after the add, as it was 0 before.
  const int id = static_cast<int>(BE_BankAccount_GetId(kept));
  tree->selectBankAccount(id, TRUE);
  tree->makeBankAccountVisible(id);
  // Lets the user accept the new account from the keyboard straight away.
  okButton->setFocus();
  return 1;
}

bool FF_SelectBankAccount::selectBankAccount(FF_App *app, FXWindow *owner, const FXString &title,
                                             const BE_BANKACCOUNT *pattern, uint32_t *id) {
  // Without an owner the root window is taken from app, so app must then be set. *id is read as
  // the preselection, so the caller has to initialise it, with 0 for none.
  FF_SelectBankAccount dialog(app, owner ? owner : app->getRootWindow(), title, DECOR_ALL);
  return ffRunDialog(
      dialog, [&] { return dialog.toGui(pattern, *id); }, [&] { return dialog.fromGui(id); });
}
