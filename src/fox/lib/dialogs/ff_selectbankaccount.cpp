#include <dialogs/ff_selectbankaccount.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>

#include <app/ff_app.h>
#include <app/ff_plaintext.h>
#include <app/ff_tr.h>

namespace {

FXString orEmpty(const char *s) { return s ? FXString(s) : FXString(); }

// "name: bank code / account number / IBAN" of a bank account.
FXString describe(const BE_BANKACCOUNT *ba) {
  FXString text = orEmpty(BE_BankAccount_GetAccountName(ba));
  if (text.empty())
    text = orEmpty(BE_BankAccount_GetBankName(ba));
  return text + ": " + orEmpty(BE_BankAccount_GetBankCode(ba)) + " / " +
         orEmpty(BE_BankAccount_GetAccountNumber(ba)) + " / " + orEmpty(BE_BankAccount_GetIban(ba));
}

}  // namespace

FXDEFMAP(FF_SelectBankAccount) FF_SelectBankAccountMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SelectBankAccount::ID_ACCEPT, FF_SelectBankAccount::onCmdAccept),
    FXMAPFUNC(SEL_DOUBLECLICKED, FF_SelectBankAccount::ID_LIST, FF_SelectBankAccount::onCmdAccept),
};
FXIMPLEMENT(FF_SelectBankAccount, FXDialogBox, FF_SelectBankAccountMap, ARRAYNUMBER(FF_SelectBankAccountMap))

FF_SelectBankAccount::FF_SelectBankAccount(FF_App *app, FXWindow *owner, const FXString &title,
                                           const BE_BANKACCOUNT *pattern, uint32_t preselectId)
    : FXDialogBox(owner, title, DECOR_ALL, 0, 0, 500, 300) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (pattern) {
    new FXLabel(frame, FF_Tr("No corresponding bank account found for this account:"));
    new FXLabel(frame, describe(pattern), nullptr, LABEL_NORMAL | LAYOUT_FILL_X);
    new FXLabel(frame, FF_Tr("Please select the bank account it belongs to."));
  } else {
    new FXLabel(frame, FF_HtmlToPlainText(FF_Tr("Please select the <b>Zentavo</b> account from the list below")));
  }
  auto *listFrame = new FXVerticalFrame(frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                        0, 0, 0, 0, 0, 0);
  list = new FXList(listFrame, this, ID_LIST, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH);
  new FXButton(buttons, FF_Tr("Ok"), nullptr, this, ID_ACCEPT, BUTTON_DEFAULT | BUTTON_NORMAL | LAYOUT_RIGHT);
  new FXButton(buttons, FF_Tr("Cancel"), nullptr, this, ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);

  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr)
    return;
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  if (BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get()) < 0)
    return;
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
    if (BE_BankAccount_GetOwnerType(ba) != 0 || BE_BankAccount_GetOwnerId(ba) != 0)
      continue;
    const FXint row = list->appendItem(describe(ba), nullptr, (void *)(uintptr_t)BE_BankAccount_GetId(ba));
    if (pattern == nullptr && preselectId != 0 && BE_BankAccount_GetId(ba) == preselectId) {
      list->setCurrentItem(row);
      list->selectItem(row);
    }
  }
}

FF_SelectBankAccount::~FF_SelectBankAccount() = default;

uint32_t FF_SelectBankAccount::getSelectedId() const {
  const FXint i = list->getCurrentItem();
  return i >= 0 && list->isItemSelected(i) ? (uint32_t)(uintptr_t)list->getItemData(i) : 0;
}

long FF_SelectBankAccount::onCmdAccept(FXObject *sender, FXSelector sel, void *ptr) {
  if (getSelectedId() == 0)
    return 1;  // nothing chosen: the dialog stays open
  return FXDialogBox::onCmdAccept(sender, FXSEL(SEL_COMMAND, ID_ACCEPT), ptr);
}

bool FF_SelectBankAccount::selectBankAccount(FF_App *app, FXWindow *owner, const FXString &title,
                                             const BE_BANKACCOUNT *pattern, uint32_t *id) {
  FF_SelectBankAccount dialog(app, owner ? owner : app->getRootWindow(), title, pattern, pattern ? 0 : *id);
  dialog.create();
  if (!dialog.execute(PLACEMENT_OWNER))
    return false;
  *id = dialog.getSelectedId();
  return *id != 0;
}
