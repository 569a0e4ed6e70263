/*
 * Builds two task pages, one made with true for buys and one with false for sells, and relays
 * module events to them. Settings, book, table and spare events go to the buys page first, then to
 * the sells page. Activation asks the tab book for its current tab, while a tab switch works from
 * the index remembered in currentTab.
 */
#include <modules/business/fm_businesspage.h>

#include <app/ff_tr.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/ff_broadcast.h>

FF_IMPLEMENT_MESSAGES(FM_BusinessPage, FXHorizontalFrame, FM_BUSINESSPAGE_MESSAGES);

FM_BusinessPage::FM_BusinessPage(FXComposite *parent, FXuint opts)
    : FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  // The tab book takes its children in pairs, a tab item and then its page, so this order makes
  // buys tab 0 and sells tab 1, as pageOfTab expects.
  tabBook = new FXTabBook(this, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Buys"));
  buysPage = new FM_BusinessTaskPage(true, tabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXTabItem(tabBook, FF_Tr("Sells"));
  sellsPage = new FM_BusinessTaskPage(false, tabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

FM_BusinessTaskPage *FM_BusinessPage::pageOfTab(int index) const {
  if (index == 0) return buysPage;
  if (index == 1) return sellsPage;
  return nullptr;
}

void FM_BusinessPage::restoreSettings(VELK_DB_NODE *db) {
  ffBroadcast(bothPages(), &FM_BusinessTaskPage::restoreSettings, db);
}

void FM_BusinessPage::storeSettings(VELK_DB_NODE *db) {
  ffBroadcast(bothPages(), &FM_BusinessTaskPage::storeSettings, db);
}

void FM_BusinessPage::bookOpened(BE_BOOK *book) { ffBroadcast(bothPages(), &FM_BusinessTaskPage::bookOpened, book); }

void FM_BusinessPage::bookClosing() { ffBroadcast(bothPages(), &FM_BusinessTaskPage::bookClosing); }

void FM_BusinessPage::bookClosed() { ffBroadcast(bothPages(), &FM_BusinessTaskPage::bookClosed); }

void FM_BusinessPage::tableChanged(int tableType) {
  ffBroadcast(bothPages(), &FM_BusinessTaskPage::tableChanged, tableType);
}

void FM_BusinessPage::spareEvent() { ffBroadcast(bothPages(), &FM_BusinessTaskPage::spareEvent); }

void FM_BusinessPage::activate() {
  if (FM_BusinessTaskPage *p = pageOfTab(tabBook->getCurrent())) p->activate();
}

void FM_BusinessPage::deactivate() {
  if (FM_BusinessTaskPage *p = pageOfTab(tabBook->getCurrent())) p->deactivate();
}

// The first switch deactivates nothing, so both pages stay active until the next one.
long FM_BusinessPage::onCmdTabChanged(FXObject *, FXSelector, void *ptr) {
  const int index = (int)(FXival)ptr;
  // currentTab still names the page being left, so it may change only after both calls: going from
  // 0 to 1 deactivates buys, then activates sells.
  if (FM_BusinessTaskPage *p = pageOfTab(currentTab)) p->deactivate();
  if (FM_BusinessTaskPage *p = pageOfTab(index)) p->activate();
  currentTab = index;
  return 1;
}
