#include <modules/accounts/fm_accountpage.h>

#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountaccpage.h>

namespace {}

FXIMPLEMENT(FM_AccountPage, FF_ModTabBook, nullptr, 0)

FM_AccountPage::FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ModTabBook(module, parent, opts, x, y, w, h) {
  createTabItem(FF_Tr("Accounts"), false);
  accountsPage = new FM_AccountAccPage("accountTree", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(accountsPage, false);
}

FM_AccountPage::~FM_AccountPage() = default;

void FM_AccountPage::restoreSettings(VELK_DB_NODE *db) {
  settingsCopy.reset(VELK_DB_Group_dup(db));
  accountsPage->restoreSettings(settingsCopy.get());
}

void FM_AccountPage::storeSettings(VELK_DB_NODE *db) {
  if (!settingsCopy) return;
  VELK_DB_DeleteVar(settingsCopy.get(), "openAccounts");
  accountsPage->storeSettings(settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FM_AccountPage::beforeOnlineSession() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    uint32_t lastId = 0;
    int rv = BE_Book_GetLastId(book, BE_BOOK_TABLE_TYPE_TRANSACTION, &lastId);
    if (rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    else
      lastTransactionId = lastId;
  }
  accountsPage->beforeOnlineSession();
}
