#include <dialogs/ff_selectbankaccount.h>

#include <engine/lib/book/be_book.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/ff_dialogconfig.h>
#include <dialogs/ff_dialogshape.h>
#include <dialogs/ff_editbankaccount.h>
#include <views/ff_bankaccounttree2.h>
#include <views/ff_treecells.h>

namespace {

constexpr const char *kLogDomain = "brindor";
constexpr const char *kConfigName = "FF_SelectBankAccount";
constexpr FXuint kEntryOptions = 0x1FE0000;  // every decoration
constexpr FXuint kEditorOptions = FF_EDITBANKACCOUNT_WITH_GROUP | DECOR_TITLE | DECOR_BORDER;
constexpr FXuint kTreeOptions = FOLDINGLIST_SINGLESELECT | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y;

// A pattern's value as mark-up, the translated "unknown" when it has none.
FXString patternValue(const char *text) {
  return text && *text ? ffMarkupEscape(text) : FXString(FF_Tr("unknown"));
}

}  // namespace

FXDEFMAP(FF_SelectBankAccount) FF_SelectBankAccountMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SelectBankAccount::ID_ACCEPT, FF_SelectBankAccount::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FF_SelectBankAccount::ID_CANCEL, FF_SelectBankAccount::onCmdCancel),
    FXMAPFUNC(SEL_COMMAND, FF_SelectBankAccount::ID_CREATE, FF_SelectBankAccount::onCmdCreate),
};
FXIMPLEMENT(FF_SelectBankAccount, FXDialogBox, FF_SelectBankAccountMap, ARRAYNUMBER(FF_SelectBankAccountMap))

FF_SelectBankAccount::FF_SelectBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts,
                                           FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                                           FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  label = new FOX16_HtmlLabel(frame, "", nullptr, 0, LAYOUT_FILL_X);
  tree = new FF_BankAccountTree2(frame, this, ID_TREE, kTreeOptions);
  struct Column {
    int type, width;
  } columns[] = {
      {FF_BankAccountTree2::COLUMN_ID, 30},          {FF_BankAccountTree2::COLUMN_BANKNAME, 50},
      {FF_BankAccountTree2::COLUMN_ACCOUNTNAME, 50}, {FF_BankAccountTree2::COLUMN_BANKCODE, 50},
      {FF_BankAccountTree2::COLUMN_ACCOUNTNUMBER, 50}, {FF_BankAccountTree2::COLUMN_BIC, 50},
      {FF_BankAccountTree2::COLUMN_IBAN, 50},
  };
  for (const Column &c : columns) tree->addColumn(c.type, c.width);
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new ThemeButton(buttons, FF_Tr("Create"), nullptr, this, ID_CREATE, BUTTON_NORMAL | LAYOUT_LEFT);
  new FXFrame(buttons, LAYOUT_FILL_X);
  // Right-aligned buttons pack from the right edge: Cancel there, Ok to its left.
  new ThemeButton(buttons, FF_Tr("Cancel"), nullptr, this, ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
  okButton = new ThemeButton(buttons, FF_Tr("Ok"), nullptr, this, ID_ACCEPT,
                             BUTTON_NORMAL | BUTTON_DEFAULT | BUTTON_INITIAL | LAYOUT_RIGHT);
}

// The tree's rows point into the lists: they go first.
FF_SelectBankAccount::~FF_SelectBankAccount() { tree->clearItems(); }

void FF_SelectBankAccount::sortAndExpand() {
  tree->sortByGuiSettings();
  tree->expandItems();
}

int FF_SelectBankAccount::toGui(const BE_BANKACCOUNT *p, uint32_t preselectId) {
  tree->killSelection();
  tree->clearItems();
  pattern = p;
  groups.reset(BE_Group_Tree_new());
  accounts.reset(BE_BankAccount_List_new());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) {
    VELK_LOG_ERROR(kLogDomain, "No book");
    return VELK_ERROR_NOT_OPEN;
  }
  if (int rv = BE_Book_ReadGroupTree(book, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, groups.get());
      rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  if (int rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
      rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba))
    if (BE_BankAccount_GetOwnerType(ba) == 0 && BE_BankAccount_GetOwnerId(ba) == 0)
      tree->addBankAccount(ba, nullptr, nullptr);
  sortAndExpand();

  uint32_t selectId = preselectId;
  if (pattern) {
    FXString text = FF_Tr("Please select the bank account which matches this:<br><b>Bank Name</b> <i>%s,</i>"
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
  if (selectId != 0) {
    tree->selectBankAccount(static_cast<int>(selectId), TRUE);
    tree->makeBankAccountVisible(static_cast<int>(selectId));
  }
  return 0;
}

int FF_SelectBankAccount::checkInput() { return tree->getFirstSelectedBankAccount() ? 0 : -1; }

int FF_SelectBankAccount::fromGui(uint32_t *id) {
  BE_BANKACCOUNT *ba = tree->getFirstSelectedBankAccount();
  if (!ba) return -1;
  *id = BE_BankAccount_GetId(ba);
  return 0;
}

long FF_SelectBankAccount::onCmdAccept(FXObject *, FXSelector, void *) {
  if (checkInput() != 0) return 1;
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_SelectBankAccount::onCmdCancel(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

long FF_SelectBankAccount::onCmdCreate(FXObject *, FXSelector, void *) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return 1;
  be::BankAccountPtr ba(pattern ? BE_BankAccount_dup(pattern) : BE_BankAccount_new());
  BE_BankAccount_SetId(ba.get(), 0);
  BE_BankAccount_SetDbId(ba.get(), 0);
  if (!FF_EditBankAccount::editBankAccount(app, this, FF_Tr("Add Bank Account"), kEditorOptions, ba.get()))
    return 1;
  const int rv = BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1);
  if (rv < 0) VELK_LOG_ERROR(kLogDomain, "Unable to add bank account (%d)", rv);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  if (rv < 0) return 1;
  BE_BANKACCOUNT *kept = ba.release();
  BE_BankAccount_List_Add(kept, accounts.get());
  tree->addBankAccount(kept, nullptr, nullptr);
  sortAndExpand();
  tree->deselectAll();
  const int id = static_cast<int>(BE_BankAccount_GetId(kept));
  tree->selectBankAccount(id, TRUE);
  tree->makeBankAccountVisible(id);
  okButton->setFocus();
  return 1;
}

void FF_SelectBankAccount::init() { ffRestoreDialogSize(this, kConfigName, 100, tree); }

void FF_SelectBankAccount::fini() { ffStoreDialogSize(this, kConfigName, tree); }

bool FF_SelectBankAccount::selectBankAccount(FF_App *app, FXWindow *owner, const FXString &title,
                                             const BE_BANKACCOUNT *pattern, uint32_t *id) {
  FF_SelectBankAccount dialog(app, owner ? owner : app->getRootWindow(), title, kEntryOptions);
  dialog.resize(400, dialog.getDefaultHeight() + 100);
  dialog.create();
  dialog.init();
  if (dialog.toGui(pattern, *id) != 0) return false;
  dialog.show(PLACEMENT_VISIBLE);
  dialog.layout();
  const FXuint result = dialog.execute(PLACEMENT_VISIBLE);
  dialog.fini();
  return result != 0 && dialog.fromGui(id) == 0;
}
