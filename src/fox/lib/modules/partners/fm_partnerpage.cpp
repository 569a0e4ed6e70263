/*
 * Fills the partner view from the open book and stores what the view's dialogs hand back. Table
 * changes, book opening and filter input all lead to reload(), which rebuilds the view from a
 * fresh read. In the other direction the view sends its messages to this page under ID_VIEW:
 * opening a partner completes its data, and inserting or replacing one runs storeFromView(), whose
 * return value tells the view how the store went.
 */
#include <modules/partners/fm_partnerpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_partner_fns.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_bookwatch.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <views/ff_partnerstore.h>
#include <views/ff_partnerview.h>

namespace {

// Type 0 passes as well as the two partner tables, so such a change also reloads.
bool isPartnerTable(int tableType) {
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_PARTNER || tableType == BE_BOOK_TABLE_TYPE_PARTNERGROUP;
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

// Gives null when the application object is not an FF_App; callers check for that.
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
  // Trims the ends and reduces inner runs of white space in the local copy: "  north   gmbh "
  // searches for "north gmbh", and a filter of blanks alone shows all partners.
  text.simplify();
  // Cleared before the checks below, so a missing book or a failed read leaves an empty view, not
  // old rows.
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
      // The successor is fetched first, because p may be unlinked and freed below.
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
  // Runs after the rebuild so that matches inside groups are visible at once.
  view->getPartnerTree()->expandAll();
  return 1;
}

long FM_PartnerPage::storeFromView(void *ptr, bool isNew) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "%s", isNew ? "Partner inserted" : "Partner replaced");
  auto *partner = static_cast<BE_PARTNER *>(ptr);
  FF_App *app = getFFApp();
  if (app == nullptr || app->getBook() == nullptr || partner == nullptr) return FF_VIEW_STORED;
  const auto *base = isNew ? nullptr : static_cast<const BE_PARTNER *>(view->getEditBase());
  // A replacement needs the version the edit began with to be stored against; without it nothing
  // is written.
  if (!isNew && base == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No version the edit started from");
    return FF_VIEW_STORE_RELOAD;
  }
  ffRefreshIfChangedElsewhere(app);
  const char *step = nullptr;
  const int rv = ffStorePartnerWithAccounts(app, this, partner, base, &step);
  const long answer = ffViewStoreAnswer(app, this, step, rv);
  // Sent after a failed store too. While the view is still editing, reload() ignores it on this
  // page.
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
    // Reads into the view's own partner object; a failure is only logged and the message still
    // counts as handled.
    const int rv = BE_Book_ReadPartnerSubObjects(app->getBook(), partner);
    if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the accounts and addresses of the partner (%d)", rv);
  }
  return 1;
}
