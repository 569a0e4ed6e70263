#include <modules/partners/fm_partnerpage.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_partner_fns.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_bookwatch.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <views/ff_partnerview.h>

namespace {

bool isPartnerTable(int tableType) {
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_PARTNER || tableType == BE_BOOK_TABLE_TYPE_PARTNERGROUP;
}

// The account ids a store may change, kept to be put back when the store fails.
struct PartnerIds {
  explicit PartnerIds(const BE_PARTNER *p)
      : id(BE_Partner_GetId(p)),
        dbId(BE_Partner_GetDbId(p)),
        receivable(BE_Partner_GetReceivableAccountId(p)),
        payable(BE_Partner_GetPayableAccountId(p)) {}
  void restore(BE_PARTNER *p) const {
    BE_Partner_SetId(p, id);
    BE_Partner_SetDbId(p, dbId);
    BE_Partner_SetReceivableAccountId(p, receivable);
    BE_Partner_SetPayableAccountId(p, payable);
  }
  uint32_t id, dbId, receivable, payable;
};

bool needsReceivable(const BE_PARTNER *p) {
  return (BE_Partner_GetFlags(p) & BE_PARTNER_FLAGS_CUSTOMER) && BE_Partner_GetReceivableAccountId(p) == 0;
}

bool needsPayable(const BE_PARTNER *p) {
  return (BE_Partner_GetFlags(p) & BE_PARTNER_FLAGS_VENDOR) && BE_Partner_GetPayableAccountId(p) == 0;
}

// Finds or makes (inside the caller's edit) the receivable account of a customer and the
// payable account of a vendor that lack one, for the partner's id, and notes their ids in
// the partner → 0 or negative.
int givePartnerAccounts(FF_App *app, FXWindow *owner, BE_PARTNER *partner) {
  if (!needsReceivable(partner) && !needsPayable(partner)) return 0;
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(app->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    return rv;
  }
  if (needsReceivable(partner)) {
    const BE_ACCOUNT *a = app->getOrCreateReceivableAccount(owner, tree.get(), partner, false);
    if (a == nullptr) return VELK_ERROR_GENERIC;
    BE_Partner_SetReceivableAccountId(partner, BE_Account_GetId(a));
  }
  if (needsPayable(partner)) {
    const BE_ACCOUNT *a = app->getOrCreatePayableAccount(owner, tree.get(), partner, false);
    if (a == nullptr) return VELK_ERROR_GENERIC;
    BE_Partner_SetPayableAccountId(partner, BE_Account_GetId(a));
  }
  return 0;
}

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_PartnerPage, FXVerticalFrame, FM_PARTNERPAGE_MESSAGES);

