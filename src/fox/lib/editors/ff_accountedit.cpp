#include <editors/ff_accountedit.h>

#include <vector>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/comboedit.h>
#include <widgora/theme.h>

#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>

namespace {

FXString accountPath(const BE_ACCOUNT *account) {
  velk::BufferPtr buf = velk::newBuffer(64);
  BE_Account_PathToBuffer(account, buf.get());
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

}  // namespace

FXDEFMAP(FF_AccountEdit) FF_AccountEditMap[] = {
    FXMAPFUNC(SEL_CHANGED, FF_AccountEdit::ID_COMBO, FF_AccountEdit::onChgCombo),
    FXMAPFUNC(SEL_FOCUS_SELF, 0, FF_AccountEdit::onFocusSelf),
};
FXIMPLEMENT(FF_AccountEdit, FF_PickerEdit, FF_AccountEditMap, ARRAYNUMBER(FF_AccountEditMap))

FF_AccountEdit::FF_AccountEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, 0, 0, 0, 0) {}

FF_AccountEdit::~FF_AccountEdit() = default;

long FF_AccountEdit::onChgCombo(FXObject *, FXSelector, void *) {
  if (target) target->tryHandle(this, FXSEL(SEL_CHANGED, message), nullptr);
  return 1;
}

long FF_AccountEdit::onFocusSelf(FXObject *sender, FXSelector sel, void *ptr) {
  return getCombo()->handle(sender, sel, ptr);
}

void FF_AccountEdit::enable() {
  FF_PickerEdit::enable();
  getCombo()->enable();
  getSelectButton()->enable();
}

void FF_AccountEdit::disable() {
  FF_PickerEdit::disable();
  getCombo()->disable();
  getSelectButton()->disable();
}

void FF_AccountEdit::setTipText(const FXString &text) {
  getCombo()->setTipText(text);
  getSelectButton()->setTipText(text);
}

void FF_AccountEdit::reloadList() {
  accountTree.reset(BE_Account_Tree_new());
  std::vector<FXString> paths;
  BE_BOOK *book = ffPickerBook(getApp());
  int rv = book ? BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accountTree.get()) : VELK_ERROR_INVALID;
  if (rv < 0) {
    // Without a book the list is empty, as it should be; only a failed read is an error.
    if (book) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    BE_Account_Tree_Clear(accountTree.get());
  } else {
    // Depth-first: every account before its children.
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(accountTree.get()); a; a = BE_Account_Tree_GetBelow(a))
      paths.push_back(accountPath(a));
  }
  fillList(std::move(paths));
}

void FF_AccountEdit::setAccountId(uint32_t id) {
  const BE_ACCOUNT *account = accountTree ? BE_Account_Tree_GetById(accountTree.get(), id) : nullptr;
  if (account) setText(accountPath(account));
}

// The text resolves as the engine reads a typed account everywhere (report profiles too): the
// whole path ignoring case, else the name of one account, else a prefix of one path only.
const BE_ACCOUNT *FF_AccountEdit::getAccount() const {
  FXString text = getText();
  return accountTree ? BE_Account_Tree_FindByText(accountTree.get(), text.simplify().text()) : nullptr;
}

uint32_t FF_AccountEdit::getAccountId() const {
  const BE_ACCOUNT *a = getAccount();
  return a ? BE_Account_GetId(a) : 0;
}

void FF_AccountEdit::runSelectDialog() {
  uint32_t id = 0;
  if (!ffDialogs().selectAccountOnApp(getApp(), FF_Tr("Select an Account"), &id)) return;
  // Accounts can be created and edited in the dialog.
  reloadList();
  const BE_ACCOUNT *account = BE_Account_Tree_GetById(accountTree.get(), id);
  if (!account) return;
  setText(accountPath(account));
  notifyCommand();
}