FM_PartnerPage::FM_PartnerPage(FXComposite *parent, FXuint opts) : FXVerticalFrame(parent, opts) {
  auto *filterFrame = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(filterFrame, FF_Tr("Filter"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  filterField = new FXTextField(filterFrame, 64, this, ID_FILTER, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y);
  view = new FF_PartnerView(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  view->setTarget(this);
  view->setSelector(ID_VIEW);
}

FF_App *FM_PartnerPage::getFFApp() const { return dynamic_cast<FF_App *>(getApp()); }

void FM_PartnerPage::restoreSettings(VELK_DB_NODE *db) { view->readConfig(db); }

void FM_PartnerPage::storeSettings(VELK_DB_NODE *db) {
  VELK_DB_ClearGroup(db, nullptr);
  view->writeConfig(db);
}

void FM_PartnerPage::reload() {
  // The view broadcasts the partners itself once its dialog is done.
  if (view->isEditing()) return;
  FXString text = filterField->getText();
  text.simplify();
  view->clearItems();
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;
  be::PartnerListPtr partners(BE_Partner_List_new());
  const int rv = BE_Book_ReadPartnerList(book, BE_BOOK_TABLE_TYPE_PARTNER, partners.get());
  if (rv < 0) {
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to read the partners (%d)", rv);
    return;
  }
  if (!text.empty()) {
    BE_Partner_List_SelectMatching(partners.get(), text.text());
    for (BE_PARTNER *p = BE_Partner_List_First(partners.get()); p;) {
      BE_PARTNER *next = BE_Partner_List_Next(p);
      if (!(BE_Partner_GetRuntimeFlags(p) & BE_PARTNER_RTFLAGS_MATCHES)) {
        BE_Partner_List_Del(p);
        BE_Partner_free(p);
      }
      p = next;
    }
  }
  view->setPartners(partners.get());
  view->sort();
}

void FM_PartnerPage::tableChanged(int tableType) {
  if (isPartnerTable(tableType)) reload();
}

void FM_PartnerPage::bookOpened(BE_BOOK *) { reload(); }
void FM_PartnerPage::bookClosing() { view->clearItems(); }
void FM_PartnerPage::bookClosed() { view->clearItems(); }
void FM_PartnerPage::spareEvent() { view->clearItems(); }

long FM_PartnerPage::onFilterChanged(FXObject *, FXSelector, void *) {
  reload();
  view->getPartnerTree()->expandAll();
  return 1;
}

int FM_PartnerPage::storePartner(BE_PARTNER *partner, const BE_PARTNER *base, const char **step) {
  FF_App *app = getFFApp();
  BE_BOOK *book = app->getBook();
  const bool isNew = base == nullptr;
  const PartnerIds before(partner);
  be::EditGuard edit(book, 1);
  *step = "Could not lock database for write access (error: %d)";
  int rv = edit.begin();
  if (rv < 0) return rv;
  auto fail = [&](const char *failedStep, int code) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", code);
    edit.fail(code);
    before.restore(partner);
    *step = failedStep;
    // Accounts made in the aborted edit were announced: the pages read the book again.
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
    return code;
  };
  if (isNew) {
    // Stored first, so that the accounts found or made below carry its id.
    rv = BE_Book_ApplyPartner(book, partner, nullptr, 0);
    if (rv < 0) return fail("Unable to add partner (%d)", rv);
  }
  rv = givePartnerAccounts(app, this, partner);
  if (rv < 0) return fail("Unable to create the partner's accounts (%d)", rv);
  // An edited partner is stored against the version its dialog started from: only what the
  // user changed goes to the book, and a partner changed since by another program refuses.
  if (isNew)
    rv = BE_Book_WritePartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partner, 0);
  else
    rv = BE_Book_ApplyPartner(book, partner, const_cast<BE_PARTNER *>(base), 0);
  if (rv < 0) return fail("Unable to write partner (%d)", rv);
  rv = edit.finish();
  if (rv < 0) return fail("Could not apply changes to the database (error: %d)", rv);
  return 0;
}

long FM_PartnerPage::storeFromView(void *ptr, bool isNew) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s", isNew ? "Partner inserted" : "Partner replaced");
  auto *partner = static_cast<BE_PARTNER *>(ptr);
  FF_App *app = getFFApp();
  if (app == nullptr || app->getBook() == nullptr || partner == nullptr) return FF_VIEW_STORED;
  const auto *base = isNew ? nullptr : static_cast<const BE_PARTNER *>(view->getEditBase());
  if (!isNew && base == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No version the edit started from");
    return FF_VIEW_STORE_RELOAD;
  }
  ffRefreshIfChangedElsewhere(app);
  const char *step = nullptr;
  const int rv = storePartner(partner, base, &step);
  const long answer = ffViewStoreAnswer(app, this, step, rv);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_PARTNER);
  return answer;
}

long FM_PartnerPage::onPartnerInserted(FXObject *, FXSelector, void *ptr) { return storeFromView(ptr, true); }

long FM_PartnerPage::onPartnerReplaced(FXObject *, FXSelector, void *ptr) { return storeFromView(ptr, false); }

long FM_PartnerPage::onPartnerOpened(FXObject *, FXSelector, void *ptr) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Partner opened");
  auto *partner = static_cast<BE_PARTNER *>(ptr);
  FF_App *app = getFFApp();
  // The dialog shows the partner's addresses, bank accounts and rules.
  if (app && app->getBook() && partner) {
    const int rv = BE_Book_ReadPartnerSubObjects(app->getBook(), partner);
    if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the accounts and addresses of the partner (%d)", rv);
  }
  return 1;
}
